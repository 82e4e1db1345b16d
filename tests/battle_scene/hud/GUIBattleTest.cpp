// The battle HUD: its panels built from the game's own layout, the command panel filled for a squad and
// giving its orders, the deployment and turn panels and their buttons, the info caption's fade, the mouse
// offered to the panels, and the HUD over a drawn battlefield (battle_hud.png beside the test program).
#include "battle/BattleHud.h"
#include "battle/BattleState.h"
#include "battle/DeployCommands.h"
#include "battle/orders/SquadManager.h"
#include "battle/PlayerCommands.h"
#include "battle/squads/Squad.h"
#include "battle/SubBattleState.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/hud/GUIBattle.h"
#include "battle_scene/hud/GUIBattleFactory.h"
#include "battle_scene/hud/GUICommandWindows.h"
#include "battle_scene/hud/GUIDeployWindows.h"
#include "battle_scene/hud/GUIGameStateWindows.h"
#include "battle_scene/hud/GUIInfoWindow.h"
#include "gui/GUISystem.h"
#include "support/BattleSceneTest.h"
#include "support/MyGuiLogCapture.h"
#include "support/TestPaths.h"

#include <MyGUI.h>

#include <gmock/gmock.h>

#include <fstream>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
    // Data path of the single squad record that the guard helper writes.
    const std::string SquadRecord = "GameData/BattleData/SquadList/Guard";

    /// The orders the command panel gave, in order.
    class RecordingPlayer : public PlayerCommands
    {
    public:
        // Each override records its order as text, so a test can compare the sequence with
        // ElementsAre.
        void onMoveCommand() override { orders.push_back("move"); }
        void onFormationCommand(int formation) override { orders.push_back("formation " + std::to_string(formation)); }
        void onSkillCommand(const std::string& skillId) override { orders.push_back("skill " + skillId); }
        std::vector<std::string> orders;
    };

    class RecordingDeployment : public DeployCommands
    {
    public:
        // Records the row picked and the finish, the two calls the deploy panel passes on.
        void selectSquad(unsigned int row) override { calls.push_back("select " + std::to_string(row)); }
        void finishDeploy() override { calls.push_back("finish"); }
        std::vector<std::string> calls;
    };

    /// A sub-state that counts how often the battle resumes it; a stand-in for the player's turn when it says so.
    class WaitingSubState : public SubBattleState
    {
    public:
        // resumed points to the test's counter, which all sub-states of a test share; playerTurn
        // is what isPlayerTurn reports.
        explicit WaitingSubState(int* resumed, bool playerTurn = false) : resumed(resumed), playerTurn(playerTurn) {}
        void update(int) override {}
        void resume() override { ++*resumed; }
        bool isPlayerTurn() const override { return playerTurn; }
        int* resumed;
        bool playerTurn;
    };

    class GUIBattleTest : public BattleSceneTest
    {
    protected:
        GUIBattleTest() : BattleSceneTest("gui_battle") {}

        void SetUp() override
        {
            BattleSceneTest::SetUp();
            // Registers the HUD factory, so that createScene and the rules' HUD can build the
            // battle HUD.
            gui().registerFactory(GUIBattle::SceneType, new GUIBattleFactory());
            // The skill records the panel reads, as the game's data and its Chinese names give them.
            skill("Attack", 2, 1, 2.0f, "攻击", "skill_attack.png");
            // Volley has AP type 2, whose caption shows the AP left with the minimum in brackets.
            // KnightVow has type 0 and gets no button, and Plain's icon is "none".
            skill("Volley", 7, 2, 2.0f, "齐射", "skill_volley.png");
            skill("Ward", 3, 1, 2.0f, "守护结界", "skill_ward.png");
            skill("KnightVow", 0, 0, 0.0f, "骑士誓言", "skill_knight_vow.png");
            skill("Plain", 2, 1, 1.0f, "无图技能", "none");
        }

        void TearDown() override
        {
            // The squad is released before the base tear-down.
            squad.reset();
            BattleSceneTest::TearDown();
        }

        void skill(const std::string& id, int type, int apType, float apCost, const std::string& name,
                   const std::string& icon)
        {
            // Writes the five fields the command panel reads for a skill under
            // StaticData/SkillData/<id>.
            const std::string path = "StaticData/SkillData/" + id;
            data->setInt(path + "/Type", type, true);
            data->setInt(path + "/APType", apType, true);
            data->setFloat(path + "/APCost", apCost, true);
            data->setString(path + "/Name", name, true);
            data->setString(path + "/Icon", icon, true);
        }

        GUIBattle* openHud()
        {
            // Creates the scene and then shows it, so the panels are built and the HUD is on
            // screen.
            auto* hud = dynamic_cast<GUIBattle*>(gui().createScene(GUIBattle::SceneType));
            hud->show("");
            return hud;
        }

        /// The player's squad "Guard" on (3, 8): its type, formation, AP, set-up and battle surcharges, and
        /// its skills with the turns each still cools down, in the order of its skill table.
        Squad& guard(int type, int formation, float ap, float apSetup = 0.0f, float apBattle = 0.0f,
                     const std::vector<std::pair<std::string, int>>& skills = {})
        {
            // The team record marks Team1 as the player's. The skill cooldowns are written under
            // the squad's skill table before the Squad object is made.
            data->setString(SquadRecord + "/Name", std::string("王都近卫"), true);
            data->setString(SquadRecord + "/TeamId", std::string("Team1"), true);
            data->setString("GameData/BattleData/Team/Team1/Relation", std::string("player"), true);
            data->setInt(SquadRecord + "/Type", type, true);
            data->setInt(SquadRecord + "/Formation", formation, true);
            data->setFloat(SquadRecord + "/ActionPoint", ap, true);
            data->setFloat(SquadRecord + "/APSetup", apSetup, true);
            data->setFloat(SquadRecord + "/APBattle", apBattle, true);
            for (const auto& [id, cooldown] : skills)
                data->setInt(SquadRecord + "/SkillTable/" + id + "/CoolDown", cooldown, true);
            // Replaces any earlier squad, so a second call in one test builds it anew from the new
            // records.
            squad = std::make_unique<Squad>("Guard", 1, 3, 8);
            return *squad;
        }

        GUICommandWindows* commandPanel(GUIBattle* hud) { return hud->findPanel<GUICommandWindows>("CommandWindow"); }

        static std::string caption(MyGUI::Widget* widget)
        {
            // Buttons and labels alike are read through the TextBox interface.
            return widget->castType<MyGUI::TextBox>()->getCaption().asUTF8();
        }

        // Looked up in the loaded strings, so expectations follow the game's own wording.
        std::string text(const std::string& key) { return strings->getString(key); }

        std::unique_ptr<Squad> squad;
    };
}

