#pragma once

#include "battle_scene/hud/GUISquadInfoWindows.h"

/// The target panel "TargetWindow" in the bottom-right corner: the squad on the cell under the mouse, while
/// the player's side sees it; hidden otherwise. It changes only when the mouse enters another cell, or when
/// the player's turn refreshes it after an order.
class GUITargetWindows : public GUISquadInfoWindows
{
public:
    GUITargetWindows(MyGUI::Window* window, int width, int height);

    /// Shows the squad the player's side sees on the cell, or hides the panel; the same cell again changes
    /// nothing. The offer goes on to the next panel.
    bool onCellHover(int gridX, int gridY) override;
    std::string getName() const override { return "TargetWindow"; }

    int getLastX() const { return lastX; }
    int getLastY() const { return lastY; }

private:
    int lastX;
    int lastY;
};
