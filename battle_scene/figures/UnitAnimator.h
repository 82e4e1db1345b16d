#pragma once

#include <OgrePrerequisites.h>

#include <string>

/// Drives the skeletal animations of one figure's entity: one steady animation, or a cross-fade from one
/// to another; times are seconds. The figure (UnitModel) owns it and reads `complete`.
class UnitAnimator
{
public:
    explicit UnitAnimator(Ogre::Entity* entity);
    /// Over a set of animation states alone (no entity).
    explicit UnitAnimator(Ogre::AnimationStateSet* states);

    /// Every animation stopped and rewound; `name` plays alone at full weight, looping, and becomes the base
    /// animation that later fades return to.
    void init(const std::string& name);

    /// Cross-fades to `name` (which loops) over `seconds`. Asked for the animation that plays with no fade
    /// running, it only makes it loop: fading an animation into itself would end with nothing playing.
    void blend(const std::string& name, float seconds);

    /// Switches at once to `name` from its start, ending any fade: both the animation that played and the
    /// one that was fading in stop.
    void play(const std::string& name, bool loop);

    void update(float seconds);

    /// Whether a cross-fade is under way.
    bool fading() const { return fadeLeft > 0.0f; }

    Ogre::Entity* entity = nullptr;
    /// The animation states driven: the entity's.
    Ogre::AnimationStateSet* states;
    /// The animation playing; during a cross-fade, the one fading out.
    Ogre::AnimationState* source = nullptr;
    /// During a cross-fade, the one fading in.
    Ogre::AnimationState* target = nullptr;
    std::string baseName;
    /// Written into `source` after every advance.
    bool loop = true;
    float fadeLeft = 0.0f;
    float fadeLength = 1.0f;
    /// The source had run to its end at the last update (a looping animation never does).
    bool complete = false;

private:
    static void stop(Ogre::AnimationState* state);
};
