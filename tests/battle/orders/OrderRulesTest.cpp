// The rules of the orders a squad is given, as the player's turn and the command panel ask them: turning, the
// cost of a formation change rising within a turn, whether a skill can be paid, how far it reaches and how it
// is aimed, and which squads it may be aimed at.
#include "battle/BattleOrderTest.h"

#include "battle/orders/OrderRules.h"

#include <gtest/gtest.h>

namespace
{
    using Aim = OrderRules::SkillAim;

    class OrderRulesTest : public BattleOrderTest
    {
    protected:
        // Guard at (2,2) with 7 AP, which the formation steps spend.
        void SetUp() override
        {
            BattleOrderTest::SetUp();
            guard = &addSquad("Guard", at(2, 2));
            setAp("Guard", 7.0f);
        }

        // Reads the stored ActionPoint of the guard.
        float ap() { return storedFloat(path("Guard") + "/ActionPoint"); }

        Squad* guard = nullptr;
    };

    TEST_F(OrderRulesTest, squadShouldTurnTowardEveryOtherCellButNotItsOwnNorFromOffTheMap)
    {
        const struct
        {
            int x, y;
            bool turns;
        } cases[] = {{2, 2, false}, {2, 1, true}, {4, 2, true}, {0, 5, true}, {-1, -1, true}};
        for (const auto& c : cases)
            EXPECT_EQ(c.turns, OrderRules::canTurnToward(*guard, c.x, c.y)) << c.x << "," << c.y;

        // Moves the squad off the map, where it may not turn at all.
        guard->setPosition(-10, -10);
        EXPECT_FALSE(OrderRules::canTurnToward(*guard, 2, 2)) << "a squad waiting off the map";
    }

    // Each change within a turn costs 2 more than the one before; a set-up skill's surcharge counts too.
    TEST_F(OrderRulesTest, formationChangesShouldCostTwoMoreEachTimeAndBeRefusedWhenTheApIsShort)
    {
        // Here the cost is APSetup plus 2: a cost of 0 + 2 takes 7 AP to 5, then 2 + 2 takes 5 to
        // 1, and the third change would cost 6 against 1 AP left, so it is refused with AP and
        // surcharge unchanged.
        const struct
        {
            int formation;
            bool changes;
            float apAfter;
            float surchargeAfter;
        } steps[] = {{2, true, 5.0f, 2.0f}, {2, true, 1.0f, 4.0f}, {0, false, 1.0f, 4.0f}};
        for (const auto& step : steps)
        {
            const float cost = OrderRules::formationCost(*guard);
            EXPECT_EQ(step.changes, OrderRules::changeFormation(*guard, step.formation)) << "cost " << cost;
            EXPECT_FLOAT_EQ(step.apAfter, ap());
            EXPECT_FLOAT_EQ(step.surchargeAfter, storedFloat(path("Guard") + "/APSetup"));
        }
        EXPECT_EQ(Formation::Loose, guard->getFormation()) << "the refused change left the formation";

        // An APSetup of 3 makes the next change cost 5, which is exactly the AP left.
        data->setFloat(path("Guard") + "/APSetup", 3.0f, true);
        setAp("Guard", 5.0f);
        EXPECT_FLOAT_EQ(5.0f, OrderRules::formationCost(*guard)) << "after a set-up skill";
        EXPECT_TRUE(OrderRules::changeFormation(*guard, 1)) << "a cost of exactly the AP left is paid";
        EXPECT_FLOAT_EQ(0.0f, ap());
        EXPECT_EQ(Formation::Circular, guard->getFormation());
    }

    struct SkillCostCase
    {
        const char* name;
        int coolDown; // -99: not in the squad's skill table
        int apType;   // -1: no AP type in the record
        float apCost;
        float ap;
        // Stored APSetup surcharge.
        float setUp;
        // Stored APBattle surcharge.
        float battle;
        bool payable;
        // Expected cost.total, checked only when payable.
        float total;
    };

    class SkillCostTest : public OrderRulesTest, public ::testing::WithParamInterface<SkillCostCase>
    {
    };

