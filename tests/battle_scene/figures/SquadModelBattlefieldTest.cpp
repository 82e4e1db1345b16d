// Squad models on a real battlefield: the map loader gives every squad of the shipped battle its model, the
// squads keep to the ground when they walk up a ramp onto high ground, step about on it and change
// formation there, and the whole battle is pictured.
#include "battle/BattleState.h"
#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/replay/CombineCutScene.h"
#include "battle/squads/Squad.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/cutscenes/MapPUCutScene.h"
#include "battle_scene/cutscenes/RangedCutScene.h"
#include "battle_scene/cutscenes/SceneCutSceneFactory.h"
#include "battle_scene/figures/GUIBillBoardManager.h"
#include "battle_scene/figures/GUISquadBillBoard.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/FigureSceneTest.h"

#include <Ogre.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    // Record path that guardOn writes. Its last part matches the squad id "Guard" given to
    // createModel.
    const char* const Record = "GameData/BattleData/SquadList/Guard";

    // Figure-scene fixture with a squad manager of its own. The manager is made after the base
    // scene and dropped before it.
    class SquadModelBattlefieldTest : public FigureSceneTest
    {
    protected:
        void SetUp() override
        {
            FigureSceneTest::SetUp();
            squads = std::make_unique<SquadManager>();
        }

        // All models are destroyed first, then the squad manager, and only then the base scene, in
        // reverse of SetUp.
        void TearDown() override
        {
            models->destroyAll();
            squads.reset();
            FigureSceneTest::TearDown();
        }

        void set(const std::string& path, const std::string& value) { data->setString(path, value, true); }

        /// A light infantry squad of the player on a cell of the test battlefield.
        SquadModel* guardOn(int x, int y, int direction, int formation = 0)
        {
            set(std::string(Record) + "/Name", "王都近卫");
            // Squad type 0 selects the light infantry troop type.
            data->setInt(std::string(Record) + "/SquadType", 0, true);
            set(std::string(Record) + "/TeamId", "Team1");
            set("GameData/BattleData/Team/Team1/Relation", "player");
            set(std::string(Record) + "/LeaderMesh", "LightInfLeader.mesh");
            set(std::string(Record) + "/LeaderMat", "Figure/Blue");
            set(std::string(Record) + "/UnitMesh", "LightInfSoldier.mesh");
            set(std::string(Record) + "/UnitMat", "Figure/Blue");
            set(std::string(Record) + "/MoveSound", "march.mp3");
            // The three equipment slots are set to "none", so no weapon or shield is attached.
            for (const char* slot : {"/PweaponId", "/SweaponId", "/ShieldId"})
                set(std::string(Record) + slot, "none");
            // Model id 1 with four soldiers. The `formation` default of 0 is line.
            return models->createModel("Guard", Record, 1, x, y, direction, formation, 4);
        }

        Ogre::Vector3 centre(int x, int y) const
        {
            // Cells are 24 units wide and the map is centred on the origin. On a 20-cell map, cell
            // 0 gives (0 - 10 + 0.5) * 24 = -228.
            const float n = static_cast<float>(battleMap->size);
            return Ogre::Vector3((x - n * 0.5f + 0.5f) * 24.0f, 0.0f, (y - n * 0.5f + 0.5f) * 24.0f);
        }

        /// Every figure stands on the ground where it is.
        void expectOnTheGround(SquadModel& squad, const std::string& when)
        {
            // Samples the leader, the first soldier and the fourth soldier, so it needs at least
            // four soldiers; guardOn makes four.
            for (UnitModel* figure : {squad.leader, squad.soldiers[0], squad.soldiers[3]})
            {
                const Ogre::Vector3 at = figure->node->getPosition();
                // The node's height must match the terrain height under it within 0.01.
                EXPECT_NEAR(at.y, terrain->getHeight(at.x, at.z), 0.01f) << figure->node->getName() << " " << when;
            }
        }

        std::unique_ptr<SquadManager> squads;
    };

    TEST_F(SquadModelBattlefieldTest, walkShouldKeepEveryFigureOnTheGroundUpTheRampAndOntoTheHighGround)
    {
        ASSERT_TRUE(loadBattlefield());
        // Below the ramp (3, 5), facing North, then up it onto the plateau (heath, height 10).
        SquadModel* squad = guardOn(3, 7, 0);
        expectOnTheGround(*squad, "on the low ground");
        // Each step is the centre of the next cell north: (3, 6), (3, 5), (3, 4) and (3, 3), all
        // facing North.
        std::map<int, Ogre::Vector3> path;
        std::map<int, int> directions;
        for (int step = 0; step < 4; ++step)
        {
            path[step] = centre(3, 6 - step);
            directions[step] = 0;
        }
        ASSERT_TRUE(squad->walkPath(path, {}, directions));
        float highest = 0.0f;
        // At most 310 frames of 20 ms (6.2 s), stopping early once the leader stops walking. The
        // ground is checked every 25th frame, which is every half second.
        for (int frame = 0; frame < 310 && squad->leader->walking; ++frame)
        {
            runModels(20);
            highest = std::max(highest, squad->leader->node->getPosition().y);
            if (frame % 25 == 0)
                expectOnTheGround(*squad, "on frame " + std::to_string(frame));
        }
        EXPECT_FALSE(squad->leader->walking);
        // The highest height the leader reached is exactly the plateau's 10, and it is still there
        // at the end.
        EXPECT_FLOAT_EQ(highest, 10.0f);
        EXPECT_FLOAT_EQ(squad->leader->node->getPosition().y, 10.0f) << "still on the plateau when the walk has ended";
        expectOnTheGround(*squad, "at the end");
    }

    TEST_F(SquadModelBattlefieldTest, pushBackAndFormationChangeShouldStayOnTheHighGround)
    {
        ASSERT_TRUE(loadBattlefield());
        // Placed on the plateau cell facing South, so the leader starts at height 10.
        SquadModel* squad = guardOn(4, 2, 1);
        EXPECT_FLOAT_EQ(squad->leader->node->getPosition().y, 10.0f);
        // After 400 ms the figures are mid push-back and after 800 ms at rest. Every sampled
        // figure must stay on the plateau throughout.
        squad->pushBack(3);
        runModels(400);
        expectOnTheGround(*squad, "pushed back");
        runModels(400);
        EXPECT_FLOAT_EQ(squad->leader->node->getPosition().y, 10.0f);
        squad->returnToCell();
        runModels(800);
        EXPECT_FLOAT_EQ(squad->soldiers[0]->node->getPosition().y, 10.0f);

        // Animated change to the loose formation. It is checked at 500 ms, mid-change, and after
        // 1100 ms, once it has ended.
        squad->setFormation(2, true);
        runModels(500);
        expectOnTheGround(*squad, "half way through the formation change");
        runModels(600);
        EXPECT_FALSE(squad->formationMoving);
        EXPECT_FLOAT_EQ(squad->soldiers[3]->node->getPosition().y, 10.0f);
    }

    TEST_F(SquadModelBattlefieldTest, missilesShouldLandAndBurstOnTheGroundOfTheTargetCellWhenItIsAHillOrARamp)
    {
        ASSERT_TRUE(loadBattlefield());
        SceneCutSceneFactory factory;
        guardOn(8, 8, 0);
        data->setInt(std::string(Record) + "/Direction", 0, true);
        // The Squad takes the same id "Guard" and model id 1 as the model guardOn made at (8, 8).
        // The volley's five shooters are that model's leader and four soldiers.
        squads->squads.push_back(std::make_unique<Squad>("Guard", 1, 8, 8));
        Squad* shooter = squads->squads.back().get();
        struct Target
        {
            const char* what;
            int x, y;
            float height; // of the whole cell; negative for a slope
        };
        // One flat high target, one ramp target and one flat low target. The ramp's height varies
        // across the cell, so it is marked negative.
        for (const Target& target : {Target{"the plateau", 4, 2, 10.0f}, Target{"a ramp cell", 3, 5, -1.0f},
                                     Target{"the field", 8, 12, 0.0f}})
        {
            squads->missile(shooter, target.x, target.y, 3, "none", "Attack", "none", 0, "Arrow.mesh", "Impact/Fire",
                            "none");
            // Each missile order queues a chain, which takeChain hands over. The volley is the
            // last CombineCutScene found along the getNext links.
            CutScene* chain = squads->takeChain();
            CombineCutScene* volley = nullptr;
            for (CutScene* link = chain; link != nullptr; link = link->getNext())
                if (auto* combine = dynamic_cast<CombineCutScene*>(link))
                    volley = combine;
            ASSERT_NE(volley, nullptr) << target.what;
            ASSERT_EQ(volley->getChildren().size(), 5u) << target.what << ": the leader and four soldiers shoot";
            for (CutScene* child : volley->getChildren())
            {
                auto* flight = dynamic_cast<RangedCutScene*>(child);
                // The impact is the link that follows each flight.
                auto* impact = dynamic_cast<MapPUCutScene*>(child->getNext());
                ASSERT_NE(flight, nullptr) << target.what;
                ASSERT_NE(impact, nullptr) << target.what;
                // Point 2 of the flight spline is taken as the landing point.
                const Ogre::Vector3 to = flight->getSpline().getPoint(2);
                EXPECT_FLOAT_EQ(to.y, terrain->getHeight(to.x, to.z)) << target.what << ": lands on the ground";
                // Only the flat cells can be checked against one height. The ramp cell is checked
                // only against the terrain under the landing point.
                if (target.height >= 0.0f)
                    EXPECT_FLOAT_EQ(to.y, target.height) << target.what;
                EXPECT_EQ(impact->getNode()->getPosition(), to) << target.what << ": bursts where it lands";
            }
            // The chain taken from the manager is deleted here, once for each target.
            delete chain;
        }
    }

    TEST_F(SquadModelBattlefieldTest, loaderShouldGiveEverySquadOfTheBattleItsModelHiddenWhereThePlayerSeesNone)
    {
        ASSERT_TRUE(loadSampleMap());
        LoadBattleSquads(true);
        ASSERT_FALSE(squads->squads.empty());
        // One model is expected for each squad on the field and each squad in reserve.
        EXPECT_EQ(models->models.size(), squads->squads.size() + squads->reserveSquads.size());
        for (const auto& squad : squads->squads)
        {
            SquadModel* model = models->findModel(squad->getModelId());
            ASSERT_NE(model, nullptr) << squad->getId();
            EXPECT_EQ(model->squadId, squad->getId());
            EXPECT_EQ(model->soldiers.size(), static_cast<std::size_t>(squad->figureCount())) << squad->getId();
            EXPECT_EQ(model->direction, static_cast<int>(squad->getDirection())) << squad->getId();
            EXPECT_EQ(model->formation, static_cast<int>(squad->getFormation())) << squad->getId();
            // A model is visible only if its squad is alive and the player's side can see it.
            EXPECT_EQ(model->visible, !squad->isDead() && squad->isViewBy(RelationSlot::Player)) << squad->getId();
            const Ogre::Vector3 at = centre(squad->getGridX(), squad->getGridY());
            EXPECT_EQ(model->squadNode->getPosition(), at) << squad->getId();
        }
        SquadModel* guard = models->findModel(squads->squads.front()->getModelId());
        // Blue is the player's name colour, as the NamePlateColours cases show.
        EXPECT_EQ(guard->nameBoard->nameText->getTextColour(), MyGUI::Colour::Blue);
    }

    TEST_F(SquadModelBattlefieldTest, battleShouldMoveTheModelsEachFrameAndDropThemWithItsBattlefieldWhenItEnds)
    {
        ASSERT_TRUE(loadSampleMap());
        ASSERT_TRUE(terrain->isBuilt());
        LoadBattleSquads(true);
        TriggerManager triggers;
        {
            BattleState battle;
            SquadModel* model = models->models.front();
            model->setFormation(2, true);
            // The updates of 500, 600 and 20 ms add up to 1120 ms. The formation change is still
            // running at 500 ms and has ended by the last update.
            battle.update(500);
            EXPECT_TRUE(model->formationMoving);
            battle.update(600);
            battle.update(20);
            EXPECT_FALSE(model->formationMoving) << "the battle's frames moved it on";
            battle.exit();
        }
        // Once the battle has exited, the models, their billboards, the built terrain and its map
        // objects must all be gone.
        EXPECT_TRUE(models->models.empty());
        EXPECT_TRUE(models->billboardManager->getBillboards().empty());
        EXPECT_FALSE(terrain->isBuilt()) << "the battlefield stood on after its battle";
        EXPECT_TRUE(terrain->getMapObjects().empty());
    }

    TEST_F(SquadModelBattlefieldTest, battleShouldShowItsSquadsOnTheBattlefieldWhenPictured)
    {
        ASSERT_TRUE(loadSampleMap());
        LoadBattleSquads(true);
        // Every model is made visible so that squads the player cannot see also appear in the
        // picture.
        for (SquadModel* model : models->models)
            model->setVisible(true);
        // Some of them busy: a walk, an attack, a death.
        SquadModel* first = models->models.front();
        first->playAnimation("Attack", true, false, 3);
        models->models.back()->playAnimation("Walk", true, false, 3);
        // A fixed seed makes startCasualty pick the same soldier on every run.
        std::srand(7);
        models->models[1]->startCasualty();
        runModels(900);
        // The Iron Wolf column at the western foot of the hill, (3, 6) to (6, 4).
        const Ogre::Vector3 middle = (centre(4, 5) + centre(6, 4)) * 0.5f;
        // setLookAt takes the ground point's x and z.
        cameraController->setLookAt(middle.x, middle.z);
        // The name plates follow the camera on the next frame.
        runModels(20);
        screenshot("squads");
        int plates = 0;
        for (SquadModel* model : models->models)
            plates += model->nameBoard->image->getVisible() ? 1 : 0;
        EXPECT_GE(plates, 2) << "the plates of the squads in view (those of squads near the top edge are above it)";
    }
}
