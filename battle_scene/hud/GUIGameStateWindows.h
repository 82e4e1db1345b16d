#pragma once

#include "battle_scene/hud/GUISubWindows.h"

namespace MyGUI
{
    class Button;
    class TextBox;
    class Widget;
}

/// The turn panel "GameState" in the top left corner: the turn number, the faction whose turn it is and the
/// button that ends the player's turn (enabled by the player's turn while it runs). Hidden from construction:
/// the turn rotation shows it once it runs.
class GUIGameStateWindows : public GUISubWindows
{
public:
    GUIGameStateWindows(MyGUI::Window* window, int width, int height);

    bool onCellHover(int, int) override { return true; }
    std::string getName() const override { return "GameState"; }

    /// The turn and the current team's faction name, from the battle's record.
    void refresh();
    /// Ends the player's turn: the player's sub-state leaves the top of the battle's stack. Nothing happens
    /// when the top is anything else.
    void onNextTurn(MyGUI::Widget* sender);

    MyGUI::TextBox* getTurnLabel() const { return turnLabel; }
    MyGUI::TextBox* getTeamLabel() const { return teamLabel; }
    MyGUI::Button* getNextTurnButton() const { return nextTurnButton; }

private:
    MyGUI::TextBox* turnLabel;
    MyGUI::TextBox* teamLabel;
    MyGUI::Button* nextTurnButton;
};
