/*
 * Moves a squad model when the link starts, back onto its cell or pushed in a direction; done once
 * its leader stops walking.
 */
#include "battle_scene/cutscenes/CombatPositionCutScene.h"

#include "battle_scene/figures/SquadModel.h"

CombatPositionCutScene::CombatPositionCutScene(int direction, int modelId, bool back)
    : ModelCutScene(modelId), back(back), direction(direction)
{
}

void CombatPositionCutScene::onStart()
{
    if (back)
        model->returnToCell();
    else
        model->pushBack(direction);
}
