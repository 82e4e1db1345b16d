/*
 * Drives a running game from a test along a player's input paths: keys and mouse events go to the
 * core's input control, and widgets are clicked at their centres. A battle starts when
 * gameStatements filters a chapter, startFromStory hands the result to the script system, and
 * frames are stepped until the current state is a battle. The other actions first look up the top
 * sub-state, a HUD panel or the message box, and do nothing when it is missing.
 */
#include "support/BattleDriver.h"

#include "battle/BattleLoadState.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle_scene/BattleDeployState.h"
#include "battle_scene/hud/BattleScreens.h"
#include "battle_scene/hud/GUIDeployWindows.h"
#include "battle_scene/hud/GUIGameStateWindows.h"
#include "battle_scene/terrain/AreaMarker.h"
#include "core/Core.h"
#include "core/ScriptSystem.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISystem.h"
#include "gui/InputControl.h"
#include "states/AVGState.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "support/TestPaths.h"

#include <MyGUI.h>

#include <fstream>
#include <sstream>

namespace
{
    bool actsOnGame(const std::string& statement)
    {
        // Matches only at the start, since rfind from position 0 cannot find the prefix later:
        // "AVGLib.Show()" is kept and "x = AVGLib.Show()" is not.
        for (const char* library : {"AVGLib.", "StateLib.", "DataLib."})
            if (statement.rfind(library, 0) == 0)
                return true;
        return false;
    }
}

BattleDriver::BattleDriver(Core& core) : core(core) {}

std::string BattleDriver::gameStatements(const std::string& chapterFile)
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
        // The statement's lines are joined with their indentation dropped and no separator, so
        // "AVGLib.Show(" and "  1)" become "AVGLib.Show(1)".
        while (std::getline(lines, line))
        {
            const size_t start = line.find_first_not_of(" \t\r");
            if (start == std::string::npos || line.compare(start, 2, "--") == 0)
                continue;
            statement += line.substr(start);
        }
        // The piece after the last ";" holds only blanks and is dropped here, as is every
        // statement of another library.
        if (actsOnGame(statement))
            statements += statement + ";";
    }
    return statements;
}

bool BattleDriver::startFromStory(const std::string& storyChapter, const std::string& statements,
                                  unsigned long frameMs, int most)
{
    GameStateManager& states = GameStateManager::getSingleton();
    // A game already in the story is left where it is, so the statements run in its present
    // chapter.
    if (dynamic_cast<AVGState*>(states.currentState()) == nullptr)
        states.changeState(storyChapter, GameState::Story);
    ScriptSystem::getSingleton().splitStatements(statements);
    // Stops after the first frame that leaves a battle current; when most is zero or below, no
    // frame runs and only the present state decides.
    for (int frame = 0; frame < most && battle() == nullptr; ++frame)
        this->frame(frameMs);
    return battle() != nullptr;
}

void BattleDriver::frame(unsigned long frameMs)
{
    core.updateFrame(frameMs);
    ++frames;
}

BattleState* BattleDriver::battle() const
{
    return dynamic_cast<BattleState*>(GameStateManager::getSingleton().currentState());
}

bool BattleDriver::continueLoading()
{
    auto* loading = top<BattleLoadState>();
    if (loading == nullptr || loading->getStep() != BattleLoadState::WaitingStep)
        return false;
    pressKey(OIS::KC_SPACE, ' ');
    return true;
}

void BattleDriver::deployReserve()
{
    auto* deployment = top<BattleDeployState>();
    if (deployment == nullptr)
        return;
    SquadManager& squads = SquadManager::getSingleton();
    const std::vector<int>& area = deployment->getDeployArea()->getCells();
    size_t next = 0;
    for (unsigned int row = 0; row < squads.reserveSquads.size(); ++row)
    {
        deployment->selectSquad(row);
        const Squad* squad = deployment->getSelectedSquad();
        // A cell that takes no squad (another stands there, or it cannot be entered) is passed over.
        while (squad != nullptr && squad->getGridX() < 0 && next + 1 < area.size())
        {
            deployment->placeSelectedSquad(area[next], area[next + 1]);
            next += 2;
        }
    }
    if (auto* panel = BattleScreens::panel<GUIDeployWindows>("DeployWindow"))
        click(panel->getConfirmButton());
}

void BattleDriver::endPlayerTurn()
{
    if (auto* panel = BattleScreens::panel<GUIGameStateWindows>("GameState"))
        click(panel->getNextTurnButton());
}

void BattleDriver::answerNo()
{
    auto* box = dynamic_cast<GUIMessageBox*>(GUISystem::getSingleton().findScene(GUIMessageBox::SceneType));
    if (box == nullptr)
        return;
    MyGUI::Widget* no = nullptr;
    box->getWidget(no, "No");
    click(no);
}

void BattleDriver::pressKey(OIS::KeyCode key, unsigned int text)
{
    const OIS::KeyEvent event(nullptr, key, text);
    core.inputControl->keyPressed(event);
    core.inputControl->keyReleased(event);
}

void BattleDriver::moveMouse(int x, int y) { core.inputControl->mouseMoved(mouse.at(x, y)); }

void BattleDriver::clickAt(int x, int y, OIS::MouseButtonID button)
{
    core.inputControl->mouseMoved(mouse.at(x, y));
    core.inputControl->mousePressed(mouse.at(x, y), button);
    core.inputControl->mouseReleased(mouse.at(x, y), button);
}

void BattleDriver::click(MyGUI::Widget* widget)
{
    // Lets callers pass a lookup's result unchecked, as answerNo does with its "No" widget.
    if (widget == nullptr)
        return;
    const MyGUI::IntCoord at = widget->getAbsoluteCoord();
    // The halves use integer division: a widget at left 100 and width 51 is clicked at x 125.
    clickAt(at.left + at.width / 2, at.top + at.height / 2, OIS::MB_Left);
}