// ---- The frame ----------------------------------------------------------------------------------------------

TEST_F(GUIBattleTest, hudShouldBuildItsSevenPanelsFromTheLayoutWithoutProblems)
{
    // Captures what MyGUI logs while the HUD is built, so the test can require that nothing went
    // wrong.
    MyGuiLogCapture myguiLog;
    GUIBattle* hud = openHud();

    std::vector<std::string> names;
    for (GUISubWindows* panel : hud->getPanels())
    {
        names.push_back(panel->getName());
        // Every panel, and the HUD itself, reports type 5, and each panel's window bears the
        // panel's name.
        EXPECT_EQ(panel->getType(), 5);
        EXPECT_EQ(panel->getWindow()->getName(), panel->getName());
    }
    EXPECT_THAT(names, ElementsAre("Terrain", "TargetWindow", "SquadWindow", "CommandWindow", "GameState",
                                   "DeployWindow", "InfoWindow"));
    EXPECT_EQ(hud->getType(), 5);
    EXPECT_THAT(myguiLog.problems(), IsEmpty());
}

namespace
{
    /// A change that spoils the game's "Battle.layout" for the HUD: the text replaced and what replaces it.
    struct BrokenLayoutCase
    {
        const char* name;
        const char* from;
        const char* to;
    };

    // Lets gtest print the case by its name.
    void PrintTo(const BrokenLayoutCase& c, std::ostream* out) { *out << c.name; }

    class BrokenLayouts : public GUIBattleTest, public ::testing::WithParamInterface<BrokenLayoutCase>
    {
    };
}

TEST_P(BrokenLayouts, layoutWithoutAPanelOrAWidgetOfOneShouldFailTheHudAndLeaveNoPanelOrWidgetBehind)
{
    // A spoilt "Battle.layout" stands in for the game's for this test; the game's is read from its file again
    // afterwards. (The sanitizer build's leak check sees panels left behind.)
    MyGUI::ResourceManager& resources = MyGUI::ResourceManager::getInstance();
    // Removes the game's layout so the spoilt one can take its name.
    resources.removeByName("Battle.layout");
    std::string broken;
    {
        std::ifstream file(testpaths::gameDir() + "/media/gui/layouts/Battle.layout");
        std::stringstream text;
        text << file.rdbuf();
        broken = text.str();
    }
    // Replaces the first occurrence of from with to, and fails the test when from is absent.
    const auto swap = [&broken](const std::string& from, const std::string& to) {
        const size_t at = broken.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        broken.replace(at, from.size(), to);
    };
    swap(GetParam().from, GetParam().to);
    // Wraps the layout in a resource node named "Battle.layout", so loadFromXmlNode registers it
    // under the name the HUD loads.
    swap("<MyGUI type=\"Layout\" version=\"3.2.0\">",
         "<MyGUI type=\"Resource\" version=\"1.1\">"
         "<Resource type=\"ResourceLayout\" name=\"Battle.layout\" version=\"3.2.0\">");
    swap("</MyGUI>", "</Resource></MyGUI>");
    std::istringstream stream(broken);
    MyGUI::xml::Document document;
    ASSERT_TRUE(document.open(stream)) << document.getLastError();
    resources.loadFromXmlNode(document.getRoot(), "", MyGUI::Version(1, 1));
    ASSERT_NE(resources.getByName("Battle.layout"), nullptr);

    MyGuiLogCapture myguiLog;
    // Building the HUD must throw once a panel or widget it reads is missing or has another type.
    EXPECT_THROW(gui().createScene(GUIBattle::SceneType), MyGUI::Exception);

    resources.removeByName("Battle.layout");
    // No scene remains, and with the spoilt layout removed, none of its widgets remain either.
    EXPECT_EQ(gui().findScene(GUIBattle::SceneType), nullptr);
    EXPECT_EQ(MyGUI::Gui::getInstance().findWidgetT("Terrain", false), nullptr) << "the layout is unloaded";
    EXPECT_FALSE(myguiLog.problems().empty()) << "MyGUI names what is missing";
}

