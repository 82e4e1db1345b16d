#pragma once

#include <OgrePrerequisites.h>

#include <string>

/// A weapon or shield that a figure carries: its own entity, hung on one of the figure's hand bones or
/// kept off them. Owned by its figure (UnitModel).
class WeaponModel
{
public:
    /// The entity of the mesh; "none" as material keeps the mesh's own. Not hung on anything yet.
    WeaponModel(const std::string& mesh, const std::string& material);
    /// Destroys the entity; its figure takes it off the bones first.
    ~WeaponModel();

    WeaponModel(const WeaponModel&) = delete;
    WeaponModel& operator=(const WeaponModel&) = delete;

    /// Hangs the weapon on the owner's bone with no offset or turn (the meshes are made in the hand's
    /// frame). A weapon already hanging somewhere is taken off first.
    void attachTo(Ogre::Entity* owner, const std::string& boneName);
    /// Takes it off the owner's bones, if it hangs there.
    void detachFrom(Ogre::Entity* owner);

    /// The weapon's share of its figure's fade-out.
    void beginFade();
    void setAlpha(float alpha);
    /// Back to its own material, shown or hidden.
    void endFade(bool visible);

    bool isAttached() const { return !bone.empty(); }

    /// The bone it hangs on; empty while not attached.
    std::string bone;
    Ogre::Entity* entity;
};
