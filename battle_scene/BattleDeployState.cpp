/*
 * Runs the deployment step of a battle, in which the player puts the reserve squads on cells of
 * the deploy area before the fighting starts. The constructor takes the input, lists each reserve
 * squad's name in the deploy panel and marks the area. After that, a picked row sets selectedSquad
 * and selectedRow, a left click places that squad and a right click turns it. finishDeploy hands
 * the battle to BattleControlState once every reserve squad is placed. The destructor undoes the
 * input and panel bindings.
 */
#include "battle_scene/BattleDeployState.h"

#include "battle/BattleControlState.h"
#include "battle/BattleState.h"
#include "battle/map/BattleMap.h"
#include "battle/map/Direction.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/hud/BattleScreens.h"
#include "battle_scene/hud/GUIDeployWindows.h"
#include "battle_scene/hud/GUISquadWindows.h"
#include "battle_scene/terrain/AreaMarker.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"
#include "gui/GUIMenuWindow.h"
#include "gui/InputControl.h"

#include <MyGUI_Button.h>

#include <string>
#include <vector>

namespace
{
    // Gives null once Core is gone, so the constructor and destructor then skip pushing and
    // popping the listener.
    InputControl* inputControl() { return Core::exists() ? Core::getSingleton().inputControl : nullptr; }

    SquadModel* modelOf(const Squad& squad)
    {
        // Null when the manager is gone or holds no model for the id; callers then change only the
        // squad's data.
        return SquadModelManager::exists() ? SquadModelManager::getSingleton().findModel(squad.getModelId()) : nullptr;
    }
}

BattleDeployState::BattleDeployState()
    : camera(CameraController::exists() ? &CameraController::getSingleton() : nullptr),
      squadManager(SquadManager::getSingleton())
{
    if (InputControl* input = inputControl())
        input->pushListener(this);
    // Made now, shown by Escape.
    systemMenu();
    if (GUIDeployWindows* panel = deployWindow())
    {
        panel->show("");
        panel->setDeployState(this);
        // With no reserve squads there is nothing to place, so confirm is enabled at once and the
        // list stays empty.
        if (squadManager.reserveSquads.empty())
            panel->getConfirmButton()->setEnabled(true);
        else
        {
            std::vector<std::string> names;
            // Names go in reserve order, so a list row's index is the reserve index that
            // selectSquad reads.
            for (const auto& squad : squadManager.reserveSquads)
                names.push_back(squad->getName());
            panel->fillSquadList(names);
        }
    }
    if (GUISquadWindows* panel = squadWindow())
    {
        panel->setSquad(nullptr);
        panel->hide();
    }
    deployArea = std::make_unique<AreaMarker>(DeployAreaPath, DeployAreaMaterial);
}

BattleDeployState::~BattleDeployState()
{
    if (GUIDeployWindows* panel = deployWindow())
    {
        // Clears the panel's pointer to this state before this object is destroyed.
        panel->setDeployState(nullptr);
        panel->hide();
    }
    if (GUISquadWindows* panel = squadWindow())
    {
        panel->setSquad(nullptr);
        panel->hide();
    }
    if (InputControl* input = inputControl())
        input->popListener(this);
    deployArea.reset();
}

GUIDeployWindows* BattleDeployState::deployWindow()
{
    return BattleScreens::panel<GUIDeployWindows>("DeployWindow");
}

GUISquadWindows* BattleDeployState::squadWindow() { return BattleScreens::panel<GUISquadWindows>("SquadWindow"); }

GUIMenuWindow* BattleDeployState::systemMenu() { return BattleScreens::systemMenu(); }

void BattleDeployState::update(int elapsedMs)
{
    // Uses the mouse position last stored by the mouse handlers; the camera may be null.
    const ScrollStep step = edgeScrollStep(mouseX, mouseY, elapsedMs);
    if (camera != nullptr)
        camera->pan(step.dx, step.dy);
}

