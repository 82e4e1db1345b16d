/*
 * Tests the order side of SquadManager: building the pending cut-scene chain, walking a squad
 * along a path, and using skills. The fixture adds walkers and hidden squads with set Detection
 * and Covert modifiers and a known AP, and walk resets its two outputs before each moveAlongPath
 * so they show only that walk. Scenes captured after recordScenes are read as strings through
 * takeAll or consume, and skill scripts report through traced. The state-change tests issue an
 * order from inside a sub-state update, to check that a script's request to leave the battle waits
 * until the order and its caller are done.
 */
#include "battle/BattleOrderTest.h"

#include "battle/orders/MoveFlags.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"

namespace
{
    using Links = std::vector<std::string>;

    // A link that counts its own deletion.
    class CountedCutScene : public RecordedCutScene
    {
    public:
        // Holds a reference to the caller's counter, so the counter must outlive every scene made
        // with it.
        CountedCutScene(std::string what, int& deletedCount) : RecordedCutScene(std::move(what)), deleted(deletedCount)
        {
        }
        // Counting in the destructor lets a test see deletions done for it by clear or by state
        // teardown.
        ~CountedCutScene() override { ++deleted; }

    private:
        int& deleted;
    };

    class SquadOrderTest : public BattleOrderTest
    {
    protected:

        /// A squad its own side alone sees (Covert 1), or a walker that everyone sees.
        Squad& addHidden(const std::string& id, int x, int y, const char* team, float covert = 1.0f)
        {
            writeSquadRecord(id, at(x, y, team));
            addModifier(id, ModifierType::Additive, ModifierAttribute::Covert, covert);
            // Unlike the other file's helper, this takes a real model id and advances nextModelId.
            squadManager->squads.push_back(std::make_unique<Squad>(id, squadManager->nextModelId++, x, y));
            return *squadManager->squads.back();
        }

        Squad& addWalker(const std::string& id, int x, int y, const char* team = "Team1", float detection = 3.0f)
        {
            Squad& squad = addSquad(id, at(x, y, team));
            addModifier(id, ModifierType::Additive, ModifierAttribute::Detection, detection);
            // "none" makes the squad pay the infantry cost: with the ground these tests leave, two
            // such steps cost 3 AP, against 2 for a mounted squad.
            data->setString(path(id) + "/HorseId", "none", true);
            setAp(id, 20.0f);
            return squad;
        }

        void walk(Squad& squad, std::vector<int> cells)
        {
            flags = 0;
            // steps starts at 99 so that a walk blocked at once is seen writing 0, not just
            // leaving the old value.
            steps = 99;
            // The path is a flat list of x, y pairs, one pair for each step in order.
            squadManager->moveAlongPath(&squad, std::move(cells), flags, steps);
        }

        unsigned int flags = 0;
        unsigned int steps = 0;
    };

    // ---- The chain under construction ----------------------------------------------------------------------

    // Fault mended: the tail stayed on the taken chain's head, and the next link overwrote the chain's second.
    TEST_F(SquadOrderTest, appendCutSceneShouldKeepWholeTakenChainWhenMoreLinksFollow)
    {
        squadManager->appendCutScene(new RecordedCutScene("a"));
        squadManager->appendCutScene(new RecordedCutScene("b"));
        CutScene* taken = squadManager->takeChain();
        EXPECT_EQ(nullptr, squadManager->chainHead);
        EXPECT_EQ(nullptr, squadManager->chainTail);

        squadManager->appendCutScene(new RecordedCutScene("first"));
        // The taken chain's last link "b" becomes the tail, so "c" is linked after it and "a" and
        // "b" are both kept.
        squadManager->appendCutScene(taken);
        squadManager->appendCutScene(new RecordedCutScene("c"));
        // A null link adds nothing, so the chain still ends at "c".
        squadManager->appendCutScene(nullptr);

        EXPECT_EQ((Links{"first", "a", "b", "c"}), takeAll());
    }

    TEST_F(SquadOrderTest, takeChainShouldGiveNullWhenNothingWasAppended)
    {
        EXPECT_EQ(nullptr, squadManager->takeChain());
    }

