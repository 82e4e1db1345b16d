// The squad, target and terrain panels of the battle HUD over the test battlefield: the squad's card and how
// its figures are written, the target panel following the mouse and what the player's side sees, the terrain
// panel's names and values, cells off the map, and a template that lacks a place for a value; and the whole
// HUD filled over the first battle (battle_hud_panels.png beside the test program).
#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/FigureSceneTest.h"
#include "battle_scene/hud/GUIBattle.h"
#include "battle_scene/hud/GUIBattleFactory.h"
#include "battle_scene/hud/GUICommandWindows.h"
#include "battle_scene/hud/GUIGameStateWindows.h"
#include "battle_scene/hud/GUISquadWindows.h"
#include "battle_scene/hud/GUITargetWindows.h"
#include "battle_scene/hud/GUITerrainWindows.h"
#include "gui/GUISystem.h"
#include "support/BattleSceneTest.h"
#include "support/MyGuiLogCapture.h"

#include <MyGUI.h>

#include <gmock/gmock.h>

#include <memory>
#include <string>

using ::testing::IsEmpty;

namespace
{
    // Root of every squad record in the data tree. addSquad writes each squad under this path plus
    // its id, and tests that edit or remove a key build the path from it as well.
    const std::string squadList = "GameData/BattleData/SquadList/";

    /// What a squad's record holds beyond its cell, as the HUD reads it.
    struct SquadLook
    {
        std::string team = "Team1";
        std::string soldier = "Knight";
        // The record pairs unitNumber and wounded with a fixed UnitMaxNumber of 20. The default
        // card therefore reads 18 of 20, with the wounded 2 added only for soldier types that can
        // be injured.
        int unitNumber = 18;
        int wounded = 2;
        // A fraction is used here because the panels show action points cut to the whole part.
        // This value expects "3", which rounding would turn into 4.
        float actionPoint = 3.7f;
        // Attack and defence are written as the Attack and Defence of the squad's only modifier,
        // m0. The figure tests expect these exact values on the card.
        float attack = 12.0f;
        float defence = 3.0f;
        int direction = 0;
        int formation = 0;
        // Shield and secondWeapon are ids looked up under StaticData. The value "none" is expected
        // to show as the string table's none text, not as a looked-up name.
        std::string shield = "KiteShield";
        std::string secondWeapon = "none";
    };

    // Gives each test a loaded battlefield, a fresh SquadManager, a player team and an enemy team
    // with factions, and display names for every static id that addSquad writes.
    class GUISquadPanelsTest : public BattleSceneTest
    {
    protected:
        GUISquadPanelsTest() : BattleSceneTest("gui_squad_panels") {}

        void SetUp() override
        {
            BattleSceneTest::SetUp();
            // The factory must be registered before openHud, because createScene builds the HUD
            // through it for GUIBattle::SceneType.
            gui().registerFactory(GUIBattle::SceneType, new GUIBattleFactory());
            // ASSERT inside SetUp ends the test before its body runs if the battlefield does not
            // load.
            ASSERT_TRUE(loadBattlefield());
            squads = std::make_unique<SquadManager>();
            // Team1 is the player's side and Team2 is an enemy. The target panel's visibility rule
            // and the faction pictures on both cards are checked against these relations and
            // FactionId values.
            data->setString("GameData/BattleData/Team/Team1/Relation", std::string("player"), true);
            data->setString("GameData/BattleData/Team/Team1/FactionId", std::string("Kestrion"), true);
            data->setString("GameData/BattleData/Team/Team2/Relation", std::string("enemy1"), true);
            data->setString("GameData/BattleData/Team/Team2/FactionId", std::string("Wald"), true);
            name("FactionData/Kestrion/LittlePicture", "faction_kestrion.png");
            name("FactionData/Wald/LittlePicture", "faction_wald.png");
            // Injury 1 lets knights be wounded, so their unit count carries the wounded figure.
            // Spearmen, with 0, show only present and maximum, as the figure cases expect.
            data->setInt("StaticData/SoilderData/Knight/Injury", 1, true);
            data->setInt("StaticData/SoilderData/Spearman/Injury", 0, true);
            name("PweaponData/Lance/Name", "骑枪");
            name("SweaponData/Longbow/Name", "长弓");
            name("ShieldData/KiteShield/Name", "鸢盾");
            name("ArmorData/Plate/Name", "板甲");
        }

        void TearDown() override
        {
            // The HUD is destroyed before squads is released because the panels keep Squad
            // pointers from setSquad, and those objects are owned by squads.
            gui().destroyScene(GUIBattle::SceneType);
            squads.reset();
            BattleSceneTest::TearDown();
        }

        // Writes a display text under StaticData, where the panels turn ids into names.
        void name(const std::string& staticPath, const std::string& text)
        {
            data->setString("StaticData/" + staticPath, text, true);
        }

