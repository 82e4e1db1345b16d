/*
 * Answers the engine's scheme-not-found callback for the depth pass. Any material without a
 * technique in that scheme gets the first technique of a shared depth or skip material, looked up
 * lazily and cached until forget.
 */
#include "battle_scene/terrain/DepthMapSchemeListener.h"

#include "core/GameLog.h"

#include <OgreMaterial.h>
#include <OgreTechnique.h>

const char* const DepthMapSchemeListener::SchemeName = "WriteDepthMap";
const char* const DepthMapSchemeListener::DepthMaterial = "Shadow/WriteDepth";
const char* const DepthMapSchemeListener::SkipMaterial = "Shadow/Skip";

Ogre::Technique* DepthMapSchemeListener::techniqueOf(const char* materialName)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(materialName, Ogre::RGN_DEFAULT);
    if (material)
    {
        material->load();
        if (material->getNumTechniques() > 0)
            return material->getTechnique(0);
    }
    // One flag covers both materials, so only the first missing material of either kind is ever
    // logged.
    if (!reported)
    {
        GameLog::critical(std::string("The shadow pass needs the material \"") + materialName + "\", which is missing.");
        reported = true;
    }
    return nullptr;
}

Ogre::Technique* DepthMapSchemeListener::handleSchemeNotFound(unsigned short, const Ogre::String& schemeName,
                                                              Ogre::Material* originalMaterial, unsigned short,
                                                              const Ogre::Renderable*)
{
    // Other schemes and null materials get no technique from here.
    if (schemeName != SchemeName || originalMaterial == nullptr)
        return nullptr;
    if (originalMaterial->isTransparent())
    {
        // A cached null is looked up again on every call, so a material that appears later is
        // picked up without another log.
        if (skip == nullptr)
            skip = techniqueOf(SkipMaterial);
        return skip;
    }
    if (depth == nullptr)
        depth = techniqueOf(DepthMaterial);
    return depth;
}

void DepthMapSchemeListener::forget()
{
    depth = nullptr;
    skip = nullptr;
}
