// The AI's picture of the battle: its squads and the hostile squads it sees grouped, the missions planned about
// the hostile groups (with their log lines), the rally point, the scores by which own groups take missions, and
// missions dropped once what they were about is gone.
#include "battle/BattleAITest.h"

#include "battle/ai/SquadGroup.h"

#include <set>
#include <utility>

namespace
{
    using Cells = std::set<std::pair<int, int>>;

    Cells cellsOf(const SquadGroup& group)
    {
        Cells cells;
        for (const Squad* member : group.getMembers())
            cells.emplace(member->getGridX(), member->getGridY());
        return cells;
    }

    std::pair<int, int> centreOf(const SquadGroup& group) { return {group.getCentreX(), group.getCentreY()}; }

    class AIPlanningTest : public BattleAITest
    {
    };
}

TEST_F(AIPlanningTest, startTurnShouldGroupSquadsWithinThreeCellsOnTheirTruncatedMeanAndNeverMergeGroups)
{
    squad("a", ai(3, 3));
    squad("b", ai(6, 4)); // 4 away from a: a group of its own
    squad("c", ai(5, 3)); // close to both: the first group in id order takes it
    squad("p", player(2, 10));
    squad("q", player(5, 10)); // 3 away from p
    squad("r", player(12, 12));
    Spec ally = ai(14, 2);
    ally.team = "Team3";
    data->setString("GameData/BattleData/Team/Team3/Relation", "enemy1", true);
    squad("ally", ally); // on the AI's side: neither own nor hostile
    Spec dead = player(0, 15);
    squad("dead", dead).markDead();

    BattleAIState& ai = startTurn();

    ASSERT_EQ(ai.getOwnGroups().size(), 2u);
    EXPECT_EQ(cellsOf(*ai.getOwnGroups().at(1)), (Cells{{3, 3}, {5, 3}}));
    EXPECT_EQ(centreOf(*ai.getOwnGroups().at(1)), std::make_pair(4, 3));
    EXPECT_EQ(cellsOf(*ai.getOwnGroups().at(2)), (Cells{{6, 4}}));
    ASSERT_EQ(ai.getEnemyGroups().size(), 2u);
    EXPECT_EQ(cellsOf(*ai.getEnemyGroups().at(1)), (Cells{{2, 10}, {5, 10}}));
    EXPECT_EQ(centreOf(*ai.getEnemyGroups().at(1)), std::make_pair(3, 10)) << "(2 + 5) / 2 drops the half";
    EXPECT_EQ(cellsOf(*ai.getEnemyGroups().at(2)), (Cells{{12, 12}}));
    EXPECT_FLOAT_EQ(storedFloat(path("a") + "/ActionPoint"), 10.0f) << "the team's squads began their turn";
}

TEST_F(AIPlanningTest, refreshShouldDropTheDeadLogEveryLiveSquadAndGroupHostilesSeenSince)
{
    Squad& a = squad("a", ai(3, 3));
    squad("b", ai(4, 3));
    Spec hidden = player(10, 10);
    hidden.covert = 5.0f;
    Squad& lurker = squad("lurker", hidden);
    Squad& p = squad("p", player(12, 3));
    BattleAIState& ai = startTurn();
    ASSERT_EQ(ai.getEnemyGroups().size(), 1u) << "the hidden squad is not seen";

    a.markDead();
    p.markDead();
    lurker.setViewBy(2);
    log->clear();
    ai.refreshGroups();

    EXPECT_EQ(log->startingWith("AI:SquadPos"),
              (std::vector<std::string>{"AI:SquadPos,b,4,3", "AI:SquadPos,lurker,10,10"}));
    ASSERT_EQ(ai.getOwnGroups().size(), 1u);
    EXPECT_EQ(cellsOf(*ai.getOwnGroups().at(1)), (Cells{{4, 3}}));
    EXPECT_EQ(centreOf(*ai.getOwnGroups().at(1)), std::make_pair(4, 3));
    ASSERT_EQ(ai.getEnemyGroups().size(), 1u) << "the dead squad's group is gone";
    EXPECT_EQ(ai.getEnemyGroups().begin()->first, 2) << "hostile ids go on counting";
    EXPECT_EQ(cellsOf(*ai.getEnemyGroups().at(2)), (Cells{{10, 10}}));
}

