/*
 * Switches an entity's sub-entities to shared transparent copies of their materials, sets the
 * copies' opacity, and switches back. begin must come before setAlpha, because setAlpha writes the
 * diffuse alpha of whatever material each sub-entity draws with. end restores the originals by
 * stripping the copy suffix from the name.
 */
#include "battle_scene/figures/MaterialFade.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <string>

const char* const MaterialFade::CopySuffix = "_Copy";

namespace
{
    // Returns null when the material is null or has no technique 0 or pass 0; callers then skip
    // that sub-entity.
    Ogre::Pass* fadePass(const Ogre::MaterialPtr& material)
    {
        if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() == 0)
            return nullptr;
        return material->getTechnique(0)->getPass(0);
    }

    // The name must be longer than the suffix, so a material named exactly the suffix does not
    // count as a copy.
    bool isCopy(const std::string& name)
    {
        const std::string suffix = MaterialFade::CopySuffix;
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
}

void MaterialFade::begin(Ogre::Entity* entity)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    for (unsigned int i = 0; i < entity->getNumSubEntities(); ++i)
    {
        Ogre::SubEntity* sub = entity->getSubEntity(i);
        const Ogre::MaterialPtr& own = sub->getMaterial();
        // Already fading: it keeps the copy it has.
        if (isCopy(own->getName()))
            continue;
        const std::string copyName = own->getName() + CopySuffix;
        // A copy made for another entity is reused by name, so entities with the same material
        // share one copy and therefore one alpha.
        Ogre::MaterialPtr copy = materials.getByName(copyName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (!copy)
            copy = own->clone(copyName);
        if (Ogre::Pass* pass = fadePass(copy))
        {
            // These settings are also reapplied to reused copies. Depth writes are off so the
            // fading figure does not hide what is behind it.
            pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
            pass->setDepthCheckEnabled(true);
            pass->setDepthWriteEnabled(false);
        }
        sub->setMaterial(copy);
    }
    setAlpha(entity, 1.0f);
}

void MaterialFade::setAlpha(Ogre::Entity* entity, float alpha)
{
    for (unsigned int i = 0; i < entity->getNumSubEntities(); ++i)
    {
        if (Ogre::Pass* pass = fadePass(entity->getSubEntity(i)->getMaterial()))
        {
            Ogre::ColourValue diffuse = pass->getDiffuse();
            diffuse.a = alpha;
            pass->setDiffuse(diffuse);
        }
    }
}

void MaterialFade::end(Ogre::Entity* entity)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const std::string suffix = CopySuffix;
    for (unsigned int i = 0; i < entity->getNumSubEntities(); ++i)
    {
        Ogre::SubEntity* sub = entity->getSubEntity(i);
        const std::string copyName = sub->getMaterialName();
        if (!isCopy(copyName))
            continue;
        // Example: "Knight_Copy" goes back to "Knight".
        sub->setMaterialName(copyName.substr(0, copyName.size() - suffix.size()),
                             Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        Ogre::MaterialPtr copy = materials.getByName(copyName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (copy)
            materials.remove(copy);
    }
}