        /// A squad on (x, y) of the map's list; unseen by the player's side when spotted is false.
        Squad& addSquad(const std::string& id, int x, int y, const SquadLook& look = SquadLook(), bool spotted = true)
        {
            const std::string record = squadList + id;
            // Only Lancers gets the fixed squad and leader names that the card test checks. Any
            // other id gets its id appended to a prefix, so Pikes shows as 部队Pikes.
            data->setString(record + "/Name", id == "Lancers" ? std::string("灰岩堡骑士队") : "部队" + id, true);
            data->setString(record + "/LeaderName", id == "Lancers" ? std::string("艾伦·维斯特") : "队长" + id, true);
            data->setString(record + "/LeaderPicture", "leader_" + id + ".png", true);
            data->setString(record + "/TeamId", look.team, true);
            data->setInt(record + "/UnitMaxNumber", 20, true);
            data->setInt(record + "/UnitNumber", look.unitNumber, true);
            data->setInt(record + "/WoundNum", look.wounded, true);
            data->setString(record + "/SoilderId", look.soldier, true);
            data->setString(record + "/PweaponId", std::string("Lance"), true);
            data->setString(record + "/SweaponId", look.secondWeapon, true);
            data->setString(record + "/ShieldId", look.shield, true);
            data->setString(record + "/ArmorId", std::string("Plate"), true);
            data->setFloat(record + "/ActionPoint", look.actionPoint, true);
            data->setInt(record + "/Direction", look.direction, true);
            data->setInt(record + "/Formation", look.formation, true);
            // A single modifier of type 0 carries the squad's figures. Every other key is zeroed,
            // so only attack and defence vary between looks.
            const std::string modifier = record + "/ModifierList/m0/";
            data->setInt(modifier + "Type", 0, true);
            for (const char* key : {"RangedAttack", "Formation", "Initiative", "ActionPoint", "Detection", "Covert",
                                    "Injury", "Conter"})
                data->setFloat(modifier + key, 0.0f, true);
            data->setFloat(modifier + "Attack", look.attack, true);
            data->setFloat(modifier + "Defence", look.defence, true);
            // All four sides see the squad by default. Passing spotted as false clears only the
            // player's flag, which is the flag the target panel's visibility test depends on.
            for (const char* key : {"ViewbyPlayer", "ViewbyEnemy1", "ViewbyEnemy2", "ViewbyEnemy3"})
                data->setInt(record + "/" + key, 1, true);
            if (!spotted)
                data->setInt(record + "/ViewbyPlayer", 0, true);
            // Each new squad takes nextModelId and then increments it, so squads added in one test
            // get distinct model ids. The Squad itself holds only id, model id and cell.
            squads->squads.push_back(std::make_unique<Squad>(id, squads->nextModelId++, x, y));
            return *squads->squads.back();
        }

        /// The HUD as the battle's loader opens it.
        GUIBattle* openHud() { return dynamic_cast<GUIBattle*>(gui().createScene(GUIBattle::SceneType)); }

        // Returns the caption as UTF-8 so it can be compared with the Chinese literals. The cast
        // assumes the widget is a TextBox.
        static std::string caption(MyGUI::Widget* widget)
        {
            return widget->castType<MyGUI::TextBox>()->getCaption().asUTF8();
        }

        // Finds a child widget by its layout name, for labels the panel has no getter for, such as
        // FormationLabel.
        static std::string caption(GUISubWindows* panel, const std::string& widget)
        {
            MyGUI::TextBox* box = nullptr;
            panel->getWidget(box, widget);
            return caption(box);
        }

        // Each test gets its own squads, created in SetUp and reset in TearDown after the HUD is
        // gone.
        std::unique_ptr<SquadManager> squads;
    };
}

// ---- The squad's card ----------------------------------------------------------------------------------------

