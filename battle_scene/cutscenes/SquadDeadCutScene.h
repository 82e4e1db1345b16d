#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

/// Figures of a squad fall one after another, each once the one before is gone; done when `count` are gone.
class SquadDeadCutScene : public ModelCutScene
{
public:
    SquadDeadCutScene(int modelId, int count);

    bool isDone() override { return removed == count; }
    void update(unsigned int elapsedMs) override;

private:
    int count;
    int removed = -1;
};
