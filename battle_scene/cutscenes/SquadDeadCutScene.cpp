/*
 * Counts one fall on each update that finds no casualty running, and starts the next fall until
 * count have fallen.
 */
#include "battle_scene/cutscenes/SquadDeadCutScene.h"

#include "battle_scene/figures/SquadModel.h"

SquadDeadCutScene::SquadDeadCutScene(int modelId, int count) : ModelCutScene(modelId), count(count) {}

void SquadDeadCutScene::update(unsigned int elapsedMs)
{
    (void)elapsedMs;
    if (model->victim != nullptr)
        return;
    // Starting from -1, the first free update counts 0 and starts the first fall.
    ++removed;
    if (removed < count)
        model->startCasualty();
}
