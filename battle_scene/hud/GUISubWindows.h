#pragma once

#include "gui/GUIScene.h"

#include <string>

class BattleState;

namespace MyGUI
{
    class Window;
}

/// One panel of the battle HUD: a window of the already loaded "Battle.layout" with the behaviour of that
/// panel. Nothing is loaded or unloaded for it (the HUD owns the layout); its widget lookups search below its
/// window. The HUD hands every panel the running battle and offers it the mouse and the cell under it.
class GUISubWindows : public GUIScene
{
public:
    static constexpr int SceneType = 5;

    GUISubWindows(MyGUI::Window* window, int width, int height);

    /// The window visible or hidden.
    void show(const std::string& argument) override;
    void hide() override;
    void update() override {}
    int getType() override { return SceneType; }

    /// The cell (gridX, gridY) is under the mouse; true ends the offer to the panels after this one.
    virtual bool onCellHover(int gridX, int gridY) = 0;
    /// The mouse moved to (x, y) in window pixels; false ends the offer to the panels after this one.
    virtual bool onMouseMove(float x, float y);
    /// The name of the panel's window in the layout, by which the battle's sub-states find it.
    virtual std::string getName() const = 0;

    void setBattleState(BattleState* state) { battleState = state; }
    BattleState* getBattleState() const { return battleState; }
    MyGUI::Window* getWindow() const { return window; }

protected:
    BattleState* battleState;
    MyGUI::Window* window;
};
