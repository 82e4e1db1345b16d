// Deployment of the player's squads over a drawn battlefield: the deploy panel filled and bound, the deploy
// area, placing and turning squads, the confirm that hands the battle to the turn rotation, Escape and the
// system menu, edge scrolling, and leaving the battle in the middle of it.
#include "battle/BattleControlState.h"
#include "battle/BattleHud.h"
#include "battle/BattleState.h"
#include "battle/map/Direction.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/BattleDeployState.h"
#include "battle_scene/hud/GUIBattle.h"
#include "battle_scene/hud/GUIBattleFactory.h"
#include "battle_scene/hud/GUIDeployWindows.h"
#include "battle_scene/hud/GUISquadWindows.h"
#include "battle_scene/terrain/AreaMarker.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUIMenuWindowFactory.h"
#include "gui/GUISystem.h"
#include "support/BattleSceneTest.h"

#include <MyGUI.h>

#include <memory>
#include <string>

namespace
{
    // Prefix of the squad records. Each squad's Name, TeamId, GridX, GridY and Direction sit below
    // its id.
    const std::string squadList = "GameData/BattleData/SquadList/";

    // Deployment tests on a loaded battlefield with the battle HUD open. There is one enemy squad
    // on the map and two player squads waiting in the reserve.
    class BattleDeployStateTest : public BattleSceneTest
    {
    protected:
        BattleDeployStateTest() : BattleSceneTest("battle_deploy") {}

        void SetUp() override
        {
            BattleSceneTest::SetUp();
            // The factories are registered before the HUD is opened below, so the battle scene and
            // the system menu can be made from their types.
            gui().registerFactory(GUIBattle::SceneType, new GUIBattleFactory());
            gui().registerFactory(GUIMenuWindow::SceneType, new GUIMenuWindowFactory());
            // The battlefield is loaded first, because the area cells and the squads below are
            // checked against its passable cells.
            ASSERT_TRUE(loadBattlefield());
            squads = std::make_unique<SquadManager>();
            triggers = std::make_unique<TriggerManager>();
            battle = std::make_unique<BattleState>();
            // The area: three free cells of grass, two cells of the pond and the cell of a wolf squad.
            data->remove(BattleDeployState::DeployAreaPath);
            const int area[][2] = {{1, 8}, {2, 8}, {3, 8}, {12, 4}, {11, 4}, {4, 8}};
            for (int i = 0; i < 6; ++i)
            {
                const std::string cell = std::string(BattleDeployState::DeployAreaPath) + "/c" + std::to_string(i);
                data->setInt(cell + "/X", area[i][0], true);
                data->setInt(cell + "/Y", area[i][1], true);
            }
            // Team1 is the player's side and Team2 an enemy, which decides whose squads are
            // deployed.
            data->setString("GameData/BattleData/Team/Team1/Relation", std::string("player"), true);
            data->setString("GameData/BattleData/Team/Team2/Relation", std::string("enemy1"), true);
            // The wolf stands at (4, 8), a cell inside the area, so that cell is taken.
            addSquad(squads->squads, "Wolf", "Team2", "铁狼", 4, 8);
            // Reserve squads wait off the map at (-10, -10). Their order here makes Pikes row 0
            // and Lancers row 1 of the deploy list.
            addSquad(squads->reserveSquads, "Pikes", "Team1", "王都近卫", -10, -10);
            addSquad(squads->reserveSquads, "Lancers", "Team1", "灰岩骑士", -10, -10);
            // The HUD is opened on the battle and shown before any deployment binds its panels.
            BattleHud::getCurrent()->openHud(*battle);
            hud()->show("");
        }

        void TearDown() override
        {
            // The battle goes first, so its sub-states let go of the HUD and the input before the
            // scene, triggers and squads are destroyed.
            battle.reset();
            gui().destroyScene(GUIBattle::SceneType);
            triggers.reset();
            squads.reset();
            BattleSceneTest::TearDown();
        }

