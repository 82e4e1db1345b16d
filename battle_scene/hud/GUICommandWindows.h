#pragma once

#include "battle_scene/hud/GUISubWindows.h"

#include <array>
#include <string>

class PlayerCommands;
class Squad;

namespace MyGUI
{
    class Button;
    class TextBox;
    class Widget;
}

/// The command panel "CommandWindow": the orders the selected squad can be given this turn, one button each
/// (move, the two formations it is not in, its skills), with their AP costs and the AP left. The player's
/// turn fills it for a squad, binds itself to it and clears it when the turn ends; the panel sits at the
/// bottom edge of the screen and stays hidden while no squad is selected.
class GUICommandWindows : public GUISubWindows
{
public:
    static constexpr int ButtonCount = 9;

    GUICommandWindows(MyGUI::Window* window, int width, int height);

    /// Ends the offer of a hovered cell: the cell is the player's turn's business, not a later panel's.
    bool onCellHover(int, int) override { return true; }
    /// The mouse goes no further than this panel.
    bool onMouseMove(float, float) override { return false; }
    std::string getName() const override { return "CommandWindow"; }

    /// Fills the buttons for squad and shows the panel; null clears and hides it.
    void setSquad(Squad* squad);
    Squad* getSquad() const { return squad; }

    /// Runs the command of button k on the player's turn; nothing without one, or for a button that has no
    /// command ("none").
    void onCommand(int k);

    void setPlayerState(PlayerCommands* state) { playerState = state; }
    PlayerCommands* getPlayerState() const { return playerState; }
    const std::string& getCommand(int k) const { return commands[k]; }
    MyGUI::Button* getSkillButton(int k) const { return skillButtons[k]; }
    MyGUI::TextBox* getApLabel() const { return apLabel; }

private:
    void onButtonClick(MyGUI::Widget* sender);
    void fill(const Squad& squad);
    int addFormationButtons(const Squad& squad, float ap, int k);
    int addSkillButtons(const Squad& squad, float ap, int k);

    std::array<MyGUI::Button*, ButtonCount> skillButtons{};
    MyGUI::TextBox* apLabel;
    std::array<std::string, ButtonCount> commands;
    PlayerCommands* playerState;
    Squad* squad;
};
