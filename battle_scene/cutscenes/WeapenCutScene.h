#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

/// The squad takes its primary (0) or secondary (1) weapon in hand; over at once.
class WeapenCutScene : public ModelCutScene
{
public:
    WeapenCutScene(int modelId, int secondary);

    void onStart() override;
    bool isDone() override { return true; }

private:
    int secondary;
};
