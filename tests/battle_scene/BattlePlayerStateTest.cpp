// The player's turn on the drawn battlefield, driven as the player drives it: mouse presses through the input
// routing on the cells under the pointer, the command panel's buttons, the question box, and the battle's
// frames replaying every order with the squads' models. The turn rotation hands it out and takes it back.
#include "battle/ai/BattleAIState.h"
#include "battle/BattleControlState.h"
#include "battle/BattleHud.h"
#include "battle/BattleState.h"
#include "battle/orders/SquadManager.h"
#include "battle/replay/CutScene.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "battle/scripts/SkillScriptLibrary.h"
#include "battle/scripts/TriggerScriptLibrary.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"
#include "battle/squads/Squad.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/BattlePlayerState.h"
#include "battle_scene/cutscenes/CutSceneDirector.h"
#include "battle_scene/cutscenes/SceneCutSceneFactory.h"
#include "battle_scene/figures/GUISquadBillBoard.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/FigureSceneTest.h"
#include "battle_scene/hud/GUIBattle.h"
#include "battle_scene/hud/GUIBattleFactory.h"
#include "battle_scene/hud/GUICommandWindows.h"
#include "battle_scene/hud/GUIGameStateWindows.h"
#include "battle_scene/hud/GUIInfoWindow.h"
#include "battle_scene/hud/GUIQuestionBox.h"
#include "battle_scene/hud/GUISquadWindows.h"
#include "battle_scene/SceneTurnFactory.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/RangeMarkerScene.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUIMenuWindowFactory.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUIMessageBoxFactory.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISLWindowFactory.h"
#include "gui/GUISystem.h"
#include "support/TestPaths.h"