// Each case renames one panel or widget the HUD reads, or turns the picture box into a text box.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BrokenLayouts,
    ::testing::Values(BrokenLayoutCase{"InfoPanelMissing", "name=\"InfoWindow\"", "name=\"InfoPanel\""},
                      BrokenLayoutCase{"TargetEmblemMissing", "name=\"TargetFactionImage\"", "name=\"TargetEmblem\""},
                      BrokenLayoutCase{"SquadLabelMissing", "name=\"DirectionLabel\"", "name=\"FacingLabel\""},
                      BrokenLayoutCase{"TerrainValueMissing", "name=\"TerrainCavApLabel\"", "name=\"CavAp\""},
                      BrokenLayoutCase{"PassableMissing", "name=\"Passable\"", "name=\"Pass\""},
                      BrokenLayoutCase{"PictureOfAnotherType", "type=\"ImageBox\" skin=\"ImageBox\" position=\"3 3 94 122\"",
                                       "type=\"TextBox\" skin=\"TextBox\" position=\"3 3 94 122\""}),
    [](const ::testing::TestParamInfo<BrokenLayoutCase>& info) { return std::string(info.param.name); });

TEST_F(GUIBattleTest, layoutShouldHoldEveryWidgetThePanelsReadOfItsTypeInItsPanelsWindow)
{
    // One panel's window and the names the panels read from it, grouped by the widget type each
    // must have.
    struct Read
    {
        const char* window;
        std::vector<std::string> textBoxes;
        std::vector<std::string> imageBoxes;
        std::vector<std::string> buttons;
    };
    std::vector<Read> reads;
    // The squad and target cards read the same widgets under their own prefix, such as SquadAp and
    // TargetAp.
    for (const std::string prefix : {"Squad", "Target"})
    {
        Read card{prefix == "Squad" ? "SquadWindow" : "TargetWindow", {"FormationLabel", "DirectionLabel"},
                  {prefix + "Image", prefix + "FactionImage"}, {}};
        for (const char* value : {"LeadName", "Type", "GridX", "GridY", "PWeapon", "SWeapon", "Shield", "Armor", "UnitNum",
                                  "Ap", "Attack", "Defence", "Direction", "Formation"})
            card.textBoxes.push_back(prefix + value);
        reads.push_back(card);
    }
    reads.push_back({"Terrain",
                     {"TerrainType", "GroundType", "GroundObj", "Passable", "TerrainCovertLabel", "TerrainDefenceLabel",
                      "TerrainCavApLabel", "TerrainInfApLabel", "TerrainGridX", "TerrainGridY", "DefenceLabel",
                      "CovertLabel", "CavApLabel", "InfApLabel"},
                     {},
                     {}});
    reads.push_back({"CommandWindow", {"APLabel"}, {}, {"Skill1", "Skill2", "Skill3", "Skill4", "Skill5", "Skill6",
                                                        "Skill7", "Skill8", "Skill9"}});
    reads.push_back({"GameState", {"TurnLabel", "PlayerLabel", "GameTurnLabel", "CurTeamLabel"}, {}, {"NextTurnButton"}});
    reads.push_back({"DeployWindow", {}, {}, {"DeployConfirm"}});
    reads.push_back({"InfoWindow", {"Caption"}, {}, {}});

    GUIBattle* hud = openHud();
    for (const Read& read : reads)
    {
        GUISubWindows* panel = hud->findSubWindow(read.window);
        ASSERT_NE(panel, nullptr) << read.window;
        // Searches only the panel's own window, so a widget of that name in another panel does not
        // count.
        const auto holds = [&](const std::string& name, const std::string& type) {
            MyGUI::Widget* widget = panel->getWindow()->findWidget(name);
            ASSERT_NE(widget, nullptr) << read.window << " lacks " << name;
            EXPECT_EQ(widget->getTypeName(), type) << read.window << " " << name;
        };
        for (const std::string& name : read.textBoxes)
            holds(name, "TextBox");
        for (const std::string& name : read.imageBoxes)
            holds(name, "ImageBox");
        for (const std::string& name : read.buttons)
            holds(name, "Button");
    }
    // The deploy list is only checked to exist; its type is not compared.
    EXPECT_NE(hud->findSubWindow("DeployWindow")->getWindow()->findWidget("DeployList"), nullptr);
}

TEST_F(GUIBattleTest, findSubWindowShouldFindAPanelByItsWindowNameAndNothingElse)
{
    GUIBattle* hud = openHud();

    // The panels are in layout order, Terrain first and InfoWindow seventh. A name that belongs to
    // no panel, including the empty one, gives null.
    EXPECT_EQ(hud->findSubWindow("Terrain"), hud->getPanels()[0]);
    EXPECT_EQ(hud->findSubWindow("InfoWindow"), hud->getPanels()[6]);
    EXPECT_EQ(hud->findSubWindow("Nowhere"), nullptr);
    EXPECT_EQ(hud->findSubWindow(""), nullptr);
}

TEST_F(GUIBattleTest, setBattleStateShouldReachEveryPanel)
{
    GUIBattle* hud = openHud();
    BattleState battle;

    // Setting the battle on the HUD sets it on each of its panels as well.
    hud->setBattleState(&battle);

    EXPECT_EQ(hud->getBattleState(), &battle);
    for (GUISubWindows* panel : hud->getPanels())
        EXPECT_EQ(panel->getBattleState(), &battle) << panel->getName();
}