        // Writes a squad record and pushes a matching Squad onto the given list, with the
        // manager's next model id.
        void addSquad(std::vector<std::unique_ptr<Squad>>& list, const std::string& id, const std::string& team,
                      const std::string& name, int x, int y)
        {
            data->setString(squadList + id + "/Name", name, true);
            data->setString(squadList + id + "/TeamId", team, true);
            data->setInt(squadList + id + "/GridX", x, true);
            data->setInt(squadList + id + "/GridY", y, true);
            data->setInt(squadList + id + "/Direction", 0, true);
            // The post-increment gives every squad its own model id and moves the manager's
            // counter on.
            list.push_back(std::make_unique<Squad>(id, squads->nextModelId++, x, y));
        }

        /// Deployment in the place of the battle's loader.
        BattleDeployState* deploy()
        {
            auto* deployment = new BattleDeployState();
            // The battle takes the deployment in place of its top sub-state and owns it from here
            // on, so tests keep only a raw pointer.
            battle->replaceTopSubState(deployment);
            return deployment;
        }

        // Each of these lookups gives null once the scene or panel is gone, and the exit test
        // relies on that.
        GUIBattle* hud() { return dynamic_cast<GUIBattle*>(gui().findScene(GUIBattle::SceneType)); }
        GUIDeployWindows* panel() { return hud()->findPanel<GUIDeployWindows>("DeployWindow"); }
        GUIMenuWindow* menu() { return dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType)); }
        // True only when the deployment is the last listener registered with the input.
        bool listening(const BattleDeployState* deployment) const
        {
            return !input->getListeners().empty() &&
                   input->getListeners().back() == static_cast<const InputListener*>(deployment);
        }
        // Column 1 of a deploy row: the "NotDeploy" text while the squad waits, or "x,y" once it
        // stands.
        std::string row(unsigned int index) { return panel()->getDeployList()->getSubItemNameAt(1, index).asUTF8(); }

        std::unique_ptr<SquadManager> squads;
        std::unique_ptr<TriggerManager> triggers;
        std::unique_ptr<BattleState> battle;
    };
}

TEST_F(BattleDeployStateTest, deploymentShouldListTheReserveMarkTheAreaAndTakeTheInput)
{
    BattleDeployState* deployment = deploy();

    MyGUI::MultiListBox* list = panel()->getDeployList();
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItemNameAt(0).asUTF8(), "王都近卫");
    EXPECT_EQ(list->getItemNameAt(1).asUTF8(), "灰岩骑士");
    // The row reads "NotDeploy" for a squad not yet placed.
    EXPECT_EQ(row(0), strings->getString("NotDeploy"));
    // Confirm stays disabled while any reserve squad still waits to be placed.
    EXPECT_FALSE(panel()->getConfirmButton()->getEnabled());
    EXPECT_TRUE(panel()->getWindow()->getVisible());
    EXPECT_EQ(panel()->getDeployState(), deployment);
    EXPECT_FALSE(hud()->findSubWindow("SquadWindow")->getWindow()->getVisible());
    ASSERT_NE(deployment->getDeployArea(), nullptr);
    // The marker holds 12 cells, although only six area cells were written.
    EXPECT_EQ(deployment->getDeployArea()->getCells().size(), 12u);
    EXPECT_TRUE(listening(deployment));
    ASSERT_NE(menu(), nullptr) << "the system menu is made at once";
    EXPECT_FALSE(menu()->isShown());
    EXPECT_EQ(deployment->getMouseX(), 640);
    EXPECT_EQ(deployment->getMouseY(), 320);
    renderFrames();
    screenshot("deploy");
}

TEST_F(BattleDeployStateTest, emptyReserveShouldEnableTheConfirmAtOnce)
{
    // With no reserve squad there is nothing to place, so confirm is enabled as soon as deployment
    // starts.
    squads->reserveSquads.clear();
    deploy();
    EXPECT_EQ(panel()->getDeployList()->getItemCount(), 0u);
    EXPECT_TRUE(panel()->getConfirmButton()->getEnabled());
}

