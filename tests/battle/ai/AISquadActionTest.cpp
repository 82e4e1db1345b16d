// What one AI squad does in an update: turn toward its enemy when short of AP, change into line, walk to the
// best-scored cell and attack, rest or brace there; how the cells are scored; the replay pushed for each order;
// and the turn ending whatever the orders did (a walk refused on its first cell, a skill that never confirms,
// an order that changes something every time, a battle decided in the middle).
#include "battle/BattleAITest.h"

#include "battle/ranges/RangeMap.h"

#include <algorithm>

namespace
{
    class AISquadActionTest : public BattleAITest
    {
    protected:
        int score(BattleAIState& ai, int x, int y)
        {
            const RangeNode* node = ai.getRangeMap().find(x, y);
            return node == nullptr ? -999 : node->score;
        }

        static bool startsWith(const std::string& text, const std::string& prefix)
        {
            return text.compare(0, prefix.size(), prefix) == 0;
        }

        long count(const std::vector<std::string>& lines, const std::string& line)
        {
            return std::count(lines.begin(), lines.end(), line);
        }

        int gridX(const std::string& id) { return squadManager->find(id)->getGridX(); }
        int gridY(const std::string& id) { return squadManager->find(id)->getGridY(); }
    };
}

TEST_F(AISquadActionTest, squadShortOfApShouldOnlyTurnTowardTheNearestHostileAndTheNextSquadActWhenItFacesIt)
{
    Spec facing = ai(6, 10, 1.5f);
    squad("b", facing); // already faces north, toward the enemy
    Spec away = ai(5, 10, 1.5f);
    away.direction = Direction::South;
    squad("a", away);
    squad("p", player(5, 5));
    recordScenes();
    startTurn();

    frame();
    EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Attack,1,3", "AI:b,APLeft,1.5", "AI:a,APLeft,1.5",
                                                   "AI:a,ChangeDirection,0"}));
    EXPECT_EQ(storedInt(path("a") + "/Direction"), 0);
    EXPECT_FLOAT_EQ(storedFloat(path("a") + "/ActionPoint"), 1.5f) << "turning costs nothing";
    ASSERT_EQ(scenes->directed.size(), 1u);
    EXPECT_EQ(scenes->directed[0], (std::vector<std::string>{"Direction 1 0"}));

    EXPECT_EQ(playTurn(), 2) << "the replay, then an update in which nobody acts";
    EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:b,APLeft,1.5", "AI:a,APLeft,1.5"}));
}

TEST_F(AISquadActionTest, squadInCircleShouldChangeToLineFirstAndMoveTheNextUpdate)
{
    Spec circle = ai(5, 10, 5.0f);
    circle.formation = Formation::Circular;
    squad("a", circle);
    squad("p", player(5, 5));
    recordScenes();
    startTurn();

    frame();
    EXPECT_EQ(aiLines(),
              (std::vector<std::string>{"AI:Mission1,Attack,1,3", "AI:a,APLeft,5", "AI:a,ChangeFormation,0"}));
    EXPECT_FLOAT_EQ(storedFloat(path("a") + "/ActionPoint"), 3.0f);
    EXPECT_FLOAT_EQ(storedFloat(path("a") + "/APSetup"), 2.0f);
    EXPECT_EQ(storedInt(path("a") + "/Formation"), 0);
    ASSERT_EQ(scenes->directed.size(), 1u);
    EXPECT_EQ(scenes->directed[0], (std::vector<std::string>{"Formation 0 0"}));

    frame(); // the replay
    frame();
    const std::vector<std::string> lines = aiLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "AI:a,APLeft,3");
    EXPECT_EQ(lines[1], "AI:a,Move,5,10");
}

TEST_F(AISquadActionTest, badlyHurtSquadShouldKeepAwayFromTheCellBetweenTwoEnemiesAndRest)
{
    // The enemies stand on (4, 1) and (6, 1), their group centred on the free cell (5, 1) between them. A
    // penalty that grew with the distance would leave that cell the first of the best.
    Spec hurt = ai(5, 3, 5.0f);
    hurt.wounded = 11;
    squad("h", hurt);
    squad("p", player(4, 1));
    squad("q", player(6, 1));
    recordScenes();
    startTurn();

    frame();
    EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Assist,1,2,1", "AI:h,APLeft,5", "AI:h,Move,5,3",
                                                   "AI:4,3", "AI:3,3", "AI:h,Rest"}));
    EXPECT_EQ(std::make_pair(gridX("h"), gridY("h")), std::make_pair(3, 3));
    EXPECT_EQ(traced(), "cast h on h");
    ASSERT_EQ(scenes->directed.size(), 1u);
    const std::vector<std::string> replay = scenes->directed[0];
    ASSERT_GE(replay.size(), 3u);
    EXPECT_EQ(replay[0], "Move 0 from 5,3 4,3 3,3");
    EXPECT_EQ(replay[1], "Direction 0 2");
    EXPECT_TRUE(startsWith(replay[2], "Animation 0 ")) << "the rest behind the walk";
}