TEST_F(GUISquadPanelsTest, squadPanelShouldShowTheWholeCardOfItsSquadInTheBottomLeftCorner)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUISquadWindows>("SquadWindow");
    // The panel is checked before any squad exists, so it must start hidden in the layout.
    EXPECT_FALSE(panel->getWindow()->getVisible()) << "hidden until a squad is picked";
    SquadLook look;
    look.direction = 3;
    look.formation = 2;
    look.shield = "none";
    // Direction 3 and formation 2 select the last entries of the facing and formation names. A
    // shield of "none" exercises the "无" path next to a real primary weapon.
    Squad& lancers = addSquad("Lancers", 3, 8, look);

    // setSquad alone does not show anything. showAndRefresh is what makes the window visible and
    // fills it from the record.
    panel->setSquad(&lancers);
    panel->showAndRefresh();

    EXPECT_TRUE(panel->getWindow()->getVisible());
    // Bottom-left corner means x 0 and y equal to the HUD height minus the window height, so the
    // card's lower edge meets the screen's.
    EXPECT_EQ(panel->getWindow()->getPosition(),
              MyGUI::IntPoint(0, hud->getHeight() - panel->getWindow()->getHeight()));
    EXPECT_EQ(panel->getLeaderImage()->_getTextureName(), "leader_Lancers.png");
    EXPECT_EQ(panel->getFactionImage()->_getTextureName(), "faction_kestrion.png");
    EXPECT_EQ(caption(panel->getLeadName()), "艾伦·维斯特");
    EXPECT_EQ(caption(panel->getSquadName()), "灰岩堡骑士队");
    EXPECT_EQ(caption(panel->getGridX()), "3");
    EXPECT_EQ(caption(panel->getGridY()), "8");
    EXPECT_EQ(caption(panel->getDirection()), "东");
    EXPECT_EQ(caption(panel->getFormation()), "散阵");
    EXPECT_EQ(caption(panel->getPrimaryWeapon()), "骑枪");
    EXPECT_EQ(caption(panel->getSecondaryWeapon()), "无") << "no weapon is the string table's \"none\"";
    EXPECT_EQ(caption(panel->getShield()), "无");
    EXPECT_EQ(caption(panel->getArmor()), "板甲");
    // The label captions come from the string table, not from text fixed in the layout.
    EXPECT_EQ(caption(panel, "FormationLabel"), strings->getString("Formation"));
    EXPECT_EQ(caption(panel, "DirectionLabel"), strings->getString("Direction"));
}

// Fault mended: a squad record without a second weapon (or any other slot) showed a blank label, while the
// rules read the missing slot as "none".
TEST_F(GUISquadPanelsTest, squadPanelShouldShowNoneForASlotTheRecordLacks)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUISquadWindows>("SquadWindow");
    Squad& lancers = addSquad("Lancers", 3, 8);
    // These keys are removed after addSquad wrote them, so the record lacks the slots entirely
    // rather than holding "none". The expected text is still the string table's none.
    data->remove(squadList + "Lancers/SweaponId");
    data->remove(squadList + "Lancers/ShieldId");

    panel->setSquad(&lancers);
    panel->showAndRefresh();

    EXPECT_EQ(caption(panel->getSecondaryWeapon()), strings->getString("none"));
    EXPECT_EQ(caption(panel->getShield()), strings->getString("none"));
    EXPECT_EQ(caption(panel->getPrimaryWeapon()), "骑枪");
}

namespace
{
    // One row of the figure table: a look to give the squad, plus the four captions both panels
    // must show for it.
    struct FigureCase
    {
        const char* name;
        SquadLook look;
        const char* attack;
        const char* defence;
        const char* actionPoint;
        const char* soldiers;
    };

    // Lets gtest print a case by its name in failure messages, rather than dumping the struct's
    // bytes.
    void PrintTo(const FigureCase& c, std::ostream* out) { *out << c.name; }

    // Builds a look that changes only the figures and soldier type, keeping the default team, 18
    // of 20 soldiers and 2 wounded.
    SquadLook looking(float attack, float defence, float ap, const std::string& soldier)
    {
        SquadLook look;
        look.attack = attack;
        look.defence = defence;
        look.actionPoint = ap;
        look.soldier = soldier;
        return look;
    }

    class SquadCardFigures : public GUISquadPanelsTest, public ::testing::WithParamInterface<FigureCase>
    {
    };
}

TEST_P(SquadCardFigures, squadAndTargetPanelsShouldWriteTheFiguresAlike)
{
    GUIBattle* hud = openHud();
    Squad& squad = addSquad("Lancers", 3, 8, GetParam().look);
    auto* squadPanel = hud->findPanel<GUISquadWindows>("SquadWindow");
    auto* targetPanel = hud->findPanel<GUITargetWindows>("TargetWindow");
    squadPanel->setSquad(&squad);
    squadPanel->showAndRefresh();
    // Hovering the squad's own cell makes the target panel show the same record. Both panels then
    // format identical input.
    targetPanel->onCellHover(3, 8);

    // Both panels are treated through their shared GUISquadInfoWindows base, so the same getters
    // check that both write figures the same way. Each failure is tagged with the panel's name.
    for (GUISquadInfoWindows* panel : {static_cast<GUISquadInfoWindows*>(squadPanel),
                                       static_cast<GUISquadInfoWindows*>(targetPanel)})
    {
        EXPECT_EQ(caption(panel->getAttack()), GetParam().attack) << panel->getName();
        EXPECT_EQ(caption(panel->getDefence()), GetParam().defence) << panel->getName();
        EXPECT_EQ(caption(panel->getActionPoint()), GetParam().actionPoint) << panel->getName();
        EXPECT_EQ(caption(panel->getUnitNumber()), GetParam().soldiers) << panel->getName();
    }
}

