// The screens the battle's flow reaches through the rules' own interfaces: the loading screen (its texts,
// progress, the one frame drawn at once, going on by a key or a click only once loading has finished), the
// question box, the turn panel the turn rotation shows and refreshes, and which HUD panels a battle shows
// while it loads, deploys and rotates its turns.
#include "battle/BattleControlState.h"
#include "battle/BattleHud.h"
#include "battle/BattleLoadingScreen.h"
#include "battle/BattleLoadState.h"
#include "battle/BattleQuestionBox.h"
#include "battle/BattleState.h"
#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/BattleDeployState.h"
#include "battle_scene/hud/GUIBattle.h"
#include "battle_scene/hud/GUIBattleFactory.h"
#include "battle_scene/hud/GUIDeployWindows.h"
#include "battle_scene/hud/GUIGameStateWindows.h"
#include "battle_scene/hud/GUILoadingScreen.h"
#include "battle_scene/hud/GUIQuestionBox.h"
#include "battle_scene/SceneDeploymentFactory.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUIMessageBoxFactory.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISLWindowFactory.h"
#include "gui/GUISystem.h"
#include "gui/LoadScene.h"
#include "gui/LoadSceneFactory.h"
#include "support/BattleSceneTest.h"

#include <MyGUI.h>

#include <memory>
#include <string>

namespace
{
    // Fixture on BattleSceneTest. It registers the factories for the loading scene, the save-load
    // window, the message box and the battle HUD, then creates the loading screen and the question
    // box.
    class BattleFlowScreensTest : public BattleSceneTest
    {
    protected:
        BattleFlowScreensTest() : BattleSceneTest("battle_flow_screens") {}

        void SetUp() override
        {
            BattleSceneTest::SetUp();
            gui().registerFactory(LoadScene::SceneType, new LoadSceneFactory());
            gui().registerFactory(GUISLWindow::SceneType, new GUISLWindowFactory());
            gui().registerFactory(GUIMessageBox::SceneType, new GUIMessageBoxFactory());
            gui().registerFactory(GUIBattle::SceneType, new GUIBattleFactory());
            // Created after the factories; the tests below find them through
            // BattleLoadingScreen::getCurrent() and BattleQuestionBox::getCurrent().
            loading = std::make_unique<GUILoadingScreen>();
            questions = std::make_unique<GUIQuestionBox>();
        }

        void TearDown() override
        {
            // Released before the base tear-down, while the GUI they use still exists.
            questions.reset();
            loading.reset();
            BattleSceneTest::TearDown();
        }

        // Each returns null when no scene of that type is open, which lets the tests check that a
        // screen has closed.
        LoadScene* loadScene() { return dynamic_cast<LoadScene*>(gui().findScene(LoadScene::SceneType)); }
        GUIMessageBox* messageBox() { return dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType)); }
        // Sends a space key straight to the loading screen's keyPressed, as the input system
        // would.
        void pressKey() { loading->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' ')); }

        std::unique_ptr<GUILoadingScreen> loading;
        std::unique_ptr<GUIQuestionBox> questions;
    };
}

TEST_F(BattleFlowScreensTest, loadingScreenShouldBeTheRulesCurrentOneAndOpenOverTheInput)
{
    // Constructing them is enough to make them the rules' current instances.
    EXPECT_EQ(BattleLoadingScreen::getCurrent(), loading.get());
    EXPECT_EQ(BattleQuestionBox::getCurrent(), questions.get());

    loading->open();
    ASSERT_NE(loadScene(), nullptr);
    // While open, the loading screen is the sole input listener.
    ASSERT_EQ(input->getListeners().size(), 1u);
    EXPECT_EQ(input->getListeners().back(), static_cast<InputListener*>(loading.get()));

    // The map info caption is expected to hold a phrase that is not part of the key passed, so it
    // shows the key's text rather than the key.
    loading->showMap("menubg.jpg", "烽火台", "map_beacon_hill_info");
    loading->showProgress(25, "正在布置战场景物……");
    // Draws one frame at once, so the texts and the 25 per cent progress reach the widgets without
    // a pass of the main loop.
    loading->renderNow();
    EXPECT_EQ(loadScene()->getMapName()->getCaption().asUTF8(), "烽火台");
    EXPECT_NE(loadScene()->getMapInfo()->getCaption().asUTF8().find("铁狼军团"), std::string::npos);
    EXPECT_EQ(loadScene()->getLoadProgress()->getProgressPosition(), 25u);
    EXPECT_EQ(loadScene()->getLoadText()->getCaption().asUTF8(), "正在布置战场景物……");

    loading->close();
    EXPECT_EQ(loadScene(), nullptr);
    EXPECT_TRUE(input->getListeners().empty());
    // A second close on a closed screen has nothing to undo.
    loading->close();
}

