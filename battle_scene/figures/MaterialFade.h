#pragma once

#include <OgrePrerequisites.h>

/// The see-through copies of materials through which a dying figure and its weapons fade out. Each
/// sub-entity draws with "<its material>_Copy": a copy made once and shared by every entity that fades
/// with the same material, blended by its alpha and kept out of the depth buffer. Technique 0, pass 0's
/// diffuse alpha is the opacity.
class MaterialFade
{
public:
    /// Every sub-entity takes the copy of its material, at full opacity.
    static void begin(Ogre::Entity* entity);
    /// The opacity of every copy the entity draws with.
    static void setAlpha(Ogre::Entity* entity, float alpha);
    /// Every sub-entity takes back its own material; the copies are removed from the material manager
    /// (a copy already removed with another entity's fade is left alone).
    static void end(Ogre::Entity* entity);

    static const char* const CopySuffix;
};
