/*
 * Poses map bone names to a turn and a shift away from rest, and a Motion yields one per time;
 * throughKeys builds a Motion by easing between key poses with blend. Rig records each bone's
 * parent and rest offset in insertion order, and that order is the bone's handle. build samples
 * every motion at fixed steps into an engine skeleton, with one node track per bone, so a bone a
 * Pose leaves out is keyed at rest. The helpers at the end give named turns about the model's
 * axes.
 */
#include "tools/figures/Rig.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreBone.h>
#include <OgreKeyFrame.h>
#include <OgreSkeletonManager.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace figures
{
    // Composes by right-multiplying the stored turn, so order matters: turn(b, x) then turn(b, y)
    // stores x * y, which in general differs from y * x. A bone with no turn yet simply takes q.
    Pose& Pose::turn(const std::string& bone, const Ogre::Quaternion& q)
    {
        auto found = turns.find(bone);
        if (found == turns.end())
            turns[bone] = q;
        else
            found->second = found->second * q;
        return *this;
    }

    Pose& Pose::shift(const std::string& bone, const Ogre::Vector3& offset)
    {
        // Shifts add up from zero for a new bone, so shifts of (0, 1, 0) and then (0, 0.5, 0)
        // leave (0, 1.5, 0).
        shifts[bone] = shiftOf(bone) + offset;
        return *this;
    }

    // Walks other's maps in name order and feeds each entry through turn and shift, so other's
    // turns compose after this pose's own and its shifts add.
    Pose& Pose::add(const Pose& other)
    {
        for (const auto& entry : other.turns)
            turn(entry.first, entry.second);
        for (const auto& entry : other.shifts)
            shift(entry.first, entry.second);
        return *this;
    }

    // A bone the pose does not name gets the identity, which is the rest pose.
    Ogre::Quaternion Pose::turnOf(const std::string& bone) const
    {
        const auto found = turns.find(bone);
        return found == turns.end() ? Ogre::Quaternion::IDENTITY : found->second;
    }

    Ogre::Vector3 Pose::shiftOf(const std::string& bone) const
    {
        const auto found = shifts.find(bone);
        return found == shifts.end() ? Ogre::Vector3::ZERO : found->second;
    }

    // Covers the union of bones. A bone in both poses slerps between its turns, one only in a
    // slerps toward identity, and one only in b slerps from identity; the true flag takes the
    // shortest arc. Shifts interpolate linearly with zero for a missing side, so a root shift of
    // (0, 1, 0) only in a gives (0, 0.5, 0) at t = 0.5.
    Pose blend(const Pose& a, const Pose& b, float t)
    {
        Pose result;
        for (const auto& entry : a.turns)
            result.turns[entry.first] = Ogre::Quaternion::Slerp(t, entry.second, b.turnOf(entry.first), true);
        for (const auto& entry : b.turns)
            if (result.turns.count(entry.first) == 0)
                result.turns[entry.first] = Ogre::Quaternion::Slerp(t, Ogre::Quaternion::IDENTITY, entry.second, true);
        for (const auto& entry : a.shifts)
            result.shifts[entry.first] = entry.second + (b.shiftOf(entry.first) - entry.second) * t;
        for (const auto& entry : b.shifts)
            if (result.shifts.count(entry.first) == 0)
                result.shifts[entry.first] = entry.second * t;
        return result;
    }

    Motion throughKeys(std::vector<std::pair<float, Pose>> keys)
    {
        // The lambda keeps its own copy of keys, so the caller's vector may go away. Keys are not
        // sorted here; the segment search is right only if times ascend.
        return [keys](float time) {
            if (keys.empty())
                return Pose();
            if (time <= keys.front().first)
                return keys.front().second;
            // Finds the first segment whose end is at or after time. Two keys at one time give t =
            // 1, which jumps straight to the later pose.
            for (std::size_t i = 0; i + 1 < keys.size(); ++i)
            {
                const float t0 = keys[i].first;
                const float t1 = keys[i + 1].first;
                if (time <= t1)
                {
                    float t = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
                    // Smoothstep easing: t = 0.25 becomes 0.0625 * 2.5 = 0.156, and t = 0.5 stays
                    // 0.5, so the speed is zero at each key.
                    t = t * t * (3.0f - 2.0f * t);
                    return blend(keys[i].second, keys[i + 1].second, t);
                }
            }
            return keys.back().second;
        };
    }

    // Rejects a repeated name and a parent not yet added, which keeps every parent ahead of its
    // children in boneNames and keeps parent chains free of loops. The handle is the bone's index
    // in boneNames, and build reuses it as the engine bone handle.
    unsigned short Rig::add(const std::string& name, const std::string& parent, const Ogre::Vector3& offset)
    {
        if (bones.count(name) != 0)
            throw std::logic_error("bone " + name + " added twice");
        if (!parent.empty() && bones.count(parent) == 0)
            throw std::logic_error("bone " + name + ": parent " + parent + " not added yet");
        bones[name] = Bone{parent, offset};
        boneNames.push_back(name);
        return static_cast<unsigned short>(boneNames.size() - 1);
    }

    // A linear search by name, so this returns the same index that add returned.
    unsigned short Rig::handle(const std::string& name) const
    {
        const auto found = std::find(boneNames.begin(), boneNames.end(), name);
        if (found == boneNames.end())
            throw std::logic_error("no bone " + name);
        return static_cast<unsigned short>(found - boneNames.begin());
    }

    // Sums offsets up the parent chain until it reaches the root's empty parent. A plain sum is
    // correct only because no bone is turned at rest. Throws if the name or any ancestor is
    // missing.
    Ogre::Vector3 Rig::at(const std::string& name) const
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        std::string bone = name;
        while (!bone.empty())
        {
            const auto found = bones.find(bone);
            if (found == bones.end())
                throw std::logic_error("no bone " + bone);
            position += found->second.offset;
            bone = found->second.parent;
        }
        return position;
    }

    Ogre::SkeletonPtr Rig::build(const std::string& name, const std::vector<AnimationDef>& animations,
                                 float keysPerSecond) const
    {
        // The final true makes it a manual resource in the "General" group.
        Ogre::SkeletonPtr skeleton = Ogre::SkeletonManager::getSingleton().create(name, "General", true);
        // Bones are created in boneNames order with their index as handle. Since parents come
        // first, getBone(def.parent) always finds a bone that already exists.
        for (std::size_t i = 0; i < boneNames.size(); ++i)
        {
            const Bone& def = bones.at(boneNames[i]);
            Ogre::Bone* bone = skeleton->createBone(boneNames[i], static_cast<unsigned short>(i));
            bone->setPosition(def.offset);
            if (!def.parent.empty())
                skeleton->getBone(def.parent)->addChild(bone);
        }
        // Records the rest layout built above as the binding pose, which the keyframes below are
        // relative to.
        skeleton->setBindingPose();

        for (const AnimationDef& def : animations)
        {
            Ogre::Animation* animation = skeleton->createAnimation(def.name, def.length);
            // Uses at least two steps. A length of 1 at 24 keys per second gives 24 steps and 25
            // samples at 0, 1/24, …, 1, while a length of 0.05 gives ceil(1.2) = 2 steps.
            const int steps = std::max(2, static_cast<int>(std::ceil(def.length * keysPerSecond)));
            std::vector<Pose> samples;
            for (int k = 0; k <= steps; ++k)
                samples.push_back(def.motion(def.length * k / steps));
            // Every bone gets a track with every key, so a bone a sample leaves out is keyed at
            // identity turn and zero shift, that is, at rest.
            for (std::size_t i = 0; i < boneNames.size(); ++i)
            {
                Ogre::NodeAnimationTrack* track =
                    animation->createNodeTrack(static_cast<unsigned short>(i), skeleton->getBone(boneNames[i]));
                for (int k = 0; k <= steps; ++k)
                {
                    Ogre::TransformKeyFrame* key = track->createNodeKeyFrame(def.length * k / steps);
                    key->setRotation(samples[k].turnOf(boneNames[i]));
                    key->setTranslate(samples[k].shiftOf(boneNames[i]));
                }
            }
        }
        return skeleton;
    }

    // For example, raise(90) takes a bone hanging along -y to +z, and lean(90) takes +y to +z.
    // spread(90, Left) swings -y to +x, and twist(90) turns +z to +x, the figure's left.
    Ogre::Quaternion raise(float degrees) { return Ogre::Quaternion(Ogre::Degree(-degrees), Ogre::Vector3::UNIT_X); }
    Ogre::Quaternion lean(float degrees) { return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_X); }
    Ogre::Quaternion spread(float degrees, float side)
    {
        return Ogre::Quaternion(Ogre::Degree(degrees * side), Ogre::Vector3::UNIT_Z);
    }
    Ogre::Quaternion twist(float degrees) { return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y); }
    // roll negates the angle about Z, so roll(90) takes an upright +y to +x.
    Ogre::Quaternion roll(float degrees) { return Ogre::Quaternion(Ogre::Degree(-degrees), Ogre::Vector3::UNIT_Z); }
}
