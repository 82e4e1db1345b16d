/*
 * Creates, applies and destroys named scene-manager node animations for owners that advance the
 * animation state themselves and call apply from their own update.
 */
#include "battle_scene/figures/NodeAnimation.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreNode.h>
#include <OgreSceneManager.h>

Ogre::Animation* NodeAnimation::create(Ogre::SceneManager* scene, const std::string& name, float seconds)
{
    Ogre::Animation* animation = scene->createAnimation(name, seconds);
    animation->setInterpolationMode(Ogre::Animation::IM_LINEAR);
    return animation;
}

void NodeAnimation::apply(Ogre::Animation* animation, Ogre::AnimationState* state)
{
    // Key frames are places, not steps: each node starts from its initial state (the origin, unturned).
    for (const auto& entry : animation->_getNodeTrackList())
        if (Ogre::Node* node = entry.second->getAssociatedNode())
            node->resetToInitialState();
    // Only nodes bound to a track were reset, so nodes outside the animation keep their
    // transforms.
    animation->apply(state->getTimePosition());
}

void NodeAnimation::destroy(Ogre::SceneManager* scene, const std::string& name)
{
    // The state goes before the animation it refers to.
    if (scene->hasAnimationState(name))
        scene->destroyAnimationState(name);
    if (scene->hasAnimation(name))
        scene->destroyAnimation(name);
}