TEST_F(BattleDeployStateTest, squadShouldGoOnlyToFreePassableCellsOfTheAreaAndConfirmOnceAllStand)
{
    // Precondition: both pond cells of the area are impassable.
    ASSERT_FALSE(battleMap->isPassable(12, 4)) << "the pond";
    ASSERT_FALSE(battleMap->isPassable(11, 4)) << "the pond";
    BattleDeployState* deployment = deploy();
    // No squad is picked yet, so placing is ignored.
    deployment->placeSelectedSquad(1, 8);
    EXPECT_EQ(squads->reserveSquads[0]->getGridX(), -10) << "no squad picked";

    // Index 7 is past the two rows, so nothing becomes selected.
    deployment->selectSquad(7);
    EXPECT_EQ(deployment->getSelectedSquad(), nullptr);
    deployment->selectSquad(0);
    EXPECT_EQ(deployment->getSelectedSquad(), squads->reserveSquads[0].get());
    // Every cell is refused: (12, 4) and (11, 4) are pond, (4, 8) holds the wolf, (5, 8) is
    // outside the area and (-1, 8) is off the map.
    for (const auto& cell : std::vector<std::pair<int, int>>{{12, 4}, {11, 4}, {4, 8}, {5, 8}, {-1, 8}})
        deployment->placeSelectedSquad(cell.first, cell.second);
    EXPECT_EQ(squads->reserveSquads[0]->getGridX(), -10);
    EXPECT_EQ(row(0), strings->getString("NotDeploy"));

    // A valid cell updates the squad, its GridX and GridY record and its row.
    deployment->placeSelectedSquad(1, 8);
    EXPECT_EQ(squads->reserveSquads[0]->getGridX(), 1);
    EXPECT_EQ(stored(squadList + "Pikes/GridX"), "1");
    EXPECT_EQ(stored(squadList + "Pikes/GridY"), "8");
    EXPECT_EQ(row(0), "1,8");
    EXPECT_FALSE(panel()->getConfirmButton()->getEnabled());
    // finishDeploy is refused while Lancers still waits, and deployment stays on top.
    deployment->finishDeploy();
    EXPECT_EQ(battle->topSubState(), deployment) << "not every squad stands yet";

    deployment->selectSquad(1);
    // (1, 8) is held by Pikes, so Lancers stays off the map.
    deployment->placeSelectedSquad(1, 8);
    EXPECT_EQ(squads->reserveSquads[1]->getGridX(), -10) << "a placed squad holds its cell";
    deployment->placeSelectedSquad(2, 8);
    EXPECT_EQ(row(1), "2,8");
    EXPECT_TRUE(panel()->getConfirmButton()->getEnabled());

    // Confirm moves the reserve into the battle's squads and hands the battle to the turn
    // controller.
    click(panel()->getConfirmButton());
    auto* controller = dynamic_cast<BattleControlState*>(battle->topSubState());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isStarted());
    EXPECT_TRUE(squads->reserveSquads.empty());
    ASSERT_EQ(squads->squads.size(), 3u);
    // The reserve is moved from its last squad to its first, so Lancers comes right after the wolf
    // and before Pikes.
    EXPECT_EQ(squads->squads[1]->getId(), "Lancers") << "the last reserve squad first";
    EXPECT_EQ(squads->squads[2]->getId(), "Pikes");
    // Deployment unbinds its panel and drops its input listener when it ends.
    EXPECT_FALSE(panel()->getWindow()->getVisible());
    EXPECT_EQ(panel()->getDeployState(), nullptr);
    EXPECT_TRUE(input->getListeners().empty());
}