// Attack 12.0 and defence 3.0 read "12.0" and "3.0", and action points 3.7, 0.5 and 10 read "3",
// "0" and "10". The Spearman case keeps WoundNum 2 but shows only "18 / 20", because its soldier
// type has Injury 0.
INSTANTIATE_TEST_SUITE_P(
    Figures, SquadCardFigures,
    ::testing::Values(
        FigureCase{"WholeNumbersShowOneDecimalAndApItsWholePart", looking(12.0f, 3.0f, 3.7f, "Knight"), "12.0", "3.0",
                   "3", "18 / 20（伤 2）"},
        FigureCase{"SoldiersWhoCannotBeWoundedShowNoWounded", looking(7.5f, -2.0f, 0.5f, "Spearman"), "7.5", "-2.0", "0",
                   "18 / 20"},
        FigureCase{"AboveAHundred", looking(104.0f, 0.0f, 10.0f, "Knight"), "104.0", "0.0", "10", "18 / 20（伤 2）"}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

TEST_F(GUISquadPanelsTest, facingAndFormationShouldBeNamedAndAnUnknownOneLeaveTheLastName)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUISquadWindows>("SquadWindow");
    Squad& squad = addSquad("Lancers", 3, 8);
    panel->setSquad(&squad);
    const std::string path = squadList + "Lancers";

    // Facings are indexed by Direction 0 to 3 and formations by Formation modulo 3. Over the four
    // passes formation 0 appears twice, at d 0 and d 3.
    const char* facings[] = {"北", "南", "西", "东"};
    const char* formations[] = {"横阵", "圆阵", "散阵"};
    for (int d = 0; d < 4; ++d)
    {
        data->setInt(path + "/Direction", d, true);
        data->setInt(path + "/Formation", d % 3, true);
        panel->showAndRefresh();
        EXPECT_EQ(caption(panel->getDirection()), facings[d]);
        EXPECT_EQ(caption(panel->getFormation()), formations[d % 3]);
    }
    // 7 and -1 lie outside both tables. The loop's last pass (d 3, 3 % 3 = 0) left 东 and 横阵, and
    // refresh is expected to keep those names.
    data->setInt(path + "/Direction", 7, true);
    data->setInt(path + "/Formation", -1, true);
    panel->refresh();
    EXPECT_EQ(caption(panel->getDirection()), "东");
    EXPECT_EQ(caption(panel->getFormation()), "横阵");
}

TEST_F(GUISquadPanelsTest, refreshOfADeadSquadShouldHideThePanelAndForgetTheSquad)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUISquadWindows>("SquadWindow");
    // Refreshing with no squad set must leave the panel hidden and must not fail.
    panel->refresh();
    EXPECT_FALSE(panel->getWindow()->getVisible()) << "nothing to show";
    Squad& squad = addSquad("Lancers", 3, 8);
    panel->setSquad(&squad);
    panel->showAndRefresh();
    ASSERT_TRUE(panel->getWindow()->getVisible());

    // After markDead, refresh hides the panel and clears its squad, so getSquad returns null and
    // later refreshes have nothing to read.
    squad.markDead();
    panel->refresh();

    EXPECT_FALSE(panel->getWindow()->getVisible());
    EXPECT_EQ(panel->getSquad(), nullptr);
}

TEST_F(GUISquadPanelsTest, templateWithoutPlacesForTheValuesShouldBeLoggedAndShowWhatItCan)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUISquadWindows>("SquadWindow");
    // This template has a single %1% placeholder where the wounded form needs more values. The
    // panel fills what it can, "兵员 18", and logs the template as critical.
    data->setString("StaticData/StringTable/SquadUnitNumSimple", std::string("兵员 %1%"), true);
    data->remove("StaticData/StringTable/SquadUnitNumNoInjSimple");
    SquadLook spearmen;
    spearmen.soldier = "Spearman";
    Squad& knights = addSquad("Lancers", 3, 8);
    Squad& pikes = addSquad("Pikes", 4, 8, spearmen);
    // Cleared after setup so the hasCritical check sees only messages from the refresh below.
    log->clear();

    panel->setSquad(&knights);
    panel->showAndRefresh();
    EXPECT_EQ(caption(panel->getUnitNumber()), "兵员 18");
    EXPECT_TRUE(log->hasCritical("兵员 %1%")) << "the template is named in the log";
    EXPECT_EQ(caption(panel->getAttack()), "12.0") << "the rest of the card is filled";

    panel->setSquad(&pikes);
    panel->refresh();
    // Pikes are spearmen, so their count uses the no-injury template removed above. A missing
    // string table key comes back as the key itself.
    EXPECT_EQ(caption(panel->getUnitNumber()), "SquadUnitNumNoInjSimple") << "a missing key reads as itself";
    EXPECT_EQ(caption(panel->getSquadName()), "部队Pikes");
}

// ---- The target panel ---------------------------------------------------------------------------------------