#include <MyGUI.h>
#include <Ogre.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Root of the squad records in the data tree; path() appends a squad id to it, so every field
    // addSquad writes sits under it.
    const std::string squadList = "GameData/BattleData/SquadList/";

    // The skills' scripts, served like the game's.
    const std::pair<const char*, const char*> turnScripts[] = {
        {"test_turn_strike.lua",
         "function useskill()\n"
         "  SkillLib.MeleeCombat(ScriptCommonLib.GetString('skillcaster'), ScriptCommonLib.GetString('skilltarget'))\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"},
        {"test_turn_cheer.lua",
         "function useskill()\n"
         "  SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 3, 'none', 'Attack', 'none')\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"},
        {"test_turn_flee.lua",
         "function useskill()\n"
         "  StateLib.MenuState('')\n"
         "  SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 3, 'none', 'Attack', 'none')\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"},
        {"test_turn_sacrifice.lua",
         "function useskill()\n"
         "  local caster = ScriptCommonLib.GetString('skillcaster')\n"
         "  SkillLib.MagicAttack(caster, caster, 50, 1000)\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"},
        {"test_turn_decide.lua",
         "function useskill()\n"
         "  TriggerLib.ChangeState(2, 'after.lua')\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"},
        {"test_turn_broken.lua",
         "function useskill()\n"
         "  SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 3, 'none', 'Attack', 'none')\n"
         "  error('the skill broke')\n"
         "end\n"}};

    // Writes every script of turnScripts into a scratch folder and adds that folder to Ogre's
    // General resource group as a FileSystem location, so a skill whose Script field names one of
    // these files can be found. The static flag makes this happen once per test process, not once
    // per test.
    void serveTurnScripts()
    {
        static bool served = false;
        if (served)
            return;
        served = true;
        // All test cases of the process share this one folder, because the flag above stops later
        // calls from writing or registering it again.
        const std::string folder = testpaths::makeScratchDir("BattlePlayerStateScripts");
        for (const auto& script : turnScripts)
            std::ofstream(folder + "/" + script.first) << script.second;
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    }

    // A battle entered as the story enters one, without its loader: the test lays out the battlefield itself.
    class LaidOutBattle : public BattleState
    {
    public:
        // Only makes the battle the trigger manager's running battle and ignores the map name.
        // Each test then places its squads itself through addSquad.
        void enter(const std::string&) override { TriggerManager::getSingleton().runningBattle = this; }
    };

    // Every test starts inside an entered battle with its HUD shown, four teams and flat movement
    // costs. Squads, skills and the player's turn are added by the test itself.
    class BattlePlayerStateTest : public FigureSceneTest
    {
    protected:
        // The order matters. The base scene comes up first, then the scripts, GUI factories and
        // scene helpers, then the Lua libraries and the battlefield. All battle data is written
        // before the state change at the end, and the HUD opens only over the battle that change
        // produced.
        void SetUp() override
        {
            FigureSceneTest::SetUp();
            serveTurnScripts();
            gui().registerFactory(GUIBattle::SceneType, new GUIBattleFactory());
            gui().registerFactory(GUIMenuWindow::SceneType, new GUIMenuWindowFactory());
            gui().registerFactory(GUIMessageBox::SceneType, new GUIMessageBoxFactory());
            gui().registerFactory(GUISLWindow::SceneType, new GUISLWindowFactory());
            questions = std::make_unique<GUIQuestionBox>();
            cutScenes = std::make_unique<SceneCutSceneFactory>();
            rangeScene = std::make_unique<RangeMarkerScene>();
            turns = std::make_unique<SceneTurnFactory>();
            CommonScriptLibrary::registerLibrary(script->getLuaState());
            SkillScriptLibrary::registerLibrary(script->getLuaState());
            TriggerScriptLibrary::registerLibrary(script->getLuaState());
            // An ASSERT in SetUp returns from SetUp alone; googletest then skips the test body
            // because a fatal failure was recorded.
            ASSERT_TRUE(loadBattlefield());
            // Every ground kind costs 1 AP per step for infantry and cavalry, and every terrain
            // type adds 0. A walk of n cells therefore costs n AP: from (8,12) to (11,12) is 3
            // cells, so 6 AP becomes 3, as the walk test expects.
            for (int ground = 0; ground < 4; ++ground)
                costs("StaticData/GroundData/Ground" + std::to_string(ground) + "/GroundModifier/", 1.0f);
            for (int type = 0; type < 5; ++type)
                costs("StaticData/TerrainData/Terrain" + std::to_string(type) + "/GroundModifier/", 0.0f);
            data->setString("StaticData/StringTable/BattleInfo", "-%1%", true);
            squads = std::make_unique<SquadManager>();
            triggers = std::make_unique<TriggerManager>();
            // Team 1 is the player and team 2 the computer's. Teams 3 and 4 carry "none" so they
            // field nobody but still fill the four teams TeamPath declares.
            team(1, "player", "Kestrel");
            team(2, "enemy1", "Wald");
            team(3, "none", "none");
            team(4, "none", "none");
            // Turn 0 before the first BattleControlState(true) runs, so that run begins turn 1,
            // and one full rotation leaves TurnPath at 2.
            data->setInt(BattleControlState::TurnPath, 0, true);
            data->setInt(BattleControlState::TeamPath, 4, true);
            // The battle factory is swapped for LaidOutBattle, so this state change enters a
            // battle without its loader.
            states->registerFactory(GameState::Battle, [] { return new LaidOutBattle(); });
            states->changeState("battlefield.map", GameState::Battle);
            battle = dynamic_cast<BattleState*>(states->currentState());
            ASSERT_NE(battle, nullptr);
            BattleHud::getCurrent()->openHud(*battle);
            hud()->show("");
        }

        // Exits through the menu state only when a battle is still current, because some tests
        // leave the battle themselves. The helpers are then released in reverse order of creation,
        // and the base fixture goes last.
        void TearDown() override
        {
            // Out of the battle as the system menu's Exit leaves it.
            if (dynamic_cast<BattleState*>(states->currentState()) != nullptr)
                states->changeState("", GameState::Menu);
            turns.reset();
            rangeScene.reset();
            cutScenes.reset();
            questions.reset();
            triggers.reset();
            squads.reset();
            FigureSceneTest::TearDown();
        }

        // Writes one cost row: infantry and cavalry AP per step set to ap, with Defence and Covert
        // zeroed so ground gives no cover or hiding.
        void costs(const std::string& row, float ap)
        {
            data->setFloat(row + "InfAp", ap, true);
            data->setFloat(row + "CavAp", ap, true);
            data->setFloat(row + "Defence", 0.0f, true);
            data->setFloat(row + "Covert", 0.0f, true);
        }

        // Writes a team record as Relation and FactionId under Team<number>.
        void team(int number, const std::string& relation, const std::string& faction)
        {
            const std::string record = "GameData/BattleData/Team/Team" + std::to_string(number);
            data->setString(record + "/Relation", relation, true);
            data->setString(record + "/FactionId", faction, true);
        }

        static std::string path(const std::string& id) { return squadList + id; }

        // Appends an additive modifier named m<count>, so successive calls on a squad produce m0,
        // m1, m2 and so on. Every attribute key is written and only the chosen one is non-zero.
        // addSquad uses m0 and m1 for AP and Detection, a hidden squad gets m2 for Covert, and a
        // further call such as the Lurker's Covert 5 becomes m3.
        void modifier(const std::string& id, int attribute, float value)
        {
            const std::string list = path(id) + "/ModifierList";
            const std::string entry = list + "/m" + std::to_string(data->childNames(list).size());
            data->setInt(entry + "/Type", ModifierType::Additive, true);
            for (int a = 0; a < ModifierAttribute::Count; ++a)
                data->setFloat(entry + "/" + ModifierAttribute::key(a), a == attribute ? value : 0.0f, true);
        }

        /// A squad of twenty light infantry with its model: AP 6 a turn (and now), Detection 3; a hidden
        /// squad has Covert 1, which only a squad within 2 cells uncovers.
        Squad& addSquad(const std::string& id, int teamNumber, int x, int y, bool hidden = false)
        {
            // Every field below is written with the final true flag, as all the fixture's data
            // writes are.
            const std::string record = path(id);
            data->setString(record + "/Name", "squad " + id, true);
            data->setString(record + "/TeamId", "Team" + std::to_string(teamNumber), true);
            data->setInt(record + "/GridX", x, true);
            data->setInt(record + "/GridY", y, true);
            data->setInt(record + "/Direction", 1, true);
            data->setInt(record + "/Formation", 0, true);
            data->setInt(record + "/Type", 0, true);
            data->setInt(record + "/SquadType", 0, true);
            data->setInt(record + "/UnitNumber", 20, true);
            data->setInt(record + "/UnitMaxNumber", 20, true);
            data->setInt(record + "/WoundNum", 0, true);
            data->setFloat(record + "/ActionPoint", 6.0f, true);
            data->setFloat(record + "/APSetup", 0.0f, true);
            data->setFloat(record + "/APBattle", 0.0f, true);
            data->setString(record + "/HorseId", "none", true);
            data->setString(record + "/LeaderMesh", "LightInfLeader.mesh", true);
            // Team 1 gets blue leader and unit materials; every other team gets red.
            data->setString(record + "/LeaderMat", teamNumber == 1 ? "Figure/Blue" : "Figure/Red", true);
            data->setString(record + "/UnitMesh", "LightInfSoldier.mesh", true);
            data->setString(record + "/UnitMat", teamNumber == 1 ? "Figure/Blue" : "Figure/Red", true);
            data->setString(record + "/MoveSound", "march.mp3", true);
            // No weapons, shield or armour. This is why the volley case in RefusedCommandTest has
            // nothing to shoot with.
            for (const char* slot : {"/PweaponId", "/SweaponId", "/ShieldId", "/ArmorId"})
                data->setString(record + slot, "none", true);
            // AP 6 per turn comes from this modifier, while ActionPoint above is only the starting
            // value. That is why a turn start turns a stored 1.0 back into 6.
            modifier(id, ModifierAttribute::ActionPoint, 6.0f);
            modifier(id, ModifierAttribute::Detection, 3.0f);
            if (hidden)
                modifier(id, ModifierAttribute::Covert, 1.0f);
            // Post-increment gives each squad a distinct model id, shared by the Squad and its
            // model; modelOf finds the model again through getModelId.
            const int model = squads->nextModelId++;
            squads->squads.push_back(std::make_unique<Squad>(id, model, x, y));
            models->createModel(id, record, model, x, y, 1, 0, 4);
            // The reference stays valid as the list grows, because each Squad lives on the heap
            // behind its unique_ptr and only the pointers move.
            return *squads->squads.back();
        }

        // Writes a skill record. The parameter coolDown is the turns the skill rests after a use,
        // 1 unless given, while learn() sets the squad's current count.
        void addSkill(const std::string& id, int type, const std::string& scriptFile, int apType, float apCost,
                      int maxRange, int minRange, int coolDown = 1)
        {
            const std::string record = "StaticData/SkillData/" + id;
            data->setInt(record + "/Type", type, true);
            data->setString(record + "/Script", scriptFile, true);
            data->setString(record + "/Name", id, true);
            data->setString(record + "/Icon", "none", true);
            data->setInt(record + "/CoolDown", coolDown, true);
            data->setInt(record + "/APType", apType, true);
            data->setFloat(record + "/APCost", apCost, true);
            data->setInt(record + "/MaxRange", maxRange, true);
            data->setInt(record + "/MinRange", minRange, true);
        }

        // Gives the squad the skill with its current cooldown count; the default 0 means it can be
        // used at once.
        void learn(const std::string& squadId, const std::string& skillId, int coolDown = 0)
        {
            data->setInt(path(squadId) + "/SkillTable/" + skillId + "/CoolDown", coolDown, true);
        }

        // Returns -999 when the field cannot be read, so a missing record fails any AP comparison
        // instead of passing as 0.
        float ap(const std::string& id)
        {
            float value = -999.0f;
            data->getFloat(path(id) + "/ActionPoint", value);
            return value;
        }

        /// The player's turn as the rotation hands it out after deployment: the turn controller at the bottom,
        /// its first frame starting turn 1 over it.
        BattlePlayerState* startPlayersTurn()
        {
            // The controller goes to the bottom, and its first frame starts turn 1 and pushes the
            // player's turn over it. The true flag starts a new turn, while false continues the
            // saved one, as the continued-battle test shows.
            battle->pushSubState(new BattleControlState(true));
            frame();
            return player();
        }

        // Null whenever anything other than the player's turn is on top, for example a replay's
        // director or the computer's turn; the rotation loops wait on this.
        BattlePlayerState* player() const { return dynamic_cast<BattlePlayerState*>(battle->topSubState()); }
        GUIBattle* hud() { return dynamic_cast<GUIBattle*>(gui().findScene(GUIBattle::SceneType)); }
        GUICommandWindows* commands() { return hud()->findPanel<GUICommandWindows>("CommandWindow"); }
        GUISquadWindows* squadPanel() { return hud()->findPanel<GUISquadWindows>("SquadWindow"); }
        MyGUI::Button* nextTurn() { return hud()->findPanel<GUIGameStateWindows>("GameState")->getNextTurnButton(); }
        GUIMessageBox* question() { return dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType)); }

        // One battle frame of ms milliseconds, 50 unless given.
        void frame(int ms = 50) { states->updateCurrentState(static_cast<unsigned long>(ms)); }

        /// Frames until no replay plays any more; false when one still does after maxFrames.
        bool playOut(int maxFrames = 600)
        {
            // The check comes before each frame, so with no replay on top it returns true without
            // running any frame; maxFrames bounds a replay that never ends.
            for (int i = 0; i < maxFrames; ++i)
            {
                if (dynamic_cast<CutSceneDirector*>(battle->topSubState()) == nullptr)
                    return true;
                frame();
            }
            return false;
        }

        /// Where cell (x, y) is on the screen, with the camera turned to it.
        MyGUI::IntPoint screenOf(int x, int y)
        {
            // Projects the cell's centre, raised to the terrain height, through the camera's view
            // and projection. Ogre's Matrix4 times Vector3 divides by w, so clip ranges over -1 to
            // 1 in x and y. The mapping below turns that into pixels, flipping y because screen
            // rows grow downward; clip (0, 0) lands at the window's centre.
            const int n = battleMap->size;
            Ogre::Vector3 world(GridGeometry::cellCentre(x, n), 0.0f, GridGeometry::cellCentre(y, n));
            world.y = terrain->getHeight(world.x, world.z);
            // The camera is turned to the cell before projecting, so the cell is on screen and the
            // view matrix read below already includes the turn.
            cameraController->setLookAt(world.x, world.z);
            Ogre::Camera* camera = env().camera;
            const Ogre::Vector3 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
            const float width = static_cast<float>(env().window->getWidth());
            const float height = static_cast<float>(env().window->getHeight());
            return MyGUI::IntPoint(static_cast<int>((clip.x * 0.5f + 0.5f) * width),
                                   static_cast<int>((0.5f - clip.y * 0.5f) * height));
        }

        /// The mouse moves onto cell (x, y) and presses the button there, through the game's input routing.
        void clickCell(int x, int y, OIS::MouseButtonID button = OIS::MB_Left)
        {
            // Checks that the terrain picks back the same cell at the projected point, so a
            // projection mismatch fails here rather than as a wrong selection later. A failed
            // ASSERT returns only from this helper, and the calling test goes on with the failure
            // recorded.
            const MyGUI::IntPoint at = screenOf(x, y);
            int pickedX = -1;
            int pickedY = -1;
            ASSERT_TRUE(terrain->pickCell(static_cast<float>(at.left), static_cast<float>(at.top), pickedX, pickedY));
            ASSERT_EQ(x, pickedX);
            ASSERT_EQ(y, pickedY);
            // Move, press and release all go to the same point through the input routing, as a
            // real click would, so the hover update comes before the press.
            input->mouseMoved(mouse.at(at.left, at.top));
            input->mousePressed(mouse.at(at.left, at.top), button);
            input->mouseReleased(mouse.at(at.left, at.top), button);
        }

        /// The command panel's button whose command is command, clicked; false when none has it.
        bool clickCommand(const std::string& command)
        {
            // Only a visible button counts, so a command the panel hides, for example while a
            // replay runs, cannot be clicked. The first matching button of the ButtonCount buttons
            // is used.
            for (int k = 0; k < GUICommandWindows::ButtonCount; ++k)
                if (commands()->getCommand(k) == command && commands()->getSkillButton(k)->getVisible())
                {
                    click(commands()->getSkillButton(k));
                    return true;
                }
            return false;
        }

        /// Escape opens the system menu (menu), whose Load opens the save/load window: returned faded in.
        GUISLWindow* loadWindowFromTheMenu(GUIMenuWindow*& menu)
        {
            // Escape goes through the input routing, not straight to the turn. A menu that exists
            // but does not show after it counts as failure.
            input->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
            menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
            if (menu == nullptr || !menu->isShown())
                return nullptr;
            menu->onLoadClicked(nullptr);
            auto* window = dynamic_cast<GUISLWindow*>(gui().findScene(GUISLWindow::SceneType));
            // A negative result from screenFramesUntilIdle means the window never settled within
            // the frames tried, and that also yields null.
            if (window == nullptr || screenFramesUntilIdle(16) < 0)
                return nullptr;
            return window;
        }

        SquadModel* modelOf(const Squad& squad) { return models->findModel(squad.getModelId()); }
        // Only x and z are compared against model positions, so y stays 0 here.
        Ogre::Vector3 centre(int x, int y) const
        {
            const int n = battleMap->size;
            return Ogre::Vector3(GridGeometry::cellCentre(x, n), 0.0f, GridGeometry::cellCentre(y, n));
        }
        // The selection plane's scene node, looked up by the name the player's state gives it.
        Ogre::SceneNode* plane() { return env().sceneManager->getSceneNode(BattlePlayerState::PlaneNode); }
        bool listening(const InputListener* listener) const
        {
            // True when the listener is the one most recently added to the input system, which is
            // how the tests tell that the turn has the input back.
            return !input->getListeners().empty() && input->getListeners().back() == listener;
        }

        std::unique_ptr<GUIQuestionBox> questions;
        std::unique_ptr<SceneCutSceneFactory> cutScenes;
        std::unique_ptr<RangeMarkerScene> rangeScene;
        std::unique_ptr<SceneTurnFactory> turns;
        std::unique_ptr<SquadManager> squads;
        std::unique_ptr<TriggerManager> triggers;
        // Not owned; it points at the state manager's current state, set in SetUp.
        BattleState* battle = nullptr;
    };
}

