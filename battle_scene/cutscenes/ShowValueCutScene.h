#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

#include <string>

/// A number or a word rising over a squad (losses, a heal) for two seconds. Its end takes down its own value
/// only, never one that another chain showed over the squad since.
class ShowValueCutScene : public ModelCutScene
{
public:
    static constexpr unsigned int ShowMs = 2000;

    /// The text is always shown opaque: alpha is taken and left out.
    ShowValueCutScene(int modelId, const std::string& text, float red, float green, float blue, float alpha);
    ~ShowValueCutScene() override;

    void onStart() override;
    bool isDone() override { return false; }
    void onEnd() override;

private:
    std::string text;
    float red;
    float green;
    float blue;
    /// The value board's number of this link's showing; 0 until it showed.
    unsigned int showing = 0;
};
