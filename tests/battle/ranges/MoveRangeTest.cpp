// Movement and target ranges: the move fill, its step rule and the better paths it keeps, the approach range of
// a melee skill, the target rings, the path back, the arrows, what the player's ranges tell the scene, and the
// AI's own fill.
#include "battle/BattleFlowTest.h"

#include "battle/ai/AIMoveRange.h"
#include "battle/orders/MoveFlags.h"
#include "battle/ranges/MoveRange.h"
#include "battle/ranges/PlayerRanges.h"
#include "battle/ranges/RangeScene.h"

#include <algorithm>
#include <set>
#include <utility>

namespace
{
    using Cells = std::set<std::pair<int, int>>;

    // Pairs up a flat x, y list; a trailing odd value is dropped by the i + 1 bound, and a cell
    // listed twice collapses into one entry, which is what lets the approach test spot double
    // marking by comparing sizes.
    Cells asSet(const std::vector<int>& pairs)
    {
        Cells cells;
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
            cells.emplace(pairs[i], pairs[i + 1]);
        return cells;
    }

    // What the player's ranges asked of the scene, in order.
    class RecordingRangeScene : public RangeScene
    {
    public:
        // Registers itself as the current scene for as long as it lives, so it must outlive any
        // PlayerRanges whose calls it should record, as the scene in the scene test does.
        RecordingRangeScene() { setCurrent(this); }
        ~RecordingRangeScene() override { setCurrent(nullptr); }

        // Keeps the last list and records its cell count, e.g. twelve ints make "mark 6".
        void markCells(const std::vector<int>& cells) override
        {
            marked = cells;
            calls.push_back("mark " + std::to_string(cells.size() / 2));
        }
        void addArrows(int count) override { calls.push_back("arrows " + std::to_string(count)); }
        // Records the arrow index, its cell and the direction back to its parent, e.g. "place 0
        // 1,0 2".
        void placeArrow(int index, int x, int y, int back) override
        {
            calls.push_back("place " + std::to_string(index) + " " + std::to_string(x) + "," + std::to_string(y) +
                            " " + std::to_string(back));
        }
        void hideArrow(int index) override { calls.push_back("hide " + std::to_string(index)); }
        void clearRange() override { calls.push_back("clear"); }

        std::vector<int> marked;
        std::vector<std::string> calls;
    };

    // An 8 x 8 field of teams 1 to 4 ("player", "enemy1" ...). Ground 0 costs 1 AP on foot and 2 on horseback,
    // ground 1 costs 3, ground 2 costs 1 and hides who stands on it (Covert 5), ground 3 cannot be entered,
    // ground 4 costs 0.5.
    class MoveRangeTest : public BattleFlowTest
    {
    protected:
        void SetUp() override
        {
            BattleFlowTest::SetUp();
            makeMap(8);
            setTeam(1, "player");
            setTeam(2, "enemy1");
            setTeam(3, "enemy2");
            setTeam(4, "enemy3");
            setGround(3, 0.0f, 0.0f);
            setGround(4, 0.0f, 0.0f);
            setGround(2, 0.0f, 5.0f);
            groundCosts(0, 1.0f, 2.0f, 1);
            groundCosts(1, 3.0f, 3.0f, 1);
            groundCosts(2, 1.0f, 1.0f, 1);
            groundCosts(3, 1.0f, 1.0f, 0);
            groundCosts(4, 0.5f, 0.5f, 1);
            const std::string terrain = "StaticData/TerrainData/Terrain0/GroundModifier/";
            data->setFloat(terrain + "InfAp", 0.0f, true);
            data->setFloat(terrain + "CavAp", 0.0f, true);
            data->setInt(terrain + "Passable", 1, true);
        }

        // Writes one ground type's infantry and cavalry AP and its passable flag; passing 0 as the
        // flag is what makes ground 3 impassable.
        void groundCosts(int type, float infantry, float cavalry, int passable)
        {
            const std::string row = "StaticData/GroundData/Ground" + std::to_string(type) + "/GroundModifier/";
            data->setFloat(row + "InfAp", infantry, true);
            data->setFloat(row + "CavAp", cavalry, true);
            data->setInt(row + "Passable", passable, true);
        }

