#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

/// The squad's figures run to the places of a formation; a forced end puts them there at once.
class FormationCutScene : public ModelCutScene
{
public:
    FormationCutScene(int modelId, int formation);

    void onStart() override;
    bool isDone() override;
    void onEnd() override;

private:
    int formation;
};