    // Fault mended: links appended by a trigger or a refused order outlived the battle and replayed its squads in
    // the next one.
    TEST_F(SquadOrderTest, clearShouldDeleteThePendingChainWithTheSquads)
    {
        addSquad("Guard", at(1, 1));
        int deleted = 0;
        squadManager->appendCutScene(new CountedCutScene("x", deleted));
        squadManager->appendCutScene(new CountedCutScene("y", deleted));

        squadManager->clear();

        // Both pending links are deleted, and head and tail are reset so the next append starts a
        // new chain.
        EXPECT_EQ(2, deleted);
        EXPECT_EQ(nullptr, squadManager->chainHead);
        EXPECT_EQ(nullptr, squadManager->chainTail);
        EXPECT_TRUE(squadManager->squads.empty());
    }

    TEST_F(SquadOrderTest, battleDeletedWithoutExitShouldDeleteThePendingChain)
    {
        enterBattle();
        int deleted = 0;
        squadManager->appendCutScene(new CountedCutScene("x", deleted));

        // Destroying the states without leaving the battle must still delete the pending link.
        states.reset();

        EXPECT_EQ(1, deleted);
        EXPECT_EQ(nullptr, squadManager->chainHead);
    }

    // ---- Walking -------------------------------------------------------------------------------------------

    TEST_F(SquadOrderTest, moveAlongPathShouldBlockAtOnceWhenFirstCellIsNotNextToTheSquad)
    {
        Squad& guard = addWalker("Guard", 1, 1);
        // (3, 1) is two cells from (1, 1), so the walk fails before any step: no AP is spent and
        // Direction keeps its start value 0.
        walk(guard, {3, 1, 4, 1});

        EXPECT_EQ(unsigned(MoveFlags::Blocked), flags);
        EXPECT_EQ(0u, steps);
        EXPECT_EQ(1, guard.getGridX());
        EXPECT_FLOAT_EQ(20.0f, storedFloat(path("Guard") + "/ActionPoint"));
        EXPECT_EQ(0, storedInt(path("Guard") + "/Direction"));
    }

    TEST_F(SquadOrderTest, moveAlongPathShouldStopBeforeAnImpassableOrOffMapCell)
    {
        Squad& guard = addWalker("Guard", 0, 1);
        setGround(1, 0.0f, 0.0f);
        data->setInt("StaticData/GroundData/Ground1/GroundModifier/Passable", 0, true);
        // Cell (2, 1) gets the impassable ground 1.
        setCellGround(2, 1, 1);

        // The first step to (1, 1) is taken and the walk stops in front of (2, 1).
        walk(guard, {1, 1, 2, 1});
        EXPECT_EQ(unsigned(MoveFlags::Blocked), flags);
        EXPECT_EQ(1u, steps);
        EXPECT_EQ(1, guard.getGridX());

        // From (1, 1) the step to (1, 0) is taken, and (1, -1) lies off the map.
        walk(guard, {1, 0, 1, -1});
        EXPECT_EQ(unsigned(MoveFlags::Blocked), flags);
        EXPECT_EQ(1u, steps);
        EXPECT_EQ(0, guard.getGridY());
    }

    TEST_F(SquadOrderTest, moveAlongPathShouldBlockOnAnUnseenEnemyWithoutRevealingIt)
    {
        // Detection 0 against Covert 5 cannot see the shade on (2, 0), which lies on the path.
        Squad& guard = addWalker("Guard", 0, 0, "Team1", 0.0f);
        Squad& shade = addHidden("Shade", 2, 0, "Team2", 5.0f);
        recordScenes();
        ASSERT_FALSE(shade.isViewBy(RelationSlot::Player));

        walk(guard, {1, 0, 2, 0, 3, 0});

        EXPECT_EQ(unsigned(MoveFlags::Blocked), flags);
        EXPECT_EQ(1u, steps);
        EXPECT_EQ(1, guard.getGridX());
        EXPECT_FALSE(shade.isViewBy(RelationSlot::Player));
        // Bumping into the unseen enemy blocks the walk, and no scene is made that would show it.
        EXPECT_EQ(Links{}, takeAll());
    }