TEST_F(GUISquadPanelsTest, targetPanelShouldShowOnlySquadsThePlayersSideSeesInTheBottomRightCorner)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUITargetWindows>("TargetWindow");
    EXPECT_FALSE(panel->getWindow()->getVisible());
    // Bottom-right corner: the HUD width minus the window width, and the HUD height minus the
    // window height.
    EXPECT_EQ(panel->getWindow()->getPosition(),
              MyGUI::IntPoint(hud->getWidth() - panel->getWindow()->getWidth(),
                              hud->getHeight() - panel->getWindow()->getHeight()));
    SquadLook wolves;
    wolves.team = "Team2";
    addSquad("Lancers", 3, 8);
    addSquad("Spotted", 6, 8, wolves);
    addSquad("Hidden", 7, 8, wolves, false);

    // onCellHover returns false so the same hover goes on to other panels. Hovering an own squad
    // shows it.
    EXPECT_FALSE(panel->onCellHover(3, 8)) << "the offer goes on";
    EXPECT_TRUE(panel->getWindow()->getVisible());
    EXPECT_EQ(caption(panel->getSquadName()), "灰岩堡骑士队");

    panel->onCellHover(6, 8);
    EXPECT_TRUE(panel->getWindow()->getVisible());
    EXPECT_EQ(caption(panel->getSquadName()), "部队Spotted");
    // The seen enemy's card carries its own team's faction picture, Wald's, not the player's.
    EXPECT_EQ(panel->getFactionImage()->_getTextureName(), "faction_wald.png");

    // A squad stands on this cell, but ViewbyPlayer is 0, so the panel hides and drops its squad
    // just as it would for an empty cell.
    panel->onCellHover(7, 8);
    EXPECT_FALSE(panel->getWindow()->getVisible()) << "the enemy in hiding is there, unseen";
    EXPECT_EQ(panel->getSquad(), nullptr);

    // Showing a squad again first ensures the hide on the empty cell (5, 8) comes from that cell,
    // not from earlier state.
    panel->onCellHover(3, 8);
    panel->onCellHover(5, 8);
    EXPECT_FALSE(panel->getWindow()->getVisible()) << "no squad on the cell";
}

TEST_F(GUISquadPanelsTest, sameCellAgainShouldChangeNothingUntilTheMouseHasLeftIt)
{
    GUIBattle* hud = openHud();
    auto* target = hud->findPanel<GUITargetWindows>("TargetWindow");
    auto* terrainPanel = hud->findPanel<GUITerrainWindows>("Terrain");
    SquadLook wolves;
    wolves.team = "Team2";
    Squad& hidden = addSquad("Hidden", 7, 8, wolves, false);
    name("GroundData/Ground0/Name", "泥土");

    // The first hover of (7, 8) fills both panels and records the cell.
    for (GUISubWindows* panel : {static_cast<GUISubWindows*>(target), static_cast<GUISubWindows*>(terrainPanel)})
        panel->onCellHover(7, 8);
    // Between the two hovers the squad becomes seen and the ground is renamed. A repeated hover on
    // the same cell must ignore both changes.
    hidden.setViewBy(1);
    name("GroundData/Ground0/Name", "黄泥");
    for (GUISubWindows* panel : {static_cast<GUISubWindows*>(target), static_cast<GUISubWindows*>(terrainPanel)})
        panel->onCellHover(7, 8);

    EXPECT_FALSE(target->getWindow()->getVisible());
    EXPECT_EQ(caption(terrainPanel->getGroundType()), "泥土");

    // Leaving for (7, 9) and coming back makes each panel read the cell again. Only then do the
    // new visibility and ground name appear.
    for (GUISubWindows* panel : {static_cast<GUISubWindows*>(target), static_cast<GUISubWindows*>(terrainPanel)})
    {
        panel->onCellHover(7, 9);
        panel->onCellHover(7, 8);
    }
    EXPECT_TRUE(target->getWindow()->getVisible());
    EXPECT_EQ(caption(target->getSquadName()), "部队Hidden");
    EXPECT_EQ(caption(terrainPanel->getGroundType()), "黄泥");
}

TEST_F(GUISquadPanelsTest, mouseMovingWithinOneCellShouldNotRefreshThePanelsAndTheFirstCellShouldFillThem)
{
    renderFrames();
    GUIBattle* hud = openHud();
    auto* target = hud->findPanel<GUITargetWindows>("TargetWindow");
    auto* terrainPanel = hud->findPanel<GUITerrainWindows>("Terrain");
    int x = -1;
    int y = -1;
    // The two screen points must pick the same cell, so the second mouse move tests movement
    // within a cell, not a change of cell.
    ASSERT_TRUE(terrain->pickCell(640.0f, 400.0f, x, y)) << "the point must lie over a cell";
    int nextX = -1;
    int nextY = -1;
    ASSERT_TRUE(terrain->pickCell(641.0f, 401.0f, nextX, nextY));
    ASSERT_EQ(std::make_pair(nextX, nextY), std::make_pair(x, y)) << "a pixel further lies in the same cell";
    addSquad("Lancers", x, y);

    // The HUD's mouse move picks the cell and passes it to both panels. The first move fills them
    // both, including the target's action points, 3.7 shown as "3".
    hud->onMouseMove(640.0f, 400.0f);
    EXPECT_EQ(caption(terrainPanel->getGridX()), std::to_string(x));
    EXPECT_EQ(caption(terrainPanel->getGridY()), std::to_string(y));
    EXPECT_TRUE(target->getWindow()->getVisible());
    EXPECT_EQ(caption(target->getActionPoint()), "3");

    // The data changes while the mouse stays in the cell, so the panel keeps the old caption until
    // something refreshes it.
    data->setFloat(squadList + "Lancers/ActionPoint", 1.0f, true);
    hud->onMouseMove(641.0f, 401.0f);
    EXPECT_EQ(caption(target->getActionPoint()), "3") << "not refreshed within the cell";
    target->refresh();
    EXPECT_EQ(caption(target->getActionPoint()), "1") << "the player's turn refreshes it after an order";
}