TEST_F(GUIBattleTest, panelsShouldSitAtTheEdgesTheGamePutsThemAt)
{
    GUIBattle* hud = openHud();

    MyGUI::Window* command = commandPanel(hud)->getWindow();
    // The command panel's bottom edge sits 5 pixels above the HUD's bottom, and the turn panel
    // sits at the top-left corner.
    EXPECT_EQ(command->getTop() + command->getHeight(), hud->getHeight() - 5);
    MyGUI::Window* turn = hud->findSubWindow("GameState")->getWindow();
    EXPECT_EQ(turn->getPosition(), MyGUI::IntPoint(0, 0));
}

TEST_F(GUIBattleTest, mouseOverTheBattlefieldShouldBeOfferedToThePanelsWithoutChangingThem)
{
    // Loads and draws a battlefield so that (640, 360) lies over a cell, which pickCell confirms.
    ASSERT_TRUE(loadBattlefield());
    renderFrames();
    GUIBattle* hud = openHud();
    commandPanel(hud)->setSquad(nullptr);
    int gridX = -1;
    int gridY = -1;
    ASSERT_TRUE(terrain->pickCell(640.0f, 360.0f, gridX, gridY)) << "the point must lie over a cell";

    // One point over a cell and one far off screen. With no squad set, the command panel stays
    // hidden and empty.
    hud->onMouseMove(640.0f, 360.0f);
    hud->onMouseMove(-10.0f, 5000.0f);

    EXPECT_FALSE(commandPanel(hud)->getWindow()->getVisible());
    EXPECT_EQ(commandPanel(hud)->getSquad(), nullptr);
}

TEST_F(GUIBattleTest, battleShouldOpenItsHudThroughTheRulesOwnInterfaceBoundToItself)
{
    BattleState battle;
    ASSERT_NE(BattleHud::getCurrent(), nullptr);

    BattleHud::getCurrent()->openHud(battle);
    // Opening twice still leaves one HUD scene, bound to the battle.
    BattleHud::getCurrent()->openHud(battle);

    auto* hud = dynamic_cast<GUIBattle*>(gui().findScene(GUIBattle::SceneType));
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getBattleState(), &battle);
    EXPECT_EQ(gui().getOpenScenes().size(), 1u) << "one HUD, opened once";
}

TEST_F(GUIBattleTest, leavingTheBattleShouldCloseTheHudAfterItsSubStates)
{
    openHud();
    SquadManager squads;
    TriggerManager triggers;
    int resumed = 0;
    BattleState battle;
    // A sub-state on the stack shows that exit clears the sub-states as well as closing the HUD.
    battle.pushSubState(new WaitingSubState(&resumed));

    battle.exit();

    EXPECT_EQ(battle.subStateCount(), 0u);
    EXPECT_EQ(gui().findScene(GUIBattle::SceneType), nullptr);
}

// ---- The command panel --------------------------------------------------------------------------------------

namespace
{
    // The formation a squad holds, and the commands and captions expected on buttons 1 and 2.
    struct FormationCase
    {
        const char* name;
        int formation;
        std::vector<std::string> commands; // of buttons 1 and 2
        std::vector<std::string> captions;
    };

    void PrintTo(const FormationCase& c, std::ostream* out) { *out << c.name; }

    class CommandFormations : public GUIBattleTest, public ::testing::WithParamInterface<FormationCase>
    {
    };
}

TEST_P(CommandFormations, squadInFormationShouldBeOfferedTheOtherTwo)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);

    // A type 0 squad with 6 AP and a set-up surcharge of 1. The captions show 3 = 2 + 1, matching
    // the cost cases below, where a surcharge of 2.0 gives 4 and 2.5 gives 4.5.
    panel->setSquad(&guard(0, GetParam().formation, 6.0f, 1.0f));

    // Button 0 is always move. Buttons 1 and 2 offer the two formations other than the current
    // one, and button 3 stays hidden.
    EXPECT_EQ(panel->getCommand(0), "move");
    EXPECT_EQ(caption(panel->getSkillButton(0)), text("Move"));
    for (int k = 1; k <= 2; ++k)
    {
        EXPECT_EQ(panel->getCommand(k), GetParam().commands[k - 1]);
        EXPECT_EQ(caption(panel->getSkillButton(k)), GetParam().captions[k - 1]);
        EXPECT_TRUE(panel->getSkillButton(k)->getVisible());
        EXPECT_TRUE(panel->getSkillButton(k)->getEnabled());
    }
    EXPECT_FALSE(panel->getSkillButton(3)->getVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Formations, CommandFormations,
    ::testing::Values(FormationCase{"Line", 0, {"circular", "loose"}, {"圆阵\nAP:3", "散阵\nAP:3"}},
                      FormationCase{"Circular", 1, {"line", "loose"}, {"横阵\nAP:3", "散阵\nAP:3"}},
                      FormationCase{"Loose", 2, {"line", "circular"}, {"横阵\nAP:3", "圆阵\nAP:3"}}),
    [](const ::testing::TestParamInfo<FormationCase>& info) { return std::string(info.param.name); });

TEST_F(GUIBattleTest, squadOfAnotherTypeShouldGetNoFormationButtonsAndItsSkillsFromTheSecondButton)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);

    // A type 1 squad has no formation buttons, so its first skill takes button 1. Attack costs 2
    // plus the battle surcharge of 1, shown as AP:3.
    panel->setSquad(&guard(1, 2, 6.0f, 0.0f, 1.0f, {{"Attack", 0}}));

    EXPECT_EQ(panel->getCommand(1), "Attack");
    EXPECT_EQ(caption(panel->getSkillButton(1)), "攻击\nAP:3");
    // With only one skill, button 2 is hidden and disabled.
    EXPECT_FALSE(panel->getSkillButton(2)->getVisible());
    EXPECT_FALSE(panel->getSkillButton(2)->getEnabled());
}