        // HorseId "none" makes the squad pay the infantry cost; the default team "Team1" is the
        // player's side.
        Squad& squadWithAp(const std::string& id, int x, int y, float ap, const char* team = "Team1")
        {
            Squad& squad = addSquad(id, at(x, y, team));
            data->setString(path(id) + "/HorseId", "none", true);
            data->setFloat(path(id) + "/ActionPoint", ap, true);
            return squad;
        }

        // Throws with the cell in the message, so a missing node fails the test instead of
        // dereferencing null.
        static const RangeNode& node(const MoveRange& range, int x, int y)
        {
            const RangeNode* found = range.getRangeMap().find(x, y);
            if (found == nullptr)
                throw std::runtime_error("no node for " + std::to_string(x) + "," + std::to_string(y));
            return *found;
        }
    };

    // The expected count includes the squad's own cell, which is marked but has no node.
    struct ApCase
    {
        float ap;
        std::size_t cells;
        std::size_t arrows;
    };

    class MoveRangeApTest : public MoveRangeTest, public ::testing::WithParamInterface<ApCase>
    {
    };

    TEST_P(MoveRangeApTest, computeMoveRangeShouldMarkTheDiamondAndOneArrowPerApRoundedUpWhenStepsCostOne)
    {
        const ApCase c = GetParam();
        const Squad& squad = squadWithAp("a", 3, 3, c.ap);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        const std::vector<int>& marked = ranges.getRange().getMarkedCells();
        ASSERT_EQ(marked.size() / 2, c.cells);
        EXPECT_EQ(marked[0], 3);
        EXPECT_EQ(marked[1], 3) << "the squad's cell is marked first";
        EXPECT_EQ(ranges.getRange().getRangeMap().find(3, 3), nullptr) << "and never has a node";
        // Starting at i = 4 skips the squad's cell at the front; every later cell must have a
        // larger key y * 8 + x than the one before it.
        for (std::size_t i = 4; i + 1 < marked.size(); i += 2)
            EXPECT_LT(marked[i - 1] * 8 + marked[i - 2], marked[i + 1] * 8 + marked[i]) << "then in key order";
        for (const auto& cell : asSet(marked))
            EXPECT_LE(std::abs(cell.first - 3) + std::abs(cell.second - 3), static_cast<int>(c.ap));
        EXPECT_EQ(ranges.getArrowCount(), c.arrows);
    }

    // With 1 AP steps a radius r gives 2r(r + 1) + 1 cells: 5, 13 and 25 for r = 1, 2, 3. 2.5 AP
    // still reaches radius 2 (13 cells) but gets 3 arrows, and 0 AP marks only the squad's own
    // cell.
    INSTANTIATE_TEST_SUITE_P(Ap, MoveRangeApTest,
                             ::testing::Values(ApCase{0.0f, 1, 0}, ApCase{1.0f, 5, 1}, ApCase{2.0f, 13, 2},
                                               ApCase{2.5f, 13, 3}, ApCase{3.0f, 25, 3}));

    // The AP argument goes in as what is left and comes back holding the step's cost; a 3 AP cell
    // is entered with exactly 3 and refused with 2.5, while the squad's own cell and cells off the
    // map are refused whatever the AP.
    TEST_F(MoveRangeTest, canEnterCellShouldTakeACellCostingExactlyTheApLeftAndRefuseADearerOne)
    {
        setCellGround(4, 3, 1); // 3 AP
        setCellGround(2, 3, 1);
        const Squad& squad = squadWithAp("a", 3, 3, 3.0f);
        MoveRange range;
        range.setSquad(squad, 1);
        float ap = 3.0f;
        EXPECT_TRUE(range.canEnterCell(4, 3, ap));
        EXPECT_FLOAT_EQ(ap, 3.0f) << "the step's cost comes back";
        ap = 2.5f;
        EXPECT_FALSE(range.canEnterCell(2, 3, ap));
        ap = 9.0f;
        EXPECT_FALSE(range.canEnterCell(3, 3, ap)) << "the squad's own cell";
        EXPECT_FALSE(range.canEnterCell(-1, 3, ap));
        EXPECT_FALSE(range.canEnterCell(8, 3, ap));

        // (4, 3) is reached with 0 AP left, so the fill stops there; every other way to (5, 3)
        // takes four 1 AP steps, more than the 3 AP the squad has.
        range.computeMoveRange();
        EXPECT_FLOAT_EQ(node(range, 4, 3).apLeft, 0.0f);
        EXPECT_EQ(range.getRangeMap().find(5, 3), nullptr) << "nothing is left to go on";
    }

