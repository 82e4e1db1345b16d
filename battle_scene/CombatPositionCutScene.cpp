/*
 * Plays a squad model's step when the link starts: back onto its own cell when back is set,
 * otherwise pushed in the given direction.
 */
#include "battle_scene/CombatPositionCutScene.h"

#include "battle_scene/SquadModel.h"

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
