/*
 * Each weapon entity comes from the scene manager held by Core and is destroyed with the weapon,
 * hangs on one bone of its figure's entity at a time, and the stored bone name is the only record
 * of where it hangs. The fade calls hand the entity to MaterialFade, and endFade restores its
 * material and sets its visibility.
 */
#include "battle_scene/figures/WeaponModel.h"

#include "battle_scene/figures/MaterialFade.h"
#include "core/Core.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

WeaponModel::WeaponModel(const std::string& mesh, const std::string& material)
    : entity(Core::getSingleton().sceneManager->createEntity(mesh))
{
    if (material != "none")
        entity->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

WeaponModel::~WeaponModel()
{
    Core::getSingleton().sceneManager->destroyEntity(entity);
}

void WeaponModel::attachTo(Ogre::Entity* owner, const std::string& boneName)
{
    // Taking the weapon off first keeps it on a single bone; detachFrom clears the old bone name
    // before the new one is stored.
    if (isAttached())
        detachFrom(owner);
    owner->attachObjectToBone(boneName, entity);
    bone = boneName;
}

void WeaponModel::detachFrom(Ogre::Entity* owner)
{
    // The engine throws when asked to take off what does not hang on the owner.
    if (isAttached() && entity->isAttached())
        owner->detachObjectFromBone(entity);
    bone.clear();
}

void WeaponModel::beginFade() { MaterialFade::begin(entity); }

void WeaponModel::setAlpha(float alpha) { MaterialFade::setAlpha(entity, alpha); }

void WeaponModel::endFade(bool visible)
{
    MaterialFade::end(entity);
    entity->setVisible(visible);
}
