#pragma once

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <string>

class UnitAnimator;
class WeaponModel;

namespace platform
{
    class ParticleSystem;
}

/// One figure of a squad on the battle map: an animated entity on its own scene node, with up to three
/// weapons for its hand bones, named particle effects over it, a walk along a path of points and a fade-out
/// when it dies. The squad model (SquadModel) makes its node and drives it; the figure owns the node from
/// then on and destroys it with everything it made.
class UnitModel
{
public:
    static const char* const LeftHandBone;
    static const char* const RightHandBone;

    /// The entity of `mesh` on `node` ("none" as material keeps the mesh's own), playing "Ready1H", with a
    /// node for particles over it.
    UnitModel(const std::string& mesh, const std::string& material, Ogre::SceneNode* node);
    ~UnitModel();

    UnitModel(const UnitModel&) = delete;
    UnitModel& operator=(const UnitModel&) = delete;

    /// Fills weapon slot 1 (primary), 2 (secondary) or 3 (shield), not hung yet; "none" leaves it empty.
    /// A slot is filled once.
    void setWeapon(const std::string& mesh, const std::string& material, int slot);
    /// Hangs the weapon of a slot on the left (0) or right (1) hand, taking off what hung there; the
    /// secondary weapon also takes the primary off the right hand.
    void attachWeapon(int slot, int hand);
    /// Takes off whatever hangs on the left (0) or right (1) hand.
    void emptyHand(int hand);

    /// "1H2", "2HL2" or "bow" choose the run, attack and ready animations; any group restarts the ready
    /// animation.
    void setAnimationGroup(const std::string& group);
    /// Plays an animation at once from its start ("Idle", "Attack" and "Walk" stand for the figure's ready,
    /// attack and run animations). With returnToBase, it fades back to the base animation when it has run
    /// to its end.
    void playAnimation(const std::string& name, bool loop, bool returnToBase);

    /// Walks through the positions in key order, 1.5 × stepScale seconds from one to the next, turning to
    /// the orientation given for a point; the figure runs and keeps to the ground. A walk under way ends
    /// first.
    void walkPath(const std::map<int, Ogre::Vector3>& positions, const std::map<int, Ogre::Quaternion>& orientations,
                  float stepScale);
    /// Ends the walk under way, if any, on the ground; the figure fades back to its base animation.
    void endWalk();

    void snapToGround();
    /// Moves the figure by the change of its offset within the squad and stores the new offset.
    void setOffset(float x, float z);

    /// The fade-out of a dying figure: ten steps of 0.1 in opacity, one per 100 ms of update time; at its end
    /// the figure and its weapons are hidden.
    void beginFadeOut();
    bool isFading() const { return fadeAlpha != -1.0f; }

    void update(unsigned int elapsedMs);

    /// Shows or hides the figure with everything it carries; a particle added later follows suit.
    void setVisible(bool show);

    /// A particle system of `templateName` on the particle node, under a name of the caller's, shown only
    /// while the figure is; false when the name is in use.
    bool addParticle(const std::string& name, const std::string& templateName);
    void startParticle(const std::string& name);
    void stopParticle(const std::string& name);
    void removeParticle(const std::string& name);

    Ogre::SceneNode* node;
    Ogre::Entity* entity = nullptr;
    bool walking = false;
    /// Opacity of the fade-out under way; -1 when none runs.
    float fadeAlpha = -1.0f;
    unsigned int fadeClock = 0;
    WeaponModel* primaryWeapon = nullptr;
    WeaponModel* secondaryWeapon = nullptr;
    WeaponModel* shield = nullptr;
    std::string leftHandBone;
    std::string rightHandBone;
    std::string runAnimation;
    std::string attackAnimation;
    std::string deathAnimation;
    std::string readyAnimation;
    /// The figure's place in its squad's formation tables; 0 for the leader.
    int formationSlot = 0;
    float offsetX = 0.0f;
    float offsetZ = 0.0f;
    UnitAnimator* animator = nullptr;
    Ogre::Animation* walkAnimation = nullptr;
    Ogre::AnimationState* walkState = nullptr;
    bool returnToBase = false;
    /// The animation of the last playAnimation has run to its end.
    bool animationDone = true;
    Ogre::SceneNode* particleNode = nullptr;
    std::map<std::string, platform::ParticleSystem*> particles;
    /// The walk under way started the squad's walking sound, which its end stops.
    bool walkSound = false;
    /// The figure is shown (setVisible).
    bool visible = true;

private:
    std::string walkName() const;
    WeaponModel* weaponInSlot(int slot) const;
    void fadeStep();
};
