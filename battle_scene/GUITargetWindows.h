#pragma once

#include "battle_scene/GUISubWindows.h"

class Squad;

/// The target panel: the squad the player's side sees on the cell under the mouse.
/// Its window "TargetWindow" shows and hides with the HUD; the cells under the mouse pass on to the panels after it.
class GUITargetWindows : public GUISubWindows
{
public:
    GUITargetWindows(MyGUI::Window* window, int width, int height) : GUISubWindows(window, width, height) {}

    bool onCellHover(int, int) override { return false; }
    std::string getName() const override { return "TargetWindow"; }

    void refresh() {}

    /// The squad shown, or null.
    Squad* squad = nullptr;
};