// ---- The terrain panel --------------------------------------------------------------------------------------

namespace
{
    struct CellCase
    {
        const char* name;
        int x;
        int y;
        const char* terrain;
        const char* ground;
        const char* object;
        const char* defence;
        const char* covert;
        const char* infantryAp;
        const char* cavalryAp;
    };

    void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

    // Adds names for five terrains, four grounds and one object type, plus the modifier rows the
    // cell cases sum over.
    class TerrainCells : public GUISquadPanelsTest, public ::testing::WithParamInterface<CellCase>
    {
    protected:
        void SetUp() override
        {
            GUISquadPanelsTest::SetUp();
            const char* terrains[] = {"水域", "平地", "高地", "崖脚", "坡道"};
            for (int t = 0; t < 5; ++t)
                name("TerrainData/Terrain" + std::to_string(t) + "/Name", terrains[t]);
            const char* grounds[] = {"泥土", "草地", "树林", "碎石"};
            for (int g = 0; g < 4; ++g)
                name("GroundData/Ground" + std::to_string(g) + "/Name", grounds[g]);
            name("MapObjType/Tree/Name", "冷杉");
            // Plateau and scree; ramp and dirt; the fir's cell: what each adds to a step and to a fight.
            modifier("TerrainData/Terrain2", 0.0f, 0.0f, 2.0f, 0.0f);
            modifier("GroundData/Ground3", 1.5f, 2.5f, 0.5f, 0.0f);
            modifier("TerrainData/Terrain4", 1.0f, 2.0f, -1.0f, 0.0f);
            modifier("GroundData/Ground0", 1.0f, 1.0f, 0.0f, 0.0f);
            modifier("GroundData/Ground1", 1.0f, 0.75f, 0.0f, 0.0f);
            modifier("TerrainData/Terrain1", 0.0f, 0.0f, 0.0f, 0.0f);
            modifier("MapObjType/Tree", 1.0f, 3.0f, 1.0f, 2.0f);
        }

        // Writes the four GroundModifier values (infantry step, cavalry step, defence, covert) for
        // one terrain, ground or object row.
        void modifier(const std::string& row, float infantry, float cavalry, float defence, float covert)
        {
            const std::string path = "StaticData/" + row + "/GroundModifier/";
            data->setFloat(path + "InfAp", infantry, true);
            data->setFloat(path + "CavAp", cavalry, true);
            data->setFloat(path + "Defence", defence, true);
            data->setFloat(path + "Covert", covert, true);
        }
    };
}

TEST_P(TerrainCells, terrainPanelShouldNameTheCellAndGiveItsFourValues)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUITerrainWindows>("Terrain");
    EXPECT_TRUE(panel->getWindow()->getVisible()) << "shown from the start";
    // Top-right corner: the HUD width minus the window width, at y 0.
    EXPECT_EQ(panel->getWindow()->getPosition(), MyGUI::IntPoint(hud->getWidth() - panel->getWindow()->getWidth(), 0));
    EXPECT_EQ(panel->getWindow()->getCaption().asUTF8(), strings->getString("GUITerrainWindow"));
    // The map is 16 cells a side. The off-map test therefore uses 16 as the first coordinate past
    // either edge.
    EXPECT_EQ(panel->getMapSize(), 16);
    // A cell with an object first, so that an empty object shows it was emptied.
    panel->onCellHover(8, 9);

    // When the case is FirOnDirt, this hover repeats the same cell. The values the first hover
    // filled are already those the case expects.
    EXPECT_FALSE(panel->onCellHover(GetParam().x, GetParam().y)) << "the offer goes on to the target panel";

    const CellCase& c = GetParam();
    EXPECT_EQ(caption(panel->getGridX()), std::to_string(c.x));
    EXPECT_EQ(caption(panel->getGridY()), std::to_string(c.y));
    EXPECT_EQ(caption(panel->getTerrainType()), c.terrain);
    EXPECT_EQ(caption(panel->getGroundType()), c.ground);
    EXPECT_EQ(caption(panel->getGroundObject()), c.object);
    EXPECT_EQ(caption(panel->getDefence()), c.defence);
    EXPECT_EQ(caption(panel->getCovert()), c.covert);
    EXPECT_EQ(caption(panel->getInfantryAp()), c.infantryAp);
    EXPECT_EQ(caption(panel->getCavalryAp()), c.cavalryAp);
    for (const auto& [label, key] : std::vector<std::pair<std::string, std::string>>{
             {"DefenceLabel", "GUITerrainDefence"},
             {"CovertLabel", "GUITerrainCovert"},
             {"CavApLabel", "GUITerrainCavAp"},
             {"InfApLabel", "GUITerrainInfAp"}})
        EXPECT_EQ(caption(panel, label), strings->getString(key)) << label;
}