TEST_F(AISquadActionTest, proximityShouldCostACellMoreTheNearerItLiesToAHostileGroupOfTwoOrMore)
{
    Squad& s = squad("s", ai(5, 8));
    squad("p", player(4, 4));
    squad("q", player(6, 4));
    squad("lone", player(13, 8)); // a group of one costs nothing
    BattleAIState& ai = startTurn();
    ai.computeMoveRange(s);
    ai.scoreGroupProximity(0);
    const std::pair<std::pair<int, int>, int> expected[] = {{{5, 4}, 96}, {{5, 5}, 97}, {{5, 3}, 97}, {{5, 6}, 98},
                                                            {{7, 4}, 98}, {{5, 7}, 99}, {{8, 4}, 99}, {{9, 4}, 100},
                                                            {{5, 0}, 100}, {{12, 8}, 100}};
    for (const auto& cell : expected)
        EXPECT_EQ(score(ai, cell.first.first, cell.first.second), cell.second)
            << cell.first.first << "," << cell.first.second;

    ai.clearMoveRange();
    ai.computeMoveRange(s);
    ai.scoreGroupProximity(1);
    EXPECT_EQ(score(ai, 5, 4), 100) << "the excluded group costs nothing";
}

namespace
{
    struct ReserveCase
    {
        float ap;
        int score;
    };

    class AIApReserveTest : public AISquadActionTest, public ::testing::WithParamInterface<ReserveCase>
    {
    };

    // Every step costs 1.5: the cell east of the squad is reached with 1.5 AP less than it has.
    TEST_P(AIApReserveTest, scoreApReserveShouldTakeTheApACellLacksBelow4TruncatedTowardZero)
    {
        setCost(1.5f);
        const Squad& s = squad("s", ai(5, 5, GetParam().ap));
        BattleAIState ai(2);
        ai.computeMoveRange(s);
        ai.scoreApReserve();
        EXPECT_EQ(score(ai, 6, 5), GetParam().score);
    }

    INSTANTIATE_TEST_SUITE_P(Reserve, AIApReserveTest,
                             ::testing::Values(ReserveCase{4.0f, 98}, ReserveCase{5.4f, 99}, ReserveCase{5.5f, 100},
                                               ReserveCase{9.0f, 100}, ReserveCase{1.5f, 96}));
}

TEST_F(AISquadActionTest, approachShouldGive2ForEachStepNearerTheTargetAndTake2ForEachStepFarther)
{
    Squad& a = squad("a", ai(5, 10));
    squad("p", player(5, 2));
    BattleAIState& ai = startTurn();
    plan(ai);
    const std::uint16_t mission = ai.missionOfGroup(1);
    ASSERT_NE(mission, 0);
    ai.computeMoveRange(a);
    ai.scoreApproach(mission, &a);
    EXPECT_EQ(score(ai, 5, 8), 104);
    EXPECT_EQ(score(ai, 5, 9), 102);
    EXPECT_EQ(score(ai, 5, 11), 98);
    EXPECT_EQ(score(ai, 6, 10), 98);
    EXPECT_EQ(score(ai, 4, 9), 100);
}

namespace
{
    struct FlankCase
    {
        Direction facing;
        int north;
        int south;
        int west;
        int east;
    };

    class AIFlankTest : public AISquadActionTest, public ::testing::WithParamInterface<FlankCase>
    {
    };

    TEST_P(AIFlankTest, scoreFlankShouldGive2InFront4OnAFlankAnd6Behind)
    {
        const FlankCase& c = GetParam();
        Squad& a = squad("a", ai(8, 11));
        Spec enemy = player(8, 8);
        enemy.direction = c.facing;
        squad("e", enemy);
        BattleAIState& ai = startTurn();
        ai.computeMoveRange(a);
        ai.scoreFlank(1);
        EXPECT_EQ(score(ai, 8, 7), 100 + c.north);
        EXPECT_EQ(score(ai, 8, 9), 100 + c.south);
        EXPECT_EQ(score(ai, 7, 8), 100 + c.west);
        EXPECT_EQ(score(ai, 9, 8), 100 + c.east);
        EXPECT_EQ(score(ai, 7, 7), 100) << "a diagonal cell is not beside it";
    }

