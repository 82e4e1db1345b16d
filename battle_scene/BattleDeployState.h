#pragma once

#include "battle/DeployCommands.h"
#include "battle/SubBattleState.h"
#include "gui/InputListener.h"

#include <memory>

class AreaMarker;
class CameraController;
class GUIBattle;
class GUIDeployWindows;
class GUIMenuWindow;
class GUISquadWindows;
class Squad;
class SquadManager;

/// The player places the squads the story brought (the reserve) on the cells of the map's deploy area, shown
/// in blue: a squad picked in the deploy panel's list goes to the cell clicked with the left button and turns
/// toward the one clicked with the right. Once every squad stands, the panel's confirm button hands the battle
/// to the turn rotation and fires the "FinishDeploy" triggers. The squad panel shows the picked squad, where it
/// stands and how it faces. Escape opens the system menu, without saving.
///
/// It takes the mouse and the keyboard for its lifetime and pans the camera at the window's edges.
class BattleDeployState : public SubBattleState, public InputListener, public DeployCommands
{
public:
    static constexpr const char* DeployAreaPath = "GameData/BattleData/MapData/Area/DeployArea/CoordList";
    static constexpr const char* DeployAreaMaterial = "CUBE_BLUE";

    /// Binds itself to the HUD's deploy panel and fills it, marks the deploy area, makes the system menu.
    BattleDeployState();
    /// Unbinds and hides the panels, leaves the input listeners, takes the deploy area's marker away.
    ~BattleDeployState() override;

    BattleDeployState(const BattleDeployState&) = delete;
    BattleDeployState& operator=(const BattleDeployState&) = delete;

    /// Edge scrolling with the last mouse position.
    void update(int elapsedMs) override;

    void selectSquad(unsigned int row) override;
    /// Nothing until every reserve squad stands on a cell.
    void finishDeploy() override;

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent&) override { return false; }
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return false; }

    /// The squad the player picked, or null.
    Squad* getSelectedSquad() const { return selectedSquad; }
    int getMouseX() const { return mouseX; }
    int getMouseY() const { return mouseY; }
    const AreaMarker* getDeployArea() const { return deployArea.get(); }

    /// A left click on cell (x, y): the picked squad goes there when the cell is free ground of the area.
    void placeSelectedSquad(int x, int y);
    /// A right click on cell (x, y): the picked squad, once placed, turns toward it.
    void turnSelectedSquad(int x, int y);

private:
    /// The open HUD, its panels and the system menu, found each time: the GUI may close them first when the
    /// program ends in the middle of deployment.
    static GUIBattle* battleHud();
    static GUIDeployWindows* deployWindow();
    static GUISquadWindows* squadWindow();
    static GUIMenuWindow* systemMenu();

    CameraController* camera;
    SquadManager& squadManager;
    Squad* selectedSquad = nullptr;
    int selectedRow = -1;
    std::unique_ptr<AreaMarker> deployArea;
    int mouseX = 640;
    int mouseY = 320;
};