    TEST_P(SkillCostTest, skillCostShouldFollowTheApTypeAndRefuseWhatCannotBeUsed)
    {
        const SkillCostCase& c = GetParam();
        addSkill("Skill", 2, "test_order.lua", 1, c.apType, c.apCost, 1, 1);
        // Removes the APType node so the record has no AP type.
        if (c.apType < 0)
            data->remove("StaticData/SkillData/Skill/APType");
        // -99 skips learn, leaving the skill out of the squad's table.
        if (c.coolDown != -99)
            learn("Guard", "Skill", c.coolDown);
        setAp("Guard", c.ap);
        data->setFloat(path("Guard") + "/APSetup", c.setUp, true);
        data->setFloat(path("Guard") + "/APBattle", c.battle, true);

        OrderRules::SkillCost cost;
        // cost is checked only when the skill is payable.
        EXPECT_EQ(c.payable, OrderRules::skillCost(*guard, "Skill", cost));
        if (c.payable)
        {
            EXPECT_FLOAT_EQ(c.total, cost.total);
            EXPECT_FLOAT_EQ(c.ap, cost.apLeft);
            EXPECT_EQ(c.apType, cost.apType);
        }
    }

    // The table's rules: type 1 adds APBattle (2 + 2 = 4, setUp ignored); type 0 adds APSetup (1 +
    // 4 = 5); type 2 takes all AP left (7) but needs at least its cost (2 < 3 is refused); type 5
    // pays its cost alone. A cooldown above 0 refuses, while 0 or below is ready.
    INSTANTIATE_TEST_SUITE_P(
        Skills, SkillCostTest,
        ::testing::Values(SkillCostCase{"ready", 0, 1, 2.0f, 5.0f, 0.0f, 0.0f, true, 2.0f},
                          SkillCostCase{"longReady", -3, 1, 2.0f, 5.0f, 0.0f, 0.0f, true, 2.0f},
                          SkillCostCase{"coolingDown", 1, 1, 2.0f, 5.0f, 0.0f, 0.0f, false, 0.0f},
                          SkillCostCase{"notLearnt", -99, 1, 2.0f, 5.0f, 0.0f, 0.0f, false, 0.0f},
                          SkillCostCase{"noApType", 0, -1, 2.0f, 5.0f, 0.0f, 0.0f, false, 0.0f},
                          SkillCostCase{"battleSurcharge", 0, 1, 2.0f, 5.0f, 9.0f, 2.0f, true, 4.0f},
                          SkillCostCase{"battleSurchargeShort", 0, 1, 2.0f, 3.5f, 0.0f, 2.0f, false, 0.0f},
                          SkillCostCase{"setUpSurcharge", 0, 0, 1.0f, 5.0f, 4.0f, 9.0f, true, 5.0f},
                          SkillCostCase{"exactlyTheApLeft", 0, 0, 5.0f, 5.0f, 0.0f, 0.0f, true, 5.0f},
                          SkillCostCase{"allApLeft", 0, 2, 3.0f, 7.0f, 9.0f, 9.0f, true, 7.0f},
                          SkillCostCase{"allApShort", 0, 2, 3.0f, 2.0f, 0.0f, 0.0f, false, 0.0f},
                          SkillCostCase{"otherApType", 0, 5, 3.0f, 3.0f, 9.0f, 9.0f, true, 3.0f}),
        [](const ::testing::TestParamInfo<SkillCostCase>& info) { return std::string(info.param.name); });

    struct AimCase
    {
        const char* name;
        int type;
        int minRange;
        int maxRange;
        const char* weapon; // "none", or a weapon reaching 1 to 3
        bool aims;
        Aim aim;
        // Expected minimum range after skillRange.
        int minAfter;
        // Expected maximum range after skillRange.
        int maxAfter;
    };

    class SkillAimTest : public OrderRulesTest, public ::testing::WithParamInterface<AimCase>
    {
    };

