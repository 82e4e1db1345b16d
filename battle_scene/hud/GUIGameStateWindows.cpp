#include "battle_scene/hud/GUIGameStateWindows.h"

#include "battle/BattleState.h"
#include "battle/SubBattleState.h"
#include "core/DataLib.h"
#include "core/StringTable.h"
#include "states/GameStateChangeGuard.h"

#include <MyGUI_Button.h>
#include <MyGUI_TextBox.h>
#include <MyGUI_Window.h>

GUIGameStateWindows::GUIGameStateWindows(MyGUI::Window* window, int width, int height)
    : GUISubWindows(window, width, height), turnLabel(nullptr), teamLabel(nullptr), nextTurnButton(nullptr)
{
    getWidget(turnLabel, "TurnLabel");
    getWidget(teamLabel, "PlayerLabel");
    getWidget(nextTurnButton, "NextTurnButton");
    StringTable& strings = StringTable::getSingleton();
    nextTurnButton->setCaption(strings.getString("NextTurn"));
    MyGUI::TextBox* label = nullptr;
    getWidget(label, "GameTurnLabel");
    label->setCaption(strings.getString("GameTurn"));
    getWidget(label, "CurTeamLabel");
    label->setCaption(strings.getString("CurTeam"));
    nextTurnButton->setEnabled(false);
    window->setPosition(0, 0);
    nextTurnButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIGameStateWindows::onNextTurn);
    // Out of sight until the turn rotation shows it: during loading and deployment it would show a blank turn
    // and side.
    hide();
}

void GUIGameStateWindows::refresh()
{
    DataLib& data = DataLib::getSingleton();
    int turn = 0;
    data.getInt("GameData/BattleData/BattleState/Ture", turn);
    turnLabel->setCaption(std::to_string(turn));
    int team = 0;
    data.getInt("GameData/BattleData/BattleState/CurTeam", team);
    std::string faction;
    data.getString("GameData/BattleData/Team/Team" + std::to_string(team) + "/FactionId", faction);
    std::string name;
    data.getString("StaticData/FactionData/" + faction + "/Name", name);
    teamLabel->setCaption(name);
}

void GUIGameStateWindows::onNextTurn(MyGUI::Widget*)
{
    // Only the player's own turn ends here, and only while it is on top: a replay or a question over it must
    // not be taken off in its place.
    const SubBattleState* top = battleState == nullptr ? nullptr : battleState->topSubState();
    if (top == nullptr || !top->isPlayerTurn())
        return;
    // The player's sub-state is deleted here while the battle may be running under this click.
    GameStateChangeGuard guard;
    battleState->popSubState();
}
