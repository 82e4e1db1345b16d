// Cut scenes on the real engine: the links the rules append after an order, played by the director on the
// battle's stack — their timing, side-by-side chains and volleys, forced ends, the flights of missiles, the
// impacts, squads that lost their leader, and nothing of them left in the scene once they are deleted.
#include "battle/BattleState.h"
#include "battle/replay/CombineCutScene.h"
#include "battle/replay/CutScene.h"
#include "battle/squads/Squad.h"
#include "battle/SubBattleState.h"
#include "battle_scene/cutscenes/AnimationCutScene.h"
#include "battle_scene/cutscenes/CutSceneDirector.h"
#include "battle_scene/cutscenes/EffectCutScene.h"
#include "battle_scene/cutscenes/MapPUCutScene.h"
#include "battle_scene/cutscenes/MoveCutScene.h"
#include "battle_scene/cutscenes/RangedCutScene.h"
#include "battle_scene/cutscenes/SceneCutSceneFactory.h"
#include "battle_scene/figures/GUISquadValueBillBoard.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/FigureSceneTest.h"
#include "battle_scene/terrain/CameraController.h"
#include "core/DataLibTestLog.h"
#include "platform/ParticleSystem.h"

#include <Ogre.h>

#include <MyGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace
{
    // squad() reads record S1 for Model and record S2 for any other id.
    const int Model = 7;
    const int OtherModel = 8;

    /// The sub-state under a director: counts how often it is resumed.
    struct WaitingLayer : SubBattleState
    {
        void update(int) override {}
        // Counted so that tests can check the director handed control back to the layer below
        // exactly once.
        void resume() override { ++resumed; }
        int resumed = 0;
    };

    class CutSceneTest : public FigureSceneTest
    {
    protected:
        void SetUp() override
        {
            FigureSceneTest::SetUp();
            // 20 cells per side is the grid that centre() assumes.
            battleMap->size = 20;
            factory = std::make_unique<SceneCutSceneFactory>();
            // Both records must be in the data before squad() builds models from their paths.
            writeRecord("S1");
            writeRecord("S2");
            battle = std::make_unique<BattleState>();
            // below is kept only to compare with the battle's top sub-state; the fixture never
            // deletes it.
            below = new WaitingLayer();
            battle->pushSubState(below);
        }

        void TearDown() override
        {
            // The battle, with its director and chains, goes before the models those chains point
            // at; the factory goes after them.
            battle.reset();
            models->destroyAll();
            factory.reset();
            FigureSceneTest::TearDown();
        }

        void writeRecord(const std::string& id)
        {
            const std::string path = "GameData/BattleData/SquadList/" + id;
            data->setString(path + "/Name", id, true);
            data->setString(path + "/TeamId", std::string("Team1"), true);
            data->setString(path + "/LeaderMesh", std::string("BowmanLeader.mesh"), true);
            data->setString(path + "/LeaderMat", std::string("Figure/Blue"), true);
            data->setString(path + "/UnitMesh", std::string("BowmanSoldier.mesh"), true);
            data->setString(path + "/UnitMat", std::string("Figure/Blue"), true);
            data->setString(path + "/MoveSound", std::string("none"), true);
            for (const char* slot : {"/PweaponId", "/SweaponId", "/ShieldId"})
                data->setString(path + slot, std::string("none"), true);
        }

        SquadModel* squad(int modelId = Model, int x = 5, int y = 5, int direction = 1, int soldiers = 4)
        {
            // Any id other than Model reads S2's record; the factory makers return nullptr for an
            // id that has no model.
            const std::string id = modelId == Model ? "S1" : "S2";
            return models->createModel(id, "GameData/BattleData/SquadList/" + id, modelId, x, y, direction, 0, soldiers);
        }

        /// A new director on the battle's stack, playing the chains given.
        CutSceneDirector* direct(std::initializer_list<CutScene*> chains)
        {
            // Chains are added before the push; the head of each chain starts as soon as addChain
            // is called (see the log count in the first test).
            auto* director = new CutSceneDirector();
            for (CutScene* chain : chains)
                director->addChain(chain);
            battle->pushSubState(director);
            return director;
        }

        /// One frame of the battle: its top sub-state, then the models; rendered when particles must run.
        void frame(unsigned int ms = 20, bool render = false)
        {
            counter.advanceMilliseconds(ms);
            frameTimer->advance();
            battle->update(ms);
            if (render)
                renderFrames(1);
        }

        /// Deletes the battle with its director, then the squads, and finds the scene as it was.
        void expectNothingLeftBehindButTheSquads()
        {
            battle.reset();
            models->destroyAll();
            expectNothingLeftBehind();
        }

        bool directorRuns() const { return battle->topSubState() != below; }

        /// Frames until the director popped itself, or -1 after `most`.
        int framesUntilDone(int most, unsigned int ms = 20, bool render = false)
        {
            for (int frames = 1; frames <= most; ++frames)
            {
                frame(ms, render);
                if (!directorRuns())
                    return frames;
            }
            return -1;
        }

        // Each link is appended to the end of the chain built so far through last(), so a link
        // that is itself a chain keeps its own tail. An empty list gives nullptr.
        static CutScene* chain(std::initializer_list<CutScene*> links)
        {
            CutScene* head = nullptr;
            for (CutScene* link : links)
            {
                if (head == nullptr)
                    head = link;
                else
                    head->last()->setNext(link);
            }
            return head;
        }

        // A cell's centre in world units: 24 units per cell, offset by 9.5 so a 20-cell grid is
        // centred on the origin. For example, (0, 19) gives (-228, 0, 228), the value checked
        // against cellCentre further down.
        static Ogre::Vector3 centre(int x, int y) { return Ogre::Vector3((x - 9.5f) * 24.0f, 0.0f, (y - 9.5f) * 24.0f); }

        std::unique_ptr<SceneCutSceneFactory> factory;
        std::unique_ptr<BattleState> battle;
        WaitingLayer* below = nullptr;
    };

    TEST_F(CutSceneTest, threeInstantLinksShouldTakeThreeDirectorUpdatesAndPopOnTheLast)
    {
        squad();
        CapturedLog log;
        direct({chain({factory->makeWeapen(Model, 1), factory->makeDirection(Model, 3),
                       factory->makeWeapen(Model, 0)})});
        EXPECT_EQ(log.count("CutScene:Start"), 1) << "the head starts when the chain is added";
        // Each instant link ends in the update after it started, and the next link starts in that
        // same update, so three updates play three links.
        frame();
        EXPECT_TRUE(directorRuns());
        frame();
        EXPECT_TRUE(directorRuns());
        EXPECT_EQ(log.count("CutScene:Start"), 3);
        frame();
        EXPECT_FALSE(directorRuns()) << "popped in the update that deleted its last chain";
        EXPECT_EQ(below->resumed, 1);
        EXPECT_EQ(log.count("CutScene:End"), 3);
        // Only the waiting layer remains on the stack.
        EXPECT_EQ(battle->subStateCount(), 1u);
        expectNothingLeftBehindButTheSquads();
    }

    TEST_F(CutSceneTest, directorWithoutChainsShouldPopOnItsFirstUpdateAndAddNothingForNoChain)
    {
        auto* director = new CutSceneDirector();
        // A null chain is refused with -1, and the director is left with no chain, so it pops on
        // its first update.
        EXPECT_EQ(director->addChain(nullptr), -1);
        battle->pushSubState(director);
        frame();
        EXPECT_FALSE(directorRuns());
    }

    TEST_F(CutSceneTest, showValueShouldEndOnTheFirstFrameBeyondTwoSecondsWithoutAnEndLine)
    {
        SquadModel* model = squad();
        CapturedLog log;
        CutScene* value = factory->makeShowValue(Model, "-3", 1.0f, 0.0f, 0.0f, 1.0f);
        direct({value});
        EXPECT_TRUE(model->valueBoard->active);
        EXPECT_EQ(model->valueBoard->valueText->getCaption(), "-3");
        for (int i = 0; i < 4; ++i)
            frame(500);
        EXPECT_FALSE(value->isFinished()) << "2000 ms are not more than 2000";
        // After 4 × 500 ms = 2000 ms, one more millisecond makes 2001 ms, which is past the two
        // seconds.
        frame(1);
        EXPECT_TRUE(value->isFinished());
        EXPECT_FALSE(model->valueBoard->valueText->getVisible()) << "the text goes with the timed end";
        // The director sees the finished chain in the next update and pops itself.
        frame();
        EXPECT_FALSE(directorRuns());
        EXPECT_EQ(log.count("CutScene:End"), 0) << "a timed end writes no end line";
    }

    TEST_F(CutSceneTest, finishedValueShouldLeaveTheValueAnotherChainRaisesOverTheSameSquad)
    {
        SquadModel* model = squad();
        const auto raising = [&](const char* text) {
            return model->valueBoard->active && model->valueBoard->valueText->getCaption() == text;
        };
        // One chain's loss, then another chain's over the same squad half a second later.
        CutScene* first = factory->makeShowValue(Model, "-3", 1.0f, 0.0f, 0.0f, 1.0f);
        CutScene* second = factory->makeShowValue(Model, "-5", 1.0f, 0.0f, 0.0f, 1.0f);
        CutSceneDirector* director = direct({first});
        frame(500);
        // The second value is raised over the same squad 500 ms after the first; the board now
        // shows its text.
        director->addChain(second);
        EXPECT_TRUE(raising("-5"));
        CutScene* unplayed = factory->makeShowValue(Model, "-1", 1.0f, 0.0f, 0.0f, 1.0f);
        // This link is deleted without ever being started.
        delete unplayed;
        EXPECT_TRUE(raising("-5")) << "a link that never showed takes nothing down";
        // The first chain's two seconds run out, and the director deletes it.
        for (int i = 0; i < 4; ++i)
            frame(400);
        // 500 + 4 × 400 = 2100 ms for the first chain, which is past its 2000.
        EXPECT_TRUE(first->isFinished());
        EXPECT_TRUE(raising("-5")) << "the first chain's end leaves the second's value";
        frame();
        EXPECT_EQ(director->getChains().size(), 1u) << "the first chain is gone";
        EXPECT_TRUE(raising("-5")) << "deleting the finished chain leaves it too";
        // The second chain started at 500 ms, so it has 1600 + 20 + 500 = 2120 ms here, which is
        // past its two seconds.
        frame(500);
        EXPECT_TRUE(second->isFinished());
        EXPECT_FALSE(model->valueBoard->active) << "the second chain takes its own value down";
        // The finished second chain is seen done in the very next update.
        EXPECT_EQ(framesUntilDone(2), 1);
    }

    TEST_F(CutSceneTest, twoChainsShouldPlaySideBySideAndTheDirectorWaitForBoth)
    {
        squad();
        squad(OtherModel, 8, 8);
        CutScene* turn = factory->makeDirection(Model, 2);
        CutScene* value = factory->makeShowValue(OtherModel, "5", 0.0f, 1.0f, 0.0f, 1.0f);
        CutSceneDirector* director = direct({turn, value});
        EXPECT_TRUE(turn->isStarted());
        EXPECT_TRUE(value->isStarted()) << "both chains start at once";
        frame();
        // The direction change is instant, so its chain ends in the first update and is deleted
        // there.
        EXPECT_EQ(director->getChains().size(), 1u) << "the finished chain is deleted at once";
        // The value has 20 ms after the first frame; after k more frames it has 20 + 20k ms, which
        // passes 2000 at k = 100. The director sees this at k = 101.
        EXPECT_EQ(framesUntilDone(200, 20), 101) << "2020 ms of the value, then one update to see it done";
    }

    TEST_F(CutSceneTest, mouseAtAnEdgeShouldPanTheCameraWhileTheDirectorPlays)
    {
        squad();
        cameraController->boundX = -200.0f;
        cameraController->boundZ = -200.0f;
        const size_t listeners = input->getListeners().size();
        CutSceneDirector* director = direct({factory->makeShowValue(Model, "1", 1, 1, 1, 1)});
        // While it plays, the director adds itself as the last input listener.
        ASSERT_EQ(input->getListeners().size(), listeners + 1);
        EXPECT_EQ(input->getListeners().back(), director);
        OIS::MouseState state;
        // A mouse position near the right edge of the view, at mid height.
        state.X.abs = 1270;
        state.Y.abs = 360;
        director->mouseMoved(OIS::MouseEvent(nullptr, state));
        const float x = cameraController->lookAtX;
        const float z = cameraController->lookAtZ;
        frame(50);
        EXPECT_TRUE(cameraController->lookAtX != x || cameraController->lookAtZ != z) << "the view pans east";
        // Deleting the battle deletes the director, which takes its listener off the input stack.
        battle.reset();
        EXPECT_EQ(input->getListeners().size(), listeners) << "the director left the listener stack";
    }

    TEST_F(CutSceneTest, moveShouldWalkItsPathAndTurnFacingEachStep)
    {
        squad(Model, 5, 5, 1);
        auto* move = static_cast<MoveCutScene*>(factory->makeMove(Model, {{5, 4}, {4, 4}, {4, 5}, {5, 5}, {6, 5}}, 5, 5));
        ASSERT_NE(move, nullptr);
        // Each step's direction comes from the change in cell. (5,5)→(5,4) is y-1, giving 0;
        // (5,4)→(4,4) is x-1, giving 2; (4,4)→(4,5) is y+1, giving 1; the last two steps are x+1,
        // giving 3. The yaws that follow map 0→180, 2→270, 1→0 and 3→90 degrees.
        EXPECT_EQ(move->getDirections(), (std::map<int, int>{{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 3}}));
        EXPECT_TRUE(move->getPositions().at(1).positionEquals(centre(4, 4)));
        const float yaws[] = {180.0f, 270.0f, 0.0f, 90.0f, 90.0f};
        for (int k = 0; k < 5; ++k)
            EXPECT_TRUE(move->getOrientations().at(k).equals(
                Ogre::Quaternion(Ogre::Degree(yaws[k]), Ogre::Vector3::UNIT_Y), Ogre::Degree(0.1f)))
                << "step " << k;
        EXPECT_EQ(move->getFinalX(), 6.0f);
        EXPECT_EQ(move->getFinalY(), 5.0f);
        EXPECT_EQ(move->getLastDirection(), 3);
        direct({move});
        // Five steps of 1500 ms in 20 ms frames make 375 frames; 5 frames of slack are allowed.
        EXPECT_GT(framesUntilDone(600), 5 * 1500 / 20 - 5) << "1.5 s a step";
        EXPECT_TRUE(models->findModel(Model)->squadNode->getPosition().positionEquals(centre(6, 5)));
    }

    TEST_F(CutSceneTest, moveWithAnEmptyPathShouldEndOnTheSquadsCellFacingAsItDid)
    {
        SquadModel* model = squad(Model, 3, 4, 2);
        // With no steps, the final cell is the start cell passed in, and the last direction is the
        // squad's current direction, 2.
        auto* move = static_cast<MoveCutScene*>(factory->makeMove(Model, {}, 3, 4));
        EXPECT_EQ(move->getFinalX(), 3.0f);
        EXPECT_EQ(move->getFinalY(), 4.0f);
        EXPECT_EQ(move->getLastDirection(), 2);
        // Started and then ended by force without any update; the squad must still end up on its
        // cell.
        CutScene::start(move);
        CutScene::finishChain(move);
        EXPECT_TRUE(model->squadNode->getPosition().positionEquals(centre(3, 4)));
        EXPECT_EQ(model->direction, 2);
        delete move;
    }

    TEST_F(CutSceneTest, forcedEndOfAVolleyShouldPutTheWalkingSquadOnItsFinalCellFacingItsLastStep)
    {
        SquadModel* walker = squad(Model, 5, 5, 1);
        // The volley is owned by the test and deleted by hand after the forced end.
        auto* volley = new CombineCutScene();
        volley->addChild(factory->makeMove(Model, {{5, 6}, {5, 7}, {6, 7}}, 5, 5));
        volley->addChild(chain({factory->makeRanged({0, 5, 0}, {40, 0, 0}, "Arrow.mesh", 0),
                                factory->makeMapParticle({40, 0, 0}, 0.3f, "Impact/Dust", "none")}));
        CutScene::start(volley);
        // A single 20 ms update leaves the walk under way and the missile in the air.
        CutScene::updateChain(20, volley);
        EXPECT_FALSE(CutScene::isChainDone(volley));
        EXPECT_TRUE(walker->leader->walking);

        // A forced end puts the walker on its last cell (6,7). It faces direction 3, the step from
        // (5,7) to (6,7), which is x+1.
        CutScene::finishChain(volley);
        EXPECT_TRUE(volley->isFinished());
        EXPECT_TRUE(CutScene::isChainDone(volley));
        EXPECT_FALSE(walker->leader->walking);
        EXPECT_TRUE(walker->squadNode->getPosition().positionEquals(centre(6, 7)));
        EXPECT_TRUE(walker->leader->node->getOrientation().equals(SquadModel::facing(3), Ogre::Degree(0.1f)));
        EXPECT_EQ(walker->direction, 3);
        delete volley;
        expectNothingLeftBehindButTheSquads();
    }

    TEST_F(CutSceneTest, volleyShouldBeDoneWhenEveryChildChainIsAndDeleteChildrenAsTheyEnd)
    {
        squad();
        auto* volley = new CombineCutScene();
        volley->addChild(factory->makeDirection(Model, 0));
        // A projectile mesh name with no resource, then an impact at its target.
        volley->addChild(chain({factory->makeRanged({0, 5, 0}, {30, 0, 0}, "NoMesh", 0),
                                factory->makeMapParticle({30, 0, 0}, 0.2f, "Impact/Fire", "none")}));
        volley->addChild(factory->makeRanged({0, 5, 0}, {-30, 0, 10}, "Missile/Fireball", 1));
        direct({volley});
        frame();
        // The instant turn finishes in the volley's first update and is removed from its children
        // there, leaving two.
        EXPECT_EQ(volley->getChildren().size(), 2u) << "the finished turn is deleted in the combine's update";
        // Frames are rendered so that the impact's particles run and can die out.
        EXPECT_GT(framesUntilDone(500, 20, true), 40) << "over 900 ms of flight and an impact's fade";
        expectNothingLeftBehindButTheSquads();
    }

    TEST_F(CutSceneTest, rangedFlightOfTenUnitsShouldLast300MsAndPassTwoAndAHalfAboveTheMidpoint)
    {
        const Ogre::Vector3 from(0, 0, 0);
        const Ogre::Vector3 to(6, 0, 8);
        // The flight covers 10 units (6, 8 in x and z) and takes 300 ms. Its arc peaks 2.5 units
        // up, at the midpoint (3, 2.5, 4).
        auto* flight = static_cast<RangedCutScene*>(factory->makeRanged({0, 0, 0}, {6, 0, 8}, "Arrow.mesh", 0));
        EXPECT_EQ(flight->getDuration(), 300u);
        EXPECT_TRUE(flight->getSpline().interpolate(0.5f).positionEquals(Ogre::Vector3(3, 2.5f, 4), 1e-4f));
        EXPECT_TRUE(flight->getSpline().interpolate(0.0f).positionEquals(from));
        EXPECT_TRUE(flight->getSpline().interpolate(1.0f).positionEquals(to));
        ASSERT_NE(flight->getMeshEntity(), nullptr);
        ASSERT_NE(flight->getTrail(), nullptr);
        EXPECT_EQ(flight->getTrail()->getMaterialName(), "Examples/LightRibbonTrail");
        EXPECT_FALSE(flight->getMeshEntity()->getVisible()) << "hidden until it flies";
        CutScene::start(flight);
        EXPECT_TRUE(flight->getMeshEntity()->getVisible());
        // Half of the 300 ms brings the missile to the top of the arc.
        CutScene::updateChain(150, flight);
        EXPECT_TRUE(flight->getNode()->getPosition().positionEquals(Ogre::Vector3(3, 2.5f, 4), 1e-3f));
        CutScene::updateChain(150, flight);
        EXPECT_TRUE(CutScene::isChainDone(flight)) << "at its target";
        // Once the flight is done, its node is cleared, so getNode() returns nullptr from then on.
        EXPECT_EQ(flight->getNode(), nullptr) << "cleaned up when done";
        delete flight;
        expectNothingLeftBehind();
    }

    TEST_F(CutSceneTest, rangedFlightShorterThanAFrameShouldArriveAtItsTargetWithoutDividingByZero)
    {
        // At the 30 ms per unit of the flight above, 0.02 units would take 0.6 ms, and the
        // duration comes out as 0.
        const Ogre::Vector3 to(0.02f, 0.0f, 0.0f);
        auto* flight = static_cast<RangedCutScene*>(factory->makeRanged({0, 0, 0}, {0.02f, 0, 0}, "Missile/Arcane", 1));
        EXPECT_EQ(flight->getDuration(), 0u);
        // onStart and update are called on the link itself rather than through the chain helpers.
        flight->onStart();
        flight->update(16);
        const Ogre::Vector3 at = flight->getNode()->getPosition();
        EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
        EXPECT_TRUE(at.positionEquals(to));
        EXPECT_TRUE(flight->isDone());
        delete flight;
        expectNothingLeftBehind();
    }

    TEST_F(CutSceneTest, unknownProjectileMeshShouldBeLoggedAndFlyTheTrailAlone)
    {
        CapturedLog log;
        // A mesh name with no such resource: the flight still builds, with its trail and without a
        // mesh entity.
        auto* flight = static_cast<RangedCutScene*>(factory->makeRanged({0, 0, 0}, {10, 0, 0}, "Arow.mesh", 0));
        EXPECT_TRUE(log.hasCritical("Arow.mesh"));
        EXPECT_EQ(flight->getMeshEntity(), nullptr);
        EXPECT_NE(flight->getTrail(), nullptr);
        delete flight;
        expectNothingLeftBehind();
    }

    TEST_F(CutSceneTest, impactsOfAVolleyShouldGetSystemsOfTheirOwnNames)
    {
        auto* first = static_cast<MapPUCutScene*>(factory->makeMapParticle({0, 0, 0}, 0.2f, "Impact/Dust", "none"));
        auto* second = static_cast<MapPUCutScene*>(factory->makeMapParticle({24, 0, 0}, 0.2f, "Impact/Dust", "none"));
        EXPECT_NE(first->getParticleSystem()->getName(), second->getParticleSystem()->getName());
        // The particle system is named after the link's own node plus "_PU", so two impacts of the
        // same template get different names.
        EXPECT_EQ(first->getParticleSystem()->getName(), first->getNode()->getName() + "_PU");
        // Both systems exist as soon as the links are made, before either is started.
        EXPECT_EQ(core->getParticleSystems().size(), 2u);
        delete first;
        delete second;
        expectNothingLeftBehind();
    }

    TEST_F(CutSceneTest, impactShouldBeDoneOnlyAfterItsFadeAndItsLastParticle)
    {
        auto* impact = static_cast<MapPUCutScene*>(factory->makeMapParticle({0, 0, 0}, 0.2f, "Impact/Fire", "none"));
        CutScene::start(impact);
        EXPECT_FALSE(impact->isDone()) << "never in the frame it started";
        int frames = 0;
        // Rendering drives the particles; the loop gives up after 300 frames.
        while (!impact->isDone() && frames < 300)
        {
            renderFrames(1);
            ++frames;
        }
        EXPECT_GT(frames, 12) << "it burns for its fade time";
        EXPECT_LT(frames, 300);
        EXPECT_EQ(impact->getParticleSystem()->getMovableObject()->getNumParticles(), 0u);
        delete impact;
    }

    TEST_F(CutSceneTest, effectMadeWithNoDurationShouldRunUntilItsChainIsEndedByForce)
    {
        SquadModel* model = squad();
        auto* effect = static_cast<EffectCutScene*>(factory->makeEffect(Model, 3, "Squad/Holy", "none", 0));
        // rfind with position 0 is a starts-with test: the particle name must begin with
        // "EFFECT_PU".
        EXPECT_EQ(effect->getParticleName().rfind("EFFECT_PU", 0), 0u);
        CutScene::start(effect);
        // With a duration of 0, fifty seconds of updates do not end the effect.
        for (int i = 0; i < 50; ++i)
            CutScene::updateChain(1000, effect);
        EXPECT_FALSE(CutScene::isChainDone(effect));
        EXPECT_FALSE(effect->isFinished());
        CutScene::finishChain(effect);
        EXPECT_TRUE(CutScene::isChainDone(effect));
        delete effect;
        EXPECT_TRUE(model->leader->particles.empty()) << "the effect's particle goes with it";
    }

    TEST_F(CutSceneTest, timedEffectShouldEndWhenItsDurationHasRunOut)
    {
        squad();
        CutScene* effect = factory->makeEffect(Model, 1, "Squad/Fire", "none", 300);
        direct({effect});
        // In 100 ms frames the elapsed time passes 300 ms at 400 ms, in the fourth frame, and the
        // director sees it done in the fifth.
        EXPECT_EQ(framesUntilDone(100, 100), 5) << "300 ms are over in the fourth frame, seen done in the fifth";
    }

    TEST_F(CutSceneTest, squadDeadOfNoFigureShouldBeDoneOnceStartedAndUpdatedOnce)
    {
        squad();
        // 0 figures fall, so there is nothing to wait for beyond the first update.
        CutScene* dead = factory->makeSquadDead(Model, 0);
        CutScene::start(dead);
        EXPECT_FALSE(CutScene::isChainDone(dead));
        CutScene::updateChain(20, dead);
        EXPECT_TRUE(CutScene::isChainDone(dead));
        delete dead;
    }

    TEST_F(CutSceneTest, linksOnASquadWhoseLeaderFellShouldNotWaitForHim)
    {
        // A fixed seed, so that any std::rand use while the figures fall repeats from run to run.
        std::srand(3);
        // A squad with no soldiers: the one figure that falls is the leader.
        SquadModel* model = squad(Model, 5, 5, 1, 0);
        direct({factory->makeSquadDead(Model, 1)});
        ASSERT_GT(framesUntilDone(500), 0);
        ASSERT_EQ(model->leader, nullptr);
        // Nothing of these reads a leader that is gone; with nobody left to wait for they are over at once.
        direct({chain({factory->makeDirection(Model, 0), factory->makeCombatPosition(2, Model, false),
                       factory->makeMove(Model, {{5, 4}}, 5, 5), factory->makeAnimation(Model, 3, "Attack", "none",
                                                                                         "none", false, true)})});
        // Four links, each over in its own update because there is no leader to wait for.
        EXPECT_EQ(framesUntilDone(20), 4);
        // The move still puts the squad's node on its target cell.
        EXPECT_TRUE(model->squadNode->getPosition().positionEquals(centre(5, 4)));
    }

    TEST_F(CutSceneTest, makersShouldGiveNoLinkForAModelIdWithoutAModel)
    {
        // 99 has no model, so each maker gives nullptr.
        EXPECT_EQ(factory->makeDirection(99, 1), nullptr);
        EXPECT_EQ(factory->makeMove(99, {{1, 1}}, 1, 2), nullptr);
        EXPECT_EQ(factory->makeAnimation(99, 3, "Attack", "none", "none", false, false), nullptr);
        EXPECT_EQ(factory->makeShowValue(99, "1", 1, 1, 1, 1), nullptr);
        bool hasLeader = true;
        CutSceneFactory::Point leader;
        std::vector<CutSceneFactory::Point> soldiers;
        EXPECT_FALSE(factory->getFigurePositions(99, hasLeader, leader, soldiers));
        // Making the factory set it as the current one.
        EXPECT_EQ(CutSceneFactory::getCurrent(), factory.get());
        // The factory's cell centre agrees with centre() above for the 20-cell map.
        const CutSceneFactory::Point c = factory->cellCentre(0, 19);
        EXPECT_FLOAT_EQ(c.x, -228.0f);
        EXPECT_FLOAT_EQ(c.z, 228.0f);
    }

    TEST_F(CutSceneTest, figurePositionsShouldCountTheLeaderOnlyWhileHeStands)
    {
        // Two soldiers, so two soldier positions come back alongside the standing leader.
        SquadModel* model = squad(Model, 5, 5, 1, 2);
        bool hasLeader = false;
        CutSceneFactory::Point leader;
        std::vector<CutSceneFactory::Point> soldiers;
        ASSERT_TRUE(factory->getFigurePositions(Model, hasLeader, leader, soldiers));
        EXPECT_TRUE(hasLeader);
        EXPECT_FLOAT_EQ(leader.x, model->leader->node->getPosition().x);
        EXPECT_EQ(soldiers.size(), 2u);
    }

    TEST_F(CutSceneTest, squadStateShouldShowHideAndLightTheRecordsParticle)
    {
        SquadModel* model = squad();
        data->setString("GameData/BattleData/SquadList/S1/ParticleList/Blessed/Particle", std::string("Squad/Holy"), true);
        data->setInt("GameData/BattleData/SquadList/S1/ParticleList/Blessed/UnitType", 1, true);
        Squad record("S1", Model, 5, 5);
        // The first link, started when the chain is added, hides the squad. The second link shows
        // it again and lights the record's Blessed entry.
        direct({chain({factory->makeSquadState(record, 0, "", 0), factory->makeSquadState(record, 1, "Blessed", 4)})});
        EXPECT_FALSE(model->visible);
        EXPECT_EQ(framesUntilDone(5), 2);
        ASSERT_EQ(model->leader->particles.count("Blessed"), 1u);
        EXPECT_FALSE(model->leader->particles.at("Blessed")->isStopped());
        EXPECT_EQ(model->soldiers[0]->particles.count("Blessed"), 0u) << "the record's entry names the leader alone";

        factory->removeParticle(Model, "Blessed");
        EXPECT_EQ(model->leader->particles.count("Blessed"), 0u) << "taken off at once";
        // Removing the same particle again, and removing one from an id without a model, must both
        // pass with nothing to take off.
        factory->removeParticle(Model, "Blessed");
        factory->removeParticle(99, "Blessed");
    }

    TEST_F(CutSceneTest, particlesAddedToAHiddenSquadShouldStayHiddenUntilTheSquadIsShown)
    {
        SquadModel* model = squad();
        data->setString("GameData/BattleData/SquadList/S1/ParticleList/Blessed/Particle", std::string("Squad/Holy"), true);
        data->setInt("GameData/BattleData/SquadList/S1/ParticleList/Blessed/UnitType", 3, true);
        Squad record("S1", Model, 5, 5);
        model->setVisible(false);
        // Every way a particle reaches a squad: an animation's aura, an effect, the record's entry replayed,
        // and the model's own call.
        CutScene* links[] = {factory->makeAnimation(Model, 3, "Attack", "none", "Squad/Fire", false, true),
                             factory->makeEffect(Model, 2, "Squad/Fire", "none", 500),
                             factory->makeSquadState(record, 1, "Blessed", 4)};
        // All links are started without being updated, so each puts its particles on while the
        // squad is hidden.
        for (CutScene* link : links)
            CutScene::start(link);
        // The model's own call is made while the squad is hidden, too.
        ASSERT_TRUE(model->addParticle("Late", "Squad/Holy", 1));
        // Two rendered frames, so the hidden systems have run at least once.
        renderFrames(2);
        const auto shownSystems = [&] {
            int shown = 0;
            // Samples the leader and two of the four soldiers.
            for (UnitModel* figure : {model->leader, model->soldiers[0], model->soldiers[3]})
                for (const auto& entry : figure->particles)
                    shown += entry.second->getMovableObject()->getVisible() ? 1 : 0;
            return shown;
        };
        EXPECT_EQ(model->leader->particles.size(), 3u) << "the aura, the record's entry and the late one";
        EXPECT_EQ(model->soldiers[0]->particles.size(), 3u) << "the aura, the effect and the record's entry";
        EXPECT_EQ(shownSystems(), 0) << "nothing shows over the empty cell";

        model->setVisible(true);
        // Three systems on each of the three sampled figures make 9.
        EXPECT_EQ(shownSystems(), 9);
        model->setVisible(false);
        EXPECT_EQ(shownSystems(), 0);
        for (CutScene* link : links)
            delete link;
    }

    TEST_F(CutSceneTest, squadStateReplayedAfterItsEntryWasRemovedShouldLightNothing)
    {
        SquadModel* model = squad();
        Squad record("S1", Model, 5, 5);
        // The script made the entry and took it away again before the chain played.
        CutScene* replay = factory->makeSquadState(record, 1, "Blessed", 4);
        direct({replay});
        // The single replayed link is over in one update.
        EXPECT_EQ(framesUntilDone(5), 1);
        EXPECT_EQ(model->leader->particles.count("Blessed"), 0u);
        for (UnitModel* soldier : model->soldiers)
            EXPECT_EQ(soldier->particles.count("Blessed"), 0u);
    }

    TEST_F(CutSceneTest, directorDeletedWithTheBattleShouldLeaveNothingOfItsChainsBehind)
    {
        squad();
        squad(OtherModel, 9, 9);
        // One chain of every kind of link that works on a squad model, played on Model.
        CutScene* every = chain(
            {factory->makeAnimation(Model, 3, "Attack", "none", "Squad/Fire", false, true),
             factory->makeEffect(Model, 2, "Squad/Holy", "none", 0), factory->makeFormation(Model, 2),
             factory->makeShowValue(Model, "-1", 1, 0, 0, 1), factory->makeSquadDead(Model, 1)});
        auto* volley = new CombineCutScene();
        volley->addChild(chain({factory->makeRanged({0, 5, 0}, {100, 0, 0}, "Bolt.mesh", 0),
                                factory->makeMapParticle({100, 0, 0}, 1.0f, "Impact/Dust", "none")}));
        volley->addChild(factory->makeRanged({0, 5, 0}, {100, 0, 50}, "Missile/Fireball", 1));
        // Three chains side by side: the squad chain, the volley, and a walk of the other squad.
        direct({every, volley, factory->makeMove(OtherModel, {{9, 8}, {9, 7}}, 9, 9)});
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_TRUE(directorRuns());
        // The battle is deleted while the director still plays; destroying the models afterward
        // must leave the scene as it was.
        battle.reset();
        models->destroyAll();
        expectNothingLeftBehind();
    }

    TEST_F(CutSceneTest, pictureOfAVolleyInFlightAndOfASwing)
    {
        // A 16-cell map, so this test places things with the factory's cellCentre, not with the
        // fixture's centre(), which assumes 20 cells.
        battleMap->size = 16;
        ASSERT_TRUE(loadBattlefield());
        // A map's load starts the battle's records afresh: the squads join the battlefield after it.
        writeRecord("S1");
        writeRecord("S2");
        // Beside the battlefield's sparks on (5, 10).
        squad(Model, 5, 11, 3);
        squad(OtherModel, 9, 11, 2);
        // The camera looks at the cell between the two squads.
        const CutSceneFactory::Point middle = factory->cellCentre(7, 11);
        cameraController->setLookAt(middle.x, middle.z);
        bool hasLeader = false;
        CutSceneFactory::Point leader;
        std::vector<CutSceneFactory::Point> soldiers;
        ASSERT_TRUE(factory->getFigurePositions(Model, hasLeader, leader, soldiers));
        auto* volley = new CombineCutScene();
        const CutSceneFactory::Point target = factory->cellCentre(9, 11);
        int shot = 0;
        // One missile from each soldier; the squad has the default 4.
        for (const CutSceneFactory::Point& from : soldiers)
        {
            const CutSceneFactory::Point lifted{from.x, from.y + 4.0f, from.z};
            // The landing points spread over a two-by-two grid around the target: shot 0 lands at
            // (-3, -3), shot 1 at (+3, -3), shot 2 at (-3, +3) and shot 3 at (+3, +3).
            const CutSceneFactory::Point at{target.x + (shot % 2) * 6.0f - 3.0f, 0.0f, target.z + (shot / 2) * 6.0f - 3.0f};
            // The first shot uses the Missile/Fireball template with 1; the others use Arrow.mesh
            // with 0.
            volley->addChild(chain({factory->makeRanged(lifted, at, shot == 0 ? "Missile/Fireball" : "Arrow.mesh",
                                                        shot == 0 ? 1 : 0),
                                    factory->makeMapParticle(at, 0.4f, "Impact/Dust", "none")}));
            ++shot;
        }
        direct({volley});
        // Half-way: the flight of about 100 units takes some 3 s.
        for (int i = 0; i < 70; ++i)
            frame(20, true);
        EXPECT_TRUE(directorRuns());
        const std::string volleyPicture = screenshot("cutscene_volley");
        EXPECT_FALSE(volleyPicture.empty());

        // The rest of the flights and the impacts are played to the end before the swing is
        // started.
        EXPECT_GT(framesUntilDone(400, 20, true), 0) << "the volley lands";
        direct({factory->makeAnimation(OtherModel, 3, "Attack", "none", "Squad/Holy", false, true)});
        for (int i = 0; i < 12; ++i)
            frame(20, true);
        const std::string swingPicture = screenshot("cutscene_swing");
        EXPECT_FALSE(swingPicture.empty());
        battle.reset();
    }
}