TEST_F(BattleDeployStateTest, placedSquadShouldTurnTowardTheCellButNotTowardItsOwn)
{
    BattleDeployState* deployment = deploy();
    deployment->selectSquad(0);
    // A squad still off the map does not turn, so its stored direction keeps its starting 0.
    deployment->turnSelectedSquad(1, 3);
    EXPECT_EQ(stored(squadList + "Pikes/Direction"), "0") << "a squad still off the map does not turn";

    deployment->placeSelectedSquad(1, 8);
    deployment->turnSelectedSquad(6, 8);
    // The expected facing comes from the same directionToward rule, from (1, 8) toward (6, 8).
    const Direction east = directionToward(1, 8, 6, 8);
    EXPECT_EQ(squads->reserveSquads[0]->getDirection(), east);
    // Turning toward the squad's own cell leaves its facing as it was.
    deployment->turnSelectedSquad(1, 8);
    EXPECT_EQ(squads->reserveSquads[0]->getDirection(), east);
    deployment->turnSelectedSquad(1, 2);
    EXPECT_EQ(squads->reserveSquads[0]->getDirection(), directionToward(1, 8, 1, 2));
}

TEST_F(BattleDeployStateTest, squadPanelShouldShowThePickedSquadWhereItStandsAndHowItFaces)
{
    BattleDeployState* deployment = deploy();
    auto* squadPanel = hud()->findPanel<GUISquadWindows>("SquadWindow");
    const auto text = [](MyGUI::TextBox* box) { return box->getCaption().asUTF8(); };

    // Selecting a squad shows the squad panel bound to that squad.
    deployment->selectSquad(1);
    EXPECT_TRUE(squadPanel->getWindow()->getVisible());
    EXPECT_EQ(squadPanel->getSquad(), squads->reserveSquads[1].get());
    EXPECT_EQ(text(squadPanel->getSquadName()), "灰岩骑士");
    // The panel shows -10 while the squad is off the map.
    EXPECT_EQ(text(squadPanel->getGridX()), "-10") << "waiting off the map";
    EXPECT_EQ(text(squadPanel->getGridY()), "-10");

    deployment->placeSelectedSquad(2, 8);
    EXPECT_EQ(text(squadPanel->getGridX()), "2");
    EXPECT_EQ(text(squadPanel->getGridY()), "8");
    deployment->turnSelectedSquad(6, 8);
    // The direction is shown as its name from the string table, East for (6, 8) and North for (2,
    // 3), seen from (2, 8).
    EXPECT_EQ(text(squadPanel->getDirection()), strings->getString("DirectionEast"));
    deployment->turnSelectedSquad(2, 3);
    EXPECT_EQ(text(squadPanel->getDirection()), strings->getString("DirectionNorth"));

    deployment->selectSquad(0);
    EXPECT_EQ(text(squadPanel->getSquadName()), "王都近卫");
    deployment->placeSelectedSquad(1, 8);
    // Both squads stand, so confirm ends deployment and the squad panel is hidden and unbound.
    click(panel()->getConfirmButton());
    EXPECT_FALSE(squadPanel->getWindow()->getVisible()) << "deployment is over";
    EXPECT_EQ(squadPanel->getSquad(), nullptr);
}

TEST_F(BattleDeployStateTest, escapeShouldOpenTheSystemMenuWithoutSavingAndCloseItAgain)
{
    BattleDeployState* deployment = deploy();
    // Save is switched on first, so the check below shows that opening the menu from deployment
    // turns it off.
    menu()->setSaveEnabled(true);
    // A key other than Escape leaves the menu closed.
    deployment->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_A, 0));
    EXPECT_FALSE(menu()->isShown());

    deployment->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    EXPECT_TRUE(menu()->isShown());
    EXPECT_FALSE(menu()->getSaveButton()->getEnabled());
    // A second Escape closes the menu again.
    deployment->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    EXPECT_FALSE(menu()->isShown());
}

