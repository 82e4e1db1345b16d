#include "battle_scene/cutscenes/FormationCutScene.h"

#include "battle_scene/figures/SquadModel.h"

FormationCutScene::FormationCutScene(int modelId, int formation) : ModelCutScene(modelId), formation(formation) {}

void FormationCutScene::onStart() { model->setFormation(formation, true); }

bool FormationCutScene::isDone() { return model->squadAnimation == nullptr; }

void FormationCutScene::onEnd()
{
    // The figures already count their new places as their own while they run there, so placing them again
    // would not move them: the run is taken to its end instead.
    model->finishSquadAnimation();
    model->setFormation(formation, false);
}