// ---- The turn handed out and ended --------------------------------------------------------------------------

TEST_F(BattlePlayerStateTest, rotationShouldHandThePlayerANewTurnAndTakeItBackByTheNextTurnButton)
{
    // Guard starts at 1 AP with a dimmed name board, so the 6 AP and normal colour checked below
    // can only come from the turn start.
    Squad& guard = addSquad("Guard", 1, 8, 12);
    addSquad("Wolf", 2, 12, 13);
    data->setFloat(path("Guard") + "/ActionPoint", 1.0f, true);
    SquadModel* model = modelOf(guard);
    model->nameBoard->nameText->setTextColour(model->nameBoard->dimNameColour);

    BattlePlayerState* turn = startPlayersTurn();
    ASSERT_NE(turn, nullptr) << "the turn controller made the player's turn";
    EXPECT_TRUE(listening(turn));
    EXPECT_FLOAT_EQ(ap("Guard"), 6.0f) << "the squad's turn started";
    EXPECT_EQ(model->nameBoard->nameText->getTextColour(), model->nameBoard->nameColour);
    auto* info = hud()->findPanel<GUIInfoWindow>("InfoWindow");
    EXPECT_EQ(info->getCaption()->getCaption().asUTF8(), strings->getString("PlayerTurn"));
    EXPECT_TRUE(info->isRunning());
    EXPECT_EQ(commands()->getPlayerState(), turn);
    EXPECT_TRUE(nextTurn()->getEnabled());
    EXPECT_EQ(turn->getMode(), PlayerInputMode::NoSelection);
    ASSERT_NE(turn->getSelectionNode(), nullptr);
    // The selection plane exists from the turn's start, but stays hidden until a squad is
    // selected.
    EXPECT_FALSE(plane()->getAttachedObject(0)->isVisible());
    EXPECT_EQ(plane()->getAttachedObject(0)->getName(), BattlePlayerState::PlaneEntity);

    // Ending the turn disables the button and detaches the command panel from the turn at once,
    // before any frame runs.
    click(nextTurn());
    EXPECT_FALSE(nextTurn()->getEnabled());
    EXPECT_EQ(commands()->getPlayerState(), nullptr);
    // The rotation: team 2's turn is played by the computer, then the player's turn 2 begins.
    bool aiPlayed = false;
    // Up to 2000 frames for the rotation to reach the player again; aiPlayed records whether the
    // computer's turn was ever on top on the way.
    for (int i = 0; i < 2000 && player() == nullptr; ++i)
    {
        aiPlayed = aiPlayed || dynamic_cast<BattleAIState*>(battle->topSubState()) != nullptr;
        frame();
    }
    EXPECT_TRUE(aiPlayed) << "team 2 had its turn";
    BattlePlayerState* second = player();
    ASSERT_NE(second, nullptr);
    int turnNumber = 0;
    data->getInt(BattleControlState::TurnPath, turnNumber);
    EXPECT_EQ(turnNumber, 2);
    // The second turn reuses the scene node the first turn made, rather than making another.
    EXPECT_EQ(second->getSelectionNode(), plane()) << "the plane is made once";
}

TEST_F(BattlePlayerStateTest, continuedBattleShouldGoOnWithTheSavedTurnAsItStood)
{
    addSquad("Guard", 1, 8, 12);
    data->setFloat(path("Guard") + "/ActionPoint", 2.5f, true);
    // False continues the saved turn, so the stored 2.5 AP is kept instead of being reset to the
    // squad's 6.
    battle->pushSubState(new BattleControlState(false));
    frame();
    ASSERT_NE(player(), nullptr);
    EXPECT_FLOAT_EQ(ap("Guard"), 2.5f);
}

// ---- Selection, turning, the plane --------------------------------------------------------------------------