    INSTANTIATE_TEST_SUITE_P(Facing, AIFlankTest,
                             ::testing::Values(FlankCase{Direction::North, 2, 6, 4, 4},
                                               FlankCase{Direction::South, 6, 2, 4, 4},
                                               FlankCase{Direction::West, 4, 4, 2, 6},
                                               FlankCase{Direction::East, 4, 4, 6, 2}));

    struct TieCase
    {
        int x;
        int y;
        std::vector<std::string> lines;
        int toX;
        int toY;
    };

    class AITieTest : public AISquadActionTest, public ::testing::WithParamInterface<TieCase>
    {
    };

    // A badly hurt squad with no enemy in sight: every cell it reaches with 4 AP or more scores 100, and the
    // first of them in key order (smallest y, then smallest x) wins.
    TEST_P(AITieTest, bestCellShouldBeTheFirstInKeyOrderOfTheBestAndTheOwnCellMeansNoWalk)
    {
        const TieCase& c = GetParam();
        Spec hurt = ai(c.x, c.y);
        hurt.wounded = 11;
        squad("h", hurt);
        startTurn();
        frame();
        std::vector<std::string> lines = aiLines();
        // The cells walked through: which of the equal ways the fill found first is not the point here.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.compare(0, 5, "AI:h,") != 0; }),
                    lines.end());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(std::make_pair(gridX("h"), gridY("h")), std::make_pair(c.toX, c.toY));
    }

    INSTANTIATE_TEST_SUITE_P(Ties, AITieTest,
                             ::testing::Values(TieCase{5, 5, {"AI:h,APLeft,10", "AI:h,Move,5,5", "AI:h,Rest"}, 4, 0},
                                               TieCase{0, 0, {"AI:h,APLeft,10", "AI:h,Rest"}, 0, 0}));

    struct ArrivalCase
    {
        const char* name;
        float ap;
        const char* apText;
        /// The turns the squad's "Attack" still waits; -1: the squad does not know it.
        int attackCoolDown;
        const char* order;
        float apAfter;
    };

    class AIArrivalTest : public AISquadActionTest, public ::testing::WithParamInterface<ArrivalCase>
    {
    };

    // Steps cost 1.5, so the squad's best cell is its own, between two enemies that face it.
    TEST_P(AIArrivalTest, squadOnItsCellShouldAttackTheWeakestNeighbourOnlyWhenItHasMoreApThanTheAttackCosts)
    {
        const ArrivalCase& c = GetParam();
        setCost(1.5f);
        Spec own = ai(5, 5, c.ap);
        own.skills = c.attackCoolDown >= 0;
        squad("a", own);
        if (c.attackCoolDown < 0)
            for (const char* skill : {"Rest", "Defence"})
                learn("a", skill);
        else
            learn("a", "Attack", c.attackCoolDown + 1); // one less once the turn has begun
        Spec strong = player(5, 4);
        strong.soldiers = 12;
        strong.direction = Direction::South;
        squad("e12", strong);
        Spec weak = player(6, 5);
        weak.soldiers = 8;
        weak.direction = Direction::West;
        squad("e8", weak);
        recordScenes();
        startTurn();
        frame();
        EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Assist,1,2,1", c.apText, c.order}));
        EXPECT_EQ(std::make_pair(gridX("a"), gridY("a")), std::make_pair(5, 5));
        EXPECT_FLOAT_EQ(storedFloat(path("a") + "/ActionPoint"), c.apAfter) << "the order was confirmed and charged";
    }

    INSTANTIATE_TEST_SUITE_P(
        Arrival, AIArrivalTest,
        ::testing::Values(ArrivalCase{"attack", 2.5f, "AI:a,APLeft,2.5", 0, "AI:a,Attack,e8", 0.5f},
                          ArrivalCase{"apEqualToTheCost", 2.0f, "AI:a,APLeft,2", 0, "AI:a,Defence", 0.0f},
                          ArrivalCase{"attackCoolingDown", 2.5f, "AI:a,APLeft,2.5", 1, "AI:a,Defence", 0.0f},
                          ArrivalCase{"attackUnknown", 2.5f, "AI:a,APLeft,2.5", -1, "AI:a,Defence", 0.0f}),
        [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });
}