namespace
{
    struct MissionCase
    {
        const char* name;
        std::vector<std::pair<int, int>> own;
        std::vector<std::pair<int, int>> hostile;
        std::vector<std::string> lines;
    };

    class AIMissionTableTest : public AIPlanningTest, public ::testing::WithParamInterface<MissionCase>
    {
    };

    TEST_P(AIMissionTableTest, planMissionsShouldPickTheMissionByTheTable)
    {
        const MissionCase& c = GetParam();
        int i = 0;
        for (const auto& cell : c.own)
            squad("own" + std::to_string(i++), ai(cell.first, cell.second));
        for (const auto& cell : c.hostile)
            squad("foe" + std::to_string(i++), player(cell.first, cell.second));
        BattleAIState& ai = startTurn();
        aiLines();
        plan(ai);
        EXPECT_EQ(aiLines(), c.lines);
    }

    INSTANTIATE_TEST_SUITE_P(
        Missions, AIMissionTableTest,
        ::testing::Values(
            // Two groups of 2 within 5 of a group of 3: the second one brings near to 4.
            MissionCase{"attack",
                        {{5, 8}, {5, 9}, {12, 10}, {13, 10}},
                        {{8, 8}, {9, 8}, {10, 8}},
                        {"AI:Mission1,Attack,1,5"}},
            // One group of 2 two cells from a group of 4.
            MissionCase{"assist",
                        {{9, 10}, {10, 10}},
                        {{8, 8}, {9, 8}, {10, 8}, {11, 8}},
                        {"AI:Mission1,Assist,1,4,1"}},
            // Every own group as strong as the far hostile one.
            MissionCase{"assault", {{1, 1}, {14, 1}}, {{13, 14}}, {"AI:Mission1,Assault,1"}},
            // Two weaker groups to the south, two to the east: South wins the tie; their mean is (8, 12).
            MissionCase{"rallySouth",
                        {{7, 12}, {10, 13}, {15, 2}, {15, 6}},
                        {{8, 4}, {9, 4}},
                        {"AI:Mission1,Rally,1,3,8,8"}},
            // One to the south, two to the east: toward the east groups' mean (15, 4).
            MissionCase{"rallyEast", {{7, 12}, {15, 2}, {15, 6}}, {{8, 4}, {9, 4}}, {"AI:Mission1,Rally,1,3,12,4"}},
            // No own group at all: an attack wanting 2 more.
            MissionCase{"alone", {}, {{8, 4}, {9, 4}}, {"AI:Mission1,Attack,1,4"}}),
        [](const ::testing::TestParamInfo<MissionCase>& info) { return std::string(info.param.name); });
}

TEST_F(AIPlanningTest, assistingMissionShouldGoToTheGroupItSupportsWithTheScore100)
{
    squad("a", ai(9, 10));
    squad("b", ai(10, 10));
    for (int x = 8; x < 12; ++x)
        squad("foe" + std::to_string(x), player(x, 8));
    BattleAIState& ai = startTurn();
    plan(ai);
    EXPECT_EQ(ai.missionOfGroup(1), 1);
    EXPECT_EQ(ai.missionScore(1, 1), std::optional<std::int16_t>(100));
}

namespace
{
    struct RallyCase
    {
        const char* name;
        std::vector<std::pair<int, int>> centres;
        bool found;
        int x;
        int y;
    };

    class AIRallyPointTest : public ::testing::TestWithParam<RallyCase>
    {
    };