namespace
{
    struct CostCase
    {
        const char* name;
        float ap;
        float apSetup;
        std::string apLabel;
        std::string formationCaption;
        bool enabled;
    };

    void PrintTo(const CostCase& c, std::ostream* out) { *out << c.name; }

    class CommandCosts : public GUIBattleTest, public ::testing::WithParamInterface<CostCase>
    {
    };
}

TEST_P(CommandCosts, formationShouldBeEnabledExactlyWhenItsCostIsNoMoreThanTheApLeft)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);

    // A type 0 squad in line, so button 1 is the circular formation at 2 AP plus the set-up
    // surcharge.
    panel->setSquad(&guard(0, 0, GetParam().ap, GetParam().apSetup));

    // The AP label shows the AP truncated to a whole number: 4.5 shows as 4.
    EXPECT_EQ(caption(panel->getApLabel()), GetParam().apLabel);
    EXPECT_EQ(caption(panel->getSkillButton(1)), GetParam().formationCaption);
    EXPECT_EQ(panel->getSkillButton(1)->getEnabled(), GetParam().enabled);
    EXPECT_TRUE(panel->getSkillButton(0)->getEnabled()) << "moving is always offered";
}

// A cost of 4 against 4.5 or 4 AP is enabled, and 4.5 against 4 is not. The cost keeps its
// fraction in the caption while the AP left does not.
INSTANTIATE_TEST_SUITE_P(
    Costs, CommandCosts,
    ::testing::Values(CostCase{"FractionalApShowsTruncated", 4.5f, 2.0f, "行动点数：4", "圆阵\nAP:4", true},
                      CostCase{"CostEqualToApIsEnabled", 4.0f, 2.0f, "行动点数：4", "圆阵\nAP:4", true},
                      CostCase{"CostAboveApIsDisabled", 4.0f, 2.5f, "行动点数：4", "圆阵\nAP:4.5", false}),
    [](const ::testing::TestParamInfo<CostCase>& info) { return std::string(info.param.name); });

TEST_F(GUIBattleTest, skillTakingAllApShouldShowTheApLeftAndItsMinimum)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);

    // Volley takes all the AP with a minimum of 2: at 5 AP the caption shows 5 followed by (2),
    // and the button is usable.
    panel->setSquad(&guard(1, 2, 5.0f, 0.0f, 0.0f, {{"Volley", 0}}));
    EXPECT_EQ(caption(panel->getSkillButton(1)), "齐射\nAP:5(2)");
    EXPECT_TRUE(panel->getSkillButton(1)->getEnabled());
    EXPECT_EQ(panel->getCommand(1), "Volley");

    // At 1 AP, below the minimum, the caption shows 2(2); the button is disabled and carries no
    // order.
    panel->setSquad(&guard(1, 2, 1.0f, 0.0f, 0.0f, {{"Volley", 0}}));
    EXPECT_EQ(caption(panel->getSkillButton(1)), "齐射\nAP:2(2)");
    EXPECT_FALSE(panel->getSkillButton(1)->getEnabled());
    EXPECT_EQ(panel->getCommand(1), "none") << "a button that cannot be used carries no order";
}

TEST_F(GUIBattleTest, skillCoolingDownShouldShowItsTurnsAndNoCostAndBeDisabled)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);

    // Ward still cools down for 2 turns. The caption shows (2) instead of a cost, and the button
    // is disabled with no order, though 9 AP would pay for it.
    panel->setSquad(&guard(1, 2, 9.0f, 0.0f, 0.0f, {{"Ward", 2}}));

    EXPECT_EQ(caption(panel->getSkillButton(1)), "守护结界\n(2)");
    EXPECT_FALSE(panel->getSkillButton(1)->getEnabled());
    EXPECT_EQ(panel->getCommand(1), "none");
}

TEST_F(GUIBattleTest, skillsBeyondTheFreeButtonsShouldGetNoButtonAndPassiveSkillsNone)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);
    // The passive KnightVow comes first, then eight active skills, Extra0 to Extra7.
    std::vector<std::pair<std::string, int>> skills = {{"KnightVow", 0}};
    for (int i = 0; i < 8; ++i)
    {
        const std::string id = "Extra" + std::to_string(i);
        skill(id, 2, 1, 1.0f, "技能" + std::to_string(i), "skill_attack.png");
        skills.emplace_back(id, 0);
    }

    // Move and two formations leave six buttons for the skills.
    panel->setSquad(&guard(0, 0, 9.0f, 0.0f, 0.0f, skills));

    // Buttons from 3 onward take Extra0, Extra1 … in table order. The passive skill is skipped,
    // and extras beyond the last button get none.
    for (int k = 3; k < GUICommandWindows::ButtonCount; ++k)
    {
        EXPECT_EQ(panel->getCommand(k), "Extra" + std::to_string(k - 3)) << "the passive vow has no button";
        EXPECT_TRUE(panel->getSkillButton(k)->getVisible());
    }
}

TEST_F(GUIBattleTest, clearingTheSquadTwiceShouldLeaveThePanelAndEveryButtonHidden)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);
    panel->setSquad(&guard(0, 0, 6.0f, 0.0f, 0.0f, {{"Attack", 0}}));

    // After the first clear, the second call has nothing left to undo.
    panel->setSquad(nullptr);
    panel->setSquad(nullptr);

    EXPECT_FALSE(panel->getWindow()->getVisible());
    EXPECT_EQ(panel->getSquad(), nullptr);
    // Every button ends hidden, with "none" as its command.
    for (int k = 0; k < GUICommandWindows::ButtonCount; ++k)
    {
        EXPECT_FALSE(panel->getSkillButton(k)->getVisible()) << k;
        EXPECT_EQ(panel->getCommand(k), "none") << k;
    }
}

