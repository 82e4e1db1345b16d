/*
 * Groundwork for links on one squad model, looked up once when the link is made; walking links
 * poll its leader to learn when they end.
 */
#include "battle_scene/cutscenes/ModelCutScene.h"

#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/figures/UnitModel.h"
#include "core/SoundSystem.h"

ModelCutScene::ModelCutScene(int modelId) : model(SquadModelManager::getSingleton().findModel(modelId)) {}

void ModelCutScene::playSound(const std::string& sound)
{
    if (sound != "none" && SoundSystem::exists())
        SoundSystem::getSingleton().playSound(sound, false);
}

bool ModelCutScene::leaderStands() const
{
    return model->leader == nullptr || model->leader->walkState == nullptr;
}
