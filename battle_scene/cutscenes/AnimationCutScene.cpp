/*
 * Plays an animation on some figures of a squad model, with an optional particle and a sound; the
 * particle lives from the link's construction to its destruction and is stopped once the animation
 * is done or the link is ended.
 */
#include "battle_scene/cutscenes/AnimationCutScene.h"

#include "battle_scene/figures/SquadModel.h"

namespace
{
    // Shared by every animation link in the run, so each particle gets its own name: Anim_PU0,
    // Anim_PU1 and so on.
    unsigned int particleCount = 0;
}

AnimationCutScene::AnimationCutScene(int modelId, int figures, const std::string& animation, const std::string& sound,
                                     const std::string& particleTemplate, bool loop, bool reset)
    : ModelCutScene(modelId), reset(reset), figures(figures), animation(animation), sound(sound),
      particleTemplate(particleTemplate), loop(loop)
{
    if (hasParticle())
    {
        particleName = "Anim_PU" + std::to_string(particleCount++);
        model->addParticle(particleName, particleTemplate, figures);
    }
}

AnimationCutScene::~AnimationCutScene()
{
    if (hasParticle())
        model->removeParticle(particleName);
}

void AnimationCutScene::onStart()
{
    model->playAnimation(animation, loop, reset, figures);
    if (hasParticle())
        model->startParticle(particleName);
    playSound(sound);
}

bool AnimationCutScene::isDone()
{
    // The link keeps running until the model reports the animation done for these figures.
    if (!model->isAnimationDone(figures))
        return false;
    if (hasParticle())
        model->stopParticle(particleName);
    return true;
}

void AnimationCutScene::onEnd()
{
    if (hasParticle())
        model->stopParticle(particleName);
    // With reset, the figures blend back to base once the animation ends.
    if (reset)
        model->blendToBase(figures);
}