TEST_F(GUIBattleTest, clickedButtonsShouldGiveTheirOrdersToThePlayersTurn)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);
    RecordingPlayer player;
    panel->setPlayerState(&player);
    // In the circular formation (1), buttons 1 and 2 are line (0) and loose (2), followed by the
    // two skills on buttons 3 and 4.
    panel->setSquad(&guard(0, 1, 9.0f, 0.0f, 0.0f, {{"Attack", 0}, {"Plain", 0}}));

    // Clicks the first five buttons in order; each click passes its order to the bound player's
    // turn.
    for (int k = 0; k < 5; ++k)
        click(panel->getSkillButton(k));

    EXPECT_THAT(player.orders, ElementsAre("move", "formation 0", "formation 2", "skill Attack", "skill Plain"));
}

TEST_F(GUIBattleTest, commandsShouldBeIgnoredWithoutAPlayersTurnOrOnAnEmptyButton)
{
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);
    panel->setSquad(&guard(1, 2, 9.0f));

    // Before setPlayerState, a call for a filled button gives no order.
    panel->onCommand(0); // no player's turn bound
    RecordingPlayer player;
    panel->setPlayerState(&player);
    // A type 1 squad with no skills fills only button 0, so button 5 is hidden, and -1 and
    // ButtonCount lie outside the buttons.
    panel->onCommand(5); // a hidden button
    panel->onCommand(-1);
    panel->onCommand(GUICommandWindows::ButtonCount);

    EXPECT_THAT(player.orders, IsEmpty());
}

TEST_F(GUIBattleTest, skillWithoutAPictureShouldShowTheNonePicture)
{
    MyGuiLogCapture myguiLog;
    GUIBattle* hud = openHud();
    GUICommandWindows* panel = commandPanel(hud);

    // Plain, whose icon is "none", comes first and takes button 1; the "None" picture shows for
    // it, and MyGUI logs no problem.
    panel->setSquad(&guard(1, 2, 9.0f, 0.0f, 0.0f, {{"Plain", 0}, {"Attack", 0}}));

    EXPECT_EQ(panel->getCommand(1), "Plain");
    EXPECT_THAT(myguiLog.problems(), IsEmpty());
}

TEST_F(GUIBattleTest, everySkillOfTheGameShouldHaveAPictureForEveryButtonState)
{
    const std::string media = testpaths::gameDir() + "/media/";
    // Loads the game's full static data, so every skill of the game is checked, not only those the
    // fixture writes.
    ASSERT_TRUE(data->load(DataLib::StaticData, media + "data/datafile.xml", true));
    const std::vector<std::string> skills = data->childNames("StaticData/SkillData");
    ASSERT_FALSE(skills.empty());

    // Move, Defence and None are checked besides the skills' icons; a skill whose icon is "none"
    // maps to the None set.
    std::vector<std::string> names = {"Move", "Defence", "None"};
    for (const std::string& id : skills)
    {
        std::string icon;
        ASSERT_TRUE(data->getString("StaticData/SkillData/" + id + "/Icon", icon)) << id;
        names.push_back(icon == "none" ? std::string("None") : icon);
    }
    for (const std::string& name : names)
    {
        auto* images = dynamic_cast<MyGUI::ResourceImageSet*>(MyGUI::ResourceManager::getInstance().getByName(name));
        ASSERT_NE(images, nullptr) << name;
        // Each picture needs frames in the Command group for all four button states.
        for (const char* state : {"normal", "highlighted", "pushed", "disabled"})
            EXPECT_FALSE(images->getIndexInfo("Command", state).frames.empty()) << name << " " << state;
    }
}

// ---- The deployment panel -----------------------------------------------------------------------------------

TEST_F(GUIBattleTest, deployPanelShouldListSquadsAsNotPlacedAndKeepEarlierRows)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUIDeployWindows>("DeployWindow");
    MyGUI::MultiListBox* list = panel->getDeployList();

    // A second fill appends to the existing rows instead of replacing them, giving three rows.
    panel->fillSquadList({"王都近卫", "灰岩骑士"});
    panel->fillSquadList({"橡溪民兵"});
    // Row 1's status column takes the given text while the other rows keep the not-deployed text;
    // row 9 does not exist and is ignored.
    panel->setRowStatus(1, "(4,7)");
    panel->setRowStatus(9, "(1,1)"); // no such row

    ASSERT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(list->getItemNameAt(2).asUTF8(), "橡溪民兵");
    EXPECT_EQ(list->getSubItemNameAt(1, 0).asUTF8(), text("NotDeploy"));
    EXPECT_EQ(list->getSubItemNameAt(1, 1).asUTF8(), "(4,7)");
    EXPECT_EQ(panel->getWindow()->getCaption().asUTF8(), text("DeployWindow"));
    EXPECT_EQ(panel->getConfirmButton()->getCaption().asUTF8(), text("DeployConfirm"));
    // The confirm button starts disabled.
    EXPECT_FALSE(panel->getConfirmButton()->getEnabled());
}

