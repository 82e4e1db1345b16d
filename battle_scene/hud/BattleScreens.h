#pragma once

#include "battle_scene/hud/GUIBattle.h"

#include <OISMouse.h>

#include <string>

class GUIMenuWindow;

/// The screens of a battle as the sub-states that take the player's input reach them: the open HUD and its
/// panels, and the system menu. Each is found when asked, since the GUI may close them first when the program
/// ends in the middle of a battle.
class BattleScreens
{
public:
    /// The open battle HUD, or null.
    static GUIBattle* hud();
    /// The open HUD's panel of that window name and class, or null.
    template <class Panel>
    static Panel* panel(const std::string& name)
    {
        GUIBattle* battleHud = hud();
        return battleHud == nullptr ? nullptr : battleHud->findPanel<Panel>(name);
    }
    /// The system menu, made (not shown) when it is not open yet; null without a GUI.
    static GUIMenuWindow* systemMenu();
    /// Escape: the system menu goes when it is shown; else it opens, with its save button as the battle
    /// allows.
    static void toggleSystemMenu(bool saveEnabled);
    /// Whether the system menu, if it is open, offers Save: a menu left shown while the battle moves on
    /// (a question answered under it, a replay) must follow what the battle allows.
    static void offerSaving(bool saveEnabled);
    /// A mouse move: its window position goes into x and y and on to the HUD, which offers the cell under it
    /// to its panels.
    static void passMouseMove(const OIS::MouseEvent& event, int& x, int& y);
};