    // A group centred on the hostile centre is always within 5 of it, so planMissions never gets there with
    // one: the rule is asked directly.
    TEST_P(AIRallyPointTest, rallyPointShouldLeadFourCellsTowardTheLongestListOfGroups)
    {
        const RallyCase& c = GetParam();
        int x = -1;
        int y = -1;
        EXPECT_EQ(BattleAIState::rallyPoint(8, 4, c.centres, x, y), c.found);
        if (c.found)
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y));
    }

    INSTANTIATE_TEST_SUITE_P(
        Points, AIRallyPointTest,
        ::testing::Values(
            RallyCase{"none", {}, false, 0, 0},
            // On the centre: no way to go, and no division by a zero length.
            RallyCase{"onTheCentre", {{8, 4}}, true, 8, 4},
            // The group on the centre counts as north, so the north list is the longest.
            RallyCase{"onTheCentreCountsAsNorth", {{8, 4}, {8, 0}, {8, 9}}, true, 8, 0},
            RallyCase{"diagonal", {{14, 12}}, true, 10, 7},
            RallyCase{"westBeatsEast", {{1, 4}, {15, 4}}, true, 4, 4}),
        [](const ::testing::TestParamInfo<RallyCase>& info) { return std::string(info.param.name); });

    struct BlockingCase
    {
        const char* name;
        /// Where the blocking group's members stand relative to the first case.
        int dx;
        int dy;
        int blocking;
        int score;
    };

    class AIAssignmentTest : public AIPlanningTest, public ::testing::WithParamInterface<BlockingCase>
    {
    };

    // An own group centred on (10, 10) and an attack on a hostile group centred on (14, 12) wanting 3 with 1
    // squad assigned: 50 - 6 + 3 x 2, less the other hostile group's 2 squads when they stand at (12, 11) in
    // the way, not when they stand at (8, 8) behind.
    TEST_P(AIAssignmentTest, attackScoreShouldCountTheHostileSquadsInTheWay)
    {
        const BlockingCase& c = GetParam();
        makeMap(20);
        squad("c", ai(17, 14)); // own group 1: near enough to the target to make it an attack
        squad("a1", ai(10, 10)); // own group 2, centred on (10, 10)
        squad("a2", ai(10, 11));
        squad("target", player(14, 12));
        // Three squads in a chain; once the link dies the two left are centred 3 cells from the target, too far
        // from it to join its group.
        squad("link", player(11 + c.dx, 10 + c.dy));
        squad("b1", player(11 + c.dx, 13 + c.dy));
        squad("b2", player(13 + c.dx, 9 + c.dy));
        BattleAIState& ai = startTurn();
        squadManager->find("link")->markDead();
        aiLines();
        plan(ai);

        EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Attack,1,3", "AI:Mission2,Attack,2,4"}));
        ASSERT_EQ(ai.getEnemyGroups().size(), 2u);
        EXPECT_EQ(centreOf(*ai.getEnemyGroups().at(2)), std::make_pair(12 + c.dx, 11 + c.dy));
        EXPECT_EQ(ai.missionOfGroup(1), 1) << "the near group took the attack first";
        EXPECT_EQ(ai.assignedStrength(1), 1);
        EXPECT_EQ(ai.blockingStrength(14, 12, 10, 10, 1), c.blocking);
        EXPECT_EQ(ai.missionScore(1, 2), std::optional<std::int16_t>(c.score));
        EXPECT_EQ(ai.blockingStrength(14, 12, 10, 10, 0), 0) << "no excluded group: nothing blocks";
    }

    INSTANTIATE_TEST_SUITE_P(Blocking, AIAssignmentTest,
                             ::testing::Values(BlockingCase{"inTheWay", 0, 0, 2, 48},
                                               BlockingCase{"behind", -4, -3, 0, 50}),
                             [](const ::testing::TestParamInfo<BlockingCase>& info) {
                                 return std::string(info.param.name);
                             });
}

TEST_F(AIPlanningTest, groupShouldTakeTheMissionItCanWalkToBeforeOneAsNearAcrossAWall)
{
    // Two lone enemies four cells from the group as the crow flies; the first behind a wall along y = 7 that
    // ends at x = 11, eighteen steps away as a squad walks round it.
    wall(0, 7, 11, 7);
    squad("a", ai(5, 5));
    squad("behind", player(5, 9));
    squad("open", player(9, 5));
    BattleAIState& ai = startTurn();
    aiLines();
    plan(ai);

    ASSERT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Attack,1,3", "AI:Mission2,Attack,2,3"}));
    EXPECT_EQ(ai.missionOfGroup(1), 2);
    // 50 - 18 + 3 x 3
    EXPECT_EQ(ai.missionScore(1, 1), std::optional<std::int16_t>(41));
}

