#pragma once

#include <OgreMaterialManager.h>

/// Supplies the technique of the shadow pass (the material scheme "WriteDepthMap") to every material that
/// has none of its own, so ground, pieces, map objects and whatever later battles put on the field cast
/// shadows without each material saying how: solid materials write their depth, see-through ones (markers,
/// grid lines) write nothing.
class DepthMapSchemeListener : public Ogre::MaterialManager::Listener
{
public:
    static const char* const SchemeName;
    static const char* const DepthMaterial;
    static const char* const SkipMaterial;

    Ogre::Technique* handleSchemeNotFound(unsigned short schemeIndex, const Ogre::String& schemeName,
                                          Ogre::Material* originalMaterial, unsigned short lodIndex,
                                          const Ogre::Renderable* renderable) override;

    /// Forgets the techniques found so far (their materials may be reloaded before the next battle).
    void forget();

private:
    Ogre::Technique* techniqueOf(const char* materialName);

    Ogre::Technique* depth = nullptr;
    Ogre::Technique* skip = nullptr;
    bool reported = false;
};