void BattleDeployState::selectSquad(unsigned int row)
{
    // Rows past the reserve's end are ignored and leave the current selection as it was.
    if (row >= squadManager.reserveSquads.size())
        return;
    selectedSquad = squadManager.reserveSquads[row].get();
    selectedRow = static_cast<int>(row);
    if (GUISquadWindows* panel = squadWindow())
    {
        panel->setSquad(selectedSquad);
        panel->showAndRefresh();
    }
}

void BattleDeployState::placeSelectedSquad(int x, int y)
{
    // A click outside the marked area, or with nothing picked, does nothing.
    if (selectedSquad == nullptr || deployArea == nullptr || !deployArea->contains(x, y) || x < 0)
        return;
    // The cell must be passable and not already hold a squad.
    if (!BattleMap::getSingleton().isPassable(x, y) || squadManager.squadAt(x, y, 1, false) != nullptr)
        return;
    if (SquadModel* model = modelOf(*selectedSquad))
        model->placeAtCell(x, y);
    // The squad's cell is set even when no model was found to move.
    selectedSquad->setPosition(x, y);
    if (GUIDeployWindows* panel = deployWindow())
    {
        // The status text is "x,y", so cell (3, 7) shows "3,7". Placing the same squad again
        // overwrites its row. Once every reserve squad is placed, confirm is enabled and nothing
        // here disables it again.
        panel->setRowStatus(static_cast<unsigned int>(selectedRow), std::to_string(x) + "," + std::to_string(y));
        if (squadManager.allReservePlaced())
            panel->getConfirmButton()->setEnabled(true);
    }
    // The panel showed the squad where it waited, off the map.
    if (GUISquadWindows* panel = squadWindow())
        panel->refresh();
}

void BattleDeployState::turnSelectedSquad(int x, int y)
{
    // A squad still waiting off the map has no cell to turn from.
    if (selectedSquad == nullptr || selectedSquad->getGridX() < 0)
        return;
    // Clicking the squad's own cell gives no direction to turn toward.
    if (selectedSquad->getGridX() == x && selectedSquad->getGridY() == y)
        return;
    const Direction direction = directionToward(selectedSquad->getGridX(), selectedSquad->getGridY(), x, y);
    selectedSquad->setDirection(direction);
    if (SquadModel* model = modelOf(*selectedSquad))
        model->setDirection(static_cast<int>(direction));
    if (GUISquadWindows* panel = squadWindow())
        panel->refresh();
}

void BattleDeployState::finishDeploy()
{
    // Checked again here, whatever the state of the confirm button.
    if (!squadManager.allReservePlaced())
        return;
    squadManager.commitReserve();
    // Copied before the call that deletes this object, so no member is read after it.
    BattleState* battle = owner;
    // Deletes this deployment: nothing of it is touched afterwards.
    if (battle != nullptr)
        battle->replaceTopSubState(new BattleControlState(true));
    // Reached through the singleton rather than through any member.
    TriggerManager::getSingleton().fireFinishDeploy();
}

bool BattleDeployState::keyPressed(const OIS::KeyEvent& event)
{
    // Any other key returns false, so it is reported as not handled.
    if (event.key != OIS::KC_ESCAPE)
        return false;
    // Deployment cannot be saved.
    BattleScreens::toggleSystemMenu(false);
    return true;
}

bool BattleDeployState::mouseMoved(const OIS::MouseEvent& event)
{
    BattleScreens::passMouseMove(event, mouseX, mouseY);
    return true;
}

bool BattleDeployState::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    // Stored so that edge scrolling and cell picking use the position of the press.
    mouseX = event.state.X.abs;
    mouseY = event.state.Y.abs;
    if (selectedSquad == nullptr || !Terrain::exists())
        return true;
    int x = 0;
    int y = 0;
    // A press that hits no cell of the terrain is taken but changes nothing.
    if (!Terrain::getSingleton().pickCell(static_cast<float>(mouseX), static_cast<float>(mouseY), x, y))
        return true;
    // Only the left and right buttons act; other buttons are taken and do nothing.
    if (id == OIS::MB_Left)
        placeSelectedSquad(x, y);
    else if (id == OIS::MB_Right)
        turnSelectedSquad(x, y);
    return true;
}
