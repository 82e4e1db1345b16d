#include "battle_scene/figures/UnitAnimator.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>

UnitAnimator::UnitAnimator(Ogre::Entity* entity) : entity(entity), states(entity->getAllAnimationStates()) {}

UnitAnimator::UnitAnimator(Ogre::AnimationStateSet* states) : states(states) {}

void UnitAnimator::stop(Ogre::AnimationState* state)
{
    if (state == nullptr)
        return;
    state->setEnabled(false);
    state->setWeight(0.0f);
}

void UnitAnimator::init(const std::string& name)
{
    for (const auto& entry : states->getAnimationStates())
    {
        stop(entry.second);
        entry.second->setTimePosition(0.0f);
    }
    source = states->getAnimationState(name);
    source->setEnabled(true);
    source->setWeight(1.0f);
    target = nullptr;
    fadeLeft = 0.0f;
    fadeLength = 1.0f;
    complete = false;
    loop = true;
    baseName = name;
}

void UnitAnimator::blend(const std::string& name, float seconds)
{
    loop = true;
    Ogre::AnimationState* wanted = states->getAnimationState(name);
    if (fadeLeft > 0.0f)
    {
        if (wanted == target)
            return;
        if (wanted == source)
        {
            // Back to what was fading out: the fade turns round, with the time it has run so far.
            std::swap(source, target);
            fadeLeft = fadeLength - fadeLeft;
            return;
        }
        // A third animation: the one of the two that is further along keeps playing.
        if (fadeLeft < fadeLength * 0.5f)
        {
            stop(target);
        }
        else
        {
            stop(source);
            source = target;
        }
        target = wanted;
        target->setEnabled(true);
        target->setWeight(1.0f - fadeLeft / fadeLength);
        target->setTimePosition(0.0f);
        return;
    }
    if (wanted == source)
        return;
    fadeLength = seconds;
    fadeLeft = seconds;
    target = wanted;
    target->setEnabled(true);
    target->setWeight(0.0f);
    target->setTimePosition(0.0f);
}

void UnitAnimator::play(const std::string& name, bool loopIt)
{
    loop = loopIt;
    stop(source);
    // A fade cut short must not leave its incoming animation blended in under the new one.
    if (target != nullptr)
    {
        stop(target);
        target = nullptr;
    }
    source = states->getAnimationState(name);
    source->setEnabled(true);
    source->setWeight(1.0f);
    source->setTimePosition(0.0f);
    // At once, so that a long first frame cannot wrap an animation meant to play once.
    source->setLoop(loop);
    fadeLeft = 0.0f;
}

void UnitAnimator::update(float seconds)
{
    if (source == nullptr)
        return;
    if (fadeLeft > 0.0f)
    {
        fadeLeft -= seconds;
        if (fadeLeft <= 0.0f)
        {
            stop(source);
            if (target != nullptr)
            {
                source = target;
                source->setWeight(1.0f);
            }
            target = nullptr;
        }
        else if (target != nullptr)
        {
            source->setWeight(fadeLeft / fadeLength);
            target->setWeight(1.0f - fadeLeft / fadeLength);
            target->addTime(seconds);
        }
    }
    complete = source->getTimePosition() >= source->getLength();
    source->addTime(seconds);
    source->setLoop(loop);
}
