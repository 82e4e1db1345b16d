#pragma once

#include "battle_scene/GUISubWindows.h"

class Squad;

/// The squad panel: the squad the player has selected.
/// Its window "SquadWindow" shows and hides with the HUD; the cells under the mouse pass on to the panels after it.
class GUISquadWindows : public GUISubWindows
{
public:
    GUISquadWindows(MyGUI::Window* window, int width, int height) : GUISubWindows(window, width, height) {}

    bool onCellHover(int, int) override { return false; }
    std::string getName() const override { return "SquadWindow"; }

    void showAndRefresh()
    {
        show("");
        refresh();
    }
    void refresh() {}

    /// The squad shown, or null.
    Squad* squad = nullptr;
};