TEST_F(BattleDeployStateTest, mouseAtTheRightEdgeShouldPanTheCameraOnlyPastTheMargin)
{
    BattleDeployState* deployment = deploy();
    OIS::MouseState state;
    state.width = 1280;
    state.height = 720;
    // With a width of 1280, x = 1260 does not pan, while 1261 does (checked below).
    state.X.abs = 1260;
    state.Y.abs = 400;
    deployment->mouseMoved(OIS::MouseEvent(nullptr, state));
    // The two look-at coordinates are summed into one value, so a pan along either axis would
    // change it.
    const float before = cameraController->lookAtX + cameraController->lookAtZ;
    deployment->update(16);
    EXPECT_FLOAT_EQ(cameraController->lookAtX + cameraController->lookAtZ, before);

    state.X.abs = 1261;
    deployment->mouseMoved(OIS::MouseEvent(nullptr, state));
    EXPECT_EQ(deployment->getMouseX(), 1261);
    deployment->update(16);
    // Past the margin, an update moves the camera's look-at point.
    EXPECT_NE(cameraController->lookAtX, 0.0f);
}

TEST_F(BattleDeployStateTest, leavingTheBattleDuringDeploymentShouldLeaveNoListenerAndUnbindThePanel)
{
    deploy();
    // Exiting removes every sub-state, and with it the deployment's listener and the battle HUD
    // scene.
    battle->exit();
    EXPECT_EQ(battle->subStateCount(), 0u);
    EXPECT_TRUE(input->getListeners().empty());
    EXPECT_EQ(gui().findScene(GUIBattle::SceneType), nullptr);
}

TEST_F(BattleDeployStateTest, leftPressShouldPlaceThePickedSquadOnTheCellUnderTheMouse)
{
    // The camera is reset and a frame drawn, so the screen centre picks a known cell of the drawn
    // terrain.
    cameraController->setLookAt(0.0f, 0.0f);
    renderFrames();
    int x = -1;
    int y = -1;
    ASSERT_TRUE(terrain->pickCell(640.0f, 360.0f, x, y));
    ASSERT_TRUE(battleMap->isPassable(x, y)) << x << "," << y;
    // Key c9 is not among the c0 to c5 written in SetUp, so the picked cell is added to the area
    // without replacing any.
    const std::string cell = std::string(BattleDeployState::DeployAreaPath) + "/c9";
    data->setInt(cell + "/X", x, true);
    data->setInt(cell + "/Y", y, true);
    BattleDeployState* deployment = deploy();
    deployment->selectSquad(0);

    OIS::MouseState state;
    state.width = 1280;
    state.height = 720;
    state.X.abs = 640;
    state.Y.abs = 360;
    // Only the left button places a squad, so the middle button leaves it off the map.
    deployment->mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Middle);
    EXPECT_EQ(squads->reserveSquads[0]->getGridX(), -10) << "the middle button does nothing";
    deployment->mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    EXPECT_EQ(squads->reserveSquads[0]->getGridX(), x);
    EXPECT_EQ(squads->reserveSquads[0]->getGridY(), y);
}

TEST_F(BattleDeployStateTest, escapeShouldOpenTheSystemMenuAfterASquadWasPickedInTheList)
{
    // The list took the keyboard with the click on its row and kept it: Escape went to the list.
    deploy();
    MyGUI::MultiListBox* list = panel()->getDeployList();
    const MyGUI::IntCoord at = list->getAbsoluteCoord();
    // A point 60 pixels into the list, on its first row.
    const int x = at.left + 60;
    const int y = at.top + 38; // the first row, below the header
    // The click goes through the input rather than to the deployment, as a real one does, so the
    // list takes the keyboard.
    input->mouseMoved(mouse.at(x, y));
    input->mousePressed(mouse.at(x, y), OIS::MB_Left);
    input->mouseReleased(mouse.at(x, y), OIS::MB_Left);
    ASSERT_EQ(list->getIndexSelected(), 0u) << "the row was picked";
    ASSERT_FALSE(menu()->isShown());

    // Escape also goes through the input, so it reaches the list that holds the keyboard focus.
    // The menu must open anyway.
    input->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    input->keyReleased(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));

    EXPECT_TRUE(menu()->isShown());
}