// Fault mended: the plane stood at the absolute heights 0.5 and 1.0 and was buried on high ground.
TEST_F(BattlePlayerStateTest, leftClickShouldSelectTheSquadAndLayThePlaneOverTheGroundItStandsOn)
{
    Squad& guard = addSquad("Guard", 1, 4, 2); // on the plateau, 10 high
    Squad& wolf = addSquad("Wolf", 2, 5, 3);
    BattlePlayerState* turn = startPlayersTurn();

    clickCell(4, 2);
    EXPECT_EQ(turn->getSelectedSquad(), &guard);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
    EXPECT_TRUE(plane()->getAttachedObject(0)->isVisible());
    // 10.5 is the plateau's height of 10 plus the selection plane's lift of 0.5 above the ground
    // under it.
    EXPECT_FLOAT_EQ(plane()->getPosition().y, 10.5f);
    EXPECT_FLOAT_EQ(plane()->getPosition().x, centre(4, 2).x);
    EXPECT_EQ(squadPanel()->getSquad(), &guard);
    EXPECT_TRUE(squadPanel()->getWindow()->getVisible());
    EXPECT_EQ(commands()->getSquad(), &guard);

    // Wolf stands at (5,3), so this is a left click on an enemy's cell.
    clickCell(5, 3);
    EXPECT_EQ(turn->getSelectedSquad(), &guard) << "a click on an enemy keeps the selection";
    EXPECT_NE(turn->getSelectedSquad(), &wolf);

    // Called directly rather than through the panel to open the move range. The mouse is then only
    // moved, not pressed, so the plane follows the hovered range cell.
    turn->onMoveCommand();
    const MyGUI::IntPoint at = screenOf(4, 3);
    input->mouseMoved(mouse.at(at.left, at.top));
    EXPECT_TRUE(plane()->getAttachedObject(0)->isVisible());
    // The expected 11.0 sits 1.0 above ground at height 10, so the hovered cell is lifted higher
    // than a selected one.
    EXPECT_FLOAT_EQ(plane()->getPosition().y, 11.0f) << "the hovered cell of the range";
    runModels(20);
    screenshot("player_turn");
}

// Fault mended: a fallen squad could be selected (even under a live one) and given orders.
TEST_F(BattlePlayerStateTest, fallenSquadShouldNeverBeSelected)
{
    Squad& live = addSquad("Guard", 1, 8, 12);
    // Pikes stands on Guard's cell and is added after it; with Pikes dead, the click must still
    // choose Guard.
    Squad& fallen = addSquad("Pikes", 1, 8, 12);
    fallen.markDead();
    Squad& alone = addSquad("Archers", 1, 6, 12);
    alone.markDead();
    BattlePlayerState* turn = startPlayersTurn();
    EXPECT_FLOAT_EQ(ap("Pikes"), 6.0f) << "a fallen squad's turn still starts";

    clickCell(8, 12);
    EXPECT_EQ(turn->getSelectedSquad(), &live) << "the last in list order, but alive";
    clickCell(6, 12);
    EXPECT_EQ(turn->getSelectedSquad(), &live) << "nobody alive stands there";
}

TEST_F(BattlePlayerStateTest, rightClickShouldTurnTheSquadFreeOfApButNotTowardItsOwnCell)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    BattlePlayerState* turn = startPlayersTurn();
    // AP is zeroed after the turn start, because the start itself would set it back to 6.
    data->setFloat(path("Guard") + "/ActionPoint", 0.0f, true);
    clickCell(8, 12);
    ASSERT_EQ(turn->getSelectedSquad(), &guard);
    EXPECT_EQ(commands()->getSquad(), nullptr) << "no orders without AP";
    EXPECT_FALSE(commands()->getWindow()->getVisible());

    // Twelve cells lie four columns east of the squad on the same row, so it faces East, which the
    // model stores as 3.
    clickCell(12, 12, OIS::MB_Right);
    EXPECT_EQ(guard.getDirection(), Direction::East);
    EXPECT_EQ(modelOf(guard)->direction, 3);
    clickCell(8, 12, OIS::MB_Right);
    EXPECT_EQ(guard.getDirection(), Direction::East) << "its own cell turns it nowhere";
    // (9,9) is three rows up and one column across from (8,12); the test expects North for it, and
    // AP stays 0 throughout since turning is free.
    clickCell(9, 9, OIS::MB_Right);
    EXPECT_EQ(guard.getDirection(), Direction::North);
    EXPECT_FLOAT_EQ(ap("Guard"), 0.0f);
}

// ---- Walks ---------------------------------------------------------------------------------------------------

TEST_F(BattlePlayerStateTest, walkShouldMoveTheSquadAndReplayItWithTheModel)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("move"));
    EXPECT_EQ(turn->getMode(), PlayerInputMode::ChooseMoveTarget);
    EXPECT_TRUE(turn->getRanges().isActive());
    EXPECT_EQ(commands()->getSquad(), nullptr);

    // The squad's grid position and AP change during this click, before the replay. The replay
    // only brings the model after them.
    clickCell(11, 12);
    EXPECT_EQ(guard.getGridX(), 11) << "the data change at once";
    EXPECT_FLOAT_EQ(ap("Guard"), 3.0f);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::Busy);
    EXPECT_NE(dynamic_cast<CutSceneDirector*>(battle->topSubState()), nullptr);
    EXPECT_FALSE(nextTurn()->getEnabled());
    EXPECT_FALSE(turn->getRanges().isActive());

    // Once the replay's director is gone, the turn takes the input, the panel and the next-turn
    // button back, and the same squad stays selected.
    ASSERT_TRUE(playOut());
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
    EXPECT_TRUE(nextTurn()->getEnabled());
    EXPECT_EQ(commands()->getSquad(), &guard);
    EXPECT_TRUE(listening(turn));
    const Ogre::Vector3 at = modelOf(guard)->squadNode->getPosition();
    EXPECT_FLOAT_EQ(at.x, centre(11, 12).x) << "the model walked with it";
    EXPECT_EQ(modelOf(guard)->direction, 3);
    GUISquadBillBoard* plate = modelOf(guard)->nameBoard;
    EXPECT_EQ(plate->nameText->getTextColour(), plate->nameColour);

    // Second walk from (11,12) to (11,9): three more steps use the last 3 AP, so the name board
    // dims and the panel offers no orders.
    ASSERT_TRUE(clickCommand("move"));
    clickCell(11, 9);
    ASSERT_TRUE(playOut());
    EXPECT_FLOAT_EQ(ap("Guard"), 0.0f);
    EXPECT_EQ(plate->nameText->getTextColour(), plate->dimNameColour) << "spent for this turn";
    EXPECT_EQ(commands()->getSquad(), nullptr);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
}

TEST_F(BattlePlayerStateTest, walkIntoAnUnseenEnemyShouldStopBeforeItAsAFinishedOrder)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    // Lurker sits on the third cell east of Guard; the walk to (12,12) has to pass it.
    Squad& hidden = addSquad("Lurker", 2, 11, 12, true);
    // Too well hidden to be spotted on the way, which would stop the walk before it as a spotted enemy.
    modifier("Lurker", ModifierAttribute::Covert, 5.0f);
    BattlePlayerState* turn = startPlayersTurn();
    ASSERT_FALSE(hidden.isViewBy(RelationSlot::Player));
    clickCell(8, 12);
    turn->onMoveCommand();
    // The range still offers (12,12), because the hidden squad counts as absent for the player.
    ASSERT_TRUE(turn->getRanges().contains(12, 12)) << "the player cannot know the cell is taken";

    // Guard stops at 10, the cell before the Lurker. With no spotting involved the order counts as
    // finished, so no pending target is kept.
    clickCell(12, 12);
    EXPECT_EQ(guard.getGridX(), 10) << "stopped before the hidden squad";
    EXPECT_EQ(turn->getPendingX(), -1) << "no question follows";
    ASSERT_TRUE(playOut());
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(turn->getRanges().isActive());
    EXPECT_TRUE(turn->getRanges().getRange().getRangeMap().empty());
}

// One answer to the continue question: name for the test's suffix, goOn for Yes or No, endX for
// the column Guard must end in.
struct InterruptedWalkCase
{
    const char* name;
    bool goOn;
    int endX;
};