// Expected values are the terrain, ground and object modifiers added together. PlateauOfScree is
// Terrain2 (0, 0, 2, 0) plus Ground3 (1.5, 2.5, 0.5, 0), giving defence 2.5 and steps 1.5 and 2.5.
// FirOnDirt adds Ground0 (1, 1, 0, 0) and Tree (1, 3, 1, 2) for steps 2 and 4, defence 1 and
// covert 2. No trailing zeros are shown.
INSTANTIATE_TEST_SUITE_P(
    Cells, TerrainCells,
    ::testing::Values(CellCase{"PlateauOfScree", 3, 2, "高地", "碎石", "", "2.5", "0", "1.5", "2.5"},
                      CellCase{"RampOfDirt", 3, 5, "坡道", "泥土", "", "-1", "0", "2", "3"},
                      CellCase{"FirOnDirt", 8, 9, "平地", "泥土", "冷杉", "1", "2", "2", "4"},
                      CellCase{"FirstCellOfTheMap", 0, 0, "平地", "草地", "", "0", "0", "1", "0.75"}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST_F(GUISquadPanelsTest, passableShouldKeepWhatTheLayoutGivesIt)
{
    GUIBattle* hud = openHud();
    auto* panel = hud->findPanel<GUITerrainWindows>("Terrain");
    // The caption is taken from the freshly opened layout, before any hover could write to it.
    const std::string before = caption(panel->getPassable());

    panel->onCellHover(3, 2);

    EXPECT_EQ(caption(panel->getPassable()), before);
}

// ---- Cells off the map --------------------------------------------------------------------------------------

TEST_F(GUISquadPanelsTest, cellsOffTheMapShouldLeaveTheTerrainPanelAndShowNoTarget)
{
    GUIBattle* hud = openHud();
    auto* target = hud->findPanel<GUITargetWindows>("TargetWindow");
    auto* terrainPanel = hud->findPanel<GUITerrainWindows>("Terrain");
    // A squad still waiting to be deployed stands off the map; an object on (0, 1), the cell that (16, 0)
    // would name if its index were taken as it stands.
    data->setString("GameData/BattleData/MapData/Map/M16/MapObjType", std::string("Tree"), true);
    name("MapObjType/Tree/Name", "冷杉");
    squads->reserveSquads.push_back(std::make_unique<Squad>("Lancers", 9, -10, -10));
    addSquad("Pikes", 3, 8);
    // Both panels start filled on (3, 8) with the target shown. Each off-map hover must therefore
    // visibly hide the target and leave the terrain panel alone.
    target->onCellHover(3, 8);
    terrainPanel->onCellHover(3, 8);
    ASSERT_TRUE(target->getWindow()->getVisible());

    // The cells checked are the waiting squad's cell, x one past the width, a negative x, y one
    // past the height, and a negative y.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-10, -10}, {16, 0}, {-1, 3}, {3, 16}, {0, -1}})
    {
        target->onCellHover(x, y);
        terrainPanel->onCellHover(x, y);
        EXPECT_FALSE(target->getWindow()->getVisible()) << x << "," << y;
        EXPECT_EQ(target->getSquad(), nullptr) << x << "," << y;
        // GridX stays "3" because off-map cells leave the terrain panel as it was. The object
        // stays empty because (3, 8) has none and (16, 0) must not show the tree stored at M16.
        EXPECT_EQ(caption(terrainPanel->getGridX()), "3") << x << "," << y;
        EXPECT_EQ(caption(terrainPanel->getGroundObject()), "") << x << "," << y;
    }
}

// ---- The HUD over the shipped battle ------------------------------------------------------------------------

namespace
{
    /// The first battle with the story's squads deployed on the hill and every panel filled, to be looked at.
    class BattleHudPictureTest : public FigureSceneTest
    {
    protected:
        void SetUp() override
        {
            FigureSceneTest::SetUp();
            // Registered before createScene in the test body, as in the other fixture.
            gui().registerFactory(GUIBattle::SceneType, new GUIBattleFactory());
            squads = std::make_unique<SquadManager>();
        }

        void TearDown() override
        {
            gui().destroyScene(GUIBattle::SceneType);
            // The figure models are destroyed before the squads and the fixture's own teardown.
            models->destroyAll();
            squads.reset();
            FigureSceneTest::TearDown();
        }

        std::unique_ptr<SquadManager> squads;
    };
}

TEST_F(BattleHudPictureTest, hudShouldShowTheSquadTheTargetAndTheCellOverTheFirstBattle)
{
    MyGuiLogCapture myguiLog;
    ASSERT_TRUE(loadSampleMap());
    data->setString("GameData/StoryData/Faction", std::string("Kestrion"), true);
    for (const auto& [id, templateId] : std::vector<std::pair<std::string, std::string>>{
             {"Allen", "GreyrockKnight"}, {"Lia", "LiaMage"}, {"GreyrockArchers", "GarrisonArcher"}})
        ASSERT_TRUE(squadData->addSquad(id, templateId, SquadDataManager::StoryList)) << id;
    // Loading puts the three story squads into the reserve list, as the size assertion that
    // follows confirms.
    LoadBattleSquads(true);
    const std::pair<int, int> cells[] = {{11, 6}, {12, 7}, {13, 6}};
    ASSERT_EQ(squads->reserveSquads.size(), 3u);
    // Each squad is moved in both its record and its model, and only then committed from the
    // reserve, so the squad and its figure stand on the same cell.
    for (size_t i = 0; i < 3; ++i)
    {
        Squad& squad = *squads->reserveSquads[i];
        squad.setPosition(cells[i].first, cells[i].second);
        models->findModel(squad.getModelId())->placeAtCell(cells[i].first, cells[i].second);
    }
    squads->commitReserve();
    Squad* allen = squads->find("Allen");
    ASSERT_NE(allen, nullptr);
    // These edits make Allen's card read 17 of 20 with 3 wounded, and action points 5.5, which
    // shows as "5".
    const std::string record = allen->getDataPath();
    data->setFloat(record + "/ActionPoint", 5.5f, true);
    data->setInt(record + "/UnitNumber", 17, true);
    data->setInt(record + "/WoundNum", 3, true);
    Squad* shieldwall = squads->find("WolfShieldwall");
    ASSERT_NE(shieldwall, nullptr);
    // The target panel shows only squads the player's side sees. Without this, the picture would
    // have no target card.
    ASSERT_TRUE(shieldwall->isViewBy(RelationSlot::Player));
    data->setFloat(shieldwall->getDataPath() + "/ActionPoint", 4.0f, true);

    auto* hud = dynamic_cast<GUIBattle*>(gui().createScene(GUIBattle::SceneType));
    // The turn state is written after the HUD exists, and the game state panel's refresh below
    // then reads it. The key names are used as they stand.
    data->setInt("GameData/BattleData/BattleState/Ture", 1, true);
    data->setInt("GameData/BattleData/BattleState/CurTeam", 1, true);
    data->setString("GameData/BattleData/Team/Team1/FactionId", std::string("Kestrion"), true);
    hud->findPanel<GUIGameStateWindows>("GameState")->refresh();
    hud->findPanel<GUIGameStateWindows>("GameState")->getNextTurnButton()->setEnabled(true);
    // The deployment window is hidden so the panels in the picture are not covered.
    hud->findSubWindow("DeployWindow")->hide();
    auto* squadPanel = hud->findPanel<GUISquadWindows>("SquadWindow");
    squadPanel->setSquad(allen);
    squadPanel->showAndRefresh();
    hud->findPanel<GUICommandWindows>("CommandWindow")->setSquad(allen);
    // Both panels are pointed at the enemy shield wall's cell, filling the terrain values and the
    // target card for that cell.
    for (const char* panel : {"Terrain", "TargetWindow"})
        hud->findSubWindow(panel)->onCellHover(shieldwall->getGridX(), shieldwall->getGridY());
    // Between the hill and the wolves coming down from the north (cells of 24 units, the map's centre at 0).
    cameraController->setLookAt((12.0f - 10.0f + 0.5f) * 24.0f, (5.0f - 10.0f + 0.5f) * 24.0f);
    // The look-at works out to x (12 − 10 + 0.5) × 24 = 60 and y (5 − 10 + 0.5) × 24 = −108. The
    // models run 100 steps before the screenshot is taken.
    runModels(100);
    screenshot("hud_panels");

    EXPECT_TRUE(hud->findSubWindow("TargetWindow")->getWindow()->getVisible());
    EXPECT_EQ(squadPanel->getUnitNumber()->getCaption().asUTF8(), "17 / 20（伤 3）");
    // The capture started at the top of the test, so any missing picture or widget reported during
    // loading, placement or the HUD's filling fails here.
    EXPECT_THAT(myguiLog.problems(), IsEmpty()) << "every picture and widget is found";
}