namespace
{
    // Runs once for each missile mesh name given to it.
    class MissileContentTest : public CutSceneTest, public ::testing::WithParamInterface<const char*>
    {
    };

    TEST_P(MissileContentTest, missileMeshShouldFlyWithItsPaintedMaterialAndNoComplaint)
    {
        CapturedLog log;
        auto* flight = static_cast<RangedCutScene*>(factory->makeRanged({0, 5, 0}, {20, 0, 0}, GetParam(), 0));
        ASSERT_NE(flight->getMeshEntity(), nullptr);
        // Checks the first sub-entity only.
        EXPECT_EQ(flight->getMeshEntity()->getSubEntity(0)->getMaterialName(), "Projectile/Painted");
        const Ogre::AxisAlignedBox box = flight->getMeshEntity()->getBoundingBox();
        // The box must be longer along z than along x.
        EXPECT_GT(box.getSize().z, box.getSize().x) << "long along its flight, nose toward -z";
        EXPECT_TRUE(log.critical().empty());
        delete flight;
        expectNothingLeftBehind();
    }

    INSTANTIATE_TEST_SUITE_P(Missiles, MissileContentTest, ::testing::Values("Arrow.mesh", "Bolt.mesh", "Javelin.mesh"));

    class MissileFlightTest : public CutSceneTest, public ::testing::WithParamInterface<const char*>
    {
    protected:
        /// Where the mesh's nose points in the world: from its tail (the far end of its box along +z) to its tip
        /// (the near end, along -z, the way the meshes are made to fly).
        static Ogre::Vector3 noseOf(const RangedCutScene& flight)
        {
            const Ogre::AxisAlignedBox box = flight.getMeshEntity()->getBoundingBox();
            Ogre::SceneNode* node = flight.getNode();
            // The two ends of the box on the node's local z axis are taken into world space, so
            // the result follows the node's current orientation.
            const Ogre::Vector3 tip = node->convertLocalToWorldPosition(Ogre::Vector3(0, 0, box.getMinimum().z));
            const Ogre::Vector3 tail = node->convertLocalToWorldPosition(Ogre::Vector3(0, 0, box.getMaximum().z));
            return (tip - tail).normalisedCopy();
        }
    };