TEST_F(GUIBattleTest, deployPanelShouldPassPicksAndTheConfirmToDeploymentOnlyWhenBound)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUIDeployWindows>("DeployWindow");
    panel->fillSquadList({"王都近卫", "灰岩骑士"});
    // Before setDeployState, picking a row and confirming are passed nowhere.
    panel->onListSelect(panel->getDeployList(), 1);
    panel->onConfirm(nullptr);

    RecordingDeployment deployment;
    panel->setDeployState(&deployment);
    panel->getConfirmButton()->setEnabled(true);
    panel->onListSelect(panel->getDeployList(), 1);
    // ITEM_NONE, meaning no row, is not passed on, so only the pick of row 1 and the confirm click
    // are recorded.
    panel->onListSelect(panel->getDeployList(), MyGUI::ITEM_NONE);
    click(panel->getConfirmButton());

    EXPECT_THAT(deployment.calls, ElementsAre("select 1", "finish"));
}

// ---- The turn panel -----------------------------------------------------------------------------------------

TEST_F(GUIBattleTest, turnPanelShouldShowTheTurnAndTheCurrentTeamsFactionName)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUIGameStateWindows>("GameState");
    // CurTeam 2 leads through Team2's faction id to that faction's name, and "Ture" holds the turn
    // count.
    data->setInt("GameData/BattleData/BattleState/Ture", 3, true);
    data->setInt("GameData/BattleData/BattleState/CurTeam", 2, true);
    data->setString("GameData/BattleData/Team/Team2/FactionId", std::string("Wald"), true);
    data->setString("StaticData/FactionData/Wald/Name", std::string("瓦尔德帝国"), true);

    panel->refresh();

    EXPECT_EQ(caption(panel->getTurnLabel()), "3");
    EXPECT_EQ(caption(panel->getTeamLabel()), "瓦尔德帝国");
    EXPECT_EQ(panel->getNextTurnButton()->getCaption().asUTF8(), text("NextTurn"));
    // The next-turn button starts disabled; the tests below enable it by hand.
    EXPECT_FALSE(panel->getNextTurnButton()->getEnabled());
}

TEST_F(GUIBattleTest, nextTurnShouldPopThePlayersSubStateOnlyWithABattleAndOnlyFromTheTop)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUIGameStateWindows>("GameState");
    int resumed = 0;
    BattleState battle;
    // Three sub-states, with the player's turn in the middle under a replay.
    battle.pushSubState(new WaitingSubState(&resumed));       // the turn controller
    battle.pushSubState(new WaitingSubState(&resumed, true)); // the player's turn
    battle.pushSubState(new WaitingSubState(&resumed));       // a replay over it
    panel->getNextTurnButton()->setEnabled(true);

    // The button is enabled, but no battle is bound to the HUD yet, so the click does nothing.
    click(panel->getNextTurnButton());
    EXPECT_EQ(battle.subStateCount(), 3u) << "no battle bound yet";

    hud->setBattleState(&battle);
    click(panel->getNextTurnButton());
    EXPECT_EQ(battle.subStateCount(), 3u) << "a replay is not the player's turn";

    // Popping the replay resumes the player's turn, so the counter is reset to count only what the
    // click resumes.
    battle.popSubState();
    resumed = 0;
    // With the player's turn on top, the click pops it and resumes the turn controller beneath.
    click(panel->getNextTurnButton());
    EXPECT_EQ(battle.subStateCount(), 1u);
    EXPECT_EQ(resumed, 1) << "the turn controller goes on";
    // The controller on top is not the player's turn, so it stays.
    click(panel->getNextTurnButton());
    EXPECT_EQ(battle.subStateCount(), 1u) << "the turn controller stays";
}

// Fault mended: the button popped whatever was on top, so a replay or a question over the player's turn would
// have been taken off in its place, and the turn controller itself once the player's turn was gone.
TEST_F(GUIBattleTest, nextTurnShouldPopNothingButThePlayersTurnOnTop)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUIGameStateWindows>("GameState");
    int resumed = 0;
    BattleState battle;
    hud->setBattleState(&battle);
    panel->getNextTurnButton()->setEnabled(true);
    // With only the turn controller on the stack, the button must not pop it.
    battle.pushSubState(new WaitingSubState(&resumed)); // the turn controller
    click(panel->getNextTurnButton());
    EXPECT_EQ(battle.subStateCount(), 1u) << "the turn controller stays";

    battle.pushSubState(new WaitingSubState(&resumed, true)); // the player's turn
    SubBattleState* replay = new WaitingSubState(&resumed);
    battle.pushSubState(replay);
    // With a replay on top, nothing is popped and nothing is resumed.
    click(panel->getNextTurnButton());
    EXPECT_EQ(battle.subStateCount(), 3u);
    EXPECT_EQ(battle.topSubState(), replay) << "the replay over the player's turn stays";
    EXPECT_EQ(resumed, 0);

    // Popping the replay resumes the player's turn (1); the click then pops that turn and resumes
    // the controller (2).
    battle.popSubState();
    click(panel->getNextTurnButton());
    EXPECT_EQ(battle.subStateCount(), 1u);
    EXPECT_EQ(resumed, 2) << "the player's turn after the replay, then the turn controller";
}

// ---- The info caption ---------------------------------------------------------------------------------------