class InterruptedWalkTest : public BattlePlayerStateTest, public ::testing::WithParamInterface<InterruptedWalkCase>
{
};

// A walk that brings a hidden enemy into view stops on that cell; after its replay the player is asked whether
// to go on. Yes walks on to the same target through the kept range; No drops the order and the range.
TEST_P(InterruptedWalkTest, stoppedWalkShouldAskAndGoOnOnlyWhenTheAnswerIsYes)
{
    const InterruptedWalkCase& c = GetParam();
    Squad& guard = addSquad("Guard", 1, 6, 12);
    // Lurker at (9,10) has Covert 1, so a squad within 2 cells uncovers it. Walking east along row
    // 12 from (6,12), Guard first comes within 2 of it at (9,12), where the walk stops with
    // (11,12) kept pending.
    Squad& lurker = addSquad("Lurker", 2, 9, 10, true);
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(6, 12);
    ASSERT_TRUE(clickCommand("move"));
    clickCell(11, 12);
    EXPECT_EQ(guard.getGridX(), 9) << "spotted the lurker two cells away";
    EXPECT_TRUE(lurker.isViewBy(RelationSlot::Player));
    EXPECT_EQ(turn->getPendingX(), 11);

    ASSERT_TRUE(playOut());
    EXPECT_EQ(turn->getMode(), PlayerInputMode::AwaitAnswer);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(question(), "Caption")->getCaption().asUTF8(),
              strings->getString("IsContinueMove"));
    EXPECT_TRUE(modelOf(lurker)->visible) << "the replay showed the lurker";

    // The frame lets the answer be acted on; Yes starts the rest of the walk as a new replay,
    // which playOut then runs out.
    click(widgetOf(question(), c.goOn ? "Yes" : "No"));
    frame();
    ASSERT_TRUE(playOut());
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
    EXPECT_EQ(guard.getGridX(), c.endX);
    EXPECT_FLOAT_EQ(modelOf(guard)->squadNode->getPosition().x, centre(c.endX, 12).x);
    EXPECT_EQ(turn->getPendingX(), -1);
    EXPECT_FALSE(turn->getRanges().isActive());
    EXPECT_TRUE(turn->getRanges().getRange().getRangeMap().empty());
    EXPECT_TRUE(nextTurn()->getEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, InterruptedWalkTest,
                         ::testing::Values(InterruptedWalkCase{"yes", true, 11}, InterruptedWalkCase{"no", false, 9}),
                         [](const ::testing::TestParamInfo<InterruptedWalkCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Formations and skills -----------------------------------------------------------------------------------

TEST_F(BattlePlayerStateTest, formationChangesShouldCostTwoMoreEachTimeInOneTurn)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    BattlePlayerState* turn = startPlayersTurn();
    // 7 AP is set after the turn start so the costs show. Changes cost 2, then 4, then 6: 7
    // becomes 5, then 1, and 1 cannot pay 6.
    data->setFloat(path("Guard") + "/ActionPoint", 7.0f, true);
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("loose"));
    EXPECT_FLOAT_EQ(ap("Guard"), 5.0f);
    EXPECT_EQ(guard.getFormation(), Formation::Loose);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::Busy);
    EXPECT_EQ(commands()->getSquad(), nullptr);
    ASSERT_TRUE(playOut());
    // The model's formation turns to 2 only through the replay.
    EXPECT_EQ(modelOf(guard)->formation, 2);

    ASSERT_TRUE(clickCommand("line"));
    EXPECT_FLOAT_EQ(ap("Guard"), 1.0f) << "the second change costs 4";
    ASSERT_TRUE(playOut());
    // Refused for cost, so the formation stays Line, AP stays 1 and the turn is not busy.
    turn->onFormationCommand(1);
    EXPECT_FLOAT_EQ(ap("Guard"), 1.0f) << "the third would cost 6";
    EXPECT_EQ(guard.getFormation(), Formation::Line);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
}

TEST_F(BattlePlayerStateTest, meleeSkillShouldWalkUpToAnEnemyThreeCellsAwayAndStrike)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    Squad& wolf = addSquad("Wolf", 2, 11, 12);
    // Strike reaches exactly 1 cell, costs 1 AP of type 1, and leaves a cooldown of 2 after use.
    addSkill("Strike", 2, "test_turn_strike.lua", 1, 1.0f, 1, 1, 2);
    learn("Guard", "Strike");
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("Strike"));
    EXPECT_EQ(turn->getMode(), PlayerInputMode::ChooseSkillTarget);
    // The wolf is 3 cells away and the reach is 1, so the range offered is one to walk up in
    // before striking.
    EXPECT_TRUE(turn->isApproachRange());
    ASSERT_TRUE(turn->getRanges().contains(11, 12));

    clickCell(11, 12);
    // Guard walks two steps to (10,12), next to the wolf, then strikes. AP goes 6 minus 2 for the
    // walk minus 1 for the skill, leaving 3.
    EXPECT_EQ(guard.getGridX(), 10) << "walked two cells, next to the wolf";
    EXPECT_FLOAT_EQ(ap("Guard"), 3.0f) << "two steps and the strike";
    int coolDown = -1;
    data->getInt(path("Guard") + "/SkillTable/Strike/CoolDown", coolDown);
    EXPECT_EQ(coolDown, 2);
    EXPECT_EQ(guard.getDirection(), Direction::East);
    // The chosen skill is cleared back to "none" once the order is given.
    EXPECT_EQ(turn->getSkillId(), "none");
    ASSERT_TRUE(playOut());
    EXPECT_FLOAT_EQ(modelOf(guard)->squadNode->getPosition().x, centre(10, 12).x);
    EXPECT_EQ(wolf.getGridX(), 11);
}

// Fault mended: the own cell of an approach range reached the walk with an empty path. It is a use where the
// squad stands, which the skill's reach allows or refuses.
TEST_F(BattlePlayerStateTest, clickOnTheSquadsOwnCellInAnApproachRangeShouldUseTheSkillWhereItStands)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    // Rally has minimum reach 0, so the squad's own cell is in reach; Bandage has minimum 1, so it
    // is not.
    addSkill("Rally", 4, "test_turn_cheer.lua", 1, 1.0f, 1, 0);
    addSkill("Bandage", 3, "test_turn_cheer.lua", 1, 1.0f, 1, 1);
    learn("Guard", "Rally");
    learn("Guard", "Bandage");
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("Bandage"));
    ASSERT_TRUE(turn->isApproachRange());
    ASSERT_TRUE(turn->getRanges().contains(8, 12));
    // A click on the squad's own cell in an approach range means use without walking; Bandage
    // refuses, so AP, position and mode stay as they were.
    clickCell(8, 12);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected) << "out of the skill's reach: refused";
    EXPECT_FLOAT_EQ(ap("Guard"), 6.0f);
    EXPECT_EQ(guard.getGridX(), 8);

    ASSERT_TRUE(clickCommand("Rally"));
    clickCell(8, 12);
    EXPECT_FLOAT_EQ(ap("Guard"), 5.0f) << "used on itself";
    EXPECT_EQ(turn->getMode(), PlayerInputMode::Busy);
    ASSERT_TRUE(playOut());
    EXPECT_EQ(guard.getGridX(), 8);
}

// One refused skill: name for the suffix, then its Type, APType, APCost and learned CoolDown, and
// the AP set on Guard before trying it.
struct RefusedCase
{
    const char* name;
    int type;
    int apType;
    float apCost;
    int coolDown;
    float ap;
};

class RefusedCommandTest : public BattlePlayerStateTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// A skill that is cooling down, cannot be paid or has no secondary weapon to shoot with does not react.
TEST_P(RefusedCommandTest, refusedSkillCommandShouldChangeNothing)
{
    const RefusedCase& c = GetParam();
    addSquad("Guard", 1, 8, 12);
    addSquad("Wolf", 2, 10, 12);
    addSkill("Skill", c.type, "test_turn_cheer.lua", c.apType, c.apCost, 3, 1);
    learn("Guard", "Skill", c.coolDown);
    BattlePlayerState* turn = startPlayersTurn();
    // AP is set after the turn start, which would otherwise restore 6.
    data->setFloat(path("Guard") + "/ActionPoint", c.ap, true);
    clickCell(8, 12);

    // Called directly, so the check covers the turn's own refusal, not just the panel hiding a
    // button.
    turn->onSkillCommand("Skill");
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
    EXPECT_FALSE(turn->getRanges().isActive());
    EXPECT_EQ(turn->getSkillId(), "none");
    EXPECT_FLOAT_EQ(ap("Guard"), c.ap);
    // Nothing was pushed: the player's turn is still on top, with no replay.
    EXPECT_EQ(battle->topSubState(), turn);
}

