#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

/// The squad steps toward an enemy in a direction before a blow, or back into formation on its cell after it.
class CombatPositionCutScene : public ModelCutScene
{
public:
    CombatPositionCutScene(int direction, int modelId, bool back);

    void onStart() override;
    bool isDone() override { return leaderStands(); }

private:
    bool back;
    int direction;
};