TEST_F(AISquadActionTest, walkRefusedOnItsFirstCellByAnUnseenSquadShouldEndTheSquadsTurn)
{
    squad("a", ai(2, 5));
    Spec hidden = player(3, 5);
    hidden.covert = 5.0f;
    squad("h", hidden);
    squad("p", player(10, 5));
    recordScenes();
    startTurn();

    frame();
    EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Assault,1", "AI:a,APLeft,10", "AI:a,Move,2,5"}));
    EXPECT_EQ(std::make_pair(gridX("a"), gridY("a")), std::make_pair(2, 5));
    ASSERT_EQ(scenes->directed.size(), 1u);
    EXPECT_EQ(scenes->directed[0], (std::vector<std::string>{"Move 0 from 2,5", "Direction 0 0"}));

    EXPECT_GT(playTurn(), 0) << "the AI's turn went on for ever";
    EXPECT_EQ(count(log->startingWith("AI:a,"), "AI:a,Move,2,5"), 1);
}

TEST_F(AISquadActionTest, skillThatNeverConfirmsShouldBeOrderedOnceAndItsReplayPlayed)
{
    addSkill("Rest", 4, "test_order_unconfirmed.lua", 0, 2, 2.0f, 0, 0);
    Spec hurt = ai(0, 0);
    hurt.wounded = 11;
    squad("h", hurt);
    recordScenes();
    startTurn();

    EXPECT_GT(playTurn(), 0) << "the AI's turn went on for ever";
    EXPECT_EQ(linesOf("h"), (std::vector<std::string>{"AI:h,APLeft,10", "AI:h,Rest"}));
    ASSERT_EQ(scenes->directed.size(), 1u);
    ASSERT_EQ(scenes->directed[0].size(), 1u);
    EXPECT_TRUE(startsWith(scenes->directed[0][0], "Animation 0 ")) << "what the script showed is played";
    EXPECT_FLOAT_EQ(storedFloat(path("h") + "/ActionPoint"), 10.0f);
}

TEST_F(AISquadActionTest, squadWhoseOrdersAlwaysChangeSomethingShouldStillActABoundedNumberOfTimes)
{
    // Its rest turns it a quarter each time and never confirms, so no AP is ever spent.
    addSkill("Rest", 4, "test_ai_fidget.lua", 0, 2, 2.0f, 0, 0);
    Spec hurt = ai(0, 0);
    hurt.wounded = 11;
    squad("h", hurt);
    startTurn();

    EXPECT_GT(playTurn(), 0) << "the AI's turn went on for ever";
    EXPECT_EQ(count(linesOf("h"), "AI:h,Rest"), BattleAIState::MaxActionsPerSquad);
}

TEST_F(AISquadActionTest, skillRefusedAfterAWalkShouldReplayTheWalkAtOnce)
{
    // Steps of 0.5 AP bring the squad beside the enemy with AP to spare; it knows no skill, so its defence is
    // refused after the walk.
    setCost(0.5f);
    Spec unskilled = ai(2, 5);
    unskilled.skills = false;
    squad("a", unskilled);
    squad("p", player(10, 5));
    recordScenes();
    startTurn();

    frame();
    const std::vector<std::string> lines = linesOf("a");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "AI:a,Move,2,5");
    EXPECT_EQ(lines.back(), "AI:a,Defence");
    EXPECT_NE(std::make_pair(gridX("a"), gridY("a")), std::make_pair(2, 5));
    ASSERT_EQ(scenes->directed.size(), 1u) << "the walk is played now, not with some later order";
    EXPECT_TRUE(startsWith(scenes->directed[0][0], "Move 0 from 2,5 "));
    EXPECT_EQ(squadManager->chainHead, nullptr);

    EXPECT_GT(playTurn(), 0);
    EXPECT_EQ(scenes->directed.size(), 1u) << "a defence refused where it stands shows nothing";
}

TEST_F(AISquadActionTest, turnWithoutAnySceneShouldJudgeOrdersByTheirEffectAndEnd)
{
    Spec circle = ai(2, 5, 12.0f);
    circle.formation = Formation::Circular;
    squad("a", circle);
    squad("p", player(10, 5));
    startTurn();

    frame();
    EXPECT_EQ(battle->subStateCount(), 2u) << "no director without a scene";
    EXPECT_EQ(linesOf("a"), (std::vector<std::string>{"AI:a,APLeft,12", "AI:a,ChangeFormation,0"}));
    EXPECT_GT(playTurn(), 0);
    const std::vector<std::string> lines = linesOf("a");
    EXPECT_EQ(count(lines, "AI:a,Move,2,5"), 1);
    EXPECT_EQ(count(lines, "AI:a,Attack,p"), 1);
    EXPECT_EQ(traced(), "cast a on p");
}

