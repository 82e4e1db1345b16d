/*
 * Tests the squad layer of the battle: facing helpers, how Squad::getAttribute weighs formation,
 * facing, ground and guard, figure counts and types, how construction derives and saves visibility
 * and ambush keys, the record accessors, and turn start and end, including squad triggers managed
 * through SquadManager. Most tests write a squad record into the fixture's data store with
 * writeSquadRecord or addSquad, add modifiers to it, then construct a Squad from its id and check
 * both its getters and the values stored under path(id). Where construction reads a modifier, as
 * it reads Covert for visibility, the modifier is added before the Squad is built. Parameterized
 * suites hold their cases in small structs and name each instance from a label field or from
 * formationLabel.
 */
#include "battle/BattleFlowTest.h"

#include "battle/orders/SquadManager.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"

namespace
{
    // ---- Facing ---------------------------------------------------------------------------------------------

    struct TowardCase
    {
        // Target cell; the source is fixed at (5, 5), and y grows toward South.
        int toX;
        int toY;
        // Facing that directionToward must return for this target.
        Direction expected;
    };

    // Parameter-only fixture; the facing helpers need no battle data.
    class DirectionTowardTest : public ::testing::TestWithParam<TowardCase>
    {
    };

    // From (5, 5) to a ring of cells around it: sideways only when at least twice as far sideways as up or down.
    TEST_P(DirectionTowardTest, directionTowardShouldFaceRowUnlessTwiceAsFarSideways)
    {
        // Worked cases: (9, 3) is 4 sideways and 2 up, and 4 is at least 2 × 2, so East; (8, 3) is
        // only 3 sideways against 2 up, so North. A tie at exactly twice goes sideways.
        const TowardCase& c = GetParam();
        // Both sides are cast to int so a failure prints numbers rather than raw enum bytes.
        EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(directionToward(5, 5, c.toX, c.toY)))
            << "toward (" << c.toX << ", " << c.toY << ")";
    }

    INSTANTIATE_TEST_SUITE_P(
        Ring, DirectionTowardTest,
        ::testing::Values(TowardCase{9, 5, Direction::East}, TowardCase{1, 5, Direction::West},
                          TowardCase{5, 8, Direction::South}, TowardCase{6, 2, Direction::North},
                          TowardCase{8, 3, Direction::North}, TowardCase{9, 3, Direction::East},
                          TowardCase{7, 6, Direction::East}, TowardCase{4, 4, Direction::North},
                          TowardCase{6, 6, Direction::South}, TowardCase{3, 4, Direction::West},
                          TowardCase{3, 6, Direction::West}, TowardCase{2, 3, Direction::North},
                          TowardCase{5, 4, Direction::North}, TowardCase{6, 5, Direction::East},
                          TowardCase{4, 5, Direction::West}, TowardCase{5, 6, Direction::South}));

    // Each of the four directions is checked, so the swap holds both ways for both axes.
    TEST(OppositeDirectionTest, oppositeDirectionShouldSwapNorthSouthAndWestEast)
    {
        EXPECT_EQ(Direction::South, oppositeDirection(Direction::North));
        EXPECT_EQ(Direction::North, oppositeDirection(Direction::South));
        EXPECT_EQ(Direction::East, oppositeDirection(Direction::West));
        EXPECT_EQ(Direction::West, oppositeDirection(Direction::East));
    }

    // ---- Attributes -----------------------------------------------------------------------------------------

    class SquadTest : public BattleFlowTest
    {
    protected:
        // The base SetUp runs first so makeField works on the fixture's prepared data; every
        // SquadTest, including the cell cases that put ground on cells, relies on that field.
        void SetUp() override
        {
            BattleFlowTest::SetUp();
            makeField();
        }
    };

    // One getAttribute case: the squad's formation, the side the attack comes from, the attribute
    // kind asked for, and the expected value.
    struct FormationCase
    {
        Formation formation;
        Direction attackFrom;
        // Attribute index such as ModifierAttribute::Defence (2), or 10 for ranged defence.
        int kind;
        float expected;
    };

    // Builds instance names such as "line_North_kind2"; gtest needs them unique, and every
    // FormationCase below differs in formation, direction or kind.
    std::string formationLabel(const ::testing::TestParamInfo<FormationCase>& info)
    {
        // Both arrays are indexed by the enum's integer value, so their order must follow the enum
        // order (East is 3, as the stored Direction check confirms).
        static const char* const formations[] = {"line", "circular", "loose"};
        static const char* const directions[] = {"North", "South", "West", "East"};
        const FormationCase& c = info.param;
        return std::string(formations[static_cast<int>(c.formation)]) + "_" +
               directions[static_cast<int>(c.attackFrom)] + "_kind" + std::to_string(c.kind);
    }

    // Combines the battle fixture with a FormationCase parameter.
    class SquadFormationTest : public SquadTest, public ::testing::WithParamInterface<FormationCase>
    {
    };

    // 20 soldiers facing North with a Formation total of 0.5 weigh 10; Attack 2 and Defence 3 of their own.
    TEST_P(SquadFormationTest, getAttributeShouldWeighFormationByFacingAndAttackSide)
    {
        // The expected values trace as follows. Line facing North, attacked from the front, gives
        // 3 + 10 = 13. From a flank it gives 3 + 4 = 7, and from the rear 3 + 0 = 3. Circular adds
        // 4 from every side, and loose adds nothing.
        const FormationCase& c = GetParam();
        SquadSpec spec;
        spec.formation = c.formation;
        spec.x = 2;
        spec.y = 2;
        writeSquadRecord("Guard", spec);
        addModifier("Guard", ModifierType::Additive, ModifierAttribute::Formation, 0.5f);
        addModifier("Guard", ModifierType::Additive, ModifierAttribute::Attack, 2.0f);
        addModifier("Guard", ModifierType::Additive, ModifierAttribute::Defence, 3.0f);
        // Constructed in place after the modifiers are written, on the same cell (2, 2) the spec
        // records.
        Squad squad("Guard", 0, 2, 2);

        EXPECT_FLOAT_EQ(c.expected, squad.getAttribute(c.attackFrom, c.kind));
    }

    INSTANTIATE_TEST_SUITE_P(
        FrontFlankRear, SquadFormationTest,
        ::testing::Values(
            // Defence: a line holds only to the front, a circle a little everywhere, a loose squad nowhere.
            FormationCase{Formation::Line, Direction::North, 2, 13.0f},
            FormationCase{Formation::Line, Direction::West, 2, 7.0f},
            FormationCase{Formation::Line, Direction::East, 2, 7.0f},
            FormationCase{Formation::Line, Direction::South, 2, 3.0f},
            FormationCase{Formation::Circular, Direction::North, 2, 7.0f},
            FormationCase{Formation::Circular, Direction::West, 2, 7.0f},
            FormationCase{Formation::Circular, Direction::South, 2, 7.0f},
            FormationCase{Formation::Loose, Direction::North, 2, 3.0f},
            FormationCase{Formation::Loose, Direction::South, 2, 3.0f},
            // Attack follows the same weights.
            FormationCase{Formation::Line, Direction::North, 0, 12.0f},
            FormationCase{Formation::Line, Direction::East, 0, 6.0f},
            FormationCase{Formation::Line, Direction::South, 0, 2.0f},
            // Ranged defence: total + 5 - the formation's weight, whichever way the squad faces.
            FormationCase{Formation::Line, Direction::North, 10, -2.0f},
            FormationCase{Formation::Line, Direction::South, 10, -2.0f},
            FormationCase{Formation::Circular, Direction::West, 10, 4.0f},
            FormationCase{Formation::Loose, Direction::North, 10, 8.0f},
            // Other kinds: the total alone.
            FormationCase{Formation::Line, Direction::North, 3, 0.5f},
            FormationCase{Formation::Line, Direction::North, 1, 0.0f}),
        formationLabel);

    // Kinds 0 to 10 are valid; -1 and 11 both fall outside and give 0 even though Defence has a
    // value.
    TEST_F(SquadTest, getAttributeShouldBeZeroForKindsOutsideTheRange)
    {
        Squad& squad = addSquad("Guard", SquadSpec());
        addModifier("Guard", ModifierType::Additive, ModifierAttribute::Defence, 3.0f);
        EXPECT_EQ(0.0f, squad.getAttribute(Direction::North, -1));
        EXPECT_EQ(0.0f, squad.getAttribute(Direction::North, 11));
    }

    // The squad faces South, so a rear attack would add nothing; 7 is no valid Direction, and the
    // expected 10 is the full front weight (0.5 × 20) on a Defence total of 0.
    TEST_F(SquadTest, getAttributeShouldCountAnAttackDirectionOutsideTheFourAsFront)
    {
        SquadSpec spec;
        spec.direction = Direction::South;
        Squad& squad = addSquad("Guard", spec);
        addModifier("Guard", ModifierType::Additive, ModifierAttribute::Formation, 0.5f);
        EXPECT_FLOAT_EQ(10.0f, squad.getAttribute(static_cast<Direction>(7), ModifierAttribute::Defence));
    }

    struct CellCase
    {
        const char* label;
        int kind;
        float cell;
        float guard;
        float expected;
    };

    // Combines the battle fixture with a CellCase parameter.
    class SquadCellTest : public SquadTest, public ::testing::WithParamInterface<CellCase>
    {
    };

    // A bad cell is softened by the squad's guard (mode 3 total) but never turned into a good one; a good cell
    // counts whole. The squad is loose, so its formation plays no part.
    TEST_P(SquadCellTest, getAttributeShouldSoftenBadCellByGuardOnly)
    {
        const CellCase& c = GetParam();
        // Ranged defence (kind 10) reads the Defence attribute, so the ground value and the guard
        // modifier are put on Defence for it.
        const int attribute = c.kind == Squad::RangedDefence ? ModifierAttribute::Defence : c.kind;
        // Ground type 1 carries the cell value only in the attribute under test and 0 in the
        // other.
        setGround(1, attribute == ModifierAttribute::Defence ? c.cell : 0.0f,
                  attribute == ModifierAttribute::Covert ? c.cell : 0.0f);
        // Gives the squad's cell (3, 1) ground type 1.
        setCellGround(3, 1, 1);
        SquadSpec spec;
        spec.formation = Formation::Loose;
        spec.x = 3;
        spec.y = 1;
        writeSquadRecord("Scout", spec);
        // A zero guard case adds no Guard modifier at all, so its guard total comes from absence.
        if (c.guard != 0.0f)
            addModifier("Scout", ModifierType::Guard, attribute, c.guard);
        Squad squad("Scout", 0, 3, 1);

        // Traces: a cell of -3 with guard 2 gives -1, while guard 5 stops at 0. For ranged, a
        // loose squad has formation weight 0, so -1 + 5 = 4 and 2 + 5 = 7. Detection (6) gives 0
        // whatever the cell.
        EXPECT_FLOAT_EQ(c.expected, squad.getAttribute(Direction::North, c.kind));
    }

    INSTANTIATE_TEST_SUITE_P(
        Cells, SquadCellTest,
        ::testing::Values(CellCase{"defenceBadCellNoGuard", 2, -3.0f, 0.0f, -3.0f},
                          CellCase{"defenceBadCellSmallGuard", 2, -3.0f, 2.0f, -1.0f},
                          CellCase{"defenceBadCellLargeGuard", 2, -3.0f, 5.0f, 0.0f},
                          CellCase{"defenceGoodCellWithGuard", 2, 2.0f, 5.0f, 2.0f},
                          CellCase{"covertBadCellSmallGuard", 7, -3.0f, 2.0f, -1.0f},
                          CellCase{"covertBadCellLargeGuard", 7, -3.0f, 5.0f, 0.0f},
                          CellCase{"covertGoodCell", 7, 4.0f, 0.0f, 4.0f},
                          CellCase{"rangedBadCellSmallGuard", 10, -3.0f, 2.0f, 4.0f},
                          CellCase{"rangedGoodCell", 10, 2.0f, 0.0f, 7.0f},
                          CellCase{"detectionIgnoresCell", 6, -3.0f, 0.0f, 0.0f}),
        [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.label); });

    // ---- Figures and type -----------------------------------------------------------------------------------

    struct FigureCase
    {
        int type;
        int soldiers;
        int figures;
    };

    // Combines the battle fixture with a FigureCase parameter.
    class SquadFigureTest : public SquadTest, public ::testing::WithParamInterface<FigureCase>
    {
    };

    TEST_P(SquadFigureTest, figureCountShouldCountTensAndNeverExceedFourPlaces)
    {
        // Type 0 rounds soldiers / 10 down (11 gives 1, 1 gives 0); types 1 to 3 round up (1 gives
        // 1, 11 gives 2, 35 gives 4); all cap at 4 (500 gives 4). Zero or negative soldiers give
        // 0.
        const FigureCase& c = GetParam();
        SquadSpec spec;
        spec.type = c.type;
        spec.soldiers = c.soldiers;
        EXPECT_EQ(c.figures, addSquad("Band", spec).figureCount());
    }

    INSTANTIATE_TEST_SUITE_P(
        Types, SquadFigureTest,
        ::testing::Values(FigureCase{0, 1, 0}, FigureCase{0, 11, 1}, FigureCase{0, 12, 1}, FigureCase{0, 41, 4},
                          FigureCase{0, 51, 4}, FigureCase{0, 500, 4}, FigureCase{0, 0, 0}, FigureCase{0, -5, 0},
                          FigureCase{1, 1, 1}, FigureCase{1, 10, 1}, FigureCase{1, 11, 2}, FigureCase{1, 40, 4},
                          FigureCase{1, 41, 4}, FigureCase{1, 0, 0}, FigureCase{2, 11, 2}, FigureCase{3, 35, 4}));

    TEST_F(SquadTest, getTypeShouldReadEveryTypeButOneAsZero)
    {
        // The raw type 2 still rounds up in figureCount above, while getType here reads it as 0.
        for (const int type : {0, 1, 2, 5, -1})
        {
            SquadSpec spec;
            spec.type = type;
            // Each pass adds a new squad to the same fixture, so ids must differ; type -1 yields
            // "Band0".
            const std::string id = "Band" + std::to_string(type + 1);
            EXPECT_EQ(type == 1 ? 1 : 0, addSquad(id, spec).getType()) << "type " << type;
        }
    }

    // ---- Construction: team and visibility ------------------------------------------------------------------

    struct VisibilityCase
    {
        const char* label;
        const char* relation;
        float covert;
        bool seen[4];
    };

    class SquadVisibilityTest : public SquadTest, public ::testing::WithParamInterface<VisibilityCase>
    {
    };

    // A hidden squad (Covert above 0) is seen only by its own side; an open one, or one of a "none" team, by all.
    TEST_P(SquadVisibilityTest, constructionShouldDeriveVisibilityFromRelationAndCovert)
    {
        // Slots run Player, Enemy1, Enemy2, Enemy3. A hidden squad of a team in relation enemy2 is
        // seen only from slot 2, and alliance or player teams map to slot 0.
        const VisibilityCase& c = GetParam();
        setTeam(3, c.relation);
        SquadSpec spec;
        spec.team = "Team3";
        writeSquadRecord("Shade", spec);
        if (c.covert != 0.0f)
            addModifier("Shade", ModifierType::Additive, ModifierAttribute::Covert, c.covert);
        // Cleared so the critical check below sees only messages from construction.
        log->clear();
        Squad squad("Shade", 0, 1, 1);

        EXPECT_EQ(3, squad.getTeam());
        EXPECT_FLOAT_EQ(c.covert, squad.getCovert());
        for (int slot = 0; slot < RelationSlotCount; ++slot)
        {
            const auto relationSlot = static_cast<RelationSlot>(slot);
            EXPECT_EQ(c.seen[slot], squad.isViewBy(relationSlot)) << "slot " << slot;
            // The derived visibility is also saved under each slot's view key as 1 or 0.
            EXPECT_EQ(c.seen[slot] ? 1 : 0, storedInt(path("Shade") + "/" + Squad::viewKey(relationSlot)))
                << "key of slot " << slot;
        }
        // Construction looks for a saved view key first; with none present it logs this and
        // derives visibility instead.
        EXPECT_TRUE(log->hasCritical(path("Shade") + "/ViewbyPlayer is not exist"));
    }

    INSTANTIATE_TEST_SUITE_P(
        Relations, SquadVisibilityTest,
        ::testing::Values(VisibilityCase{"hiddenEnemy2", "enemy2", 2.0f, {false, false, true, false}},
                          VisibilityCase{"hiddenEnemy1", "enemy1", 0.5f, {false, true, false, false}},
                          VisibilityCase{"hiddenEnemy3", "enemy3", 1.0f, {false, false, false, true}},
                          VisibilityCase{"hiddenAlliance", "alliance", 1.0f, {true, false, false, false}},
                          VisibilityCase{"hiddenPlayer", "player", 1.0f, {true, false, false, false}},
                          VisibilityCase{"openEnemy2", "enemy2", 0.0f, {true, true, true, true}},
                          VisibilityCase{"exposedEnemy2", "enemy2", -1.0f, {true, true, true, true}},
                          VisibilityCase{"hiddenNone", "none", 2.0f, {true, true, true, true}}),
        [](const ::testing::TestParamInfo<VisibilityCase>& info) { return std::string(info.param.label); });

    // A relation outside the known set maps to no slot, so a hidden squad of that team is visible
    // to none.
    TEST_F(SquadTest, constructionShouldSeeNoSideAndWriteNoKeyForHiddenSquadOfUnknownRelation)
    {
        setTeam(3, "bystander");
        SquadSpec spec;
        spec.team = "Team3";
        writeSquadRecord("Shade", spec);
        addModifier("Shade", ModifierType::Additive, ModifierAttribute::Covert, 2.0f);
        const Squad squad("Shade", 0, 1, 1);

        for (int slot = 0; slot < RelationSlotCount; ++slot)
            EXPECT_FALSE(squad.isViewBy(static_cast<RelationSlot>(slot))) << "slot " << slot;
        // Unlike the known relations, nothing is saved here, so no view key exists.
        EXPECT_FALSE(exists(path("Shade") + "/ViewbyPlayer"));
        EXPECT_TRUE(log->hasCritical("no side sees it"));
    }

    TEST_F(SquadTest, constructionShouldHonourSavedVisibilityAndAmbushKeys)
    {
        SquadSpec spec;
        spec.team = "Team2";
        writeSquadRecord("Shade", spec);
        // Hidden, and yet the save says every side had seen it: the save wins.
        addModifier("Shade", ModifierType::Additive, ModifierAttribute::Covert, 3.0f);
        // Saved flags per slot, Player through Enemy3, written into the record before construction
        // reads them.
        const int views[4] = {1, 0, 1, 1};
        const int ambushes[4] = {0, 1, 0, 1};
        for (int slot = 0; slot < RelationSlotCount; ++slot)
        {
            data->setInt(path("Shade") + "/" + Squad::viewKey(static_cast<RelationSlot>(slot)), views[slot], true);
            data->setInt(path("Shade") + "/" + Squad::ambushKey(static_cast<RelationSlot>(slot)), ambushes[slot], true);
        }
        log->clear();
        const Squad squad("Shade", 0, 1, 1);

        for (int slot = 0; slot < RelationSlotCount; ++slot)
        {
            EXPECT_EQ(views[slot] == 1, squad.isViewBy(static_cast<RelationSlot>(slot))) << "slot " << slot;
            EXPECT_EQ(ambushes[slot] == 1, squad.isAmbushBy(static_cast<RelationSlot>(slot))) << "slot " << slot;
        }
        // gtest evaluates the streamed message only when the check fails, so front() is called
        // only on a non-empty list.
        EXPECT_TRUE(log->critical().empty()) << log->critical().front();
    }

    TEST_F(SquadTest, constructionShouldWriteCellAndClearAmbushKeysTheFirstTime)
    {
        SquadSpec spec;
        spec.team = "Team4";
        writeSquadRecord("Raider", spec);
        // Arguments are the id, model id 7 and the grid cell (4, 5).
        const Squad squad("Raider", 7, 4, 5);

        EXPECT_EQ(4, squad.getGridX());
        EXPECT_EQ(5, squad.getGridY());
        // Construction saves its cell into the record as well as keeping it in the squad.
        EXPECT_EQ(4, storedInt(path("Raider") + "/GridX"));
        EXPECT_EQ(5, storedInt(path("Raider") + "/GridY"));
        EXPECT_EQ(7, squad.getModelId());
        EXPECT_EQ(4, squad.getTeam());
        for (int slot = 0; slot < RelationSlotCount; ++slot)
        {
            // On first construction each ambush key is written as 0.
            EXPECT_EQ(0, storedInt(path("Raider") + "/" + Squad::ambushKey(static_cast<RelationSlot>(slot))));
            EXPECT_FALSE(squad.isAmbushBy(static_cast<RelationSlot>(slot)));
        }
    }

    // Fault mended: a squad of a team the battle does not know, or a record missing its values, used to keep
    // whatever its fields and the accessors' locals held.
    TEST_F(SquadTest, squadShouldReadZeroFalseAndEmptyForWhatTheRecordLacks)
    {
        // The record holds only a team id, and Team9 is not a team the battle knows.
        data->setString(path("Ghost") + "/TeamId", std::string("Team9"), true);
        log->clear();
        const Squad squad("Ghost", 3, 1, 2);

        // An unknown team reads as 0 and is reported; every getter below falls back to 0, false,
        // empty, North or Line.
        EXPECT_EQ(0, squad.getTeam());
        EXPECT_TRUE(log->hasCritical("Ghost belongs to no team"));
        EXPECT_FALSE(squad.isDead());
        EXPECT_EQ("", squad.getName());
        EXPECT_EQ("", squad.getFactionId());
        EXPECT_EQ(0, squad.getUnitNumber());
        EXPECT_EQ(0.0f, squad.getActionPoint());
        EXPECT_EQ(0.0f, squad.getApSurcharge(0));
        EXPECT_EQ(0.0f, squad.getApSurcharge(1));
        EXPECT_EQ(0.0f, squad.getApSurcharge(2));
        EXPECT_EQ(Direction::North, squad.getDirection());
        EXPECT_EQ(Formation::Line, squad.getFormation());
        EXPECT_EQ(0, squad.getType());
        EXPECT_EQ(0, squad.figureCount());
        EXPECT_TRUE(log->hasCritical(path("Ghost") + "/UnitNumber is not exist"));
    }

    TEST_F(SquadTest, accessorsShouldReadAndWriteTheRecord)
    {
        SquadSpec spec;
        spec.team = "Team2";
        Squad& squad = addSquad("Wolf", spec);
        // Values written straight into the record; the getters below must read them back.
        data->setFloat(path("Wolf") + "/ActionPoint", 4.5f, true);
        data->setFloat(path("Wolf") + "/APSetup", 2.0f, true);
        data->setFloat(path("Wolf") + "/APBattle", 4.0f, true);

        squad.setDirection(Direction::East);
        squad.setFormation(Formation::Circular);
        // setDirection saves the direction's integer value, 3 for East.
        EXPECT_EQ(3, storedInt(path("Wolf") + "/Direction"));
        EXPECT_EQ(Direction::East, squad.getDirection());
        EXPECT_EQ(Formation::Circular, squad.getFormation());
        EXPECT_EQ("squad Wolf", squad.getName());
        EXPECT_EQ("Wald", squad.getFactionId());
        EXPECT_EQ(20, squad.getUnitNumber());
        EXPECT_EQ(4.5f, squad.getActionPoint());
        // Surcharge 0 reads APSetup and 1 reads APBattle; 2 has no key here and reads 0.
        EXPECT_EQ(2.0f, squad.getApSurcharge(0));
        EXPECT_EQ(4.0f, squad.getApSurcharge(1));
        EXPECT_EQ(0.0f, squad.getApSurcharge(2));
        EXPECT_EQ(path("Wolf"), squad.getDataPath());
        EXPECT_EQ("Wolf", squad.getId());
    }

    TEST_F(SquadTest, setViewByShouldSetFlagAndKeyWhileSetAmbushByWritesKeyOnly)
    {
        SquadSpec spec;
        spec.team = "Team1";
        writeSquadRecord("Scout", spec);
        addModifier("Scout", ModifierType::Additive, ModifierAttribute::Covert, 1.0f);
        // Covert 1.0 hides the squad, so the Enemy2 slot starts unseen.
        Squad squad("Scout", 0, 1, 1);
        ASSERT_FALSE(squad.isViewBy(RelationSlot::Enemy2));

        // Both setters take a team number; team 3 maps to Enemy2 through the team's relation, as
        // teamRelationIndex shows below.
        squad.setViewBy(3);
        squad.setAmbushBy(3);

        EXPECT_TRUE(squad.isViewBy(RelationSlot::Enemy2));
        EXPECT_EQ(1, storedInt(path("Scout") + "/ViewbyEnemy2"));
        EXPECT_EQ(1, storedInt(path("Scout") + "/AmbushEnemy2"));
        // setAmbushBy saved the key but left the in-memory ambush flag unset.
        EXPECT_FALSE(squad.isAmbushBy(RelationSlot::Enemy2));
    }

    TEST_F(SquadTest, teamRelationIndexShouldMapRelationsToSlots)
    {
        setTeam(2, "alliance");
        // Teams 1 and 2 (the latter made an alliance) both map to Player; a team set to "none" and
        // the unset team 7 do too.
        EXPECT_EQ(RelationSlot::Player, teamRelationIndex(1));
        EXPECT_EQ(RelationSlot::Player, teamRelationIndex(2));
        EXPECT_EQ(RelationSlot::Enemy2, teamRelationIndex(3));
        EXPECT_EQ(RelationSlot::Enemy3, teamRelationIndex(4));
        setTeam(4, "none");
        EXPECT_EQ(RelationSlot::Player, teamRelationIndex(4));
        EXPECT_EQ(RelationSlot::Player, teamRelationIndex(7));
    }

    // ---- Turn start and end ---------------------------------------------------------------------------------

    TEST_F(SquadTest, onTurnStartShouldRefillApClearSurchargesAndCountDownCooldowns)
    {
        Squad& squad = addSquad("Guard", SquadSpec());
        // The ActionPoint modifier total of 6 is what onTurnStart refills to, replacing the 0.5
        // left over.
        addModifier("Guard", ModifierType::Additive, ModifierAttribute::ActionPoint, 6.0f);
        const std::string record = path("Guard");
        data->setFloat(record + "/ActionPoint", 0.5f, true);
        data->setFloat(record + "/APSetup", 2.0f, true);
        data->setFloat(record + "/APBattle", 4.0f, true);
        // Charge counts down from 2, Drill sits at 0, Volley has no CoolDown key, and Rally holds
        // -1.
        data->setInt(record + "/SkillTable/Charge", 0, true);
        data->setInt(record + "/SkillTable/Charge/CoolDown", 2, true);
        data->setInt(record + "/SkillTable/Drill", 0, true);
        data->setInt(record + "/SkillTable/Drill/CoolDown", 0, true);
        data->setInt(record + "/SkillTable/Volley", 0, true);
        data->setInt(record + "/SkillTable/Rally", 0, true);
        data->setInt(record + "/SkillTable/Rally/CoolDown", -1, true);

        squad.onTurnStart();

        EXPECT_EQ(6.0f, storedFloat(record + "/ActionPoint"));
        EXPECT_EQ(0.0f, storedFloat(record + "/APSetup"));
        EXPECT_EQ(0.0f, storedFloat(record + "/APBattle"));
        // Only a cooldown above 0 drops by one; 0 and -1 stay, and a missing one is written as 0.
        EXPECT_EQ(1, storedInt(record + "/SkillTable/Charge/CoolDown"));
        EXPECT_EQ(0, storedInt(record + "/SkillTable/Drill/CoolDown"));
        EXPECT_EQ(0, storedInt(record + "/SkillTable/Volley/CoolDown"));
        EXPECT_EQ(-1, storedInt(record + "/SkillTable/Rally/CoolDown"));
    }

    TEST_F(SquadTest, onTurnEndShouldClearAmbushKeysSetThisTurn)
    {
        SquadSpec spec;
        spec.team = "Team1";
        Squad& squad = addSquad("Guard", spec);
        // Team 2 maps to Enemy1, so this writes AmbushEnemy1; team 4 writes the Enemy3 key.
        squad.setAmbushBy(2);
        squad.setAmbushBy(4);
        ASSERT_EQ(1, storedInt(path("Guard") + "/AmbushEnemy1"));

        squad.onTurnEnd();

        // onTurnEnd zeroes every slot's ambush key and flag, not only the two set above.
        for (int slot = 0; slot < RelationSlotCount; ++slot)
        {
            EXPECT_EQ(0, storedInt(path("Guard") + "/" + Squad::ambushKey(static_cast<RelationSlot>(slot))));
            EXPECT_FALSE(squad.isAmbushBy(static_cast<RelationSlot>(slot)));
        }
    }

    // Squad triggers: only active ones of the event's type run, with no parameters, in list order; a flag that
    // does not read counts as inactive (fault mended: it used to run whatever the local held).
    TEST_F(SquadTest, turnStartAndEndShouldRunOnlyActiveSquadTriggersOfTheirType)
    {
        Squad& squad = addSquad("Guard", SquadSpec());
        const std::string record = path("Guard");
        // Trigger ids are numbered in the order they are added: T0, T1, T2, T3.
        const std::string start = squads->addSquadTrigger(record, "TurnStart", "test_trigger.lua", "first", "C/start");
        const std::string end = squads->addSquadTrigger(record, "TurnEnd", "test_trigger.lua", "second", "C/end");
        // Added but left inactive; it only runs after activation below.
        const std::string idle = squads->addSquadTrigger(record, "TurnStart", "test_trigger.lua", "third", "C/idle");
        // Active, but its type is UnitDead, so neither turn event runs it.
        const std::string wrong = squads->addSquadTrigger(record, "UnitDead", "test_trigger.lua", "third", "C/dead");
        squads->activateSquadTrigger(record, start);
        squads->activateSquadTrigger(record, end);
        squads->activateSquadTrigger(record, wrong);
        // A trigger a script wrote by hand, without its flag.
        data->setString(record + "/Trigger/T9/type", std::string("TurnStart"), true);
        data->setString(record + "/Trigger/T9/file", std::string("test_trigger.lua"), true);
        data->setString(record + "/Trigger/T9/func", std::string("third"), true);
        data->setString(record + "/Trigger/T9/context", std::string("C/hand"), true);
        EXPECT_EQ((std::vector<std::string>{"T0", "T1", "T2", "T3"}),
                  std::vector<std::string>({start, end, idle, wrong}));

        // Of the four TurnStart candidates only T0 is both active and of that type.
        squad.onTurnStart();
        EXPECT_EQ("first", traced());
        clearTrace();
        squad.onTurnEnd();
        EXPECT_EQ("second", traced());
        // The run wrote nothing under the trigger's context path.
        EXPECT_FALSE(exists("C/end/trun"));

        clearTrace();
        // Disabling T0 and activating T2 switches which TurnStart trigger runs.
        squads->disableSquadTrigger(record, start);
        squads->activateSquadTrigger(record, idle);
        squad.onTurnStart();
        EXPECT_EQ("third", traced());
    }

    TEST_F(SquadTest, squadTriggerWorkersShouldLeaveUnknownIdsAndPathsAlone)
    {
        addSquad("Guard", SquadSpec());
        // Activating or removing T4, which was never added, creates no Trigger branch in the
        // record.
        squads->activateSquadTrigger(path("Guard"), "T4");
        squads->removeSquadTrigger(path("Guard"), "T4");
        EXPECT_FALSE(exists(path("Guard") + "/Trigger"));

        // Fault mended: a path without a squad record used to get a trigger, and so a phantom squad record.
        log->clear();
        // A path with no squad record gets an empty id back and nothing is created there.
        EXPECT_EQ("", squads->addSquadTrigger(path("Nobody"), "TurnStart", "test_trigger.lua", "first", "C"));
        EXPECT_FALSE(exists(path("Nobody")));
        // A path outside the squad records is refused in the same way.
        EXPECT_EQ("", squads->addSquadTrigger("GameData/BattleData/Elsewhere", "TurnStart", "f.lua", "first", "C"));
        EXPECT_FALSE(exists("GameData/BattleData/Elsewhere"));
        EXPECT_TRUE(log->hasCritical("is no squad record"));
    }

    TEST_F(SquadTest, removedSquadTriggerNumberShouldBeUsedAgainAndRunLast)
    {
        Squad& squad = addSquad("Guard", SquadSpec());
        const std::string record = path("Guard");
        for (const char* function : {"first", "second"})
            squads->activateSquadTrigger(record,
                                         squads->addSquadTrigger(record, "TurnEnd", "test_trigger.lua", function, "C"));
        // Removing T0 frees its number, so the next add reuses T0.
        squads->removeSquadTrigger(record, "T0");
        const std::string again = squads->addSquadTrigger(record, "TurnEnd", "test_trigger.lua", "third", "C");
        squads->activateSquadTrigger(record, again);

        squad.onTurnEnd();

        EXPECT_EQ("T0", again);
        // Run order follows when a trigger was added, not its number: the reused T0 runs after T1.
        EXPECT_EQ("second|third", traced());
    }
}