TEST_F(BattleFlowScreensTest, keyShouldGoOnOnlyOnceLoadingHasFinishedAndNotUnderTheSaveLoadWindow)
{
    loading->open();
    // A key and a click on the picture are both ignored before setFinished.
    pressKey();
    click(loadScene()->getBackgroundImage());
    EXPECT_FALSE(loading->continueRequested()) << "steps 0 to 4 take no key and no click";

    loading->setFinished();
    EXPECT_TRUE(loadScene()->loadFinished);
    // While the save-load window is open, a key is ignored even though loading has finished. Only
    // after the window is destroyed does the key count.
    gui().createScene(GUISLWindow::SceneType);
    pressKey();
    EXPECT_FALSE(loading->continueRequested());
    gui().destroyScene(GUISLWindow::SceneType);
    pressKey();
    EXPECT_TRUE(loading->continueRequested());

    // Opened again for the next battle, it waits afresh.
    loading->close();
    loading->open();
    EXPECT_FALSE(loading->continueRequested());
}

TEST_F(BattleFlowScreensTest, clickOnThePictureShouldGoOnOnceLoadingHasFinished)
{
    loading->open();
    loading->setFinished();
    click(loadScene()->getBackgroundImage());
    EXPECT_TRUE(loading->continueRequested());
}

TEST_F(BattleFlowScreensTest, questionShouldWaitForItsAnswerAndGoWhenClosed)
{
    // ask returns true when it opens the box, whose Caption shows the question.
    ASSERT_TRUE(questions->ask("部队的行军被打断了，是否继续移动？"));
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(messageBox(), "Caption")->getCaption().asUTF8(),
              "部队的行军被打断了，是否继续移动？");
    EXPECT_FALSE(questions->isAnswered());

    // Clicking Yes gives the answer true.
    click(widgetOf(messageBox(), "Yes"));
    EXPECT_TRUE(questions->isAnswered());
    EXPECT_TRUE(questions->answer());

    questions->close();
    EXPECT_EQ(messageBox(), nullptr);
    // A box closed by someone else counts as answered No, so no one waits for it.
    EXPECT_TRUE(questions->isAnswered());
    EXPECT_FALSE(questions->answer());
}

TEST_F(BattleFlowScreensTest, turnPanelShouldBeShownAndRefreshedWithTheBattlesCounters)
{
    // The panel shows the turn count stored under "Ture". Through CurTeam 1 it reads Team1's
    // faction id and shows that faction's name.
    data->setString("GameData/BattleData/Team/Team1/FactionId", std::string("Kingdom"), true);
    data->setString("StaticData/FactionData/Kingdom/Name", std::string("王国"), true);
    data->setInt("GameData/BattleData/BattleState/Ture", 3, true);
    data->setInt("GameData/BattleData/BattleState/CurTeam", 1, true);
    BattleState battle;
    BattleHud* hud = BattleHud::getCurrent();
    hud->showTurnPanel(); // no HUD open yet: nothing happens
    hud->openHud(battle);
    auto* panel = dynamic_cast<GUIBattle*>(gui().findScene(GUIBattle::SceneType))
                      ->findPanel<GUIGameStateWindows>("GameState");
    // Hidden by hand, so showTurnPanel has to show it again.
    panel->hide();

    hud->showTurnPanel();
    EXPECT_TRUE(panel->getWindow()->getVisible());
    EXPECT_EQ(panel->getTurnLabel()->getCaption().asUTF8(), "3");
    EXPECT_EQ(panel->getTeamLabel()->getCaption().asUTF8(), "王国");

    data->setInt("GameData/BattleData/BattleState/Ture", 4, true);
    // After the turn count changes to 4, refreshTurnPanel reads it into the label again.
    hud->refreshTurnPanel();
    EXPECT_EQ(panel->getTurnLabel()->getCaption().asUTF8(), "4");
    hud->closeHud();
}

// ---- The panels through a battle ----------------------------------------------------------------------------

namespace
{
    /// A whole battle through its loader, the real loading screen, HUD and deployment, frame by frame.
    class BattleHudFlowTest : public BattleFlowScreensTest
    {
    protected:
        // Adds the squad, trigger and deployment managers a battle needs and writes a map file,
        // all before the battle state is made.
        void SetUp() override
        {
            BattleFlowScreensTest::SetUp();
            squads = std::make_unique<SquadManager>();
            triggers = std::make_unique<TriggerManager>();
            deployments = std::make_unique<SceneDeploymentFactory>();
            writeMap("flow.map", mapText(battlefieldTerrain(), battlefieldGround()));
            battle = std::make_unique<BattleState>();
        }