    // A named horse switches to the 2 AP cavalry cost of ground 0, so 2 AP buys one step in each
    // of the four directions, giving 4 nodes with 0 left.
    TEST_F(MoveRangeTest, canEnterCellShouldUseTheCavalryCostWhenTheSquadHasAHorse)
    {
        Squad& squad = squadWithAp("rider", 3, 3, 2.0f);
        data->setString(path("rider") + "/HorseId", "Horse", true);
        MoveRange range;
        range.setSquad(squad, 1);
        range.computeMoveRange();
        EXPECT_EQ(range.getRangeMap().count(), 4u) << "2 AP a step on horseback";
        EXPECT_FLOAT_EQ(node(range, 3, 2).apLeft, 0.0f);
    }

    // Fault mended: a squad made from a template without "HorseId" got the cavalry range.
    TEST_F(MoveRangeTest, computeMoveRangeShouldUseTheInfantryCostWhenTheRecordHasNoHorseSlot)
    {
        // With the slot removed the squad walks at 1 AP a step: a radius-2 diamond of 13 cells,
        // less the squad's own cell, leaves 12 nodes.
        Squad& squad = squadWithAp("a", 3, 3, 2.0f);
        data->remove(path("a") + "/HorseId");
        MoveRange range;
        range.setSquad(squad, 1);
        range.computeMoveRange();
        EXPECT_EQ(range.getRangeMap().count(), 12u) << "1 AP a step on foot";
    }

