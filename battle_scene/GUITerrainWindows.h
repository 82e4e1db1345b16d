#pragma once

#include "battle_scene/GUISubWindows.h"

/// The terrain panel: what lies on the cell under the mouse.
/// Its window "Terrain" shows and hides with the HUD; the cells under the mouse pass on to the panels after it.
class GUITerrainWindows : public GUISubWindows
{
public:
    GUITerrainWindows(MyGUI::Window* window, int width, int height) : GUISubWindows(window, width, height) {}

    bool onCellHover(int, int) override { return false; }
    std::string getName() const override { return "Terrain"; }
};
