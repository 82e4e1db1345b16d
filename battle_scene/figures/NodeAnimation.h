#pragma once

#include <OgrePrerequisites.h>

#include <string>

/// The node animations that move figures (a figure's path walk, a squad's formation change or a soldier
/// stepping into a fallen comrade's place).
///
/// They are applied by their owners in their own update, not by the scene manager while rendering: the
/// owner then puts the figures on the ground, and a render that applied the animation afterwards would
/// put them back at the heights of the key frames. So their states stay disabled.
class NodeAnimation
{
public:
    /// A new linear animation `name` of `seconds` and its state (not looping, left to its owner).
    static Ogre::Animation* create(Ogre::SceneManager* scene, const std::string& name, float seconds);

    /// Puts every node the animation moves where the animation has it at the state's time.
    static void apply(Ogre::Animation* animation, Ogre::AnimationState* state);

    /// Destroys the state and the animation of that name, each only if it exists.
    static void destroy(Ogre::SceneManager* scene, const std::string& name);
};
