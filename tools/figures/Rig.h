#pragma once

#include <OgreQuaternion.h>
#include <OgreSkeleton.h>
#include <OgreVector.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace figures
{
    /// The turn of some bones away from the resting pose (and the shift of some, the root's above all).
    /// A bone the pose does not name rests.
    struct Pose
    {
        std::map<std::string, Ogre::Quaternion> turns;
        std::map<std::string, Ogre::Vector3> shifts;

        /// Adds a turn to the bone's (applied after what it has).
        Pose& turn(const std::string& bone, const Ogre::Quaternion& q);
        Pose& shift(const std::string& bone, const Ogre::Vector3& offset);
        /// Everything of `other` on top of this.
        Pose& add(const Pose& other);

        Ogre::Quaternion turnOf(const std::string& bone) const;
        Ogre::Vector3 shiftOf(const std::string& bone) const;
    };

    /// Between two poses: each bone turned part of the way (spherically), shifted part of the way.
    Pose blend(const Pose& a, const Pose& b, float t);

    /// A motion: the pose at each time (seconds) of an animation.
    using Motion = std::function<Pose(float)>;

    /// A motion through key poses, eased in and out between neighbours (the figure slows into each key).
    /// Times ascend; before the first and after the last the end poses hold.
    Motion throughKeys(std::vector<std::pair<float, Pose>> keys);

    struct AnimationDef
    {
        std::string name;
        float length;
        Motion motion;
    };

    /// The bones of a skeleton in their resting pose: each bone's position relative to its parent; no bone
    /// is turned at rest, so every bone's axes are the model's axes and a shape can be bound to a bone by
    /// its position alone.
    class Rig
    {
    public:
        /// Adds a bone; the parent must be added first (empty for the root). Returns its handle.
        unsigned short add(const std::string& name, const std::string& parent, const Ogre::Vector3& offset);

        unsigned short handle(const std::string& name) const;
        /// The bone's resting position in the model.
        Ogre::Vector3 at(const std::string& name) const;
        const std::vector<std::string>& names() const { return boneNames; }

        /// The engine skeleton with every animation sampled at `keysPerSecond`, made in the skeleton
        /// manager under `name`.
        Ogre::SkeletonPtr build(const std::string& name, const std::vector<AnimationDef>& animations,
                                float keysPerSecond = 24.0f) const;

    private:
        struct Bone
        {
            std::string parent;
            Ogre::Vector3 offset;
        };
        std::vector<std::string> boneNames;
        std::map<std::string, Bone> bones;
    };

    /// Turns by degrees about the model's axes. For a bone that hangs down (arms, legs) `raise` swings its
    /// far end forward (toward +z, where figures face) and `spread` swings it out to its side (side +1 for
    /// the figure's left at +x, -1 for its right); for an upright bone `lean` tips it forward; `twist` turns
    /// about the vertical, positive toward the figure's left.
    Ogre::Quaternion raise(float degrees);
    Ogre::Quaternion lean(float degrees);
    Ogre::Quaternion spread(float degrees, float side);
    Ogre::Quaternion twist(float degrees);
    /// Rolls about the forward axis, positive toward the figure's left.
    Ogre::Quaternion roll(float degrees);
}