TEST_F(GUIBattleTest, infoCaptionShouldFadeInHoldASecondAndFadeOut)
{
    GUIBattle* hud = openHud();
    auto* info = hud->findPanel<GUIInfoWindow>("InfoWindow");
    // show makes the window visible at alpha 0, and each HUD update fades it in.
    info->setText(text("PlayerTurn"), MyGUI::Colour::White);
    info->show("");
    EXPECT_TRUE(info->getWindow()->getVisible());
    EXPECT_FLOAT_EQ(info->getWindow()->getAlpha(), 0.0f);

    int fadeInFrames = 0;
    // At 0.03 a frame, 33 frames reach 0.99 and the 34th reaches 1, where the caption starts to
    // hold. The limit of 100 only stops an endless loop.
    while (!info->isHolding() && fadeInFrames < 100)
    {
        clock.advance(16);
        hud->update();
        ++fadeInFrames;
    }
    EXPECT_EQ(fadeInFrames, 34) << "0.03 a sixtieth of a second";
    EXPECT_FLOAT_EQ(info->getWindow()->getAlpha(), 1.0f);

    // The hold lasts 1000 ms on the test clock: after 999 ms it still holds, and one more
    // millisecond ends it.
    clock.advance(999);
    hud->update();
    EXPECT_TRUE(info->isHolding());
    clock.advance(1);
    hud->update();
    EXPECT_FALSE(info->isHolding());

    int fadeOutFrames = 0;
    // The fade-out takes the same 34 frames; the window is then hidden, while the caption keeps
    // its text.
    while (info->isRunning() && fadeOutFrames < 100)
    {
        clock.advance(16);
        hud->update();
        ++fadeOutFrames;
    }
    EXPECT_EQ(fadeOutFrames, 34);
    EXPECT_FALSE(info->getWindow()->getVisible());
    EXPECT_EQ(caption(info->getCaption()), text("PlayerTurn"));
}

TEST_F(GUIBattleTest, secondMessageWhileHoldingShouldRestartTheFadeFromNothing)
{
    GUIBattle* hud = openHud();
    auto* info = hud->findPanel<GUIInfoWindow>("InfoWindow");
    info->show("");
    // Updates without advancing the clock. 40 frames pass the 34 of the fade-in, and the hold has
    // not run out.
    for (int i = 0; i < 40; ++i)
        hud->update();
    ASSERT_TRUE(info->isHolding());

    // show while holding restarts the fade at alpha 0, and one update brings it to 0.03.
    info->show("");

    EXPECT_FALSE(info->isHolding());
    EXPECT_TRUE(info->isRunning());
    EXPECT_FLOAT_EQ(info->getWindow()->getAlpha(), 0.0f);
    hud->update();
    EXPECT_NEAR(info->getWindow()->getAlpha(), 0.03f, 1e-5f);
}

TEST_F(GUIBattleTest, infoCaptionShouldGoOnFadingWhenAnotherScreenIsActive)
{
    GUIBattle* hud = openHud();
    auto* info = hud->findPanel<GUIInfoWindow>("InfoWindow");
    info->show("");
    // keepsMoving is true while the caption runs; the 40 screen frames below must still carry the
    // fade through to the hold.
    EXPECT_TRUE(hud->keepsMoving());

    for (int i = 0; i < 40; ++i)
        screenFrame(16);

    EXPECT_TRUE(info->isHolding()) << "the HUD is not the active screen here";
}

// ---- The HUD over the battlefield ---------------------------------------------------------------------------

TEST_F(GUIBattleTest, hudShouldBeDrawnOverTheBattlefield)
{
    MyGuiLogCapture myguiLog;
    ASSERT_TRUE(loadBattlefield());
    GUIBattle* hud = openHud();
    // Fills each panel with sample data so the picture shows the HUD in use. The turn panel shows
    // turn 1 for a named faction and the deploy list has one placed squad. The command panel has a
    // squad in line with 5.5 AP and five skills, one of them cooling down.
    data->setInt("GameData/BattleData/BattleState/Ture", 1, true);
    data->setInt("GameData/BattleData/BattleState/CurTeam", 1, true);
    data->setString("GameData/BattleData/Team/Team1/FactionId", std::string("Kestrion"), true);
    data->setString("StaticData/FactionData/Kestrion/Name", std::string("凯斯特里昂王国"), true);
    hud->findPanel<GUIGameStateWindows>("GameState")->refresh();
    hud->findPanel<GUIGameStateWindows>("GameState")->getNextTurnButton()->setEnabled(true);
    auto* deploy = hud->findPanel<GUIDeployWindows>("DeployWindow");
    deploy->fillSquadList({"王都近卫", "灰岩骑士", "橡溪民兵"});
    deploy->setRowStatus(0, "(3,8)");
    skill("Charge", 2, 1, 3.0f, "冲锋", "skill_charge.png");
    skill("Firebolt", 2, 1, 3.0f, "火球术", "skill_firebolt.png");
    skill("Rest", 4, 2, 2.0f, "休整", "skill_rest.png");
    skill("Defence", 4, 2, 1.0f, "固守", "skill_defence.png");
    commandPanel(hud)->setSquad(&guard(0, 0, 5.5f, 0.0f, 0.0f,
                                       {{"Attack", 0}, {"Charge", 1}, {"Firebolt", 0}, {"Rest", 0}, {"Defence", 0}}));
    auto* info = hud->findPanel<GUIInfoWindow>("InfoWindow");
    info->setText(text("PlayerTurn"), MyGUI::Colour::White);
    info->show("");
    // 34 updates bring the info caption to full alpha before the frame is drawn.
    for (int i = 0; i < 34; ++i)
        hud->update();

    renderFrames();
    // Saves the drawn frame; the test itself requires only that MyGUI logged no problems.
    screenshot("hud");

    EXPECT_THAT(myguiLog.problems(), IsEmpty());
}
