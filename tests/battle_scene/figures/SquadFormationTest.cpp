// The squad's formation tables turned to every facing, the facing turns themselves, and what happens with
// a formation or a direction outside the tables (a script's or an old save's value).
#include "battle_scene/figures/SquadModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // One expected row: formation and direction indices, then the leader's offset and four soldier
    // offsets from the squad centre.
    struct FormationCase
    {
        int formation;
        int direction;
        Ogre::Vector3 leader;
        Ogre::Vector3 soldiers[4];
    };

    // googletest finds this through argument-dependent lookup, so failing cases print as, for
    // example, "line facing South". It indexes the name arrays directly, so it only suits in-range
    // cases.
    void PrintTo(const FormationCase& c, std::ostream* out)
    {
        static const char* const formations[] = {"line", "circular", "loose"};
        static const char* const directions[] = {"North", "South", "West", "East"};
        *out << formations[c.formation] << " facing " << directions[c.direction];
    }

    class FormationOffsets : public ::testing::TestWithParam<FormationCase>
    {
    };

    TEST_P(FormationOffsets, offsetsShouldBeTheTableTurnedToTheFacingWhenAsked)
    {
        const FormationCase c = GetParam();
        SquadModel::FormationOffsets offsets;
        // ASSERT stops the test if the lookup is refused, so unwritten offsets are never compared.
        ASSERT_TRUE(SquadModel::getFormationOffsets(c.formation, c.direction, offsets));
        EXPECT_EQ(offsets.leader, c.leader);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(offsets.soldiers[i], c.soldiers[i]) << "soldier place " << i;
    }

    using V = Ogre::Vector3;
    // Direction 1 (South) rows are the tables as written; the other facings turn them about y. For
    // example, line soldier 0 at (-6, 0, 6) becomes (6, 0, -6) facing North by negating x and z.
    // Facing West it becomes (-6, 0, -6), using x' = -z and z' = x. Facing East it becomes (6, 0,
    // 6), using x' = z and z' = -x.
    INSTANTIATE_TEST_SUITE_P(
        EveryFormationAndFacing, FormationOffsets,
        ::testing::Values(
            FormationCase{0, 1, V(0, 0, 6), {V(-6, 0, 6), V(6, 0, 6), V(3, 0, -3), V(-3, 0, -3)}},
            FormationCase{0, 0, V(0, 0, -6), {V(6, 0, -6), V(-6, 0, -6), V(-3, 0, 3), V(3, 0, 3)}},
            FormationCase{0, 2, V(-6, 0, 0), {V(-6, 0, -6), V(-6, 0, 6), V(3, 0, 3), V(3, 0, -3)}},
            FormationCase{0, 3, V(6, 0, 0), {V(6, 0, 6), V(6, 0, -6), V(-3, 0, -3), V(-3, 0, 3)}},
            FormationCase{1, 1, V(0, 0, 5), {V(-5, 0, 1), V(5, 0, 2), V(4, 0, -4), V(-4, 0, -4)}},
            FormationCase{1, 0, V(0, 0, -5), {V(5, 0, -1), V(-5, 0, -2), V(-4, 0, 4), V(4, 0, 4)}},
            FormationCase{1, 2, V(-5, 0, 0), {V(-1, 0, -5), V(-2, 0, 5), V(4, 0, 4), V(4, 0, -4)}},
            FormationCase{1, 3, V(5, 0, 0), {V(1, 0, 5), V(2, 0, -5), V(-4, 0, -4), V(-4, 0, 4)}},
            FormationCase{2, 1, V(0, 0, 0), {V(-5, 0, 5), V(5, 0, 5), V(5, 0, -5), V(-5, 0, -5)}},
            FormationCase{2, 0, V(0, 0, 0), {V(5, 0, -5), V(-5, 0, -5), V(-5, 0, 5), V(5, 0, 5)}},
            FormationCase{2, 2, V(0, 0, 0), {V(-5, 0, -5), V(-5, 0, 5), V(5, 0, 5), V(5, 0, -5)}},
            FormationCase{2, 3, V(0, 0, 0), {V(5, 0, 5), V(5, 0, -5), V(-5, 0, -5), V(-5, 0, 5)}}));

    TEST(SquadFormationTest, offsetsShouldNotBeGivenWhenTheFormationIsOutsideTheTables)
    {
        SquadModel::FormationOffsets offsets;
        // The leader is set to a marker value so the check can show that a refused lookup writes
        // nothing.
        offsets.leader = V(1, 2, 3);
        // Formations 3 and -1 lie on either side of the three tables, 0 to 2.
        EXPECT_FALSE(SquadModel::getFormationOffsets(3, 1, offsets));
        EXPECT_FALSE(SquadModel::getFormationOffsets(-1, 1, offsets));
        EXPECT_EQ(offsets.leader, V(1, 2, 3)) << "nothing written";
    }

    TEST(SquadFormationTest, offsetsShouldBeTheSouthOnesWhenTheDirectionIsOutsideZeroToThree)
    {
        SquadModel::FormationOffsets south;
        ASSERT_TRUE(SquadModel::getFormationOffsets(0, 1, south));
        // Directions 4, -1 and 99 each fall back to South. Only the leader and the first soldier
        // are compared.
        for (int direction : {4, -1, 99})
        {
            SquadModel::FormationOffsets offsets;
            ASSERT_TRUE(SquadModel::getFormationOffsets(0, direction, offsets));
            EXPECT_EQ(offsets.leader, south.leader) << direction;
            EXPECT_EQ(offsets.soldiers[0], south.soldiers[0]) << direction;
        }
    }

    TEST(SquadFormationTest, facingShouldTurnTheFiguresTowardTheirDirectionWhenAsked)
    {
        // The meshes face +z (South); a turned figure's forward axis is where it looks.
        const V forward = V::UNIT_Z;
        // Each facing is checked by the way it turns the mesh's +z forward axis.
        EXPECT_TRUE((SquadModel::facing(0) * forward).positionEquals(V(0, 0, -1), 1e-4f)) << "North";
        EXPECT_TRUE((SquadModel::facing(1) * forward).positionEquals(V(0, 0, 1), 1e-4f)) << "South";
        EXPECT_TRUE((SquadModel::facing(2) * forward).positionEquals(V(-1, 0, 0), 1e-4f)) << "West";
        EXPECT_TRUE((SquadModel::facing(3) * forward).positionEquals(V(1, 0, 0), 1e-4f)) << "East";
        EXPECT_TRUE((SquadModel::facing(7) * forward).positionEquals(V(0, 0, 1), 1e-4f)) << "outside: South";
        // North's yaw may come out as +180 or -180 degrees, so its absolute value is compared.
        EXPECT_NEAR(std::fabs(SquadModel::facing(0).getYaw().valueDegrees()), 180.0f, 1e-3f);
        // A yaw of +90 degrees about y turns +z into +x, which is East.
        EXPECT_NEAR(SquadModel::facing(3).getYaw().valueDegrees(), 90.0f, 1e-3f);
    }
}