// shortOfAp has 3.5 AP for a cost of 4. The type-2 case has 3.0 for the same cost. The volley case
// uses type 7 with Guard carrying no secondary weapon.
INSTANTIATE_TEST_SUITE_P(Skills, RefusedCommandTest,
                         ::testing::Values(RefusedCase{"coolingDown", 2, 1, 1.0f, 2, 6.0f}, // 1 once the turn began
                                           RefusedCase{"shortOfAp", 2, 1, 4.0f, 0, 3.5f},
                                           RefusedCase{"shortOfTheApTypeTwoMinimum", 2, 2, 4.0f, 0, 3.0f},
                                           RefusedCase{"volleyWithoutWeapon", 7, 1, 1.0f, 0, 6.0f}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Fault mended: after a skill on the squad itself the command panel kept its buttons, and its clicks reached the
// turn under the running replay.
TEST_F(BattlePlayerStateTest, commandsShouldWaitWhileAnOrderIsReplayed)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    // Cheer reaches 0 to 0 cells, so it is used on the squad itself at once, without choosing a
    // target.
    addSkill("Cheer", 1, "test_turn_cheer.lua", 1, 1.0f, 0, 0);
    learn("Guard", "Cheer");
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("Cheer"));
    EXPECT_EQ(turn->getMode(), PlayerInputMode::Busy);
    EXPECT_EQ(commands()->getSquad(), nullptr);
    EXPECT_FALSE(commands()->getWindow()->getVisible());

    // These direct calls arrive during the replay and must all be ignored: no range, no formation
    // change, no second director.
    turn->onMoveCommand();
    turn->onSkillCommand("Cheer");
    turn->onFormationCommand(2);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::Busy);
    EXPECT_FALSE(turn->getRanges().isActive());
    EXPECT_EQ(guard.getFormation(), Formation::Line);
    // Three sub-states: the turn controller, the player's turn and the one replay director.
    EXPECT_EQ(battle->subStateCount(), 3u) << "one director";
    ASSERT_TRUE(playOut());
    EXPECT_EQ(commands()->getSquad(), &guard);
}

// Fault mended: a squad that fell in its own order left the turn busy, with the next-turn button disabled.
TEST_F(BattlePlayerStateTest, squadFallingInItsOwnOrderShouldLeaveTheTurnFreeToGoOn)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    Squad& pikes = addSquad("Pikes", 1, 6, 12);
    // The script hurts its own caster, and Guard is already dead when the click returns, before
    // the replay.
    addSkill("Sacrifice", 1, "test_turn_sacrifice.lua", 1, 1.0f, 0, 0);
    learn("Guard", "Sacrifice");
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("Sacrifice"));
    EXPECT_TRUE(guard.isDead());

    ASSERT_TRUE(playOut());
    // With the selected squad fallen, the turn drops the selection entirely: the panels and the
    // plane are cleared and the next-turn button is enabled again.
    EXPECT_EQ(turn->getMode(), PlayerInputMode::NoSelection);
    EXPECT_EQ(turn->getSelectedSquad(), nullptr);
    EXPECT_TRUE(nextTurn()->getEnabled());
    EXPECT_EQ(commands()->getSquad(), nullptr);
    EXPECT_EQ(squadPanel()->getSquad(), nullptr);
    EXPECT_FALSE(squadPanel()->getWindow()->getVisible());
    EXPECT_FALSE(plane()->getAttachedObject(0)->isVisible());

    clickCell(6, 12);
    EXPECT_EQ(turn->getSelectedSquad(), &pikes) << "another squad can act";
}

// Fault mended: the move's replay was built by making links the next of a link that a missing model left
// null; and a use of a skill that refused after the walk left the walk unreplayed.
TEST_F(BattlePlayerStateTest, skillRefusedAfterTheApproachShouldStillReplayTheWalk)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    addSquad("Wolf", 2, 11, 12);
    // The script performs an action and then raises a Lua error, so the skill fails after the
    // approach walk has been made.
    addSkill("Wild", 2, "test_turn_broken.lua", 1, 1.0f, 1, 1);
    learn("Guard", "Wild");
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("Wild"));
    clickCell(11, 12);
    EXPECT_EQ(guard.getGridX(), 10);
    // Two steps to (10,12) are paid, 6 minus 2 leaving 4; the failing skill's cost of 1 is not
    // taken.
    EXPECT_FLOAT_EQ(ap("Guard"), 4.0f) << "the walk is paid, the broken skill is not";
    // The chain of links the failing script started is cleared, so what remains to replay is the
    // walk alone.
    EXPECT_EQ(squads->chainHead, nullptr) << "what the failing script added goes out with the walk";
    ASSERT_TRUE(playOut());
    EXPECT_FLOAT_EQ(modelOf(guard)->squadNode->getPosition().x, centre(10, 12).x);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
}

TEST_F(BattlePlayerStateTest, ordersWithoutAnyCutSceneMakerShouldStillEndInTheTurn)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    // Without a cut-scene factory, orders still have to end, and within three frames.
    cutScenes.reset();
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    turn->onMoveCommand();
    clickCell(10, 12);
    EXPECT_EQ(guard.getGridX(), 10);
    // The walk from (8,12) to (10,12) is done in data; three frames must be enough for the turn to
    // be back on top.
    ASSERT_TRUE(playOut(3));
    turn->onFormationCommand(2);
    ASSERT_TRUE(playOut(3));
    EXPECT_EQ(guard.getFormation(), Formation::Loose);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
}

// ---- Leaving the battle ---------------------------------------------------------------------------------------

// Fault mended: a skill script that asked "StateLib" for the menu deleted the battle, and this turn with it,
// while the click's order was still running.
TEST_F(BattlePlayerStateTest, skillScriptLeavingTheBattleFromAClickShouldLetTheOrderFinishFirst)
{
    addSquad("Guard", 1, 8, 12);
    addSquad("Wolf", 2, 10, 12);
    // Flee reaches 2 to 3 cells, and the wolf is 2 away, so the target is in reach without an
    // approach walk.
    addSkill("Flee", 2, "test_turn_flee.lua", 1, 1.0f, 3, 2);
    learn("Guard", "Flee");
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_TRUE(clickCommand("Flee"));
    ASSERT_FALSE(turn->isApproachRange());
    // The script asks for the menu state. The click still finishes its order, and the battle
    // leaves only afterwards, taking the listeners, squads and HUD with it.
    clickCell(10, 12);

    // TearDown's exit is skipped after this, since the current state is no longer a battle.
    EXPECT_EQ(dynamic_cast<BattleState*>(states->currentState()), nullptr) << "the menu came after the click";
    EXPECT_TRUE(input->getListeners().empty());
    EXPECT_TRUE(squads->squads.empty());
    EXPECT_EQ(gui().findScene(GUIBattle::SceneType), nullptr);
}

// Fault mended: once a trigger had decided the battle during an order, the turn still took the next order.
TEST_F(BattlePlayerStateTest, decidedBattleShouldTakeNoFurtherOrder)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    addSquad("Wolf", 2, 11, 12);
    addSkill("Cheer", 1, "test_turn_cheer.lua", 1, 1.0f, 0, 0);
    learn("Guard", "Cheer");
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    ASSERT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);

    // What a "UnitDead" trigger's "ChangeState" does in the middle of an order.
    battle->requestStateChange(GameState::Story, "after.lua");
    turn->onMoveCommand();
    turn->onFormationCommand(2);
    turn->onSkillCommand("Cheer");
    // Move, formation, skill and a click on the wolf all come after the decision, and none of them
    // may take effect.
    clickCell(11, 12, OIS::MB_Left);
    EXPECT_FALSE(turn->getRanges().isActive());
    EXPECT_EQ(guard.getFormation(), Formation::Line);
    EXPECT_FLOAT_EQ(ap("Guard"), 6.0f);
    // Only the controller and the player's turn: nothing started a replay.
    EXPECT_EQ(battle->subStateCount(), 2u) << "no replay was started";
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
}

