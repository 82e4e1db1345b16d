#include "soak/BattleSoak.h"

#include "battle/BattleAIState.h"
#include "battle/BattleControlState.h"
#include "battle/BattleLoadState.h"
#include "battle/BattleMessageBoxState.h"
#include "battle/BattleState.h"
#include "battle/Squad.h"
#include "battle/SquadManager.h"
#include "battle_scene/AreaMarker.h"
#include "battle_scene/BattleDeployState.h"
#include "battle_scene/BattlePlayerState.h"
#include "battle_scene/BattleScreens.h"
#include "battle_scene/CutSceneDirector.h"
#include "battle_scene/GUIDeployWindows.h"
#include "battle_scene/GUIGameStateWindows.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "core/ScriptSystem.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISystem.h"
#include "gui/InputControl.h"
#include "states/AVGState.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "support/TestPaths.h"

#include <MyGUI.h>

#include <malloc.h>

#include <fstream>
#include <sstream>

namespace
{
    const char* const FirstChapter = "Chapter2.lua";
    const char* const AgainChapter = "Chapter2Defeat.lua";
    const char* const TurnsToHoldPath = "GameData/BattleData/MapData/Beacon/TurnsToHold";
    const char* const StorySquad = "Allen";
    const char* const ResultPath = "GameData/StoryData/Chapter2/BattleResult";

    bool startsWithCall(const std::string& statement)
    {
        for (const char* library : {"AVGLib.", "StateLib.", "DataLib."})
            if (statement.rfind(library, 0) == 0)
                return true;
        return false;
    }

    int storedInt(const char* path)
    {
        int value = 0;
        DataLib::getSingleton().getInt(path, value, true);
        return value;
    }
}

BattleSoak::BattleSoak(Core& core) : core(core) {}

#ifdef __SANITIZE_ADDRESS__
extern "C" void __sanitizer_purge_allocator();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

void BattleSoak::releaseFreeMemory()
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer holds freed blocks back for a while to catch late uses; they are not the game's.
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

