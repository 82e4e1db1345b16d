/*
 * Checks how squads roll and take attacks, and how melee, ranged, magic and missile fights resolve
 * through Squad and SquadManager, with the shared std::rand sequence seeded so the dice can be
 * predicted. The fixture builds squads from the data tree with only the given modifier values.
 * Tests then feed the rolls from rollAttacks into takeAttacks, or run one SquadManager order.
 * Afterwards they check the stored UnitNumber and WoundNum, isDead, and the cut-scene links taken
 * from a recording factory. Parameter tables cover die faces, soldier-by-soldier losses, and
 * totals or shares beyond int's range.
 */
#include "battle/BattleOrderTest.h"

#include "battle/orders/SquadManager.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    using Links = std::vector<std::string>;

    // Shared fixture for every combat test: static soldier data, squad building, trigger setup and
    // die prediction all sit on top of BattleOrderTest.
    class CombatTest : public BattleOrderTest
    {
    protected:
        void SetUp() override
        {
            BattleOrderTest::SetUp();
            // Woundable gets an Injury of 1 and Brittle 0; fighter gives every squad Brittle, and
            // TakeAttacksTest switches some squads to Woundable to see the difference.
            data->setInt("StaticData/SoilderData/Woundable/Injury", 1, true);
            data->setInt("StaticData/SoilderData/Brittle/Injury", 0, true);
        }

        /// A squad whose only values are the ones given (all others 0), of a soldier type that cannot be wounded.
        Squad& fighter(const std::string& id, int x, int y, const char* team, int soldiers,
                       std::initializer_list<std::pair<int, float>> values, Direction facing = Direction::North)
        {
            SquadSpec spec;
            spec.x = x;
            spec.y = y;
            spec.team = team;
            spec.soldiers = soldiers;
            spec.direction = facing;
            Squad& squad = addSquad(id, spec);
            // Both values are overwritten after addSquad, so whatever the spec left there no
            // longer counts.
            data->setInt(path(id) + "/WoundNum", 0, true);
            data->setString(path(id) + "/SoilderId", "Brittle", true);
            for (const auto& value : values)
                addModifier(id, ModifierType::Additive, value.first, value.second);
            return squad;
        }

        /// The ids of the squad's modifier entries.
        std::vector<std::string> modifiers(const std::string& id) { return data->childNames(path(id) + "/ModifierList"); }

        // Registers and activates a UnitDead trigger running ondead from test_trigger.lua; the
        // kill test expects its trace "dead Wolf".
        void addDeathTrigger()
        {
            triggers->activateTrigger(triggers->addTrigger("UnitDead", "test_trigger.lua", "ondead",
                                                           "GameData/BattleData/TriggerContext"));
        }

        // Reproduces the squad's die for a seed by reseeding and drawing count faces. It leaves
        // the generator count draws further on, so a caller must reseed with the same seed before
        // letting a squad roll.
        static std::vector<int> dice(unsigned int seed, int count)
        {
            std::srand(seed);
            std::vector<int> faces;
            for (int i = 0; i < count; ++i)
            {
                const int face = std::rand() % 20;
                // Maps the face: 19 becomes +100, 0 becomes -100, and 1 to 18 count as drawn, e.g.
                // 7 stays 7.
                faces.push_back(face == 19 ? 100 : face == 0 ? -100 : face);
            }
            return faces;
        }
    };

    // ---- The die ------------------------------------------------------------------------------------------

    /// A seed whose first die shows the face.
    unsigned int seedForFace(int face)
    {
        // Tries seeds from 1 upward. The generator is left one draw past the face, which is why
        // callers seed again with the returned value.
        for (unsigned int seed = 1;; ++seed)
        {
            std::srand(seed);
            if (std::rand() % 20 == face)
                return seed;
        }
    }

    // One single-soldier duel: the Attack and Defence values, the face to force, the roll
    // rollAttacks must return (base plus die), and whether the target dies.
    struct DieCase
    {
        const char* name;
        int face;
        float attack;
        float defence;
        int roll;
        bool hits;
    };

    class DieTest : public CombatTest, public ::testing::WithParamInterface<DieCase>
    {
    };

    // Fault mended: a 19 counted +119, so it broke through defences a 19 cannot (Defence 95 saves up to 105).
    TEST_P(DieTest, oneSoldiersRollShouldCountNineteenAsPlus100AndZeroAsMinus100)
    {
        const DieCase& c = GetParam();
        // For face 19, Attack 5 and Defence 94: 5 + 100 = 105 is above 94 + 10 = 104, so the wolf
        // dies; at Defence 95 the same 105 is saved.
        Squad& attacker = fighter("Guard", 1, 1, "Team1", 1, {{ModifierAttribute::Attack, c.attack}});
        Squad& target = fighter("Wolf", 1, 2, "Team2", 1, {{ModifierAttribute::Defence, c.defence}});
        // Seeds again because seedForFace already consumed the face it found.
        std::srand(seedForFace(c.face));

        const std::vector<int> rolls = attacker.rollAttacks(false, false, Direction::South);
        // Stops before takeAttacks if the roll is wrong, so a bad roll is not reported as a wrong
        // death.
        ASSERT_EQ(std::vector<int>{c.roll}, rolls);
        target.takeAttacks(Direction::North, false, rolls);

        // With one soldier, any hit leaves the squad dead.
        EXPECT_EQ(c.hits, target.isDead());
    }

    // A roll is saved up to the defence + 10.
    INSTANTIATE_TEST_SUITE_P(
        Faces, DieTest,
        ::testing::Values(DieCase{"nineteenAloneHitsBase5AgainstDefence50", 19, 5.0f, 50.0f, 105, true},
                          DieCase{"eighteenIsSavedBase5AgainstDefence50", 18, 5.0f, 50.0f, 23, false},
                          DieCase{"oneCountsAsItFalls", 1, 5.0f, 50.0f, 6, false},
                          DieCase{"zeroCountsMinus100", 0, 5.0f, 50.0f, -95, false},
                          DieCase{"nineteenIsSavedBase5AgainstDefence95", 19, 5.0f, 95.0f, 105, false},
                          DieCase{"nineteenHitsBase5AgainstDefence94", 19, 5.0f, 94.0f, 105, true},
                          DieCase{"zeroIsSavedBase200AgainstDefence90", 0, 200.0f, 90.0f, 100, false},
                          DieCase{"zeroHitsBase200AgainstDefence89", 0, 200.0f, 89.0f, 100, true}),
        [](const ::testing::TestParamInfo<DieCase>& info) { return std::string(info.param.name); });

    // ---- Taking rolls, a table of fixed rolls against Defence 50 (saved up to 60) --------------------------

    struct TakeCase
    {
        const char* name;
        int soldiers;
        // WoundNum written before the attack.
        int wounded;
        // SoilderId of the defending squad, Brittle or Woundable.
        const char* soldierType;
        // Rolls passed straight to takeAttacks, in order.
        std::vector<int> rolls;
        int soldiersAfter;
        int woundedAfter;
        bool dead;
    };

    class TakeAttacksTest : public CombatTest, public ::testing::WithParamInterface<TakeCase>
    {
    };

    TEST_P(TakeAttacksTest, takeAttacksShouldCountSavesWoundsAndDeathsSoldierBySoldier)
    {
        const TakeCase& c = GetParam();
        // Every case defends with Defence 50 and Injury 0.5, so healthy soldiers save up to 60 and
        // wounded ones up to 35.
        Squad& squad = fighter("Guard", 1, 1, "Team1", c.soldiers,
                               {{ModifierAttribute::Defence, 50.0f}, {ModifierAttribute::Injury, 0.5f}});
        // Overwrites the defaults fighter wrote.
        data->setInt(path("Guard") + "/WoundNum", c.wounded, true);
        data->setString(path("Guard") + "/SoilderId", c.soldierType, true);

        squad.takeAttacks(Direction::North, false, c.rolls);

        EXPECT_EQ(c.soldiersAfter, storedInt(path("Guard") + "/UnitNumber"));
        EXPECT_EQ(c.woundedAfter, storedInt(path("Guard") + "/WoundNum"));
        EXPECT_EQ(c.dead, squad.isDead());
    }

    // In woundedUnreached, 2 soldiers with 1 wounded take one 61 and end with 1 soldier still
    // wounded: the hit fell on the healthy one. In rollsLeftOverAWipedSquad, three hits on one
    // soldier stop UnitNumber at 0.
    INSTANTIATE_TEST_SUITE_P(
        Rolls, TakeAttacksTest,
        ::testing::Values(TakeCase{"allSaved", 10, 0, "Brittle", {60, 60, 60}, 10, 0, false},
                          TakeCase{"woundedByTheSavedNextRoll", 10, 0, "Woundable", {61, 60, 61, 61}, 9, 1, false},
                          TakeCase{"lastSoldierSaves", 1, 0, "Woundable", {60}, 1, 0, false},
                          TakeCase{"woundedUnreached", 2, 1, "Brittle", {61}, 1, 1, false},
                          // Wounded defend with Defence x Injury = 25: saved up to 35.
                          TakeCase{"woundedSoldierSaves", 2, 2, "Brittle", {35, 36}, 1, 1, false},
                          TakeCase{"secondPassKillsTheLast", 2, 0, "Brittle", {60, 61, 61}, 0, 0, true},
                          TakeCase{"rollsLeftOverAWipedSquad", 1, 0, "Brittle", {61, 61, 61}, 0, 0, true},
                          // More wounded written than soldiers: the squad counts as two wounded soldiers.
                          TakeCase{"moreWoundedThanSoldiers", 2, 5, "Brittle", {36}, 1, 1, false}),
        [](const ::testing::TestParamInfo<TakeCase>& info) { return std::string(info.param.name); });

    TEST_F(CombatTest, rollAttacksShouldAddTheDieToTheBaseWithHealthyFirst)
    {
        // Four soldiers, one of them wounded, so three rolls use the healthy base and one uses the
        // wounded base.
        Squad& squad = fighter("Guard", 1, 1, "Team1", 4, {{ModifierAttribute::Attack, 5.4f}, {ModifierAttribute::Injury, 0.5f}});
        data->setInt(path("Guard") + "/WoundNum", 1, true);
        // Predicts the four faces the squad will draw from seed 11.
        const std::vector<int> faces = dice(11, 4);

        // dice advanced the generator, so seeding again makes rollAttacks draw the same faces.
        std::srand(11);
        const std::vector<int> rolls = squad.rollAttacks(false, false, Direction::North);

        // Base 5 (5.4 rounded); the wounded soldier strikes with 5 x 0.5 = 2.
        EXPECT_EQ((std::vector<int>{5 + faces[0], 5 + faces[1], 5 + faces[2], 2 + faces[3]}), rolls);
    }

    TEST_F(CombatTest, rollAttacksShouldStrikeBackWithTheConterShareOnly)
    {
        // 20 soldiers with a Conter share of 0.5: a counter strike rolls 20 x 0.5 = 10 times, a
        // normal strike 20 times.
        Squad& squad = fighter("Guard", 1, 1, "Team1", 20, {{ModifierAttribute::Conter, 0.5f}});
        EXPECT_EQ(10u, squad.rollAttacks(false, true, Direction::South).size());
        EXPECT_EQ(20u, squad.rollAttacks(false, false, Direction::South).size());
        // No Conter modifier means a share of 0, so no counter rolls.
        Squad& still = fighter("Still", 2, 1, "Team1", 20, {});
        EXPECT_TRUE(still.rollAttacks(false, true, Direction::South).empty());
    }

    // Fault mended: a script could write more wounded than soldiers, and the squad then rolled more attacks than
    // it had men.
    TEST_F(CombatTest, rollAttacksShouldNeverRollMoreThanTheSoldiersWhenWoundNumExceedsUnitNumber)
    {
        Squad& squad = fighter("Guard", 1, 1, "Team1", 2, {{ModifierAttribute::Attack, 4.0f}});
        // Five wounded written against two soldiers; rollAttacks still makes only two rolls.
        data->setInt(path("Guard") + "/WoundNum", 5, true);
        EXPECT_EQ(2u, squad.rollAttacks(false, false, Direction::North).size());
    }

    // ---- Numbers beyond int ---------------------------------------------------------------------------------

    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct ScriptNumberCase
    {
        const char* name;
        // Additive Attack of the striking squad.
        float attack;
        float defence;
        // Given to both squads, so it scales the wounded attackers' Attack and the wounded
        // defenders' Defence.
        float injury;
        /// The attacker's Formation total: in loose formation it counts nothing, but an infinite weight times
        /// nothing is a NaN.
        float attackerFormation;
        // Wounded among the 10 attackers.
        int attackerWounded;
        // Wounded among the 10 defenders.
        int defenderWounded;
        // Defenders left of the 10 after the volley.
        int defenderAfter;
    };

    class ScriptNumberTest : public CombatTest, public ::testing::WithParamInterface<ScriptNumberCase>
    {
    };

    // Fault mended: totals beyond int were converted as they stood (undefined; on x86 a Defence of 3e9 became
    // INT_MIN and took every hit). A total beyond int counts as int's nearer end, a NaN as 0.
    TEST_P(ScriptNumberTest, strikeShouldCountATotalBeyondIntAsIntsNearerEnd)
    {
        const ScriptNumberCase& c = GetParam();
        Squad& attacker = fighter("Guard", 1, 1, "Team1", 10,
                                  {{ModifierAttribute::Attack, c.attack}, {ModifierAttribute::Injury, c.injury}});
        Squad& target = fighter("Wolf", 1, 2, "Team2", 10,
                                {{ModifierAttribute::Defence, c.defence}, {ModifierAttribute::Injury, c.injury}});
        data->setInt(path("Guard") + "/WoundNum", c.attackerWounded, true);
        data->setInt(path("Wolf") + "/WoundNum", c.defenderWounded, true);
        // Added after fighter so the Formation total is the case's own value.
        addModifier("Guard", ModifierType::Additive, ModifierAttribute::Formation, c.attackerFormation);
        attacker.setFormation(Formation::Loose);

        const std::vector<int> rolls = attacker.rollAttacks(false, false, Direction::South);
        // Asserts the full volley of 10 so the loss count checks the conversion and not a short
        // volley.
        ASSERT_EQ(10u, rolls.size());
        target.takeAttacks(Direction::North, false, rolls);

        EXPECT_EQ(c.defenderAfter, storedInt(path("Wolf") + "/UnitNumber"));
    }

    // In woundedAttackAboveInt all 10 attackers are wounded, and 5 x 1e10 = 5e10 is past INT_MAX,
    // so each strikes at INT_MAX and all 10 wolves fall. In woundedDefenceAboveInt all the wolves
    // are wounded, 50 x 1e10 saves every roll, and 10 stay.
    INSTANTIATE_TEST_SUITE_P(
        Totals, ScriptNumberTest,
        ::testing::Values(ScriptNumberCase{"attackAboveInt", 3e9f, 50.0f, 0.5f, 0.0f, 0, 0, 0},
                          ScriptNumberCase{"attackBelowInt", -3e9f, 50.0f, 0.5f, 0.0f, 0, 0, 10},
                          ScriptNumberCase{"defenceAboveInt", 200.0f, 3e9f, 0.5f, 0.0f, 0, 0, 10},
                          ScriptNumberCase{"defenceBelowInt", 5.0f, -3e9f, 0.5f, 0.0f, 0, 0, 0},
                          // 3e38 a soldier makes an infinite weight, and the attack a NaN: base 0, whose die of at
                          // most +100 Defence 95 saves (up to 105).
                          ScriptNumberCase{"attackNaN", 200.0f, 95.0f, 0.5f, 3e38f, 0, 0, 10},
                          ScriptNumberCase{"woundedAttackAboveInt", 5.0f, 50.0f, 1e10f, 0.0f, 10, 0, 0},
                          ScriptNumberCase{"woundedDefenceAboveInt", 200.0f, 50.0f, 1e10f, 0.0f, 0, 10, 10}),
        [](const ::testing::TestParamInfo<ScriptNumberCase>& info) { return std::string(info.param.name); });

    struct ShareCase
    {
        const char* name;
        float conter;
        // Number of counter rolls expected from 20 soldiers.
        size_t rolls;
    };

    class CounterShareTest : public CombatTest, public ::testing::WithParamInterface<ShareCase>
    {
    };

    // Fault mended: a Conter share beyond int made INT_MIN strikers on x86, so a squad meant to strike back
    // with all its men struck not at all.
    TEST_P(CounterShareTest, counterStrikeShouldTakeAShareBeyondIntAsAllOrNone)
    {
        // Half of 20 gives 10 rolls, a share of 1e10 gives all 20, and -1e10 gives none.
        Squad& squad = fighter("Guard", 1, 1, "Team1", 20, {{ModifierAttribute::Conter, GetParam().conter}});
        EXPECT_EQ(GetParam().rolls, squad.rollAttacks(false, true, Direction::South).size());
    }

    INSTANTIATE_TEST_SUITE_P(Shares, CounterShareTest,
                             ::testing::Values(ShareCase{"half", 0.5f, 10u}, ShareCase{"aboveInt", 1e10f, 20u},
                                               ShareCase{"belowInt", -1e10f, 0u}),
                             [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

    struct PowerCase
    {
        const char* name;
        float power;
        // Soldiers of the 10 left after the attack.
        int targetAfter;
    };

    class MagicPowerTest : public CombatTest, public ::testing::WithParamInterface<PowerCase>
    {
    };

    // Fault mended: a power of 1e10 became INT_MIN on x86 and killed nobody.
    TEST_P(MagicPowerTest, magicAttackShouldCountAPowerBeyondIntAsIntsNearerEnd)
    {
        Squad& target = fighter("Wolf", 1, 4, "Team2", 10, {});
        // Ten rolls at the given power: 1e10 and infinity count as INT_MAX and kill all 10, while
        // -1e10 counts as INT_MIN and kills none.
        EXPECT_TRUE(squadManager->magicAttack(10, &target, GetParam().power));
        EXPECT_EQ(GetParam().targetAfter, storedInt(path("Wolf") + "/UnitNumber"));
    }

    // The missile defence of a squad without modifiers is 5: saved up to 15, so a die of +100 alone hits at
    // power 0 (a NaN power counts as a roll of 0).
    INSTANTIATE_TEST_SUITE_P(Powers, MagicPowerTest,
                             ::testing::Values(PowerCase{"aboveInt", 1e10f, 0}, PowerCase{"infinite", INFINITY, 0},
                                               PowerCase{"belowInt", -1e10f, 10}, PowerCase{"nan", nan, 10}),
                             [](const ::testing::TestParamInfo<PowerCase>& info) { return std::string(info.param.name); });

    /// How many dice fn cast: the generator is seeded, fn runs, and the next value is looked up in the sequence.
    template <class Fn>
    int diceCast(Fn fn)
    {
        // Fixes the sequence so the draw after fn can be found by position.
        std::srand(7);
        fn();
        const int next = std::rand();
        std::srand(7);
        // Returns the first position at which the next value recurs, taken as the number of draws
        // fn made; -1 if it is not found within 2 x MaxRolls draws.
        for (int cast = 0; cast <= 2 * Squad::MaxRolls; ++cast)
            if (std::rand() == next)
                return cast;
        return -1;
    }

    // Fault mended: "MagicAttack(a, b, 2^31, 0)" built a list of 2^31 rolls (gigabytes) before the first was
    // taken.
    TEST_F(CombatTest, magicAttackShouldCastAtMostMaxRollsAndNoneOnceTheTargetIsWipedOut)
    {
        // Defence 1000 saves every roll at power 0, so an INT_MAX count is cut to MaxRolls draws
        // and nobody falls.
        Squad& wall = fighter("Wall", 1, 4, "Team2", 10, {{ModifierAttribute::Defence, 1000.0f}});
        EXPECT_EQ(Squad::MaxRolls, diceCast([&] { squadManager->magicAttack(INT_MAX, &wall, 0.0f); }));
        EXPECT_EQ(10, storedInt(path("Wall") + "/UnitNumber"));

        // With no defence, power 1000 kills one soldier per roll, so ten draws wipe the wolf out
        // and the casting stops there.
        Squad& wolf = fighter("Wolf", 2, 4, "Team2", 10, {});
        EXPECT_EQ(10, diceCast([&] { squadManager->magicAttack(INT_MAX, &wolf, 1000.0f); }));
        EXPECT_TRUE(wolf.isDead());
    }

    // Fault mended: a map squad of "UnitNum" 2000000000 rolled one attack per soldier.
    TEST_F(CombatTest, rollAttacksShouldMakeAtMostMaxRollsHealthyFirst)
    {
        // Far more healthy soldiers than MaxRolls, so the cap must be filled by healthy rolls
        // alone.
        Squad& horde = fighter("Horde", 1, 1, "Team2", 2000000000, {{ModifierAttribute::Attack, 1000.0f}});
        // A billion wounded soldiers would strike at base 0 with Injury 0; the minimum check below
        // would catch any of them.
        data->setInt(path("Horde") + "/WoundNum", 1000000000, true);

        const std::vector<int> rolls = horde.rollAttacks(false, false, Direction::North);

        ASSERT_EQ(static_cast<size_t>(Squad::MaxRolls), rolls.size());
        // No wounded soldier's roll (Injury 0: a base of 0) made it.
        EXPECT_GT(*std::min_element(rolls.begin(), rolls.end()), 800);
    }

    // ---- Melee ---------------------------------------------------------------------------------------------

    TEST_F(CombatTest, meleeShouldWriteBothRecordsAndAppendTheReplayInOrder)
    {
        // 20 strikers of base 200 reach at least 100 with any die, above the wolf's save of 10, so
        // 20 of the 30 fall.
        Squad& attacker = fighter("Guard", 2, 2, "Team1", 20,
                                  {{ModifierAttribute::Attack, 200.0f}, {ModifierAttribute::Defence, 200.0f}});
        // The wolf's counter has Attack 0 and reaches at most 100 against Defence 200, which is
        // saved up to 210; hence no guard is lost and "-0" is shown.
        Squad& target = fighter("Wolf", 2, 1, "Team2", 30, {{ModifierAttribute::Conter, 0.5f}}, Direction::West);
        data->setInt(path("Wolf") + "/Type", 1, true);
        recordScenes();
        // Fixes the dice so the replay links come out the same every run.
        std::srand(5);

        EXPECT_TRUE(squadManager->meleeCombat(&attacker, &target));

        EXPECT_EQ(20, storedInt(path("Guard") + "/UnitNumber"));
        EXPECT_EQ(0, storedInt(path("Guard") + "/WoundNum"));
        EXPECT_EQ(10, storedInt(path("Wolf") + "/UnitNumber"));
        EXPECT_EQ(0, storedInt(path("Wolf") + "/WoundNum"));
        // The guard still faces North (stored as 0) and the wolf West (stored as 2) once the fight
        // is over.
        EXPECT_EQ(0, storedInt(path("Guard") + "/Direction"));
        EXPECT_EQ(2, storedInt(path("Wolf") + "/Direction"));
        EXPECT_EQ((Links{"Weapen 0 0", "Weapen 1 0", "CombatPosition 0 0 forward", "Direction 1 1",
                         "Animation 0 3 Attack attack.mp3 none 0 1", "SquadDead 1 2", "ShowValue 1 -20 1,0,0,1",
                         "Animation 1 2 Attack attack.mp3 none 0 1", "ShowValue 0 -0 1,0,0,1",
                         "CombatPosition 0 0 back", "Direction 1 2"}),
                  takeAll());
        // The attacker's head start is gone again.
        EXPECT_EQ(2u, modifiers("Guard").size());
    }

    TEST_F(CombatTest, meleeShouldLetTheStrictlyFasterTargetStrikeFirstAndTurnTheAttacker)
    {
        // Initiative 1 against the wolf's 3.5, and Defence 200 on both sides, so nobody falls and
        // the whole exchange is recorded.
        Squad& attacker = fighter("Guard", 2, 2, "Team1", 10,
                                  {{ModifierAttribute::Initiative, 1.0f}, {ModifierAttribute::Defence, 200.0f}},
                                  Direction::South);
        Squad& target = fighter("Wolf", 3, 2, "Team2", 10,
                                {{ModifierAttribute::Initiative, 3.5f}, {ModifierAttribute::Defence, 200.0f},
                                 {ModifierAttribute::Conter, 1.0f}});
        recordScenes();

        squadManager->meleeCombat(&attacker, &target);

        const Links links = takeAll();
        // Checks the size before indexing, printing the links if it is wrong.
        ASSERT_EQ(11u, links.size()) << ::testing::PrintToString(links);
        EXPECT_EQ("Direction 0 3", links[0]);
        EXPECT_EQ("Direction 1 2", links[4]);
        EXPECT_EQ("Animation 1 3 Attack attack.mp3 none 0 1", links[5]);
        EXPECT_EQ("Animation 0 3 Attack attack.mp3 none 0 1", links[7]);
        // The attacker stays turned to 3 after the target's first strike.
        EXPECT_EQ(3, storedInt(path("Guard") + "/Direction"));
    }

    TEST_F(CombatTest, meleeThatKillsTheTargetShouldFireUnitDeadBeforeTheCounterAndSkipItsTurnBack)
    {
        // 20 rolls of base 200 against 10 wolves without defence kill them all in the first
        // strike.
        Squad& attacker = fighter("Guard", 2, 2, "Team1", 20, {{ModifierAttribute::Attack, 200.0f}});
        Squad& target = fighter("Wolf", 2, 3, "Team2", 10, {{ModifierAttribute::Conter, 1.0f}});
        addDeathTrigger();
        recordScenes();

        squadManager->meleeCombat(&attacker, &target);

        EXPECT_TRUE(target.isDead());
        EXPECT_EQ(0, storedInt(path("Wolf") + "/UnitNumber"));
        EXPECT_EQ("dead Wolf", traced());
        // The dead squad is no longer found by id once the fight is over.
        EXPECT_EQ(nullptr, squadManager->find("Wolf"));
        EXPECT_EQ((Links{"Direction 0 1", "Weapen 0 0", "Weapen 1 0", "CombatPosition 1 0 forward", "Direction 1 0",
                         "Animation 0 3 Attack attack.mp3 none 0 1", "SquadState Wolf 0 none 0",
                         "ShowValue 1 wiped out 1,0,0,1", "Animation 1 3 Attack attack.mp3 none 0 1",
                         "CombatPosition 1 0 back"}),
                  takeAll());
    }

    // Fault mended: a "UnitDead" trigger that changed the game state deleted the battle's squads while the fight
    // still went on with them.
    TEST_F(CombatTest, stateChangeAskedForByAUnitDeadTriggerShouldWaitUntilTheFightIsOver)
    {
        // Enters a battle so the trigger's state change has a battle to leave.
        enterBattle();
        Squad& attacker = fighter("Guard", 2, 2, "Team1", 20, {{ModifierAttribute::Attack, 200.0f}});
        Squad& target = fighter("Wolf", 2, 3, "Team2", 10, {});
        triggers->activateTrigger(triggers->addTrigger("UnitDead", "test_trigger.lua", "tomenu",
                                                       "GameData/BattleData/TriggerContext"));
        recordScenes();

        // The melee still reports true although the trigger asked to leave the battle during it.
        EXPECT_TRUE(squadManager->meleeCombat(&attacker, &target));

        EXPECT_EQ("to menu", traced());
        EXPECT_EQ(GameState::Menu, states->currentType());
        // The fight ended before the battle went: the attacker's head start was taken off again.
        EXPECT_EQ(1u, modifiers("Guard").size());
        // The battle's squads are cleared only after the fight, and the chain head goes with them.
        EXPECT_TRUE(squadManager->squads.empty());
        EXPECT_EQ(nullptr, squadManager->chainHead);
    }

    // Fault mended: a "BattleInfo" that is no format of one number threw in the middle of melee and left the
    // attacker's initiative bonus in its record.
    TEST_F(CombatTest, meleeShouldShowTheBareNumberAndDropTheBonusWhenBattleInfoIsNoFormat)
    {
        // Each pass uses fresh squad names so earlier squads do not collide with new ones.
        int round = 0;
        // Three "BattleInfo" values: one without a placeholder, one with two, and an empty entry
        // in this list that stands for removing the entry altogether.
        for (const char* info : {"lost", "%1% of %2%", ""})
        {
            SCOPED_TRACE(info);
            if (*info == '\0')
            {
                // The third pass deletes the StringTable entry itself rather than writing an empty
                // string.
                TiXmlElement* entry = data->getElement("StaticData/StringTable/BattleInfo", false);
                entry->Parent()->RemoveChild(entry);
            }
            else
                data->setString("StaticData/StringTable/BattleInfo", info, true);
            const std::string guard = "Guard" + std::to_string(++round);
            Squad& attacker = fighter(guard, 2, 2, "Team1", 20, {{ModifierAttribute::Attack, 200.0f}});
            Squad& target = fighter("Wolf" + std::to_string(round), 2, 3, "Team2", 30, {});
            recordScenes();
            // Cleared so hasCritical sees only this pass's log.
            log->clear();

            EXPECT_TRUE(squadManager->meleeCombat(&attacker, &target));

            const Links links = takeAll();
            // 20 of the 30 wolves fall, and the loss is shown as the bare number 20.
            const std::string losses = "ShowValue " + std::to_string(target.getModelId()) + " 20 1,0,0,1";
            EXPECT_NE(links.end(), std::find(links.begin(), links.end(), losses)) << ::testing::PrintToString(links);
            EXPECT_TRUE(log->hasCritical("BattleInfo"));
            // Only the Attack modifier remains, so the initiative bonus was taken off despite the
            // bad format.
            EXPECT_EQ(1u, modifiers(guard).size());
            // Retires this pass's squads before the next pass adds its own.
            attacker.markDead();
            target.markDead();
        }
    }

    // ---- Ranged and magic ----------------------------------------------------------------------------------

    TEST_F(CombatTest, rangedAttackShouldShootFromEveryFigureThenCountTheLosses)
    {
        // RangedAttack 200 against 30 soldiers without defence: 20 fall and 10 remain.
        Squad& archers = fighter("Bows", 1, 1, "Team1", 20, {{ModifierAttribute::RangedAttack, 200.0f}});
        Squad& target = fighter("Wolf", 4, 1, "Team2", 30, {});
        RecordingCutSceneFactory& recorder = recordScenes();
        // Two figure positions besides the leader, so the volley has three projectiles.
        recorder.soldiers = {{10.0f, 0.0f, 20.0f}, {11.0f, 0.0f, 21.0f}};
        std::srand(3);

        EXPECT_TRUE(squadManager->rangedAttack(&archers, &target));

        EXPECT_EQ(10, storedInt(path("Wolf") + "/UnitNumber"));
        EXPECT_EQ(20, storedInt(path("Bows") + "/UnitNumber"));
        // The archers turn to 3, toward a target further along x.
        EXPECT_EQ(3, storedInt(path("Bows") + "/Direction"));
        const Links links = takeAll();
        // Three links for the shot, one combined volley, then the death and loss links.
        ASSERT_EQ(6u, links.size());
        EXPECT_EQ((Links{"Weapen 0 1", "Direction 0 3", "Animation 0 3 Attack Ranged.mp3 none 0 1"}),
                  Links(links.begin(), links.begin() + 3));
        // Three projectiles from 4 above the leader and each soldier, to points of the target cell (96, 24).
        const std::string& volley = links[3];
        EXPECT_EQ(0u, volley.find("Combine[Ranged (1,6,3) ("));
        EXPECT_NE(std::string::npos, volley.find(" | Ranged (10,4,20) ("));
        EXPECT_NE(std::string::npos, volley.find(" | Ranged (11,4,21) ("));
        EXPECT_EQ(3, static_cast<int>(std::count(volley.begin(), volley.end(), 'N')));
        EXPECT_EQ((Links{"SquadDead 1 2", "ShowValue 1 -20 1,0,0,1"}), Links(links.begin() + 4, links.end()));
    }

    TEST_F(CombatTest, rangedAttackWithoutSoldiersShouldKeepItsShotsAndReportFalse)
    {
        // An archer squad with no soldiers.
        Squad& archers = fighter("Bows", 1, 1, "Team1", 0, {});
        Squad& target = fighter("Wolf", 1, 4, "Team2", 30, {});
        recordScenes();

        EXPECT_FALSE(squadManager->rangedAttack(&archers, &target));

        const Links links = takeAll();
        // The turn and animation are still recorded, but no losses follow.
        ASSERT_EQ(4u, links.size());
        EXPECT_EQ("Direction 0 1", links[1]);
        EXPECT_EQ(30, storedInt(path("Wolf") + "/UnitNumber"));
    }

    TEST_F(CombatTest, magicAttackShouldRollDiePlusPowerAgainstTheMissileDefence)
    {
        Squad& target = fighter("Wolf", 1, 4, "Team2", 10, {});
        recordScenes();
        // Zero rolls report false and record no scene.
        EXPECT_FALSE(squadManager->magicAttack(0, &target, 500.0f));
        EXPECT_EQ(Links{}, takeAll());

        // Four rolls at power 500 each kill one soldier: 10 becomes 6.
        EXPECT_TRUE(squadManager->magicAttack(4, &target, 500.0f));

        EXPECT_EQ(6, storedInt(path("Wolf") + "/UnitNumber"));
        EXPECT_EQ((Links{"ShowValue 0 -4 1,0,0,1"}), takeAll());
    }

    // ---- Missiles ------------------------------------------------------------------------------------------

    TEST_F(CombatTest, missileShouldFlyEachProjectileWithItsImpactBehindIt)
    {
        Squad& mage = fighter("Lia", 2, 2, "Team1", 10, {}, Direction::South);
        RecordingCutSceneFactory& recorder = recordScenes();
        // Leader at the origin, so the projectile starts 4 above it at (0,4,0).
        recorder.leader = {0.0f, 0.0f, 0.0f};
        std::srand(9);
        std::vector<int> draws;
        {
            // Predicts the two offset draws from seed 9, then seeds again so missile draws the
            // same ones.
            std::srand(9);
            draws = {std::rand() % 24, std::rand() % 24};
            std::srand(9);
        }

        squadManager->missile(&mage, 2, 5, 1, "Effect/Cast", "Attack", "magic.mp3", 1, "Effect/MagicBolt",
                              "Effect/MagicHit", "none");

        // The target cell (2,5) gives 48 and 120 (2 x 24, 5 x 24), each offset by -12 + rand() %
        // 24; the first draw goes to z and the second to x, so draws 0 and 23 give (59,0,108).
        const std::string to = "(" + std::to_string(48 - 12 + draws[1]) + ",0," + std::to_string(120 - 12 + draws[0]) + ")";
        EXPECT_EQ((Links{"Animation 0 1 Attack magic.mp3 Effect/Cast 0 1",
                         "Combine[Ranged (0,4,0) " + to + " Effect/MagicBolt 1 > MapPU " + to +
                             " 1 Effect/MagicHit none]"}),
                  takeAll());
    }

    TEST_F(CombatTest, missileWithoutFiguresShouldTurnAnimateAndAppendAnEmptyVolley)
    {
        Squad& mage = fighter("Lia", 2, 2, "Team1", 10, {});
        recordScenes();

        squadManager->missile(&mage, 5, 2, 0, "none", "Attack", "none", 0, "Arrow.mesh", "none", "none");

        // The turn and cast animation are still recorded ahead of the empty volley.
        EXPECT_EQ((Links{"Direction 0 3", "Animation 0 0 Attack none none 0 1", "Combine[]"}), takeAll());
    }

    // Fault mended: a squad whose leader fell still shot from where the leader had stood.
    TEST_F(CombatTest, missileShouldShootFromTheSoldiersAloneWhenTheLeaderIsGone)
    {
        Squad& archers = fighter("Bows", 2, 2, "Team1", 10, {});
        RecordingCutSceneFactory& recorder = recordScenes();
        // No leader, one soldier figure, so only that soldier shoots.
        recorder.hasLeader = false;
        recorder.soldiers = {{10.0f, 0.0f, 20.0f}};

        squadManager->missile(&archers, 2, 0, 3, "none", "Attack", "none", 0, "Arrow.mesh", "none", "none");

        const Links links = takeAll();
        ASSERT_EQ(2u, links.size());
        // The only projectile starts 4 above the soldier.
        EXPECT_EQ(0u, links[1].find("Combine[Ranged (10,4,20) ("));
        // No separator means a single projectile.
        EXPECT_EQ(std::string::npos, links[1].find(" | "));
    }
}
