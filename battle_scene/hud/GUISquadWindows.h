#pragma once

#include "battle_scene/hud/GUISquadInfoWindows.h"

/// The squad panel "SquadWindow" in the bottom-left corner: the squad the player (or deployment) has picked.
/// It is hidden until a sub-state gives it a squad and calls showAndRefresh, and shows what its last refresh
/// wrote until it is refreshed again; the cells under the mouse pass on to the panels after it.
class GUISquadWindows : public GUISquadInfoWindows
{
public:
    GUISquadWindows(MyGUI::Window* window, int width, int height);

    bool onCellHover(int, int) override { return false; }
    std::string getName() const override { return "SquadWindow"; }

    /// Shows the panel and fills it for the squad set with setSquad.
    void showAndRefresh();
};