long BattleSoak::heapInUseKilobytes()
{
#ifdef __SANITIZE_ADDRESS__
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

long BattleSoak::residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

std::string BattleSoak::gameStatements(const std::string& chapterFile)
{
    std::ifstream file(testpaths::gameDir() + "/media/scripts/" + chapterFile);
    std::ostringstream text;
    text << file.rdbuf();
    // The chapter's own rule: a statement ends at every ";", and no text or comment holds one.
    std::string statements;
    std::istringstream pieces(text.str());
    std::string piece;
    while (std::getline(pieces, piece, ';'))
    {
        // Comment lines and blank lines before the statement belong to no statement.
        std::istringstream lines(piece);
        std::string line;
        std::string statement;
        while (std::getline(lines, line))
        {
            const size_t start = line.find_first_not_of(" \t\r");
            if (start == std::string::npos || line.compare(start, 2, "--") == 0)
                continue;
            statement += line.substr(start);
        }
        if (startsWithCall(statement))
            statements += statement + ";";
    }
    return statements;
}

bool BattleSoak::playBattle()
{
    why.clear();
    battleFrames = 0;
    holdSet = false;
    ordersGiven = 0;
    lastTurnEnded = 0;
    walked = false;
    computerFrames = 0;
    replayFrames = 0;
    GameStateManager& states = GameStateManager::getSingleton();
    if (dynamic_cast<AVGState*>(states.currentState()) == nullptr)
        states.changeState(FirstChapter, GameState::Story);
    ScriptSystem::getSingleton().splitStatements(gameStatements(battles == 0 ? FirstChapter : AgainChapter));

    while (battle() == nullptr)
        if (!frame())
        {
            why = "the story never started the battle";
            return false;
        }
    while (battle() != nullptr)
    {
        if (!act() || !frame())
        {
            if (why.empty())
                why = "the battle did not end within " + std::to_string(MostFramesPerBattle) + " frames";
            return false;
        }
    }
    std::string result;
    DataLib::getSingleton().getString(ResultPath, result, true);
    if (dynamic_cast<AVGState*>(states.currentState()) == nullptr)
        why = "the battle did not go back to the story";
    else if (result != "held")
        why = "the battle ended as \"" + result + "\", not by holding the hill";
    else if (!walked)
        why = "the story's squad did not walk in the first turn";
    else if (computerFrames == 0 || replayFrames == 0)
        why = "the computer's sides never played, or no order was replayed";
    if (!why.empty())
        return false;
    ++battles;
    return true;
}

bool BattleSoak::frame()
{
    core.updateFrame(FrameMs);
    return ++battleFrames < MostFramesPerBattle;
}

BattleState* BattleSoak::battle() const
{
    return dynamic_cast<BattleState*>(GameStateManager::getSingleton().currentState());
}

template <class T>
T* BattleSoak::top() const
{
    BattleState* running = battle();
    return running == nullptr ? nullptr : dynamic_cast<T*>(running->topSubState());
}

bool BattleSoak::act()
{
    if (auto* loading = top<BattleLoadState>())
    {
        if (loading->hasFailed())
        {
            why = "the battle could not be loaded";
            return false;
        }
        if (loading->getStep() == BattleLoadState::WaitingStep)
            pressKey(OIS::KC_SPACE, ' ');
    }
    else if (top<BattleDeployState>() != nullptr)
        deploy();
    else if (top<BattlePlayerState>() != nullptr)
        playerTurn();
    else if (top<BattleMessageBoxState>() != nullptr)
        answerQuestion();
    else if (top<BattleAIState>() != nullptr)
        ++computerFrames;
    else if (top<CutSceneDirector>() != nullptr)
        ++replayFrames;
    return true;
}

void BattleSoak::deploy()
{
    BattleDeployState* deployment = top<BattleDeployState>();
    // The battle's length: the map's set-up script has run by now.
    if (!holdSet)
    {
        DataLib::getSingleton().setInt(TurnsToHoldPath, RoundsToHold, true);
        holdSet = true;
    }
    SquadManager& squads = SquadManager::getSingleton();
    const std::vector<int>& area = deployment->getDeployArea()->getCells();
    size_t next = 0;
    for (unsigned int row = 0; row < squads.reserveSquads.size(); ++row)
    {
        deployment->selectSquad(row);
        Squad* squad = deployment->getSelectedSquad();
        while (squad != nullptr && squad->getGridX() < 0 && next + 1 < area.size())
        {
            deployment->placeSelectedSquad(area[next], area[next + 1]);
            next += 2;
        }
    }
    if (auto* panel = BattleScreens::panel<GUIDeployWindows>("DeployWindow"))
        click(panel->getConfirmButton());
}

void BattleSoak::playerTurn()
{
    // The pointer goes over the battlefield, so the panels and the picking see it.
    moveMouse(400 + (battleFrames * 37) % 500, 200 + (battleFrames * 23) % 300);
    const int turn = storedInt(BattleControlState::TurnPath);
    if (turn == 1 && ordersGiven < 2)
    {
        giveOrders();
        return;
    }
    if (turn == lastTurnEnded)
        return;
    if (auto* panel = BattleScreens::panel<GUIGameStateWindows>("GameState"))
    {
        if (turn == 1)
        {
            const Squad* squad = SquadManager::getSingleton().find(StorySquad);
            walked = squad != nullptr && (squad->getGridX() != orderedFromX || squad->getGridY() != orderedFromY);
        }
        lastTurnEnded = turn;
        click(panel->getNextTurnButton());
    }
}

void BattleSoak::giveOrders()
{
    BattlePlayerState* player = top<BattlePlayerState>();
    Squad* squad = SquadManager::getSingleton().find(StorySquad);
    ++ordersGiven;
    if (squad == nullptr || squad->isDead())
        return;
    const int x = squad->getGridX();
    const int y = squad->getGridY();
    player->selectSquadAt(x, y);
    if (ordersGiven == 1)
    {
        orderedFromX = x;
        orderedFromY = y;
        player->onFormationCommand(1);
        return;
    }
    player->onMoveCommand();
    // The farthest cell of the range along the hill top, so the walk takes a few steps.
    int bestX = -1;
    int bestY = -1;
    int bestDistance = 0;
    for (int cy = 0; cy < 20; ++cy)
        for (int cx = 0; cx < 20; ++cx)
        {
            const int distance = std::abs(cx - x) + std::abs(cy - y);
            if (player->getRanges().contains(cx, cy) && distance > bestDistance)
            {
                bestDistance = distance;
                bestX = cx;
                bestY = cy;
            }
        }
    if (bestX >= 0)
        player->issueMove(bestX, bestY);
}

void BattleSoak::answerQuestion()
{
    auto* box = dynamic_cast<GUIMessageBox*>(GUISystem::getSingleton().findScene(GUIMessageBox::SceneType));
    if (box == nullptr)
        return;
    MyGUI::Widget* no = nullptr;
    box->getWidget(no, "No");
    click(no);
}

void BattleSoak::pressKey(OIS::KeyCode key, unsigned int text)
{
    const OIS::KeyEvent event(nullptr, key, text);
    core.inputControl->keyPressed(event);
    core.inputControl->keyReleased(event);
}

void BattleSoak::moveMouse(int x, int y) { core.inputControl->mouseMoved(mouse.at(x, y)); }

void BattleSoak::click(MyGUI::Widget* widget)
{
    if (widget == nullptr)
        return;
    const MyGUI::IntCoord at = widget->getAbsoluteCoord();
    const int x = at.left + at.width / 2;
    const int y = at.top + at.height / 2;
    core.inputControl->mouseMoved(mouse.at(x, y));
    core.inputControl->mousePressed(mouse.at(x, y), OIS::MB_Left);
    core.inputControl->mouseReleased(mouse.at(x, y), OIS::MB_Left);
}