TEST_F(AIPlanningTest, missionAboutAGroupNoWayLeadsToShouldMeasureTheWayAsTheCrowFlies)
{
    // A hostile squad walled in on (12, 12): no walk reaches it, so its mission is as far as the straight
    // line, 14, while the open one is 4 steps away. The walled-in squad is too far for an attack: an assault
    // wanting 1.
    wall(11, 11, 13, 11);
    wall(11, 13, 13, 13);
    wall(11, 12, 11, 12);
    wall(13, 12, 13, 12);
    squad("a", ai(5, 5));
    squad("walledIn", player(12, 12));
    squad("open", player(9, 5));
    BattleAIState& ai = startTurn();
    aiLines();
    plan(ai);

    ASSERT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Assault,1", "AI:Mission2,Attack,2,3"}));
    EXPECT_EQ(ai.missionOfGroup(1), 2);
    // 50 - 14 - 1 (the open squad stands in that way) + 3 x 1, and 50 - 4 + 3 x (3 - 1)
    EXPECT_EQ(ai.missionScore(1, 1), std::optional<std::int16_t>(38));
    EXPECT_EQ(ai.missionScore(2, 1), std::optional<std::int16_t>(52));
}

TEST_F(AIPlanningTest, overAssignedMissionShouldCountTheSquadsTooManyAgainstIt)
{
    // Five own squads in one group near a lone hostile squad: its attack wants 3, so the group counts 2 too
    // many once it is assigned.
    for (int x = 2; x < 7; ++x)
        squad("own" + std::to_string(x), ai(x, 10));
    squad("foe", player(4, 12));
    BattleAIState& ai = startTurn();
    plan(ai);
    ASSERT_EQ(ai.missionOfGroup(1), 1);
    EXPECT_EQ(ai.assignedStrength(1), 5);
    // 50 - 2 (centre (4, 10) to (4, 12)) + 3 x (3 - 5)
    EXPECT_EQ(ai.missionScore(1, 1), std::optional<std::int16_t>(42));
}

TEST_F(AIPlanningTest, missionsShouldBeDroppedOnceTheirHostileGroupOrTheGroupTheyAssistIsGone)
{
    Squad& a = squad("a", ai(9, 10));
    Squad& b = squad("b", ai(10, 10));
    std::vector<Squad*> foes;
    for (int x = 8; x < 12; ++x)
        foes.push_back(&squad("foe" + std::to_string(x), player(x, 8)));
    Squad& far = squad("far", player(14, 1));
    BattleAIState& ai = startTurn();
    aiLines();
    plan(ai);
    ASSERT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Assist,1,4,1", "AI:Mission2,Assault,2"}));

    // The assisted group is wiped out: its assist goes, and the hostile group is planned again.
    a.markDead();
    b.markDead();
    plan(ai);
    EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission3,Attack,1,6"})) << "ids are not used again";
    EXPECT_EQ(ai.getMissions().count(1), 0u);

    // The hostile groups are wiped out: their missions go and nothing new is planned.
    for (Squad* foe : foes)
        foe->markDead();
    far.markDead();
    plan(ai);
    EXPECT_TRUE(ai.getMissions().empty());
    EXPECT_TRUE(aiLines().empty());
}

namespace
{
    struct HurtCase
    {
        int soldiers;
        int wounded;
        bool badlyHurt;
    };

    class AIBadlyHurtTest : public ::testing::TestWithParam<HurtCase>
    {
    };

    TEST_P(AIBadlyHurtTest, isBadlyHurtShouldWantMoreWoundedThanHalfTheSoldiersAtMost15OfMoreThan10)
    {
        EXPECT_EQ(BattleAIState::isBadlyHurt(GetParam().soldiers, GetParam().wounded), GetParam().badlyHurt);
    }

    INSTANTIATE_TEST_SUITE_P(Hurt, AIBadlyHurtTest,
                             ::testing::Values(HurtCase{20, 11, true}, HurtCase{20, 10, false}, HurtCase{10, 9, false},
                                               HurtCase{11, 6, true}, HurtCase{40, 16, true},
                                               HurtCase{40, 15, false}));
}