    // Melee skills walk up to their target; everything else is aimed at cells around the squad, a type 7 skill
    // as far as the skill and the squad's secondary weapon together reach, and not at all without a weapon.
    TEST_P(SkillAimTest, skillShouldBeAimedByItsTypeAndReach)
    {
        const AimCase& c = GetParam();
        addSkill("Skill", c.type, "test_order.lua", 0, 1, 1.0f, c.maxRange, c.minRange);
        data->setString(path("Guard") + "/SweaponId", c.weapon, true);
        // The Sling reaches 1 to 3, and is used only where a case names it.
        data->setInt("StaticData/SweaponData/Sling/MaxRange", 3, true);
        data->setInt("StaticData/SweaponData/Sling/MinRange", 1, true);

        // The -1 starts show whether skillRange wrote the ranges; a refused aim returns before
        // they are read.
        int minRange = -1;
        int maxRange = -1;
        ASSERT_EQ(c.aims, OrderRules::skillRange(*guard, "Skill", c.type, minRange, maxRange));
        if (!c.aims)
            return;
        EXPECT_EQ(c.minAfter, minRange);
        EXPECT_EQ(c.maxAfter, maxRange);
        EXPECT_EQ(c.aim, OrderRules::skillAim(c.type, minRange, maxRange));
    }

    // volleyWithSling adds the skill's reach to the Sling's: 0 + 1 and 1 + 3 give 1 to 4. In this
    // table types 2 to 4 approach when the reach ends at 1 and aim at cells otherwise, while types
    // 0 and 9 leave the ranges as given.
    INSTANTIATE_TEST_SUITE_P(
        Skills, SkillAimTest,
        ::testing::Values(AimCase{"passive", 0, 0, 0, "none", true, Aim::None, 0, 0},
                          AimCase{"onItself", 1, 0, 0, "none", true, Aim::Self, 0, 0},
                          AimCase{"meleeStrike", 2, 1, 1, "none", true, Aim::Approach, 1, 1},
                          AimCase{"meleeStrikeFromZero", 2, 0, 1, "none", true, Aim::Approach, 0, 1},
                          AimCase{"healNextToIt", 3, 1, 1, "Sling", true, Aim::Approach, 1, 1},
                          AimCase{"anySquadNextToIt", 4, 0, 1, "none", true, Aim::Approach, 0, 1},
                          AimCase{"spellFromAfar", 2, 2, 4, "none", true, Aim::Cells, 2, 4},
                          AimCase{"blessingAround", 3, 0, 3, "none", true, Aim::Cells, 0, 3},
                          AimCase{"reachOfTwo", 4, 1, 2, "none", true, Aim::Cells, 1, 2},
                          AimCase{"area", 5, 1, 3, "none", true, Aim::Cells, 1, 3},
                          AimCase{"areaOffTheLines", 6, 1, 3, "none", true, Aim::Cells, 1, 3},
                          AimCase{"volleyWithSling", 7, 0, 1, "Sling", true, Aim::Cells, 1, 4},
                          AimCase{"volleyWithoutWeapon", 7, 0, 1, "none", false, Aim::None, 0, 0},
                          AimCase{"unknownType", 9, 1, 1, "none", true, Aim::None, 1, 1}),
        [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

    TEST(OrderRulesTargetTest, skillShouldBeAimedOnlyAtTheSidesItsTypeStrikes)
    {
        // Side order matches the accepts arrays below: player first, then the three enemy slots.
        const RelationSlot sides[] = {RelationSlot::Player, RelationSlot::Enemy1, RelationSlot::Enemy2,
                                      RelationSlot::Enemy3};
        const struct
        {
            int type;
            // Whether the type may target each side, indexed as in sides.
            bool accepts[4];
        } cases[] = {{2, {false, true, true, true}}, {3, {true, false, false, false}}, {4, {true, true, true, true}},
                     {1, {false, false, false, false}}, {5, {false, false, false, false}},
                     {7, {false, false, false, false}}};
        for (const auto& c : cases)
            for (int side = 0; side < 4; ++side)
                EXPECT_EQ(c.accepts[side], OrderRules::acceptsTarget(c.type, sides[side]))
                    << "type " << c.type << ", side " << side;
    }
}