    TEST_F(MoveRangeTest, computeMoveRangeShouldKeepTheBetterPathWhenACellIsReachedAgain)
    {
        // (1, 1) is first reached from the dear west cell, then from the cheap north one.
        setCellGround(1, 2, 1);
        // 6 AP from (2, 2): through (1, 2) the squad has 3 left there and 2 at (1, 1); through (2,
        // 1) it has 5 there and 4 at (1, 1), so the later, cheaper arrival replaces the parent and
        // AP.
        const Squad& squad = squadWithAp("a", 2, 2, 6.0f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        const RangeNode& better = node(ranges.getRange(), 1, 1);
        EXPECT_EQ(better.backDirection, 3) << "its parent is the cell to the east, (2, 1)";
        EXPECT_FLOAT_EQ(better.apAtParent, 5.0f);
        EXPECT_FLOAT_EQ(better.apLeft, 4.0f);
        EXPECT_EQ(ranges.buildPath(1, 1), (std::vector<int>{2, 1, 1, 1}));

        // Arrow 0 sits on the hovered cell and the arrows walk back toward the squad. Direction 3
        // points to the parent at x + 1 and 1 to the one at y + 1, and the 6 arrows (one per AP)
        // beyond the two-cell path stay hidden.
        ranges.showPathArrows(true, 1, 1);
        const std::vector<MoveRange::Arrow>& arrows = ranges.getArrows();
        ASSERT_EQ(arrows.size(), 6u);
        EXPECT_TRUE(arrows[0].shown && arrows[0].x == 1 && arrows[0].y == 1 && arrows[0].backDirection == 3);
        EXPECT_TRUE(arrows[1].shown && arrows[1].x == 2 && arrows[1].y == 1 && arrows[1].backDirection == 1);
        for (std::size_t i = 2; i < arrows.size(); ++i)
            EXPECT_FALSE(arrows[i].shown) << "arrow " << i << " beyond the squad";
    }

    TEST_F(MoveRangeTest, showPathArrowsShouldShowTheCellsNearestTheHoveredCellWhenThePathIsLongerThanTheArrows)
    {
        for (int x = 0; x < 8; ++x)
            setCellGround(x, 0, 4); // half an AP a step
        // Half an AP a step along row 0 lets 2.5 AP reach (5, 0) in five steps, but only ceil(2.5)
        // = 3 arrows exist.
        const Squad& squad = squadWithAp("a", 0, 0, 2.5f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        ASSERT_EQ(ranges.getArrowCount(), 3u);
        ASSERT_EQ(ranges.buildPath(5, 0), (std::vector<int>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0}));

        // Three arrows on a five-cell path cover (5, 0), (4, 0) and (3, 0), the cells nearest the
        // hovered end, and each is entered from x - 1 (direction 2).
        ranges.showPathArrows(true, 5, 0);
        const std::vector<MoveRange::Arrow>& arrows = ranges.getArrows();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(arrows[i].shown);
            EXPECT_EQ(arrows[i].x, 5 - i);
            EXPECT_EQ(arrows[i].backDirection, 2) << "each cell is entered from the west";
        }
        ranges.showPathArrows(true, 7, 7);
        EXPECT_TRUE(std::none_of(ranges.getArrows().begin(), ranges.getArrows().end(),
                                 [](const MoveRange::Arrow& a) { return a.shown; }))
            << "a cell outside the range hides them";
        ranges.showPathArrows(true, 5, 0);
        ranges.showPathArrows(false, 5, 0);
        EXPECT_FALSE(ranges.getArrows()[0].shown) << "no cell under the pointer hides them";
    }

    TEST_F(MoveRangeTest, computeMoveRangeShouldPassUnseenEnemiesAndStopAtSeenSquads)
    {
        // Around (3, 3) the seen enemy (2, 3), the friend (3, 4) and the impassable (3, 2) block,
        // so with 1 AP only the hidden enemy's cell (4, 3) is offered.
        setCellGround(4, 3, 2); // hides who stands on it
        squadWithAp("hidden", 4, 3, 0.0f, "Team2");
        squadWithAp("seen", 2, 3, 0.0f, "Team2");
        squadWithAp("friend", 3, 4, 0.0f);
        setCellGround(3, 2, 3); // impassable
        const Squad& squad = squadWithAp("a", 3, 3, 1.0f);
        ASSERT_FALSE(squadManager->find("hidden")->isViewBy(RelationSlot::Player));

        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        EXPECT_EQ(asSet(ranges.getRange().getMarkedCells()), (Cells{{3, 3}, {4, 3}}));

        unsigned int flags = 0;
        unsigned int steps = 0;
        // The range goes by what the player sees, but the walk checks who really stands there: it
        // takes no step and raises Blocked.
        squadManager->moveAlongPath(squadManager->find("a"), ranges.buildPath(4, 3), flags, steps);
        EXPECT_EQ(steps, 0u) << "the walk itself refuses the hidden enemy's cell";
        EXPECT_NE(flags & MoveFlags::Blocked, 0u);
    }

    TEST_F(MoveRangeTest, buildPathShouldGiveNothingWhenTheCellIsOutsideTheRangeOrTheSquadsOwn)
    {
        const Squad& squad = squadWithAp("a", 3, 3, 1.0f);
        PlayerRanges ranges;
        // Before any range is computed there is nothing to trace back. Afterwards a cell one step
        // away gives just that cell, and cells outside the range, the squad's own cell and cells
        // off the map give an empty path.
        EXPECT_TRUE(ranges.buildPath(3, 4).empty()) << "no range yet";
        ranges.computeMoveRange(squad);
        EXPECT_EQ(ranges.buildPath(3, 4), (std::vector<int>{3, 4}));
        EXPECT_TRUE(ranges.buildPath(5, 5).empty());
        EXPECT_TRUE(ranges.buildPath(3, 3).empty());
        EXPECT_TRUE(ranges.buildPath(-4, 99).empty());
    }

