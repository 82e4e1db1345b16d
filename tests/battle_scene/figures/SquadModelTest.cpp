// A squad's 3-D model on the real engine, built from a squad record as the battle loader makes them: its
// figures and their node names, weapons, name plate colours, placement, formations, walks, push-backs,
// casualties drawn from a seeded generator, particles, and nothing left once the battle ends.
#include "battle/map/BattleMap.h"
#include "battle_scene/figures/GUIBillBoardManager.h"
#include "battle_scene/figures/GUISquadBillBoard.h"
#include "battle_scene/figures/GUISquadValueBillBoard.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/figures/UnitAnimator.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/figures/WeaponModel.h"
#include "battle_scene/FigureSceneTest.h"
#include "core/FrameTimer.h"
#include "platform/ParticleSystem.h"
#include "support/ManualCounter.h"
#include "support/TestPaths.h"

#include <Ogre.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace
{
    // Record path that SetUp writes. "S1" is also makeSquad's default id.
    const char* const Record = "GameData/BattleData/SquadList/S1";

    // Fixture on a 20-cell map. SetUp writes the weapon tables and a player record at S1 with a
    // sword, no secondary weapon and the RoundBlue shield.
    class SquadModelTest : public FigureSceneTest
    {
    protected:
        void SetUp() override
        {
            FigureSceneTest::SetUp();
            // A 20-cell map is what cellCentre's hard-coded 9.5 assumes: x - 20/2 + 0.5 = x - 9.5.
            battleMap->size = 20;
            writeArmoury();
            writeRecord(Record, "player", "Sword", "none", "RoundBlue");
        }

        void set(const std::string& path, const std::string& value) { data->setString(path, value, true); }
        void setInt(const std::string& path, int value) { data->setInt(path, value, true); }

        /// The weapon tables the records name.
        void writeArmoury()
        {
            set("StaticData/PweaponData/Sword/Mesh", "Sword.mesh");
            set("StaticData/PweaponData/Sword/Mat", "none");
            set("StaticData/PweaponData/Sword/AniGroup", "1H2");
            set("StaticData/PweaponData/Halberd/Mesh", "Halberd.mesh");
            set("StaticData/PweaponData/Halberd/Mat", "Figure/Arms");
            set("StaticData/PweaponData/Halberd/AniGroup", "2HL2");
            set("StaticData/SweaponData/ShortBow/Mesh", "Bow.mesh");
            set("StaticData/SweaponData/ShortBow/Mat", "none");
            set("StaticData/SweaponData/ShortBow/AniGroup", "bow");
            // Type 0 makes the bow a left-hand secondary, as the left-handed test expects. The
            // javelins' type 1 is a right-hand one.
            setInt("StaticData/SweaponData/ShortBow/Type", 0);
            set("StaticData/SweaponData/Javelins/Mesh", "Spear.mesh");
            set("StaticData/SweaponData/Javelins/Mat", "none");
            set("StaticData/SweaponData/Javelins/AniGroup", "1H2");
            setInt("StaticData/SweaponData/Javelins/Type", 1);
            set("StaticData/ShieldData/RoundBlue/Mesh", "RoundShieldBlue.mesh");
            set("StaticData/ShieldData/RoundBlue/Mat", "none");
        }

        /// A squad record of team 1 with the given relation and equipment.
        void writeRecord(const std::string& path, const std::string& relation, const std::string& primary,
                         const std::string& secondary, const std::string& shieldId, const std::string& team = "Team1")
        {
            set(path + "/Name", "王都近卫");
            // Squad type 0 gives the plate the LightInfIcon.
            setInt(path + "/SquadType", 0);
            set(path + "/TeamId", team);
            set("GameData/BattleData/Team/" + team + "/Relation", relation);
            set(path + "/LeaderMesh", "LightInfLeader.mesh");
            set(path + "/LeaderMat", "Figure/Blue");
            set(path + "/UnitMesh", "LightInfSoldier.mesh");
            set(path + "/UnitMat", "Figure/Blue");
            set(path + "/MoveSound", "march.mp3");
            set(path + "/PweaponId", primary);
            set(path + "/SweaponId", secondary);
            set(path + "/ShieldId", shieldId);
        }

        // Defaults: four soldiers, model id 12, cell (5, 5), facing South, line formation, id
        // "S1". The record path is built from the id, so that id's record must be written first.
        SquadModel* makeSquad(int soldiers = 4, int modelId = 12, int x = 5, int y = 5, int direction = 1,
                              int formation = 0, const std::string& id = "S1")
        {
            return models->createModel(id, std::string("GameData/BattleData/SquadList/") + id, modelId, x, y, direction,
                                       formation, soldiers);
        }

        // The squad argument is not used; runModels advances every model.
        void run(SquadModel&, unsigned int totalMs, unsigned int stepMs = 20) { runModels(totalMs, stepMs); }

        /// Frames until the squad's casualty has been taken off (or -1 after maxMs).
        int casualtyFrames(SquadModel& squad, unsigned int maxMs = 10000)
        {
            // The victim is checked before each 20 ms update, so 0 means it was already cleared.
            // After maxMs the result is -1.
            for (unsigned int t = 0; t < maxMs; t += 20)
            {
                if (squad.victim == nullptr)
                    return static_cast<int>(t / 20);
                models->update(20);
            }
            return -1;
        }

        /// A seed whose first draw picks the first of four soldiers.
        static unsigned int firstSoldierSeed()
        {
            // The loop has no upper bound. It ends at the first seed whose first rand() is
            // divisible by 3.
            for (unsigned int seed = 1;; ++seed)
            {
                std::srand(seed);
                if (std::rand() % 3 == 0)
                    return seed;
            }
        }

        // Hard-codes the 20-cell map: cell 0 gives -228 and cell 19 gives +228.
        static Ogre::Vector3 cellCentre(int x, int y) { return Ogre::Vector3((x - 9.5f) * 24.0f, 0.0f, (y - 9.5f) * 24.0f); }

    };

    TEST_F(SquadModelTest, squadOnCellZeroZeroOfATwentyCellMapShouldStandAtMinus228)
    {
        // Two soldiers, model id 1, on corner cell (0, 0).
        SquadModel* squad = makeSquad(2, 1, 0, 0);
        EXPECT_EQ(squad->squadNode->getPosition(), Ogre::Vector3(-228.0f, 0.0f, -228.0f));
        squad->placeAtCell(19, 19);
        EXPECT_EQ(squad->squadNode->getPosition(), Ogre::Vector3(228.0f, 0.0f, 228.0f));
        // Line formation facing South puts the leader 6 units ahead in z: 228 + 6 = 234.
        EXPECT_EQ(squad->leader->node->getPosition(), Ogre::Vector3(228.0f, 0.0f, 234.0f)) << "line, facing South";
    }

    TEST_F(SquadModelTest, squadShouldHaveItsFiguresOnNodesNamedAfterTheSquadWhenBuilt)
    {
        SquadModel* squad = makeSquad(3);
        // Node names join the squad id and the model id with an underscore. The figures add
        // "_Commander", or "_Soldier" with a number counted from 1.
        EXPECT_EQ(squad->squadNode->getName(), "S1_12");
        EXPECT_EQ(squad->leader->node->getName(), "S1_12_Commander");
        ASSERT_EQ(squad->soldiers.size(), 3u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(squad->soldiers[i]->node->getName(), "S1_12_Soldier" + std::to_string(i + 1));
            // When the squad is built, each soldier's formation slot equals its index in the list.
            EXPECT_EQ(squad->soldiers[i]->formationSlot, i);
            EXPECT_EQ(squad->soldiers[i]->entity->getMesh()->getName(), "LightInfSoldier.mesh");
        }
        EXPECT_EQ(squad->leader->entity->getMesh()->getName(), "LightInfLeader.mesh");
        EXPECT_EQ(squad->displayName, "王都近卫");
        EXPECT_EQ(squad->moveSound, "march.mp3");
        EXPECT_EQ(squad->soldiersMade, 3);
        EXPECT_EQ(models->findModel(12), squad);
        EXPECT_EQ(models->findModel(13), nullptr);
    }

    TEST_F(SquadModelTest, squadNodeNamesShouldNotClashWhenIdAndModelIdRunTogether)
    {
        writeRecord("GameData/BattleData/SquadList/S11", "player", "Sword", "none", "none");
        // Without a separator, "S1" with 12 and "S11" with 2 would both read "S112". Ogre throws
        // on a duplicate scene node name, so ASSERT_NO_THROW shows the two names stay apart.
        SquadModel* first = makeSquad(1, 12, 3, 3, 1, 0, "S1");
        SquadModel* second = nullptr;
        ASSERT_NO_THROW(second = makeSquad(1, 2, 6, 6, 1, 0, "S11"));
        EXPECT_NE(first->squadNode->getName(), second->squadNode->getName());
    }

    TEST_F(SquadModelTest, soldiersShouldBeAtMostFourWhenTheRecordCountsMore)
    {
        // Seven soldiers are asked for; only four are made and counted.
        SquadModel* squad = makeSquad(7);
        EXPECT_EQ(squad->soldiers.size(), 4u);
        EXPECT_EQ(squad->soldiersMade, 4);
    }

    TEST_F(SquadModelTest, squadShouldStartWithThePrimaryWeaponWhenItHasNoSecondary)
    {
        SquadModel* squad = makeSquad(1);
        for (UnitModel* figure : {squad->leader, squad->soldiers[0]})
        {
            // With no secondary, the primary goes on the right-hand bone and the shield on the
            // left. The attack animation is "Attack" followed by the sword's AniGroup, "1H2".
            EXPECT_EQ(figure->primaryWeapon->bone, "Bip01 R Hand");
            EXPECT_EQ(figure->shield->bone, "Bip01 L Hand");
            EXPECT_EQ(figure->secondaryWeapon, nullptr);
            EXPECT_EQ(figure->attackAnimation, "Attack1H2");
        }
    }

    // Fault mended: a record without a slot key (a template without the slot writes none) read as an item "".
    TEST_F(SquadModelTest, squadWhoseRecordLacksTheWeaponAndShieldSlotsShouldCarryNothing)
    {
        // ASSERT confirms each slot key existed before it was removed.
        for (const char* slot : {"/PweaponId", "/SweaponId", "/ShieldId"})
            ASSERT_TRUE(data->remove(std::string(Record) + slot));
        SquadModel* squad = makeSquad(1);
        EXPECT_EQ(squad->secondaryMesh, "none");
        for (UnitModel* figure : {squad->leader, squad->soldiers[0]})
        {
            EXPECT_EQ(figure->primaryWeapon, nullptr);
            EXPECT_EQ(figure->secondaryWeapon, nullptr);
            EXPECT_EQ(figure->shield, nullptr);
            // Carrying no primary weapon gives "Attack1H1", not the sword's group.
            EXPECT_EQ(figure->attackAnimation, "Attack1H1");
        }
    }

    TEST_F(SquadModelTest, squadShouldStartWithTheSecondaryWeaponInPlaceOfTheShieldWhenItIsLeftHanded)
    {
        // Rewrites the S1 record with the bow as its secondary weapon.
        writeRecord(Record, "player", "Sword", "ShortBow", "RoundBlue");
        SquadModel* squad = makeSquad(1);
        UnitModel* figure = squad->soldiers[0];
        EXPECT_TRUE(squad->secondaryLeftHand);
        EXPECT_EQ(figure->secondaryWeapon->bone, "Bip01 L Hand");
        // An empty bone name means the item is not attached to any hand.
        EXPECT_EQ(figure->shield->bone, "");
        EXPECT_EQ(figure->primaryWeapon->bone, "") << "taking the secondary weapon takes the primary off";
        // "Attack" followed by the bow's AniGroup, "bow".
        EXPECT_EQ(figure->attackAnimation, "AttackBow");

        // selectWeapon(false) switches back to the primary weapon: sword in the right hand, shield
        // in the left, bow detached.
        squad->selectWeapon(false);
        EXPECT_EQ(figure->primaryWeapon->bone, "Bip01 R Hand");
        EXPECT_EQ(figure->shield->bone, "Bip01 L Hand");
        EXPECT_EQ(figure->secondaryWeapon->bone, "");
        EXPECT_EQ(figure->attackAnimation, "Attack1H2");
    }

    TEST_F(SquadModelTest, rightHandedSecondaryShouldTakeTheRightHandAndLeaveTheShieldWhenSelected)
    {
        writeRecord(Record, "player", "Halberd", "Javelins", "RoundBlue");
        SquadModel* squad = makeSquad(1);
        UnitModel* figure = squad->leader;
        // A right-hand secondary takes the right hand from the primary and leaves the shield in
        // the left.
        EXPECT_EQ(figure->secondaryWeapon->bone, "Bip01 R Hand");
        EXPECT_EQ(figure->shield->bone, "Bip01 L Hand");
        EXPECT_EQ(figure->primaryWeapon->bone, "");
        // The halberd's "Figure/Arms" Mat entry is applied to its entity's first sub-entity.
        EXPECT_EQ(figure->primaryWeapon->entity->getSubEntity(0)->getMaterialName(), "Figure/Arms");
        squad->selectWeapon(false);
        // The ready animation drops the AniGroup's last character. "2HL2" gives "Ready2HL", just
        // as the sword's "1H2" gives "Ready1H".
        EXPECT_EQ(figure->readyAnimation, "Ready2HL");
    }

    // For one relation: the expected text colour, then the plate's full and dimmed name colours.
    struct RelationCase
    {
        const char* relation;
        MyGUI::Colour name;
        MyGUI::Colour full;
        MyGUI::Colour dim;
    };

    class NamePlateColours : public SquadModelTest, public ::testing::WithParamInterface<RelationCase>
    {
    };

    TEST_P(NamePlateColours, namePlateShouldTakeTheColoursOfTheSquadsSideWhenBuilt)
    {
        const RelationCase c = GetParam();
        writeRecord(Record, c.relation, "Sword", "none", "none");
        // No soldiers are needed to check the plate.
        SquadModel* squad = makeSquad(0);
        EXPECT_EQ(squad->nameBoard->nameText->getTextColour(), c.name);
        EXPECT_EQ(squad->nameBoard->nameColour, c.full);
        EXPECT_EQ(squad->nameBoard->dimNameColour, c.dim);
        EXPECT_EQ(squad->nameBoard->nameText->getCaption().asUTF8(), "王都近卫");
        EXPECT_EQ(squad->nameBoard->icon->getItemResource()->getResourceName(), "LightInfIcon");
    }

    // A default-constructed colour, expected for "none", where neither of the plate's name colour
    // fields is set.
    const MyGUI::Colour Untouched = MyGUI::Colour();
    // Each dimmed colour is its full colour's channel at 0.5. The name generator uses the relation
    // string as the test name.
    INSTANTIATE_TEST_SUITE_P(
        Relations, NamePlateColours,
        ::testing::Values(
            RelationCase{"player", MyGUI::Colour::Blue, MyGUI::Colour::Blue, MyGUI::Colour(0, 0, 0.5f, 1)},
            RelationCase{"enemy1", MyGUI::Colour::Red, MyGUI::Colour::Red, MyGUI::Colour(0.5f, 0, 0, 1)},
            RelationCase{"enemy2", MyGUI::Colour::Red, MyGUI::Colour::Red, MyGUI::Colour(0.5f, 0, 0, 1)},
            RelationCase{"enemy3", MyGUI::Colour::Red, MyGUI::Colour::Red, MyGUI::Colour(0.5f, 0, 0, 1)},
            RelationCase{"alliance", MyGUI::Colour::Green, MyGUI::Colour::Green, MyGUI::Colour(0, 0.5f, 0, 1)},
            RelationCase{"none", MyGUI::Colour::Black, Untouched, Untouched}),
        [](const ::testing::TestParamInfo<RelationCase>& info) { return std::string(info.param.relation); });

    TEST_F(SquadModelTest, facingShouldMoveTheFiguresToTheTurnedOffsetsWhenTheSquadTurns)
    {
        SquadModel* squad = makeSquad(4, 12, 10, 10);
        const Ogre::Vector3 centre = squad->squadNode->getPosition();
        // Facing North, the offsets match the turned line table: leader at (0, 0, -6) and soldier
        // 0 at (6, 0, -6).
        squad->setDirection(0);
        EXPECT_EQ(squad->leader->node->getPosition(), centre + Ogre::Vector3(0, 0, -6));
        EXPECT_EQ(squad->soldiers[0]->node->getPosition(), centre + Ogre::Vector3(6, 0, -6));
        squad->setDirection(2);
        EXPECT_EQ(squad->leader->node->getPosition(), centre + Ogre::Vector3(-6, 0, 0));
        // The figures also take the facing's rotation, within 0.1 degrees.
        EXPECT_TRUE(squad->leader->node->getOrientation().equals(SquadModel::facing(2), Ogre::Degree(0.1f)));
        // Direction 9 falls back to South. The stored direction becomes 1 and the leader returns
        // to +6 in z.
        squad->setDirection(9);
        EXPECT_EQ(squad->direction, 1) << "outside 0 .. 3: South";
        EXPECT_EQ(squad->leader->node->getPosition(), centre + Ogre::Vector3(0, 0, 6));
    }

    TEST_F(SquadModelTest, formationOutsideTheTablesShouldKeepTheFiguresWhereTheyStand)
    {
        SquadModel* squad = makeSquad(4, 12, 10, 10);
        const Ogre::Vector3 leaderAt = squad->leader->node->getPosition();
        const Ogre::Vector3 lastAt = squad->soldiers[3]->node->getPosition();
        // Formation 5 without animation and formation -2 with animation are both refused. The
        // formation stays 0, no squad animation is made and no figure moves.
        squad->setFormation(5, false);
        squad->setFormation(-2, true);
        EXPECT_EQ(squad->formation, 0);
        EXPECT_EQ(squad->squadAnimation, nullptr);
        EXPECT_EQ(squad->leader->node->getPosition(), leaderAt);
        EXPECT_EQ(squad->soldiers[3]->node->getPosition(), lastAt);
    }

    TEST_F(SquadModelTest, animatedFormationChangeShouldRunTheFiguresToTheirPlacesInOneSecond)
    {
        SquadModel* squad = makeSquad(4, 12, 10, 10);
        const Ogre::Vector3 centre = squad->squadNode->getPosition();
        // The animated change starts the figures running with Run1H and creates a scene animation
        // named after the squad node plus "_Ani".
        squad->setFormation(2, true);
        EXPECT_TRUE(squad->formationMoving);
        EXPECT_TRUE(squad->leader->walking);
        EXPECT_EQ(squad->leader->animator->source->getAnimationName(), "Run1H");
        EXPECT_TRUE(env().sceneManager->hasAnimation("S1_12_Ani"));
        run(*squad, 500);
        EXPECT_NEAR(squad->soldiers[0]->node->getPosition().x, centre.x - 5.5f, 0.1f) << "half way from -6 to -5";
        // The count starts at 25 to include the 500 ms already run.
        int frames = 25;
        while (squad->formationMoving && frames < 100)
        {
            models->update(20);
            ++frames;
        }
        // A second, give or take the frame on which the end is noticed and the rounding of the frames' sum.
        EXPECT_GE(frames * 20, 1000);
        EXPECT_LE(frames * 20, 1060);
        // At the end the scene animation is gone and the figures stand at the loose places: the
        // leader at the centre and soldier 2 at (5, 0, -5). The leader is blending back to
        // Ready1H.
        EXPECT_FALSE(env().sceneManager->hasAnimation("S1_12_Ani"));
        EXPECT_FALSE(squad->leader->walking);
        EXPECT_EQ(squad->leader->node->getPosition(), centre);
        EXPECT_EQ(squad->soldiers[2]->node->getPosition(), centre + Ogre::Vector3(5, 0, -5));
        ASSERT_NE(squad->leader->animator->target, nullptr);
        EXPECT_EQ(squad->leader->animator->target->getAnimationName(), "Ready1H");

        // Without animation, the change to circular puts soldier 1 at (5, 0, 2) straight away.
        squad->setFormation(1, false);
        EXPECT_EQ(squad->soldiers[1]->node->getPosition(), centre + Ogre::Vector3(5, 0, 2)) << "at once";
    }

    TEST_F(SquadModelTest, finishSquadAnimationShouldPutTheFiguresInPlaceAtOnceAndLetThemRestWhenAChangeRuns)
    {
        SquadModel* squad = makeSquad(4, 12, 10, 10);
        const Ogre::Vector3 centre = squad->squadNode->getPosition();
        // With no change running, finishing moves nothing, and the leader keeps its line place at
        // +6 in z.
        squad->finishSquadAnimation();
        EXPECT_EQ(squad->leader->node->getPosition(), centre + Ogre::Vector3(0, 0, 6)) << "nothing runs: nothing moves";
        squad->setFormation(2, true);
        run(*squad, 300);
        // Finishing 300 ms into the change puts every figure at its end place, removes the scene
        // animation and stops the running.
        squad->finishSquadAnimation();
        EXPECT_EQ(squad->squadAnimation, nullptr);
        EXPECT_FALSE(env().sceneManager->hasAnimation("S1_12_Ani"));
        EXPECT_FALSE(squad->formationMoving);
        EXPECT_FALSE(squad->leader->walking);
        EXPECT_EQ(squad->leader->node->getPosition(), centre);
        EXPECT_EQ(squad->soldiers[2]->node->getPosition(), centre + Ogre::Vector3(5, 0, -5));
        ASSERT_NE(squad->leader->animator->target, nullptr);
        EXPECT_EQ(squad->leader->animator->target->getAnimationName(), "Ready1H") << "back to rest, not running on";
    }

    TEST_F(SquadModelTest, secondSquadAnimationShouldEndTheFirstWhenStartedDuringIt)
    {
        SquadModel* squad = makeSquad(4, 12, 10, 10);
        squad->setFormation(2, true);
        run(*squad, 300);
        // Ogre throws on a duplicate animation name, so the first change's "S1_12_Ani" has to be
        // gone before the second one makes its own. Only one animation remains.
        ASSERT_NO_THROW(squad->setFormation(1, true));
        EXPECT_EQ(env().sceneManager->getAnimations().size(), 1u);
        // 1100 ms is enough for the second change to finish at the circular places.
        run(*squad, 1100);
        EXPECT_EQ(squad->soldiers[1]->node->getPosition(), squad->squadNode->getPosition() + Ogre::Vector3(5, 0, 2));
    }

    TEST_F(SquadModelTest, pathOfFourCellsShouldTakeSixSecondsWhileTheSquadNodeStandsOnTheDestination)
    {
        SquadModel* squad = makeSquad(2, 12, 5, 5, 1);
        std::map<int, Ogre::Vector3> path;
        std::map<int, int> directions;
        for (int step = 0; step < 4; ++step)
        {
            // Four steps east, from (6, 5) to (9, 5), each facing East.
            path[step] = cellCentre(6 + step, 5);
            directions[step] = 3;
        }
        ASSERT_TRUE(squad->walkPath(path, {}, directions));
        // The first effect call opens the squad's move sound.
        EXPECT_EQ(effects->calls.front(), "open ../media/sound/march.mp3");
        // The squad node jumps to the last cell at once, while the figures walk there.
        EXPECT_EQ(squad->squadNode->getPosition(), cellCentre(9, 5));
        EXPECT_EQ(squad->direction, 3);
        EXPECT_TRUE(squad->leader->node->getOrientation().equals(SquadModel::facing(3), Ogre::Degree(0.1f)))
            << "turned to the first step at once";
        // At 5980 ms the leader is still walking, and 60 ms later it has stopped: 1.5 s per cell.
        run(*squad, 5980);
        EXPECT_TRUE(squad->leader->walking);
        run(*squad, 60);
        EXPECT_FALSE(squad->leader->walking);
        EXPECT_FALSE(squad->soldiers[1]->walking);
        // The figures end at the East line places: the leader at (6, 0, 0) and soldier 0 at (6, 0,
        // 6) from the new centre.
        EXPECT_EQ(squad->leader->node->getPosition(), cellCentre(9, 5) + Ogre::Vector3(6, 0, 0));
        EXPECT_EQ(squad->soldiers[0]->node->getPosition(), cellCentre(9, 5) + Ogre::Vector3(6, 0, 6));
        EXPECT_EQ(effects->calls.back(), "stop") << "the march stops with the walk";
        EXPECT_TRUE(env().sceneManager->getAnimations().empty());
    }

    TEST_F(SquadModelTest, emptyPathShouldMoveNothingAndPlayNothing)
    {
        SquadModel* squad = makeSquad(2);
        const Ogre::Vector3 at = squad->squadNode->getPosition();
        // With empty maps, walkPath returns false.
        EXPECT_FALSE(squad->walkPath({}, {}, {}));
        EXPECT_EQ(squad->squadNode->getPosition(), at);
        EXPECT_TRUE(effects->calls.empty());
        EXPECT_FALSE(squad->leader->walking);
    }

    TEST_F(SquadModelTest, walkShouldOpenAndStopNoSoundAndStillSucceedWhenTheMoveSoundIsNone)
    {
        set(std::string(Record) + "/MoveSound", "none");
        SquadModel* squad = makeSquad(1);
        // Cleared so that only the walk's own effect calls would show.
        effects->calls.clear();
        // A single step south, to (5, 6).
        EXPECT_TRUE(squad->walkPath({{0, cellCentre(5, 6)}}, {}, {{0, 1}}));
        run(*squad, 1600);
        EXPECT_FALSE(squad->leader->walking);
        EXPECT_TRUE(effects->calls.empty()) << "a spell's sound playing meanwhile is not cut off";
    }

    TEST_F(SquadModelTest, pushBackShouldStepFiveUnitsEastInThreeQuartersOfASecondAndReturnFacingTheSquad)
    {
        SquadModel* squad = makeSquad(2, 12, 5, 5, 1);
        const Ogre::Vector3 centre = squad->squadNode->getPosition();
        // From a South-facing line, pushBack(3) turns the figures East and steps them 5 units
        // beyond their East places: the leader goes from (6, 0, 0) to (11, 0, 0).
        squad->pushBack(3);
        run(*squad, 760);
        // Facing East, line: the leader's place is (6, 0, 0) from the centre.
        EXPECT_EQ(squad->leader->node->getPosition(), centre + Ogre::Vector3(11, 0, 0));
        EXPECT_TRUE(squad->leader->node->getOrientation().equals(SquadModel::facing(3), Ogre::Degree(0.1f)));
        // The push-back moves only the figures; the squad node and its stored direction stay as
        // they were.
        EXPECT_EQ(squad->squadNode->getPosition(), centre);
        EXPECT_EQ(squad->direction, 1);
        run(*squad, 40);
        EXPECT_FALSE(squad->leader->walking);

        // returnToCell brings the figures back to their South places and facing.
        squad->returnToCell();
        run(*squad, 800);
        EXPECT_EQ(squad->leader->node->getPosition(), centre + Ogre::Vector3(0, 0, 6));
        EXPECT_TRUE(squad->leader->node->getOrientation().equals(SquadModel::facing(1), Ogre::Degree(0.1f)));
    }

    TEST_F(SquadModelTest, casualtyShouldAlwaysTakeTheOnlySoldierWhenOneIsLeft)
    {
        SquadModel* squad = makeSquad(1);
        UnitModel* soldier = squad->soldiers[0];
        // With a single soldier the seed cannot change the choice.
        std::srand(5);
        squad->startCasualty();
        EXPECT_EQ(squad->victim, soldier);
        EXPECT_EQ(soldier->animator->source->getAnimationName(), "Death");
        EXPECT_EQ(squad->replacement, nullptr) << "no one stands in place 3";
    }

    TEST_F(SquadModelTest, casualtyShouldNeverTakeTheLastSoldierOfThreeWhateverTheSeed)
    {
        std::set<int> chosen;
        // Forty seeds, each with a fresh squad whose model id (101 to 140) keeps its node names
        // unique. destroyAll runs between them.
        for (unsigned int seed = 1; seed <= 40; ++seed)
        {
            SquadModel* squad = makeSquad(3, static_cast<int>(100 + seed));
            std::srand(seed);
            squad->startCasualty();
            for (int i = 0; i < 3; ++i)
                if (squad->victim == squad->soldiers[i])
                    chosen.insert(i);
            models->destroyAll();
        }
        // Soldiers 0 and 1 were both picked, but soldier 2, the last of three, never was.
        EXPECT_EQ(chosen, std::set<int>({0, 1}));
    }

    TEST_F(SquadModelTest, casualtyOfTheFirstInLineShouldBeReplacedByTheSoldierInPlaceThreeWithinASecond)
    {
        SquadModel* squad = makeSquad(4, 12, 10, 10);
        UnitModel* first = squad->soldiers[0];
        UnitModel* backLeft = squad->soldiers[3];
        const Ogre::Vector3 firstAt = first->node->getPosition();
        // Makes the first draw pick soldiers[0].
        std::srand(firstSoldierSeed());
        squad->startCasualty();
        ASSERT_EQ(squad->victim, first);
        // The figure in slot 3 takes the victim's slot 0 and its x offset at once.
        EXPECT_EQ(squad->replacement, backLeft);
        EXPECT_EQ(backLeft->formationSlot, 0);
        EXPECT_FLOAT_EQ(backLeft->offsetX, first->offsetX);

        // The death runs its course (1.5 s), then the fade and the replacement's run.
        run(*squad, 1600);
        EXPECT_TRUE(first->isFading());
        EXPECT_NE(squad->squadAnimation, nullptr);
        EXPECT_EQ(backLeft->animator->source->getAnimationName(), "Run1H");
        // After 2640 ms in all, the replacement's run has ended within 0.01 of the victim's old
        // spot, and it is playing Ready1H again.
        run(*squad, 1040);
        EXPECT_EQ(squad->squadAnimation, nullptr);
        EXPECT_TRUE(backLeft->node->getPosition().positionEquals(firstAt, 0.01f));
        EXPECT_EQ(backLeft->animator->source->getAnimationName(), "Ready1H") << "back to what it played";
        // The casualty then finishes, and the victim leaves the list. The replacement ends up last
        // of the three.
        EXPECT_GE(casualtyFrames(*squad), 0);
        ASSERT_EQ(squad->soldiers.size(), 3u);
        EXPECT_EQ(squad->soldiers[2], backLeft);
    }

    TEST_F(SquadModelTest, backRowCasualtyShouldNeverBeReplaced)
    {
        SquadModel* squad = makeSquad(4, 12, 10, 10);
        // As after earlier casualties: the first soldier of the list stands in a back place.
        std::swap(squad->soldiers[0]->formationSlot, squad->soldiers[3]->formationSlot);
        std::srand(firstSoldierSeed());
        squad->startCasualty();
        // ASSERT confirms that the victim stands in slot 3, a place with no replacement.
        ASSERT_EQ(squad->victim->formationSlot, 3);
        EXPECT_EQ(squad->replacement, nullptr);
        EXPECT_GE(casualtyFrames(*squad), 0);
        EXPECT_EQ(squad->squadAnimation, nullptr);
        EXPECT_EQ(squad->soldiers.size(), 3u);
    }

    TEST_F(SquadModelTest, lastCasualtyShouldTakeTheLeaderAndLeaveTheBillboardsOnTheSquadsNode)
    {
        // Two soldiers plus the leader make three casualties.
        SquadModel* squad = makeSquad(2);
        std::srand(3);
        for (int figure = 0; figure < 3; ++figure)
        {
            squad->startCasualty();
            ASSERT_GE(casualtyFrames(*squad), 0) << "casualty " << figure;
        }
        EXPECT_EQ(squad->leader, nullptr);
        EXPECT_TRUE(squad->soldiers.empty());
        // With the leader gone, both billboards follow the squad node itself.
        EXPECT_EQ(squad->nameBoard->followedNode, squad->squadNode);
        EXPECT_EQ(squad->valueBoard->followedNode, squad->squadNode);
        // With no figure left, animations 2 and 3 count as done.
        EXPECT_TRUE(squad->isAnimationDone(2));
        EXPECT_TRUE(squad->isAnimationDone(3));

        // Nothing left to die; the squad's other operations act on no figure and the value still shows.
        squad->startCasualty();
        // With no one left, the victim stays null.
        EXPECT_EQ(squad->victim, nullptr);
        squad->showValue("全灭", 1.0f, 0.2f, 0.2f);
        EXPECT_NO_THROW({
            squad->walkPath({{0, cellCentre(5, 6)}}, {}, {{0, 1}});
            squad->pushBack(2);
            squad->returnToCell();
            squad->selectWeapon(true);
            squad->setFormation(1, true);
            squad->setDirection(0);
            squad->playAnimation("Attack", false, true, 3);
            squad->blendToBase(3);
            squad->setVisible(false);
            EXPECT_FALSE(squad->addParticle("p9", "Squad/Fire", 3));
            run(*squad, 1200);
        });
        // After 1200 ms, the value is either still active or fully cleared with its rise back at
        // 0.
        EXPECT_TRUE(squad->valueBoard->active || squad->valueBoard->rise == 0.0f);
    }

    TEST_F(SquadModelTest, addParticleShouldAddNothingWhenTheFiguresArgumentIsNotOneToThree)
    {
        SquadModel* squad = makeSquad(2);
        // 4 is outside 1 to 3, so it returns false and makes no particle system.
        EXPECT_FALSE(squad->addParticle("p0", "Squad/Fire", 4));
        EXPECT_TRUE(core->getParticleSystems().empty());
        // With two soldiers, argument 2 makes two systems. Argument 1 then adds one for the
        // leader. Argument 3 adds nothing and returns false, because every figure already has
        // "p0".
        EXPECT_TRUE(squad->addParticle("p0", "Squad/Fire", 2));
        EXPECT_EQ(core->getParticleSystems().size(), 2u);
        EXPECT_TRUE(squad->addParticle("p0", "Squad/Fire", 1)) << "the leader did not have it yet";
        EXPECT_FALSE(squad->addParticle("p0", "Squad/Fire", 3)) << "every figure has it";
    }

    TEST_F(SquadModelTest, setVisibleShouldHideEveryFigureAndThePlateWhenTheSquadIsHidden)
    {
        SquadModel* squad = makeSquad(2);
        // The return value follows the visibility asked for: false when hiding, true when showing.
        EXPECT_FALSE(squad->setVisible(false));
        EXPECT_FALSE(squad->leader->entity->isVisible());
        EXPECT_FALSE(squad->soldiers[1]->entity->isVisible());
        EXPECT_FALSE(squad->nameBoard->visible);
        EXPECT_TRUE(squad->setVisible(true));
        EXPECT_TRUE(squad->soldiers[1]->entity->isVisible());
    }

    TEST_F(SquadModelTest, squadShouldLeaveNothingBehindAfterWalkingPushingBackAndDyingFigureByFigure)
    {
        // A particle entry in the record with unit type 3, which puts it on every figure.
        const std::string particles = std::string(Record) + "/ParticleList/p0";
        setInt(particles + "/UnitType", 3);
        set(particles + "/Particle", "Squad/Holy");
        SquadModel* squad = makeSquad(4, 12, 8, 8);
        // Four soldiers plus the leader make five figures.
        ASSERT_EQ(core->getParticleSystems().size(), 5u) << "the record's particle on all five figures";
        EXPECT_EQ(squad->leader->particles.at("p0")->getState(), platform::ParticleSystem::State::Started);

        // Two steps south. 3100 ms covers two cells at 1.5 s each.
        squad->walkPath({{0, cellCentre(8, 9)}, {1, cellCentre(8, 10)}}, {}, {{0, 1}, {1, 1}});
        run(*squad, 3100);
        squad->pushBack(0);
        run(*squad, 800);
        squad->returnToCell();
        run(*squad, 800);
        std::srand(11);
        // Five casualties remove every figure, and the particle systems go with them.
        for (int figure = 0; figure < 5; ++figure)
        {
            squad->startCasualty();
            ASSERT_GE(casualtyFrames(*squad), 0);
        }
        EXPECT_EQ(squad->leader, nullptr);
        EXPECT_TRUE(core->getParticleSystems().empty());
        models->destroyAll();
        EXPECT_TRUE(models->billboardManager->getBillboards().empty());
        expectNothingLeftBehind();
    }

    TEST_F(SquadModelTest, squadsShouldStandInFormationWhenPictured)
    {
        // R1 is an enemy squad on Team2 with a halberd, heavy infantry meshes, red materials and
        // troop type 1.
        writeRecord("GameData/BattleData/SquadList/R1", "enemy1", "Halberd", "none", "none", "Team2");
        set("GameData/BattleData/SquadList/R1/LeaderMesh", "HeavyInfLeader.mesh");
        set("GameData/BattleData/SquadList/R1/UnitMesh", "HeavyInfSoldier.mesh");
        set("GameData/BattleData/SquadList/R1/LeaderMat", "Figure/Red");
        set("GameData/BattleData/SquadList/R1/UnitMat", "Figure/Red");
        set("GameData/BattleData/SquadList/R1/Name", "北境重步兵");
        setInt("GameData/BattleData/SquadList/R1/SquadType", 1);
        // Model ids 1, 2 and 3 keep the three squads' node names distinct. The two S1 squads
        // differ in formation, line and loose.
        SquadModel* line = makeSquad(4, 1, 8, 10, 0, 0);
        SquadModel* loose = makeSquad(4, 2, 10, 10, 0, 2, "S1");
        SquadModel* enemy = makeSquad(4, 3, 9, 9, 1, 1, "R1");
        (void)line;
        (void)loose;
        (void)enemy;
        // The battle camera's angle, somewhat nearer than its usual distance.
        const Ogre::Vector3 middle = cellCentre(9, 9) + Ogre::Vector3(0.0f, 0.0f, 14.0f);
        stage->lookFrom(middle + Ogre::Vector3(45.0f, 75.0f, 45.0f) * 0.8f, middle);
        // The squad argument is not used; 100 ms lets every model pose before the screenshot.
        run(*enemy, 100);
        env().screenshot(testpaths::testBinaryDir() + "/squads.png");
        // This test only takes a picture; it makes no checks.
        SUCCEED();
    }
}
