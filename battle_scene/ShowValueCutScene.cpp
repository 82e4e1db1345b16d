/*
 * Shows a coloured text over a squad model for ShowMs: set when the link starts, hidden when it
 * ends.
 */
#include "battle_scene/ShowValueCutScene.h"

#include "battle_scene/GUISquadValueBillBoard.h"
#include "battle_scene/SquadModel.h"

ShowValueCutScene::ShowValueCutScene(int modelId, const std::string& text, float red, float green, float blue,
                                     float alpha)
    : ModelCutScene(modelId), text(text), red(red), green(green), blue(blue)
{
    (void)alpha;
    duration = ShowMs;
}

// Also hidden here, for a chain deleted before this link ends.
ShowValueCutScene::~ShowValueCutScene() { model->valueBoard->hideValue(); }

void ShowValueCutScene::onStart() { model->showValue(text, red, green, blue); }

void ShowValueCutScene::onEnd() { model->valueBoard->hideValue(); }