TEST_F(AISquadActionTest, turnShouldWalkAttackAndEndWithEveryOrderReplayed)
{
    squad("a", ai(2, 4));
    squad("b", ai(3, 7));
    squad("p", player(9, 5));
    recordScenes();
    startTurn();

    const int frames = playTurn();
    ASSERT_GT(frames, 0);
    EXPECT_EQ(journal.back(), "resume rotation") << "the turn rotation goes on";
    for (const char* id : {"a", "b"})
    {
        const std::vector<std::string> lines = linesOf(id);
        const std::string walked = std::string("AI:") + id + ",Move,";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return startsWith(line, walked); }))
            << id;
        EXPECT_EQ(count(lines, std::string("AI:") + id + ",Attack,p"), 1) << id;
        EXPECT_EQ(std::abs(gridX(id) - 9) + std::abs(gridY(id) - 5), 1) << id << " stands beside the enemy";
    }
    EXPECT_EQ(static_cast<int>(scenes->directed.size()) * 2 + 1, frames)
        << "every update but the last gave an order whose replay took a frame";
}

namespace
{
    class AIDecidedBattleTest : public AISquadActionTest, public ::testing::WithParamInterface<bool>
    {
    };

    // A rest that decides the battle: its replay still plays (with a scene), then the AI's state pops at its
    // next update without an order, and the battle returns to the story; the other squad never acts.
    TEST_P(AIDecidedBattleTest, battleDecidedDuringTheTurnShouldGiveNoFurtherOrder)
    {
        addSkill("Rest", 4, "test_ai_decide.lua", 0, 2, 2.0f, 0, 0);
        Spec hurt = ai(0, 0);
        hurt.wounded = 11;
        squad("h", hurt);
        Spec other = ai(10, 10);
        other.wounded = 11;
        squad("g", other);
        if (GetParam())
            recordScenes();
        startTurn();

        frame();
        EXPECT_EQ(linesOf("h"), (std::vector<std::string>{"AI:h,APLeft,10", "AI:h,Rest"}));
        EXPECT_TRUE(battle->isExiting());
        EXPECT_EQ(states->currentType(), GameState::Battle);
        frame();
        EXPECT_EQ(states->currentType(), GameState::Story);
        EXPECT_TRUE(linesOf("g").empty());
        EXPECT_EQ(linesOf("h").size(), 2u);
    }

    INSTANTIATE_TEST_SUITE_P(Scenes, AIDecidedBattleTest, ::testing::Bool());
}

TEST_F(AISquadActionTest, squadBelowACliffShouldWalkRoundItToTheWayUpNotWaitBelowTheTarget)
{
    // A cliff along x = 6 from the north edge down to y = 7; the enemy stands on top of it, three cells east of
    // the squad as the crow flies but eleven as it walks, round the cliff's southern end. Every cell the squad
    // reaches lies farther from the enemy as the crow flies than its own.
    wall(6, 0, 6, 7);
    squad("a", ai(5, 4, 4.0f));
    squad("p", player(8, 4));
    recordScenes();
    startTurn();

    frame();
    EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Attack,1,3", "AI:a,APLeft,4", "AI:a,Move,5,4",
                                                   "AI:5,5", "AI:5,6", "AI:5,7", "AI:5,8"}));
    EXPECT_EQ(std::make_pair(gridX("a"), gridY("a")), std::make_pair(5, 8));
}

TEST_F(AISquadActionTest, squadCutOffFromItsTargetShouldMeasureEveryCellAsTheCrowFlies)
{
    // Water all round the enemy: no way leads there, and the squad still closes in as near as it can.
    wall(7, 2, 11, 2);
    wall(7, 6, 11, 6);
    wall(7, 3, 7, 5);
    wall(11, 3, 11, 5);
    squad("a", ai(3, 4, 3.0f));
    squad("p", player(9, 4));
    recordScenes();
    startTurn();

    frame();
    EXPECT_EQ(aiLines(), (std::vector<std::string>{"AI:Mission1,Assault,1", "AI:a,APLeft,3", "AI:a,Move,3,4",
                                                   "AI:4,4", "AI:5,4", "AI:6,4"}));
}