TEST_F(BattlePlayerStateTest, leavingTheBattleInThePlayersTurnShouldLeaveNoSubStateNorListener)
{
    addSquad("Guard", 1, 8, 12);
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    turn->onMoveCommand();
    // The child count is read with the move range showing, so a smaller count after the exit shows
    // the range's nodes went.
    const std::size_t rootChildren = env().sceneManager->getRootSceneNode()->numChildren();

    // Exiting pops every sub-state and removes every listener. The plane node stays, hidden, while
    // the range marker is dropped.
    battle->exit();
    EXPECT_EQ(battle->subStateCount(), 0u);
    EXPECT_TRUE(input->getListeners().empty());
    EXPECT_LT(env().sceneManager->getRootSceneNode()->numChildren(), rootChildren) << "the range went";
    EXPECT_EQ(rangeScene->getMarker(), nullptr);
    EXPECT_TRUE(env().sceneManager->hasSceneNode(BattlePlayerState::PlaneNode)) << "kept for the next battle";
    EXPECT_FALSE(plane()->getAttachedObject(0)->isVisible());
}

TEST_F(BattlePlayerStateTest, escapeShouldOpenTheSystemMenuWithSavingAndCloseIt)
{
    BattlePlayerState* turn = startPlayersTurn();
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr) << "made with the turn";
    // Save is disabled first, so its enabled state after Escape must come from the turn opening
    // the menu.
    menu->setSaveEnabled(false);
    // Sent straight to the turn, bypassing the input routing.
    turn->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    EXPECT_TRUE(menu->isShown());
    EXPECT_TRUE(menu->getSaveButton()->getEnabled());
    turn->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    EXPECT_FALSE(menu->isShown());
    // A key the turn does not use returns false, so it is passed on as unhandled.
    EXPECT_FALSE(turn->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_A, 0)));
}

TEST_F(BattlePlayerStateTest, escapeShouldOpenTheSystemMenuInTheTurnAfterTheEndTurnButtonWasClicked)
{
    // The end-turn button's window took the keyboard with the click and kept it into the next turn: Escape went
    // to the window, and the system menu never opened until the player clicked the battlefield.
    addSquad("Guard", 1, 8, 12);
    startPlayersTurn();
    click(nextTurn());
    // The full rotation, bounded at 400 frames, must end in the player's next turn.
    for (int i = 0; i < 400 && player() == nullptr; ++i)
        frame();
    ASSERT_NE(player(), nullptr) << "the next turn of the player";
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->isShown());

    // This time Escape goes through the input routing, as the player's keyboard would send it
    // after the end-turn click.
    input->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    input->keyReleased(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));

    EXPECT_TRUE(menu->isShown());
    EXPECT_TRUE(menu->getSaveButton()->getEnabled());
}

// Fault mended: Escape under the continue question opened the system menu with Save, and after Yes the
// continued order was replayed under it. When that order decided the battle, a save taken then held a battle
// marked over with its return to the story lost: loaded, it could never end.
TEST_F(BattlePlayerStateTest, escapeUnderTheQuestionShouldOfferNoSaveUntilTheDecidedBattleHasLeft)
{
    addSquad("Guard", 1, 6, 12);
    addSquad("Wolf", 2, 11, 12);
    addSquad("Lurker", 2, 9, 10, true);
    // Decide reaches exactly 1 cell, and its script changes the game state through the trigger
    // library, which decides the battle.
    addSkill("Decide", 2, "test_turn_decide.lua", 1, 1.0f, 1, 1);
    learn("Guard", "Decide");
    BattlePlayerState* turn = startPlayersTurn();
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr);
    const auto saveWindowOpen = [&] { return gui().findScene(GUISLWindow::SceneType) != nullptr; };
    // The slot path lies in a scratch folder; save() must never write it while the battle is
    // ending.
    const std::string slot = testpaths::makeScratchDir("BattlePlayerStateSaves") + "/save1.xml";
    clickCell(6, 12);
    ASSERT_TRUE(clickCommand("Decide"));
    // The click on the wolf's cell starts the order. The lurker is spotted on the way, so the
    // replay ends on the continue question.
    clickCell(11, 12);
    ASSERT_TRUE(playOut());
    ASSERT_EQ(turn->getMode(), PlayerInputMode::AwaitAnswer);
    ASSERT_NE(question(), nullptr);

    input->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    input->keyReleased(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    ASSERT_TRUE(menu->isShown()) << "the menu opens, for Load and the rest";
    // Save is refused while a question waits, but Load and the rest of the menu stay usable.
    EXPECT_FALSE(menu->getSaveButton()->getEnabled()) << "a question waits";
    EXPECT_TRUE(widgetOf<MyGUI::Button>(menu, "MenuLoadButton")->getEnabled());
    EXPECT_FALSE(states->canSave());

    // Yes continues the order: the skill runs, and the battle is marked as ending under the open
    // menu.
    click(widgetOf(question(), "Yes"));
    frame();
    ASSERT_TRUE(battle->isEnding()) << "the strike decided the battle";
    int frames = 0;
    // Up to 600 frames while this battle stays current; every frame, the save button, canSave, the
    // Save click and a direct save must all refuse.
    for (; frames < 600 && dynamic_cast<BattleState*>(states->currentState()) == battle; ++frames)
    {
        EXPECT_FALSE(menu->getSaveButton()->getEnabled());
        EXPECT_FALSE(states->canSave());
        menu->onSaveClicked(nullptr);
        EXPECT_FALSE(saveWindowOpen()) << "frame " << frames;
        EXPECT_FALSE(states->save(slot));
        frame();
    }
    // More than one frame proves the continued order was replayed under the menu rather than
    // ending at once.
    EXPECT_GT(frames, 1) << "the replay played under the menu";
    ASSERT_NE(states->currentState(), nullptr);
    EXPECT_EQ(dynamic_cast<BattleState*>(states->currentState()), nullptr) << "the battle has left";
    // The slot file must not exist: no save was written at any point.
    EXPECT_FALSE(std::ifstream(slot).good()) << "nothing was saved";
}

TEST_F(BattlePlayerStateTest, menuOpenedUnderTheQuestionShouldSaveAgainOnceTheTurnIsAtRest)
{
    Squad& guard = addSquad("Guard", 1, 6, 12);
    addSquad("Lurker", 2, 9, 10, true);
    BattlePlayerState* turn = startPlayersTurn();
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr);
    clickCell(6, 12);
    ASSERT_TRUE(clickCommand("move"));
    clickCell(11, 12);
    ASSERT_TRUE(playOut());
    ASSERT_NE(question(), nullptr);
    input->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
    ASSERT_TRUE(menu->isShown());
    ASSERT_FALSE(menu->getSaveButton()->getEnabled());

    click(widgetOf(question(), "Yes"));
    frame();
    // After Yes the walk is replayed, so the turn is busy and Save stays disabled even though the
    // question has gone.
    EXPECT_EQ(turn->getMode(), PlayerInputMode::Busy);
    EXPECT_FALSE(menu->getSaveButton()->getEnabled()) << "while the walk goes on";
    ASSERT_TRUE(playOut());
    EXPECT_EQ(guard.getGridX(), 11);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::SquadSelected);
    // Once the turn is at rest with a squad selected, the open menu offers Save again, and
    // clicking it opens the save window.
    EXPECT_TRUE(menu->getSaveButton()->getEnabled()) << "at rest again";
    EXPECT_TRUE(states->canSave());
    menu->onSaveClicked(nullptr);
    EXPECT_NE(gui().findScene(GUISLWindow::SceneType), nullptr);
}