    TEST_F(SquadOrderTest, moveAlongPathShouldStopWhereThePlayerSpotsAHiddenEnemy)
    {
        Squad& guard = addWalker("Guard", 0, 0);
        Squad& shade = addHidden("Shade", 3, 1, "Team2");
        recordScenes();

        walk(guard, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0});

        // From (2, 0) the enemy is 2 cells away: Detection 3 - Covert 1.
        EXPECT_EQ(unsigned(MoveFlags::SpottedEnemy), flags);
        EXPECT_EQ(2u, steps);
        EXPECT_EQ(2, guard.getGridX());
        // Two infantry steps cost 3 of the 20 AP, and the last step, in +x, leaves Direction 3.
        EXPECT_FLOAT_EQ(17.0f, storedFloat(path("Guard") + "/ActionPoint"));
        EXPECT_EQ(3, storedInt(path("Guard") + "/Direction"));
        EXPECT_TRUE(shade.isViewBy(RelationSlot::Player));
        EXPECT_EQ(1, storedInt(path("Shade") + "/ViewbyPlayer"));
        // The walk stops on the step that spots the enemy, and one SquadState scene shows it to
        // the player.
        EXPECT_EQ(Links{"SquadState Shade 0 none 1"}, takeAll());
    }

    // Left open by the rules: a fallen squad is not spotted (it would stop the walk and show a model that is gone).
    TEST_F(SquadOrderTest, moveAlongPathShouldWalkPastADeadHiddenSquad)
    {
        Squad& guard = addWalker("Guard", 0, 0);
        addHidden("Shade", 3, 1, "Team2").markDead();
        recordScenes();

        walk(guard, {1, 0, 2, 0, 3, 0});

        EXPECT_EQ(0u, flags);
        // Dead squads are not checked, so all three steps are taken and nothing is shown.
        EXPECT_EQ(3u, steps);
        EXPECT_EQ(Links{}, takeAll());
    }

    TEST_F(SquadOrderTest, moveAlongPathShouldRevealAnEnemyWalkerButLetThePlayerWalkOnWhenSeen)
    {
        addWalker("Watch", 4, 4, "Team1", 3.0f);
        Squad& raider = addHidden("Raider", 4, 0, "Team2");
        data->setString(path("Raider") + "/HorseId", "none", true);
        setAp("Raider", 10.0f);
        recordScenes();

        walk(raider, {4, 1, 4, 2, 4, 3});

        // At (4, 2) the watch is 2 cells away: its Detection 3 - the raider's Covert 1.
        EXPECT_EQ(unsigned(MoveFlags::Revealed), flags);
        // The enemy walker stops on the step where the player's squad sees it, and Revealed tells
        // the caller it is now shown.
        EXPECT_EQ(2u, steps);
        EXPECT_TRUE(raider.isViewBy(RelationSlot::Player));
        EXPECT_EQ(1, storedInt(path("Raider") + "/AmbushPlayer"));
        EXPECT_EQ(Links{"SquadState Raider 0 none 1"}, takeAll());

        // A hidden player squad seen by an enemy is marked, but it walks on and nothing is shown.
        addWalker("Sentry", 0, 5, "Team2", 3.0f);
        Squad& scout = addHidden("Scout", 0, 2, "Team1");
        data->setString(path("Scout") + "/HorseId", "none", true);
        setAp("Scout", 10.0f);
        // Sentry on (0, 5) sees the scout on (0, 4), but a player squad's walk is not cut short by
        // that.
        walk(scout, {0, 3, 0, 4});
        EXPECT_EQ(0u, flags);
        EXPECT_EQ(2u, steps);
        EXPECT_TRUE(scout.isViewBy(RelationSlot::Enemy1));
        EXPECT_EQ(1, storedInt(path("Scout") + "/AmbushEnemy1"));
        EXPECT_EQ(Links{}, takeAll());
    }

    struct SightCase
    {
        // Each case gives the walker's Detection, the Covert added to the shade, and whether the
        // shade should be spotted from (1, 0).
        const char* name;
        float detection;
        float extraCovert;
        bool spotted;
    };

    class SightRangeTest : public SquadOrderTest, public ::testing::WithParamInterface<SightCase>
    {
    };

    // Fault mended: Detection and Covert were converted to int as they stood (undefined beyond int; on x86
    // INT_MIN) and subtracted in int, so a blind walker could see across the map and a hopelessly exposed squad
    // stay hidden. Beyond int they count as its nearer end, and the difference is worked out wide.
    TEST_P(SightRangeTest, moveAlongPathShouldSpotByDetectionLessCovertBeyondInt)
    {
        const SightCase& c = GetParam();
        Squad& guard = addWalker("Guard", 0, 0, "Team1", c.detection);
        // Covert 1 hides it from the player when it is made; what the case adds counts from the walk on.
        Squad& shade = addHidden("Shade", 5, 5, "Team2");
        addModifier("Shade", ModifierType::Additive, ModifierAttribute::Covert, c.extraCovert);

        walk(guard, {1, 0});

        // From (1, 0) the shade is 9 cells away.
        EXPECT_EQ(c.spotted, shade.isViewBy(RelationSlot::Player));
        EXPECT_EQ(c.spotted ? unsigned(MoveFlags::SpottedEnemy) : 0u, flags);
    }

    INSTANTIATE_TEST_SUITE_P(
        Sights, SightRangeTest,
        ::testing::Values(SightCase{"withinSight", 10.0f, 0.0f, true}, SightCase{"outOfSight", 9.0f, 0.0f, false},
                          SightCase{"detectionAboveInt", 1e10f, 0.0f, true},
                          SightCase{"detectionBelowInt", -1e10f, 0.0f, false},
                          SightCase{"covertAboveInt", 3.0f, 1e10f, false},
                          SightCase{"covertBelowInt", 0.0f, -1e10f, true}),
        [](const ::testing::TestParamInfo<SightCase>& info) { return std::string(info.param.name); });

    TEST_F(SquadOrderTest, moveAlongPathShouldTakeAStepThatCostsExactlyTheApLeft)
    {
        Squad& guard = addWalker("Guard", 0, 0);
        // Infantry steps on ground 0 now cost 3, exactly the AP the guard has.
        data->setFloat("StaticData/GroundData/Ground0/GroundModifier/InfAp", 3.0f, true);
        setAp("Guard", 3.0f);

        walk(guard, {0, 1, 0, 2});

        EXPECT_EQ(unsigned(MoveFlags::Blocked), flags);
        EXPECT_EQ(1u, steps);
        EXPECT_FLOAT_EQ(0.0f, storedFloat(path("Guard") + "/ActionPoint"));
        // The step that spends the last AP is taken, leaving 0, and the next is refused. This step
        // was in +y, which leaves Direction 1.
        EXPECT_EQ(1, storedInt(path("Guard") + "/Direction"));

        // At 3.5 a step costs more than the 3 AP left, so nothing moves and no AP is taken.
        data->setFloat("StaticData/GroundData/Ground0/GroundModifier/InfAp", 3.5f, true);
        setAp("Guard", 3.0f);
        walk(guard, {0, 2});
        EXPECT_EQ(unsigned(MoveFlags::Blocked), flags);
        EXPECT_EQ(0u, steps);
        EXPECT_FLOAT_EQ(3.0f, storedFloat(path("Guard") + "/ActionPoint"));
    }

    struct MountCase
    {
        // apLeft is the AP expected after two steps from 10.
        const char* horse; // null: the record has no "HorseId"
        float apLeft;
    };

    class MoveCostTest : public SquadOrderTest, public ::testing::WithParamInterface<MountCase>
    {
    };

    TEST_P(MoveCostTest, moveAlongPathShouldChargeInfantryOrCavalryCostByHorse)
    {
        Squad& squad = addWalker("Guard", 3, 3);
        if (GetParam().horse != nullptr)
            data->setString(path("Guard") + "/HorseId", GetParam().horse, true);
        else
            data->remove(path("Guard") + "/HorseId");
        setAp("Guard", 10.0f);

        walk(squad, {2, 3, 2, 2});

        EXPECT_EQ(0u, flags);
        EXPECT_EQ(2u, steps);
        EXPECT_FLOAT_EQ(GetParam().apLeft, storedFloat(path("Guard") + "/ActionPoint"));
        // The last step, in -y, leaves Direction 0.
        EXPECT_EQ(0, storedInt(path("Guard") + "/Direction"));
        EXPECT_EQ(2, storedInt(path("Guard") + "/GridY"));
    }

    INSTANTIATE_TEST_SUITE_P(Mounts, MoveCostTest,
                             ::testing::Values(MountCase{"none", 7.0f}, MountCase{"Steed", 8.0f},
                                               MountCase{"AnyOtherHorse", 8.0f},
                                               // Fault mended: a squad made from a template without the slot
                                               // paid the cavalry cost.
                                               MountCase{nullptr, 7.0f}));

    // ---- Using skills --------------------------------------------------------------------------------------

    class SkillUseTest : public SquadOrderTest
    {
    protected:
        void SetUp() override
        {
            SquadOrderTest::SetUp();
            caster = &addWalker("Guard", 2, 2);
            target = &addWalker("Wolf", 2, 3, "Team2");
            // Caster and target stand on next-door cells, and the caster has 7 AP.
            setAp("Guard", 7.0f);
        }

        // The returned chain belongs to the caller, so the tests either consume or delete it.
        CutScene* use(const std::string& skill) { return squadManager->useSkill(caster, target, skill); }

        float ap() { return storedFloat(path("Guard") + "/ActionPoint"); }

        Squad* caster = nullptr;
        Squad* target = nullptr;
    };

    TEST_F(SkillUseTest, useSkillShouldChargeOnlyAConfirmedCastAndRaiseTheSurchargeEachTime)
    {
        addSkill("Strike", 2, "test_order.lua", 2, 1, 1.0f, 1, 1);
        learn("Guard", "Strike");
        recordScenes();

        // The first battle skill costs 1 with no surcharge yet, leaving 6, and raises APBattle to
        // 2.
        EXPECT_EQ((Links{"Animation 0 3 Cheer none none 0 1"}), consume(use("Strike")));
        EXPECT_EQ("cast Guard on Wolf", traced());
        EXPECT_FLOAT_EQ(6.0f, ap());
        EXPECT_FLOAT_EQ(2.0f, storedFloat(path("Guard") + "/APBattle"));
        EXPECT_EQ(2, storedInt(path("Guard") + "/SkillTable/Strike/CoolDown"));
        const std::string context = path("Guard") + "/SkillTable/Strike/ScriptContext";
        EXPECT_EQ("Guard", stored(context + "/skillcaster"));
        EXPECT_EQ(path("Guard"), stored(context + "/skillcasterpath"));
        EXPECT_EQ("Wolf", stored(context + "/skilltarget"));
        EXPECT_EQ(path("Wolf"), stored(context + "/skilltargetpath"));
        // The script context records both squads by id and by record path, and skillcast 1 marks a
        // confirmed cast.
        EXPECT_EQ(1, storedInt(context + "/skillcast"));

        // Cooling down: refused, the script does not run.
        clearTrace();
        EXPECT_EQ(nullptr, use("Strike"));
        EXPECT_EQ("", traced());

        // The second battle skill of the turn costs 1 + 2, a third 1 + 4.
        learn("Guard", "Strike", 0);
        // Learning again with 0 lets the skill be used again at once. This cast costs 3, leaving
        // 3, and the next, needing 5, is refused with AP untouched.
        delete use("Strike");
        EXPECT_FLOAT_EQ(3.0f, ap());
        learn("Guard", "Strike", 0);
        EXPECT_EQ(nullptr, use("Strike"));
        EXPECT_FLOAT_EQ(3.0f, ap());
    }

    TEST_F(SkillUseTest, useSkillShouldReturnTheChainButChargeNothingWhenTheCastIsNotConfirmed)
    {
        addSkill("Feint", 2, "test_order_unconfirmed.lua", 3, 1, 1.0f, 1, 1);
        learn("Guard", "Feint");
        recordScenes();

        // The scene chain still comes back, but AP, cooldown and skillcast stay as they were.
        EXPECT_EQ((Links{"Animation 0 3 Cheer none none 0 1"}), consume(use("Feint")));
        EXPECT_FLOAT_EQ(7.0f, ap());
        EXPECT_EQ(0, storedInt(path("Guard") + "/SkillTable/Feint/CoolDown"));
        EXPECT_EQ(0, storedInt(path("Guard") + "/SkillTable/Feint/ScriptContext/skillcast"));
    }

    TEST_F(SkillUseTest, useSkillShouldLeaveTheChainForTheNextTakeWhenTheScriptFails)
    {
        addSkill("Stumble", 2, "test_order_error.lua", 3, 1, 1.0f, 1, 1);
        learn("Guard", "Stumble");
        recordScenes();

        EXPECT_EQ(nullptr, use("Stumble"));
        EXPECT_FLOAT_EQ(7.0f, ap());
        EXPECT_TRUE(log->hasCritical("the skill broke"));
        // A failed script gives null, and its scene is left pending for the next take instead of
        // being lost.
        EXPECT_EQ((Links{"Animation 0 3 Cheer none none 0 1"}), takeAll());
    }

    TEST_F(SkillUseTest, useSkillOfApTypeTwoShouldTakeEveryApLeftAndRefuseWhenShort)
    {
        addSkill("AllIn", 2, "test_order.lua", 0, 2, 3.0f, 1, 1);
        learn("Guard", "AllIn");

        delete use("AllIn");
        // The cost of 3 acts as a floor: with 7 AP the skill takes all of it, and with 2 AP it is
        // refused before the script runs.
        EXPECT_FLOAT_EQ(0.0f, ap());
        EXPECT_FLOAT_EQ(2.0f, storedFloat(path("Guard") + "/APBattle"));

        setAp("Guard", 2.0f);
        clearTrace();
        EXPECT_EQ(nullptr, use("AllIn"));
        EXPECT_EQ("", traced());
        EXPECT_FLOAT_EQ(2.0f, ap());
    }

    TEST_F(SkillUseTest, useSkillOfSetUpTypeShouldRaiseTheSetUpSurcharge)
    {
        addSkill("Brace", 4, "test_order.lua", 0, 0, 1.0f, 1, 0);
        learn("Guard", "Brace");
        data->setFloat(path("Guard") + "/APSetup", 2.0f, true);

        delete use("Brace");

        // The cost of 1 plus the set-up surcharge of 2 takes 3 of the 7 AP, and the surcharge then
        // rises by 2.
        EXPECT_FLOAT_EQ(4.0f, ap());
        EXPECT_FLOAT_EQ(4.0f, storedFloat(path("Guard") + "/APSetup"));
    }

    TEST_F(SkillUseTest, useSkillShouldRefuseTypesNotGivenAsOrdersAndTargetsOutOfRange)
    {
        for (const int type : {0, 5, 6})
        {
            addSkill("Odd", type, "test_order.lua", 0, 1, 1.0f, 5, 0);
            learn("Guard", "Odd");
            // Types 0, 5 and 6 are refused as orders.
            EXPECT_EQ(nullptr, use("Odd")) << type;
        }
        addSkill("Far", 2, "test_order.lua", 0, 1, 1.0f, 4, 2);
        learn("Guard", "Far");
        EXPECT_EQ(nullptr, use("Far"));
        EXPECT_EQ(nullptr, squadManager->useSkill(nullptr, target, "Far"));
        EXPECT_EQ(nullptr, squadManager->useSkill(caster, nullptr, "Far"));
        EXPECT_EQ(nullptr, use("Unknown"));
        // An unknown skill is refused, and the log names the missing cooldown path.
        EXPECT_TRUE(log->hasCritical(path("Guard") + "/SkillTable/Unknown/CoolDown is not exist"));
        EXPECT_EQ("", traced());
        // No refusal above ran a script or took AP.
        EXPECT_FLOAT_EQ(7.0f, ap());
    }

    // Fault mended: a squad made from a template without "SweaponId" shot type-7 skills without a weapon.
    TEST_F(SkillUseTest, useSkillOfTypeSevenShouldRefuseASquadWhoseRecordHasNoSecondaryWeaponSlot)
    {
        addSkill("Shoot", 7, "test_order.lua", 0, 1, 1.0f, 1, 0);
        learn("Guard", "Shoot");
        ASSERT_FALSE(exists(path("Guard") + "/SweaponId"));

        EXPECT_EQ(nullptr, use("Shoot"));

        EXPECT_EQ("", traced());
        EXPECT_FLOAT_EQ(7.0f, ap());
    }

    TEST_F(SkillUseTest, useSkillOfTypeSevenShouldAddTheSecondaryWeaponsRange)
    {
        addSkill("Shoot", 7, "test_order.lua", 0, 1, 1.0f, 1, 0);
        learn("Guard", "Shoot");
        data->setString(path("Guard") + "/SweaponId", "none", true);
        // A secondary weapon of "none" is refused just as a missing slot is.
        EXPECT_EQ(nullptr, use("Shoot"));

        data->setString(path("Guard") + "/SweaponId", "Sling", true);
        data->setInt("StaticData/SweaponData/Sling/MaxRange", 3, true);
        data->setInt("StaticData/SweaponData/Sling/MinRange", 1, true);
        const auto shootAt = [&](int x, int y) {
            target->setPosition(x, y);
            setAp("Guard", 7.0f);
            data->setFloat(path("Guard") + "/APBattle", 0.0f, true);
            clearTrace();
            delete use("Shoot");
            // Each shot resets AP and the battle surcharge so that only the range decides. A shot
            // counts as a hit when the script traced the cast.
            return traced() == "cast Guard on Wolf";
        };
        EXPECT_TRUE(shootAt(2, 3));
        EXPECT_TRUE(shootAt(5, 3));
        // With Sling adding 3 to the skill's reach, (5, 3) is still hit and (5, 4) is not.
        EXPECT_FALSE(shootAt(5, 4));
    }

    // Fault mended: a skill script that changed the game state through "StateLib" deleted the battle, its squads
    // and the order's own caller while they were still running.
    TEST_F(SkillUseTest, stateChangeAskedForByASkillScriptShouldWaitUntilTheOrdersCallerReturns)
    {
        addSkill("Flee", 2, "test_order_state.lua", 1, 1, 1.0f, 1, 1);
        learn("Guard", "Flee");
        BattleState& battle = enterBattle();
        recordScenes();
        bool battleAfterOrder = false;
        Links chain;
        auto* player = new JournalSubState("player", journal);
        // The order is issued from inside a sub-state update, so the game state cannot change
        // until that update returns.
        player->onUpdate = [&](BattleState&) {
            chain = consume(squadManager->useSkill(caster, target, "Flee"));
            battleAfterOrder = states->battle() != nullptr;
        };
        battle.pushSubState(player);

        states->updateCurrentState(16);

        EXPECT_TRUE(battleAfterOrder);
        // The script itself saw the battle still running, and the chain came back whole before the
        // switch to the menu cleared the squads.
        EXPECT_EQ("still in battle true", traced());
        EXPECT_EQ((Links{"Animation 0 3 Cheer none none 0 1"}), chain);
        EXPECT_EQ(GameState::Menu, states->currentType());
        EXPECT_TRUE(squadManager->squads.empty());
    }

    // Without a caller holding changes, the order still finishes its own work before the state goes.
    TEST_F(SkillUseTest, stateChangeAskedForByASkillScriptShouldComeOnlyAfterUseSkillCharged)
    {
        addSkill("Flee", 2, "test_order_state.lua", 1, 1, 1.0f, 1, 1);
        learn("Guard", "Flee");
        enterBattle();

        delete squadManager->useSkill(caster, target, "Flee");

        EXPECT_EQ(GameState::Menu, states->currentType());
        EXPECT_EQ("still in battle true", traced());
        EXPECT_TRUE(squadManager->squads.empty());
        // The cost of 1 and the cooldown of 1 are both recorded before the state change clears the
        // squads.
        EXPECT_FLOAT_EQ(6.0f, ap());
        EXPECT_EQ(1, storedInt(path("Guard") + "/SkillTable/Flee/CoolDown"));
    }
}