    TEST_P(MissileFlightTest, missileShouldPointItsNoseAlongTheArcFromLeavingToLanding)
    {
        // East, south (a half turn from the way a new node faces), north-west onto higher ground, and down.
        const Ogre::Vector3 targets[] = {{60, 0, 0}, {0, 0, 50}, {-30, 10, -30}, {8, -4, 6}};
        for (const Ogre::Vector3& to : targets)
        {
            const Ogre::Vector3 from(0, 5, 0);
            auto* flight =
                static_cast<RangedCutScene*>(factory->makeRanged({0, 5, 0}, {to.x, to.y, to.z}, GetParam(), 0));
            ASSERT_NE(flight->getMeshEntity(), nullptr);
            CutScene::start(flight);
            // The direction over the first 1% of the arc is the direction in which the missile
            // leaves.
            const Ogre::Vector3 leaving = (flight->getSpline().interpolate(0.01f) - from).normalisedCopy();
            EXPECT_GT(noseOf(*flight).dotProduct(leaving), 0.9999f) << "ready to leave toward " << to;
            int frames = 0;
            // Only whole 16 ms steps that stay within the duration are taken. That way the flight
            // is never done inside the loop, and getNode() stays valid.
            while (flight->getElapsed() + 16 <= flight->getDuration())
            {
                const Ogre::Vector3 before = flight->getNode()->getPosition();
                CutScene::updateChain(16, flight);
                const Ogre::Vector3 moved = flight->getNode()->getPosition() - before;
                // Every step must move the missile, or the direction of its motion would be
                // undefined.
                ASSERT_GT(moved.length(), 0.0f);
                ASSERT_GT(noseOf(*flight).dotProduct(moved.normalisedCopy()), 0.9999f)
                    << "frame " << frames << " of the flight toward " << to;
                ++frames;
            }
            EXPECT_GT(frames, 10) << to;
            // Over the top of the arc the nose has turned from climbing to falling.
            EXPECT_LT(noseOf(*flight).y, 0.0f) << to;
            // The flight is deleted before it finishes.
            delete flight;
        }
        expectNothingLeftBehind();
    }