    TEST_F(MoveRangeTest, buildPathShouldLeadFromWhereTheSquadStoppedWhenAWalkIsContinued)
    {
        const Squad& squad = squadWithAp("a", 0, 0, 5.0f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        // Leaving range mode with false keeps the range for a continued walk.
        ranges.leaveRangeMode(false);
        ASSERT_EQ(ranges.buildPath(3, 0), (std::vector<int>{1, 0, 2, 0, 3, 0}));
        // Once the squad stands on (1, 0) the path is cut to begin after it. A squad on a cell
        // that is not on the chain gets no path.
        squadManager->find("a")->setPosition(1, 0);
        EXPECT_EQ(ranges.buildPath(3, 0), (std::vector<int>{2, 0, 3, 0})) << "the kept range serves on";
        squadManager->find("a")->setPosition(5, 5);
        EXPECT_TRUE(ranges.buildPath(3, 0).empty()) << "a squad off its path finds no way";
    }

    struct RingCase
    {
        int type;
        std::size_t cells;
    };

    class TargetRingTest : public MoveRangeTest, public ::testing::WithParamInterface<RingCase>
    {
    };

    // Minimum 2 and maximum 3 mark the Manhattan ring alone; target cells make no nodes and no
    // arrows.
    TEST_P(TargetRingTest, computeTargetCellsShouldMarkTheDiamondRingWhenRangeIsTwoToThree)
    {
        const Squad& squad = squadWithAp("a", 4, 4, 1.0f);
        PlayerRanges ranges;
        ranges.computeTargetCells(squad, GetParam().type, 2, 3);
        const Cells cells = asSet(ranges.getRange().getMarkedCells());
        EXPECT_EQ(cells.size(), GetParam().cells);
        for (const auto& cell : cells)
        {
            const int d = std::abs(cell.first - 4) + std::abs(cell.second - 4);
            EXPECT_TRUE(d == 2 || d == 3);
            if (GetParam().type == 6)
                EXPECT_TRUE(cell.first != 4 && cell.second != 4) << "no straight arm beyond the first ring";
        }
        EXPECT_EQ(ranges.getArrowCount(), 0u);
        EXPECT_TRUE(ranges.getRange().getRangeMap().empty());
    }

    // 8 cells at distance 2 and 12 at 3, on the 8 x 8 map around (4, 4) (whose distance-3 cells all lie on it);
    // type 6 loses the 8 cells of the four straight arms.
    INSTANTIATE_TEST_SUITE_P(Types, TargetRingTest,
                             ::testing::Values(RingCase{2, 20}, RingCase{5, 20}, RingCase{6, 12}));

    // A type 2 skill around (4, 4) at distance 2 drops the friend and the impassable cell from the
    // 8 ring cells, leaving 6. Seen enemies and squads the player cannot see stay.
    TEST_F(MoveRangeTest, computeTargetCellsShouldKeepEnemiesAndEmptyCellsWhenTheSkillStrikesEnemies)
    {
        squadWithAp("friend", 4, 6, 0.0f);
        squadWithAp("foe", 6, 4, 0.0f, "Team2");
        setCellGround(2, 4, 2);
        squadWithAp("hiddenFriend", 2, 4, 0.0f, "Team3");
        setCellGround(4, 2, 3);
        const Squad& squad = squadWithAp("a", 4, 4, 1.0f);

        PlayerRanges ranges;
        ranges.computeTargetCells(squad, 2, 2, 2);
        const Cells cells = asSet(ranges.getRange().getMarkedCells());
        EXPECT_EQ(cells.count({4, 6}), 0u) << "a squad of the player's side";
        EXPECT_EQ(cells.count({6, 4}), 1u) << "a seen enemy";
        EXPECT_EQ(cells.count({2, 4}), 1u) << "an unseen squad";
        EXPECT_EQ(cells.count({4, 2}), 0u) << "impassable";
        EXPECT_EQ(cells.size(), 6u);

        // Type 3 turns it round: the friend is kept and the seen enemy dropped.
        ranges.computeTargetCells(squad, 3, 2, 2);
        const Cells allies = asSet(ranges.getRange().getMarkedCells());
        EXPECT_EQ(allies.count({4, 6}), 1u);
        EXPECT_EQ(allies.count({6, 4}), 0u);

        // A maximum far beyond the map marks all 64 cells less the impassable (4, 2), the squad's
        // own cell included.
        ranges.computeTargetCells(squad, 5, 0, 2000000000);
        EXPECT_EQ(asSet(ranges.getRange().getMarkedCells()).size(), 63u) << "every passable cell, the scan on the map";
    }

    // Type 2 with a 1 AP skill from (3, 3) with 3 AP: the enemy at (3, 0) is reached from (3, 1)
    // with 1 AP left, which pays for the strike, while (7, 3) needs three steps to (6, 3), leaving
    // 0.
    TEST_F(MoveRangeTest, computeApproachRangeShouldMarkAnEnemyOnlyWhenTheSkillCostIsLeftAfterTheWalk)
    {
        squadWithAp("near", 3, 0, 0.0f, "Team2"); // two steps and a strike
        squadWithAp("far", 7, 3, 0.0f, "Team2");  // three steps and a strike
        squadWithAp("friend", 2, 3, 0.0f);
        const Squad& squad = squadWithAp("a", 3, 3, 3.0f);

        PlayerRanges ranges;
        ranges.computeApproachRange(squad, 2, 1.0f);
        const MoveRange& range = ranges.getRange();
        ASSERT_TRUE(range.isMarked(3, 0));
        const RangeNode& target = node(range, 3, 0);
        EXPECT_FLOAT_EQ(target.apAtParent, 1.0f);
        EXPECT_FLOAT_EQ(target.apLeft, 0.0f) << "the skill's cost is paid in place of a step";
        EXPECT_FALSE(range.isMarked(7, 3)) << "reached with no AP left for the skill";
        EXPECT_FALSE(range.isMarked(2, 3)) << "a type 2 skill strikes no friend";
        // The path ends on the target's own cell.
        EXPECT_EQ(ranges.buildPath(3, 0), (std::vector<int>{3, 2, 3, 1, 3, 0}));

        // Recomputing with type 3 replaces the first range: the friend becomes a target and the
        // enemy does not.
        ranges.computeApproachRange(squad, 3, 1.0f);
        EXPECT_TRUE(ranges.getRange().isMarked(2, 3));
        EXPECT_FALSE(ranges.getRange().isMarked(3, 0));
        EXPECT_EQ(ranges.getRange().getRangeMap().find(3, 3), nullptr) << "the squad is no target of its own skill";
        EXPECT_EQ(asSet(ranges.getRange().getMarkedCells()).size() * 2, ranges.getRange().getMarkedCells().size())
            << "no cell is marked twice";
    }

    TEST_F(MoveRangeTest, computeApproachRangeShouldNeverWalkThroughATargetWhenABetterPathReachesIt)
    {
        // The enemy on (1, 1) is reached first from the dear cell (1, 2), then from the cheap (2, 1); the cell
        // (0, 1) behind it can only be reached through it.
        setCellGround(1, 2, 1);
        // Three impassable cells leave (1, 1) as the only way into (0, 1).
        setCellGround(1, 0, 3);
        setCellGround(0, 0, 3);
        setCellGround(0, 2, 3);
        squadWithAp("foe", 1, 1, 0.0f, "Team2");
        const Squad& squad = squadWithAp("a", 2, 2, 6.0f);

        MoveRange range;
        range.setSquad(squad, 1);
        // A target's node takes the better parent, with 5 AP less the skill's 1 left, yet it is
        // never expanded, so (0, 1) gets no node.
        range.computeApproachRange(4, 1.0f);
        const RangeNode& target = node(range, 1, 1);
        EXPECT_EQ(target.backDirection, 3) << "the better parent, (2, 1)";
        EXPECT_FLOAT_EQ(target.apLeft, 4.0f) << "5 AP on the parent less the skill's 1";
        EXPECT_EQ(range.getRangeMap().find(0, 1), nullptr) << "nothing is reached through a target";
    }

    TEST_F(MoveRangeTest, computeMoveRangeShouldEndAndLogWhenACellCostsLessThanNothing)
    {
        // Ground 4 is made to cost -1 on both mounts.
        groundCosts(4, -1.0f, -1.0f, 1);
        setCellGround(3, 2, 4);
        setCellGround(3, 1, 4);
        const Squad& squad = squadWithAp("a", 3, 3, 2.0f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        // Two -1 steps count as 0 each, so (3, 1) keeps the full 2 AP, and a critical line
        // containing "below 0" is logged.
        EXPECT_FLOAT_EQ(node(ranges.getRange(), 3, 1).apLeft, 2.0f) << "the negative steps count as free";
        EXPECT_TRUE(log->hasCritical("below 0"));
    }

    // Fault mended: the walk gave back the AP of a step below 0 while the range counted it free, so a squad
    // walked past the range it was shown and gained AP by walking to and fro.
    TEST_F(MoveRangeTest, walkShouldChargeWhatTheRangeChargesWhenACellCostsLessThanNothing)
    {
        // For every marked cell but the squad's own, the walk along the built path must take every
        // step, raise no flag and leave exactly the AP the range node predicted.
        groundCosts(4, -1.0f, -1.0f, 1);
        setCellGround(3, 2, 4);
        setCellGround(3, 1, 4);
        Squad& squad = squadWithAp("a", 3, 3, 2.0f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        // Each walk moves the squad and spends AP, so both are reset before the next cell is
        // tried.
        const auto startOver = [&] {
            squad.setPosition(3, 3);
            data->setFloat(path("a") + "/ActionPoint", 2.0f, true);
        };
        unsigned int flags = 0;
        unsigned int steps = 0;
        for (const auto& cell : asSet(ranges.getRange().getMarkedCells()))
        {
            if (cell == std::make_pair(3, 3))
                continue;
            SCOPED_TRACE(std::to_string(cell.first) + "," + std::to_string(cell.second));
            startOver();
            const std::vector<int> cells = ranges.buildPath(cell.first, cell.second);
            flags = 0;
            squadManager->moveAlongPath(&squad, cells, flags, steps);
            EXPECT_EQ(0u, flags);
            EXPECT_EQ(cells.size() / 2, steps);
            EXPECT_FLOAT_EQ(node(ranges.getRange(), cell.first, cell.second).apLeft,
                            storedFloat(path("a") + "/ActionPoint"));
        }

        startOver();
        flags = 0;
        // Five steps between the two -1 cells cost nothing, and only the last step onto ground 0
        // costs 1, so 2 AP end as 1.
        squadManager->moveAlongPath(&squad, {3, 2, 3, 1, 3, 2, 3, 1, 3, 2, 3, 3}, flags, steps);
        EXPECT_EQ(6u, steps);
        EXPECT_FLOAT_EQ(1.0f, storedFloat(path("a") + "/ActionPoint")) << "to and fro gains nothing";
    }

    TEST_F(MoveRangeTest, computeMoveRangeShouldMakeNoMoreArrowsThanCellsWhenTheApIsHuge)
    {
        // 1e9 AP reaches all 63 cells other than the squad's own, and the arrows stop at that
        // count instead of one per AP.
        const Squad& squad = squadWithAp("a", 0, 0, 1.0e9f);
        PlayerRanges ranges;
        ranges.computeMoveRange(squad);
        EXPECT_EQ(ranges.getRange().getRangeMap().count(), 63u);
        EXPECT_EQ(ranges.getArrowCount(), 63u);
    }

    TEST_F(MoveRangeTest, playerRangesShouldTellTheSceneWhatToShowAndTakeItDownWhenLeaving)
    {
        // The scene is declared before the ranges' block, so it still records the "clear" sent
        // when the ranges are destroyed.
        RecordingRangeScene scene;
        const Squad& squad = squadWithAp("a", 0, 0, 2.0f);
        {
            PlayerRanges ranges;
            // 2 AP from the corner (0, 0) cover 6 cells, own cell included, and give 2 arrows.
            ranges.computeMoveRange(squad);
            EXPECT_EQ(scene.calls, (std::vector<std::string>{"mark 6", "arrows 2"}));
            EXPECT_EQ(asSet(scene.marked), (Cells{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}}));
            scene.calls.clear();
            // A one-cell path places arrow 0 on (1, 0) entered from the west and hides the spare
            // arrow 1.
            ranges.showPathArrows(true, 1, 0);
            EXPECT_EQ(scene.calls, (std::vector<std::string>{"place 0 1,0 2", "hide 1"}));
            EXPECT_TRUE(ranges.contains(1, 1));

            scene.calls.clear();
            // Leaving with false clears the scene and the shown range but keeps the path, while
            // leaving with true drops the path as well.
            ranges.leaveRangeMode(false);
            EXPECT_EQ(scene.calls, (std::vector<std::string>{"clear"}));
            EXPECT_FALSE(ranges.contains(1, 1));
            EXPECT_EQ(ranges.buildPath(1, 1).size(), 4u) << "kept for a walk to continue";
            ranges.leaveRangeMode(true);
            EXPECT_TRUE(ranges.buildPath(1, 1).empty());

            ranges.computeTargetCells(squad, 5, 1, 1);
            scene.calls.clear();
        }
        EXPECT_EQ(scene.calls, (std::vector<std::string>{"clear"})) << "the ranges go with their owner";
    }

    TEST_F(MoveRangeTest, aiComputeMoveRangeShouldBeBlockedBySquadsItsTeamSeesAndScoreEveryNode)
    {
        // The scout on hiding ground is unseen by team 2, so it does not block, while the guard it
        // sees does. 2 AP from (0, 0) therefore reach (1, 0), then (2, 0) and (1, 1) behind the
        // scout.
        setCellGround(1, 0, 2);
        squadWithAp("scout", 1, 0, 0.0f);  // hidden from the AI
        squadWithAp("guard", 0, 1, 0.0f);  // seen by it
        const Squad& wolf = squadWithAp("wolf", 0, 0, 2.0f, "Team2");

        AIMoveRange ai(2);
        ai.computeMoveRange(wolf);
        const RangeMap& nodes = ai.getRangeMap();
        EXPECT_NE(nodes.find(1, 0), nullptr) << "a player squad the AI has not seen";
        EXPECT_EQ(nodes.find(0, 1), nullptr);
        EXPECT_EQ(nodes.count(), 3u) << "(1, 0), (2, 0) and (1, 1) behind the unseen scout";
        for (const RangeNode* n : nodes.inKeyOrder())
            EXPECT_EQ(n->score, 100);
        // The AI check takes the squad as an argument, refuses a seen squad's cell, and refuses
        // (1, 0) when the AP offered is not more than the squad already had arriving there.
        float ap = 2.0f;
        EXPECT_FALSE(ai.canEnterCell(0, 1, ap, wolf));
        ap = 1.0f;
        EXPECT_FALSE(ai.canEnterCell(1, 0, ap, wolf)) << "reached already with more AP on its parent";
        // The same cell is open to a squad that has no nodes, and asking does not touch the wolf's
        // range.
        const Squad& other = squadWithAp("bear", 7, 7, 1.0f, "Team2");
        ap = 1.0f;
        EXPECT_TRUE(ai.canEnterCell(1, 0, ap, other)) << "another squad has reached nothing yet";
        EXPECT_EQ(ai.getRangeMap().count(), 3u) << "and the range stays the first squad's";

        ai.clearMoveRange();
        EXPECT_TRUE(ai.getRangeMap().empty());
    }
}
