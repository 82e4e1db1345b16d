#include "battle_scene/cutscenes/ShowValueCutScene.h"

#include "battle_scene/figures/GUISquadValueBillBoard.h"
#include "battle_scene/figures/SquadModel.h"

ShowValueCutScene::ShowValueCutScene(int modelId, const std::string& text, float red, float green, float blue,
                                     float alpha)
    : ModelCutScene(modelId), text(text), red(red), green(green), blue(blue)
{
    (void)alpha;
    duration = ShowMs;
}

// Another chain may be raising a value over the same squad by now: only this link's own value is taken down.
ShowValueCutScene::~ShowValueCutScene() { model->valueBoard->hideValue(showing); }

void ShowValueCutScene::onStart() { showing = model->showValue(text, red, green, blue); }

void ShowValueCutScene::onEnd() { model->valueBoard->hideValue(showing); }