// Faults mended: loading a damaged slot from the battle's system menu closed the window and went on as if nothing
// had been chosen, only the log saying why; and a well-formed save that names no state this game resumes was
// loaded over the battle (BattleData gone, the squads still on the field, End Turn back to a new turn 1 with no
// computer's turn between) and reported as loaded.
struct UnresumableSlotCase
{
    // One damaged or unresumable save file: name for the suffix, content for the exact bytes
    // written to slot 2.
    const char* name;
    const char* content;
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const UnresumableSlotCase& c, std::ostream* out) { *out << c.name; }

class BattleLoadOfAnUnresumableSlot : public BattlePlayerStateTest,
                                      public ::testing::WithParamInterface<UnresumableSlotCase>
{
};

TEST_P(BattleLoadOfAnUnresumableSlot, shouldBeToldAndLeaveTheBattleToPlayOnAsItWas)
{
    Squad& guard = addSquad("Guard", 1, 8, 12);
    addSquad("Wolf", 2, 12, 13);
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(8, 12);
    const std::string slot = scratch + "/save/save2.xml";
    std::filesystem::create_directories(scratch + "/save");
    // Written in binary mode, so the bytes compared later are exactly the ones given.
    std::ofstream(slot, std::ios::binary) << GetParam().content;
    // A snapshot of the battle's data children, to prove that the failed load did not replace
    // them.
    const std::vector<std::string> battleData = data->childNames("GameData/BattleData");
    GUIMenuWindow* menu = nullptr;
    GUISLWindow* window = loadWindowFromTheMenu(menu);
    ASSERT_NE(window, nullptr);
    // The load window already marks the slot's row as a bad file before it is chosen.
    EXPECT_EQ(window->getSlotText(2)->getCaption().asUTF8(), strings->getString("BadFile")) << "the row is marked";
    click(window->getSlotText(2));
    click(widgetOf(window, "YesButton"));
    // Screen frames alone, without battle frames, carry the load attempt and the notice's
    // appearance.
    for (int i = 0; i < 20; ++i)
        screenFrame(16);

    GUIMessageBox* notice = question();
    ASSERT_NE(notice, nullptr) << "the player is told";
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(notice, "Caption")->getCaption().asUTF8(), strings->getString("LoadFailed"));
    click(widgetOf(notice, "Yes"));
    // A negative result means the screens never became idle after the notice closed.
    ASSERT_GE(screenFramesUntilIdle(16), 0);
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), nullptr);
    EXPECT_EQ(question(), nullptr);
    EXPECT_TRUE(menu->isShown()) << "back to the menu, as after a cancel";
    std::ifstream kept(slot, std::ios::binary);
    // The file is read back whole and must equal the written content, so the failed load neither
    // deleted nor rewrote it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), GetParam().content) << "the slot file stays";

    EXPECT_EQ(states->currentState(), battle) << "the battle goes on";
    EXPECT_EQ(data->childNames("GameData/BattleData"), battleData) << "with its own data";
    EXPECT_EQ(player(), turn);
    EXPECT_EQ(turn->getSelectedSquad(), &guard);
    EXPECT_EQ(guard.getGridX(), 8);
    EXPECT_EQ(squads->squads.size(), 2u);

    // And it plays on: the computer's turn, then the player's second.
    menu->hide();
    click(nextTurn());
    bool aiPlayed = false;
    for (int i = 0; i < 2000 && player() == nullptr; ++i)
    {
        aiPlayed = aiPlayed || dynamic_cast<BattleAIState*>(battle->topSubState()) != nullptr;
        frame();
    }
    EXPECT_TRUE(aiPlayed) << "team 2 had its turn";
    ASSERT_NE(player(), nullptr);
    int turnNumber = 0;
    data->getInt(BattleControlState::TurnPath, turnNumber);
    // Turn 2 shows the rotation went on from this battle's own turn 1, with the computer's turn
    // between.
    EXPECT_EQ(turnNumber, 2);
}

// CutShort ends inside an element, so it is not well-formed XML. NoState has story data without a
// GameState. UnknownState and MissingChapter each name a GameState and, for the latter, a script.
INSTANTIATE_TEST_SUITE_P(
    Slots, BattleLoadOfAnUnresumableSlot,
    ::testing::Values(
        UnresumableSlotCase{"CutShort", "<GameData><StoryData><GameState value=\"Battle\""},
        UnresumableSlotCase{"NoState", "<GameData><StoryData><FileName value=\"残局\" type=\"String\"/></StoryData>"
                                       "<BattleData><MapData/></BattleData></GameData>"},
        UnresumableSlotCase{"UnknownState", "<GameData><StoryData><GameState value=\"Supply\" type=\"String\"/>"
                                            "</StoryData></GameData>"},
        UnresumableSlotCase{"MissingChapter", "<GameData><StoryData><GameState value=\"AVG\" type=\"String\"/>"
                                              "<ScriptName value=\"Chapter9.lua\" type=\"String\"/></StoryData></GameData>"}),
    [](const ::testing::TestParamInfo<UnresumableSlotCase>& info) { return std::string(info.param.name); });

// Fault mended: a load that failed under the continue question (Escape while it waits, Load, a damaged slot)
// closed the window with only a log line: the question held the one message box. The notice goes over the
// question, which then comes back and answers as before.
TEST_F(BattlePlayerStateTest, aFailedLoadUnderTheQuestionShouldBeToldAndTheQuestionStillAnswer)
{
    Squad& guard = addSquad("Guard", 1, 6, 12);
    addSquad("Lurker", 2, 9, 10, true);
    BattlePlayerState* turn = startPlayersTurn();
    clickCell(6, 12);
    ASSERT_TRUE(clickCommand("move"));
    clickCell(11, 12);
    ASSERT_TRUE(playOut());
    // The box that asks the continue question; the test checks below that the failure notice uses
    // this same box.
    GUIMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    const std::string asked = widgetOf<MyGUI::TextBox>(box, "Caption")->getCaption().asUTF8();
    std::filesystem::create_directories(scratch + "/save");
    // The same cut-short content as the CutShort case, written into slot 2.
    std::ofstream(scratch + "/save/save2.xml") << "<GameData><StoryData><GameState value=\"Battle\"";
    GUIMenuWindow* menu = nullptr;
    GUISLWindow* window = loadWindowFromTheMenu(menu);
    ASSERT_NE(window, nullptr);
    click(window->getSlotText(2));
    click(widgetOf(window, "YesButton"));
    // Both screen and battle frames run, so the load window and the battle advance together while
    // the question is open.
    for (int i = 0; i < 20; ++i)
    {
        screenFrame(16);
        frame();
    }

    // The question's box now shows the load failure. The turn still waits for its own answer, and
    // the load window waits behind the notice.
    ASSERT_EQ(question(), box) << "the question's box tells it";
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(box, "Caption")->getCaption().asUTF8(), strings->getString("LoadFailed"));
    EXPECT_NE(gui().findScene(GUISLWindow::SceneType), nullptr) << "the window waits behind the notice";
    EXPECT_EQ(turn->getMode(), PlayerInputMode::AwaitAnswer) << "the question is not answered by the notice";
    // Yes here only dismisses the notice; the load window then closes as after a cancel.
    click(widgetOf(box, "Yes"));
    for (int i = 0; i < 200 && gui().findScene(GUISLWindow::SceneType) != nullptr; ++i)
    {
        screenFrame(16);
        frame();
    }
    EXPECT_EQ(gui().findScene(GUISLWindow::SceneType), nullptr) << "closed as after a cancel";
    EXPECT_TRUE(menu->isShown());
    ASSERT_EQ(question(), box) << "the question is still asked";
    // The box has its original question caption back, so its next Yes answers the continue
    // question.
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(box, "Caption")->getCaption().asUTF8(), asked);
    EXPECT_EQ(turn->getMode(), PlayerInputMode::AwaitAnswer);

    menu->hide();
    // With the menu hidden, this Yes answers the question, and the walk goes on to (11,12).
    click(widgetOf(box, "Yes"));
    frame();
    EXPECT_EQ(turn->getMode(), PlayerInputMode::Busy) << "Yes goes on with the walk";
    ASSERT_TRUE(playOut());
    EXPECT_EQ(guard.getGridX(), 11);
    EXPECT_EQ(question(), nullptr);
}