    INSTANTIATE_TEST_SUITE_P(Missiles, MissileFlightTest,
                             ::testing::Values("Arrow.mesh", "Bolt.mesh", "Javelin.mesh", "SlingStone.mesh"));

    TEST_F(CutSceneTest, missileAndImpactTemplatesShouldBeKnownToTheParticleLayer)
    {
        for (const char* name : {"Missile/Fireball", "Missile/Arcane", "Impact/Dust", "Impact/Fire", "Impact/Arcane"})
            EXPECT_TRUE(particles->hasTemplate(name)) << name;
        // The sling stone mesh, used by the flight test above, must be in a resource group.
        EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup("SlingStone.mesh"));
        EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Examples/LightRibbonTrail"));
    }
}

namespace
{
    TEST_F(CutSceneTest, formationChangeShouldRunInASecondAndAForcedEndShouldPutTheFiguresInPlaceAtOnce)
    {
        SquadModel* model = squad(Model, 5, 5, 1);
        SquadModel::FormationOffsets loose;
        // The offsets for formation 2 facing direction 1, which is the squad's direction here.
        ASSERT_TRUE(SquadModel::getFormationOffsets(2, 1, loose));
        const Ogre::Vector3 place = centre(5, 5) + loose.soldiers[0];

        direct({factory->makeFormation(Model, 2)});
        // After half a second the soldier has not yet reached his place in the new formation.
        frame(500);
        EXPECT_FALSE(model->soldiers[0]->node->getPosition().positionEquals(place, 0.01f)) << "still running";
        EXPECT_GT(framesUntilDone(100), 20);
        EXPECT_TRUE(model->soldiers[0]->node->getPosition().positionEquals(place, 0.01f));

        CutScene* change = factory->makeFormation(Model, 0);
        CutScene::start(change);
        // 100 ms of model updates leave the change part-way before it is ended by force.
        models->update(100);
        CutScene::finishChain(change);
        SquadModel::FormationOffsets line;
        ASSERT_TRUE(SquadModel::getFormationOffsets(0, 1, line));
        // The forced end clears the squad's running animation and puts the leader and the soldier
        // on their line offsets at once.
        EXPECT_EQ(model->squadAnimation, nullptr);
        EXPECT_TRUE(model->soldiers[0]->node->getPosition().positionEquals(centre(5, 5) + line.soldiers[0], 0.01f));
        EXPECT_TRUE(model->leader->node->getPosition().positionEquals(centre(5, 5) + line.leader, 0.01f));
        delete change;
    }
}