        void TearDown() override
        {
            // Calls exit first, while the managers still exist, then releases everything in
            // reverse order of creation.
            battle->exit();
            battle.reset();
            deployments.reset();
            triggers.reset();
            squads.reset();
            BattleFlowScreensTest::TearDown();
        }

        GUIBattle* hud() { return dynamic_cast<GUIBattle*>(gui().findScene(GUIBattle::SceneType)); }
        // Visibility of a panel's window, found by the window's name.
        bool shown(const char* panel) { return hud()->findSubWindow(panel)->getWindow()->getVisible(); }

        /// Frames of the battle; whether the deploy panel was seen in any of them.
        bool framesShowingDeployment(int count)
        {
            // seen is ORed over all frames, so one frame with the deploy panel showing makes the
            // result true. The null check covers frames before the HUD exists.
            bool seen = false;
            for (int i = 0; i < count; ++i)
            {
                battle->update(16);
                seen = seen || (hud() != nullptr && shown("DeployWindow"));
            }
            return seen;
        }

        // The battle's top sub-state if it has the given type, otherwise null.
        template <class SubState>
        SubState* top() { return dynamic_cast<SubState*>(battle->topSubState()); }

        std::unique_ptr<SquadManager> squads;
        std::unique_ptr<TriggerManager> triggers;
        std::unique_ptr<SceneDeploymentFactory> deployments;
        std::unique_ptr<BattleState> battle;
    };
}

// Fault mended: the layout shows both panels at creation, so the turn panel stood blank over deployment.
TEST_F(BattleHudFlowTest, newBattleShouldShowTheDeployPanelOnlyWhileDeployingAndTheTurnPanelOnceTheTurnsRun)
{
    // Five frames of loading from the map file: the HUD exists, but neither the deploy panel nor
    // the turn panel shows.
    battle->enter("flow.map");
    EXPECT_FALSE(framesShowingDeployment(5));
    ASSERT_NE(top<BattleLoadState>(), nullptr);
    ASSERT_NE(hud(), nullptr);
    EXPECT_FALSE(shown("GameState")) << "while loading";

    // The key continues from the finished load, and the next frame puts deployment on top.
    pressKey();
    battle->update(16);
    ASSERT_NE(top<BattleDeployState>(), nullptr);
    EXPECT_TRUE(shown("DeployWindow"));
    EXPECT_FALSE(shown("GameState")) << "while deploying";
    battle->update(16);
    EXPECT_FALSE(shown("GameState")) << "while deploying";

    auto* deploy = hud()->findPanel<GUIDeployWindows>("DeployWindow");
    // With no squads to place, the confirm button is already enabled.
    ASSERT_TRUE(deploy->getConfirmButton()->getEnabled()) << "nothing to place";
    // Confirming hands over to the turn rotation, which hides the deploy panel and shows the turn
    // panel.
    click(deploy->getConfirmButton());
    ASSERT_NE(top<BattleControlState>(), nullptr);
    EXPECT_FALSE(shown("DeployWindow"));
    EXPECT_TRUE(shown("GameState"));
}

// Fault mended: a continued battle goes from its loader straight to the turn rotation, and nothing hid the
// empty deploy panel that the layout shows: it stood over the battlefield for the whole battle.
TEST_F(BattleHudFlowTest, continuedBattleShouldNeverShowTheDeployPanel)
{
    // Loads the map, stores turn 5 and team 1 as the battle's state, then destroys the terrain
    // scene, leaving only the stored data for the battle's loader.
    ASSERT_TRUE(LoadBattleMap("flow.map"));
    data->setInt(BattleControlState::TurnPath, 5, true);
    data->setInt(BattleControlState::TeamPath, 1, true);
    terrain->destroyScene();

    battle->enter(BattleLoadState::SavedBattle);
    // Loading a saved battle shows neither panel.
    EXPECT_FALSE(framesShowingDeployment(5));
    ASSERT_NE(top<BattleLoadState>(), nullptr);
    EXPECT_FALSE(shown("GameState")) << "while loading";

    pressKey();
    // One frame after the key, the battle goes from loading straight to the turn rotation. The
    // deploy panel shows neither in that frame nor in the three after it.
    EXPECT_FALSE(framesShowingDeployment(1));
    ASSERT_NE(top<BattleControlState>(), nullptr);
    EXPECT_TRUE(shown("GameState"));
    EXPECT_FALSE(framesShowingDeployment(3));
    EXPECT_TRUE(shown("GameState"));
}
