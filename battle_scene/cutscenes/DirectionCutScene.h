#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

/// The squad turns to a direction (0 North, 1 South, 2 West, 3 East).
class DirectionCutScene : public ModelCutScene
{
public:
    DirectionCutScene(int modelId, int direction);

    void onStart() override;
    bool isDone() override { return leaderStands(); }
    void onEnd() override;

private:
    int direction;
};
