/*
 * Base of cut-scene links acting on one squad model, found by id in the model manager when the
 * link is made.
 */
#include "battle_scene/ModelCutScene.h"

#include "battle_scene/SquadModel.h"
#include "battle_scene/SquadModelManager.h"
#include "battle_scene/UnitModel.h"
#include "core/SoundSystem.h"

ModelCutScene::ModelCutScene(int modelId) : model(SquadModelManager::getSingleton().findModel(modelId)) {}

void ModelCutScene::playSound(const std::string& sound)
{
    // The name "none" means no sound.
    if (sound != "none" && SoundSystem::exists())
        SoundSystem::getSingleton().playSound(sound, false);
}

bool ModelCutScene::leaderStands() const
{
    // A model without a leader counts as standing.
    return model->leader == nullptr || model->leader->walkState == nullptr;
}
