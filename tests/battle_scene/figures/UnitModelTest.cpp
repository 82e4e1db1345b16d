// One figure on the real engine: its animation groups and aliases, the return to its base animation, its
// weapons on the hand bones, the path walk with its timing and clean-up, the death fade in ten steps of
// at least 100 ms, its named particles, and nothing of it left once it is gone.
#include "battle_scene/figures/UnitAnimator.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/figures/WeaponModel.h"
#include "battle_scene/FigureSceneTest.h"
#include "platform/ParticleSystem.h"
#include "support/TestPaths.h"

#include <Ogre.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Fixture on FigureSceneTest, which supplies the figure nodes, the effects recorder, the
    // particle core and the leftover check that the tests below use.
    class UnitModelTest : public FigureSceneTest
    {
    protected:
        // Builds a figure with the "Figure/Blue" material on a node named after the figure. The
        // tests below expect that name to prefix the particle node, the particle systems and the
        // walk animation.
        std::unique_ptr<UnitModel> makeFigure(const std::string& name = "S1#1_Commander",
                                              const std::string& mesh = "LightInfLeader.mesh")
        {
            return std::make_unique<UnitModel>(mesh, "Figure/Blue", figureNode(name));
        }

        /// Updates in steps of `stepMs` for `totalMs`.
        static void run(UnitModel& figure, unsigned int totalMs, unsigned int stepMs = 20)
        {
            // Calls update once per step until totalMs is reached or passed. 1000 ms at 20 ms
            // gives 50 updates, and a total that is not a multiple of the step gets one step more
            // (310 at 100 would give 4).
            for (unsigned int t = 0; t < totalMs; t += stepMs)
                figure.update(stepMs);
        }

        // The animation held by the animator's source state, which the tests treat as the one now
        // playing.
        static std::string playing(const UnitModel& figure) { return figure.animator->source->getAnimationName(); }

        // Keys the points 0, 1, 2 … in the order given, and walkPath visits them in that order.
        static std::map<int, Ogre::Vector3> pathOf(std::initializer_list<Ogre::Vector3> points)
        {
            std::map<int, Ogre::Vector3> path;
            int key = 0;
            for (const Ogre::Vector3& p : points)
                path[key++] = p;
            return path;
        }
    };

    TEST_F(UnitModelTest, figureShouldStandReadyOnItsNodeWithANamedParticleNodeWhenMade)
    {
        auto figure = makeFigure();
        EXPECT_EQ(figure->entity->getParentSceneNode(), figure->node);
        EXPECT_EQ(playing(*figure), "Ready1H");
        EXPECT_TRUE(figure->animator->source->getEnabled());
        EXPECT_EQ(figure->particleNode->getName(), "S1#1_Commander_Particle");
        EXPECT_EQ(figure->particleNode->getParent(), figure->node);
        EXPECT_EQ(figure->particleNode->getPosition(), Ogre::Vector3(0.0f, 3.0f, 0.0f));
        EXPECT_EQ(figure->leftHandBone, "Bip01 L Hand");
        EXPECT_EQ(figure->rightHandBone, "Bip01 R Hand");
        EXPECT_EQ(figure->runAnimation, "Run1H");
        EXPECT_EQ(figure->attackAnimation, "Attack1H1");
        EXPECT_EQ(figure->readyAnimation, "Ready1H");
        EXPECT_EQ(figure->deathAnimation, "Death");
        // -1 is what fadeAlpha holds while no fade runs; the fade test expects it back after the
        // tenth step.
        EXPECT_FLOAT_EQ(figure->fadeAlpha, -1.0f);
        EXPECT_TRUE(figure->animationDone);
        EXPECT_FALSE(figure->walking);
        EXPECT_EQ(figure->primaryWeapon, nullptr);
        EXPECT_EQ(figure->entity->getSubEntity(0)->getMaterialName(), "Figure/Blue");
    }

    // One row of the group table: the group name and the run, attack and ready names that
    // setAnimationGroup must choose for it.
    struct GroupCase
    {
        const char* group;
        const char* run;
        const char* attack;
        const char* ready;
    };

    class AnimationGroups : public UnitModelTest, public ::testing::WithParamInterface<GroupCase>
    {
    };

    TEST_P(AnimationGroups, setAnimationGroupShouldChooseTheNamesAndRestartTheReadyAnimationWhenSet)
    {
        const GroupCase c = GetParam();
        auto figure = makeFigure();
        // Starts the run and moves it 300 ms along, so the test can see that changing the group
        // disables it and plays the ready animation from time 0.
        figure->playAnimation("Run1H", true, false);
        run(*figure, 300);
        figure->setAnimationGroup(c.group);
        EXPECT_EQ(figure->runAnimation, c.run);
        EXPECT_EQ(figure->attackAnimation, c.attack);
        EXPECT_EQ(figure->readyAnimation, c.ready);
        EXPECT_EQ(playing(*figure), c.ready);
        EXPECT_FLOAT_EQ(figure->animator->source->getTimePosition(), 0.0f);
        EXPECT_FALSE(figure->entity->getAnimationState("Run1H")->getEnabled());
        // The base the animator returns to follows the group too, so later returns land on the new
        // ready animation.
        EXPECT_EQ(figure->animator->baseName, c.ready);
    }

    INSTANTIATE_TEST_SUITE_P(Groups, AnimationGroups,
                             ::testing::Values(GroupCase{"1H2", "Run1H", "Attack1H2", "Ready1H"},
                                               GroupCase{"2HL2", "Run2HL", "Attack2HL2", "Ready2HL"},
                                               GroupCase{"bow", "Run1H", "AttackBow", "Ready1H"},
                                               // Not in the table: the names stay, the ready animation restarts.
                                               GroupCase{"1H1", "Run1H", "Attack1H1", "Ready1H"}));

    TEST_F(UnitModelTest, playAnimationShouldPlayTheFiguresOwnAnimationWhenGivenAnAlias)
    {
        // Another mesh with the two-handed group: the aliases Walk, Attack and Idle map to Run2HL,
        // Attack2HL2 and Ready2HL, while Death plays under its own name.
        auto figure = makeFigure("S1#1_Soldier1", "HeavyInfSoldier.mesh");
        figure->setAnimationGroup("2HL2");
        figure->playAnimation("Walk", true, false);
        EXPECT_EQ(playing(*figure), "Run2HL");
        figure->playAnimation("Attack", false, false);
        EXPECT_EQ(playing(*figure), "Attack2HL2");
        figure->playAnimation("Idle", true, false);
        EXPECT_EQ(playing(*figure), "Ready2HL");
        figure->playAnimation("Death", false, false);
        EXPECT_EQ(playing(*figure), "Death");
        // A non-looping animation leaves animationDone false until it has played out.
        EXPECT_FALSE(figure->animationDone);
    }

    TEST_F(UnitModelTest, playedAnimationShouldFadeBackToTheBaseWhenItEndsAndReturnToBaseWasAsked)
    {
        auto figure = makeFigure();
        figure->playAnimation("Attack", false, true);
        // After 1000 ms (50 steps) the attack has not ended, but after 1040 ms it has, so its
        // length lies between the two in these frames.
        run(*figure, 1000);
        EXPECT_FALSE(figure->animationDone);
        EXPECT_EQ(playing(*figure), "Attack1H1");
        run(*figure, 40);
        // When it ends, returnToBase is cleared and the animator starts a 0.2 s fade to the ready
        // animation instead of cutting to it.
        EXPECT_TRUE(figure->animationDone);
        EXPECT_FALSE(figure->returnToBase);
        ASSERT_NE(figure->animator->target, nullptr);
        EXPECT_EQ(figure->animator->target->getAnimationName(), "Ready1H");
        EXPECT_FLOAT_EQ(figure->animator->fadeLength, 0.2f);
        // 240 ms outlasts the 200 ms fade, after which the ready animation is the source at full
        // weight.
        run(*figure, 240);
        EXPECT_EQ(playing(*figure), "Ready1H");
        EXPECT_FLOAT_EQ(figure->animator->source->getWeight(), 1.0f);
    }

    TEST_F(UnitModelTest, loopingAnimationShouldNeverReturnToTheBaseWhenPlayedWithReturnToBase)
    {
        auto figure = makeFigure();
        // A looping animation never ends, so after 3 s the return is still pending and
        // animationDone stays false.
        figure->playAnimation("Walk", true, true);
        run(*figure, 3000);
        EXPECT_EQ(playing(*figure), "Run1H");
        EXPECT_FALSE(figure->animationDone);
        EXPECT_TRUE(figure->returnToBase);
    }

    TEST_F(UnitModelTest, weaponsShouldHangOnTheHandsBySlotWhenAttached)
    {
        auto figure = makeFigure();
        // In these tests slot 1 is the primary weapon, 2 the secondary and 3 the shield.
        // attachWeapon's second argument picks the right hand with 1 and the left with 0.
        figure->setWeapon("Sword.mesh", "none", 1);
        figure->setWeapon("Bow.mesh", "Figure/Arms", 2);
        figure->setWeapon("RoundShieldBlue.mesh", "none", 3);
        figure->setWeapon("Spear.mesh", "none", 1); // a slot is filled once
        EXPECT_EQ(figure->primaryWeapon->entity->getMesh()->getName(), "Sword.mesh");
        EXPECT_EQ(figure->secondaryWeapon->entity->getSubEntity(0)->getMaterialName(), "Figure/Arms");

        figure->attachWeapon(1, 1);
        figure->attachWeapon(3, 0);
        EXPECT_EQ(figure->primaryWeapon->bone, "Bip01 R Hand");
        EXPECT_EQ(figure->shield->bone, "Bip01 L Hand");
        // Sword on the right, shield on the left: two attached objects.
        EXPECT_EQ(figure->entity->getAttachedObjects().size(), 2u);

        // The secondary weapon in the right hand takes the primary off it.
        figure->attachWeapon(2, 1);
        EXPECT_EQ(figure->secondaryWeapon->bone, "Bip01 R Hand");
        EXPECT_EQ(figure->primaryWeapon->bone, "");
        // Taken off its bone, the primary is also detached from the entity. The count stays at
        // two: secondary on the right, shield on the left.
        EXPECT_FALSE(figure->primaryWeapon->entity->isAttached());

        // The primary weapon to the left hand first takes off what hung there.
        figure->attachWeapon(1, 0);
        EXPECT_EQ(figure->primaryWeapon->bone, "Bip01 L Hand");
        EXPECT_EQ(figure->shield->bone, "");
        EXPECT_EQ(figure->secondaryWeapon->bone, "Bip01 R Hand");
        // Primary on the left, secondary on the right: two again, with the shield now off.
        EXPECT_EQ(figure->entity->getAttachedObjects().size(), 2u);

        // Hanging a weapon that hangs elsewhere moves it.
        figure->attachWeapon(2, 0);
        EXPECT_EQ(figure->secondaryWeapon->bone, "Bip01 L Hand");
        // Moving the secondary from the right hand to the left also displaces the primary from the
        // left and leaves the right hand empty: one attached object.
        EXPECT_EQ(figure->entity->getAttachedObjects().size(), 1u);
    }

    TEST_F(UnitModelTest, emptyWeaponSlotsShouldBeSkippedWhenAttached)
    {
        auto figure = makeFigure();
        // A "none" mesh leaves slot 1 empty, and slots 2 and 3 were never set, so each attach
        // finds nothing to hang.
        figure->setWeapon("none", "none", 1);
        figure->attachWeapon(1, 1);
        figure->attachWeapon(2, 0);
        figure->attachWeapon(3, 0);
        EXPECT_EQ(figure->entity->getAttachedObjects().size(), 0u);
    }

    TEST_F(UnitModelTest, walkShouldTakeOneAndAHalfSecondsAPointThenFadeToTheBaseAndLeaveNoAnimation)
    {
        auto figure = makeFigure();
        // With walkSound set, the end of the walk sends a stop to the effects recorder.
        figure->walkSound = true;
        // Three points at a factor of 1.0. The test expects 1.5 s per point times the last
        // argument: 3 × 1.5 × 1.0 = 4.5 s.
        figure->walkPath(pathOf({{24.0f, 0.0f, 0.0f}, {24.0f, 0.0f, 24.0f}, {48.0f, 0.0f, 24.0f}}), {}, 1.0f);
        EXPECT_TRUE(figure->walking);
        EXPECT_EQ(playing(*figure), "Run1H");
        EXPECT_TRUE(figure->returnToBase);
        ASSERT_NE(figure->walkAnimation, nullptr);
        EXPECT_FLOAT_EQ(figure->walkAnimation->getLength(), 4.5f);
        // The walk is a scene-manager animation named after the node plus "_Ani", and it must be
        // gone once the walk ends.
        EXPECT_TRUE(env().sceneManager->hasAnimation("S1#1_Commander_Ani"));

        // 1500 ms is 75 steps of 20 ms, one point's time, so the figure stands on the first point.
        run(*figure, 1500);
        EXPECT_NEAR(figure->node->getPosition().x, 24.0f, 0.05f);
        EXPECT_NEAR(figure->node->getPosition().z, 0.0f, 0.05f);
        // Another 3000 ms makes 4500, the whole path, so the figure ends on the third point.
        run(*figure, 3000);
        EXPECT_NEAR(figure->node->getPosition().x, 48.0f, 0.05f);
        EXPECT_NEAR(figure->node->getPosition().z, 24.0f, 0.05f);
        // Clears what the walk has sent so far, leaving only the calls made when the walk ends.
        effects->calls.clear();

        // It arrives after 4.5 s (give or take the rounding of the frames' sum) and ends the next frame.
        for (int frame = 0; frame < 3 && figure->walking; ++frame)
            figure->update(20);
        // Within at most three more frames the walk must finish. Its animation and animation state
        // are then removed from the scene manager and the animator targets the ready animation,
        // with the figure still on the last point.
        EXPECT_FALSE(figure->walking);
        EXPECT_EQ(figure->walkAnimation, nullptr);
        EXPECT_FALSE(env().sceneManager->hasAnimation("S1#1_Commander_Ani"));
        EXPECT_FALSE(env().sceneManager->hasAnimationState("S1#1_Commander_Ani"));
        ASSERT_NE(figure->animator->target, nullptr);
        EXPECT_EQ(figure->animator->target->getAnimationName(), "Ready1H");
        EXPECT_EQ(effects->calls, std::vector<std::string>({"stop"})) << "the walking sound ends with the walk";
        EXPECT_NEAR(figure->node->getPosition().x, 48.0f, 0.05f);
    }

    TEST_F(UnitModelTest, walkShouldTurnToTheOrientationGivenForAPointWhenItGetsThere)
    {
        auto figure = makeFigure();
        const Ogre::Quaternion east(Ogre::Degree(90.0f), Ogre::Vector3::UNIT_Y);
        // One point, a quarter turn about Y given for key 0, and a factor of 0.5: 1 × 1.5 × 0.5 =
        // 0.75 s.
        figure->walkPath(pathOf({{10.0f, 0.0f, 0.0f}}), {{0, east}}, 0.5f);
        EXPECT_FLOAT_EQ(figure->walkAnimation->getLength(), 0.75f);
        // 760 ms (38 steps) passes the 750 ms length, so the turn must be complete to within half
        // a degree.
        run(*figure, 760);
        EXPECT_TRUE(figure->node->getOrientation().equals(east, Ogre::Degree(0.5f)));
    }

    TEST_F(UnitModelTest, walkShouldEndTheRunningWalkFirstWhenAskedForAnother)
    {
        auto figure = makeFigure();
        figure->walkPath(pathOf({{24.0f, 0.0f, 0.0f}}), {}, 1.0f);
        run(*figure, 500);
        // Asked mid-walk, the new walk replaces the first, so one scene animation remains; it
        // lasts 2 × 1.5 = 3 s.
        figure->walkPath(pathOf({{0.0f, 0.0f, 24.0f}, {0.0f, 0.0f, 48.0f}}), {}, 1.0f);
        EXPECT_EQ(env().sceneManager->getAnimations().size(), 1u);
        EXPECT_FLOAT_EQ(figure->walkAnimation->getLength(), 3.0f);
        // 3020 ms is one frame past the 3 s length, so the figure ends on the second point's z of
        // 48.
        run(*figure, 3020);
        EXPECT_NEAR(figure->node->getPosition().z, 48.0f, 0.05f);
    }

    TEST_F(UnitModelTest, endWalkShouldChangeNothingWhenTheFigureIsNotWalking)
    {
        auto figure = makeFigure();
        // A set position shows that endWalk, called twice on a figure that never walked, neither
        // moves it nor sends a stop.
        figure->node->setPosition(3.0f, 0.0f, 4.0f);
        EXPECT_NO_THROW(figure->endWalk());
        EXPECT_NO_THROW(figure->endWalk());
        EXPECT_EQ(figure->node->getPosition(), Ogre::Vector3(3.0f, 0.0f, 4.0f));
        EXPECT_TRUE(effects->calls.empty()) << "no walking sound to end";
    }

    TEST_F(UnitModelTest, fadeOutShouldTakeTenStepsOfAHundredMillisecondsAndHideTheFigureWhenDying)
    {
        auto figure = makeFigure();
        // An attached sword shows that weapon materials are copied and restored along with the
        // figure's.
        figure->setWeapon("Sword.mesh", "none", 1);
        figure->attachWeapon(1, 1);
        // The fade puts on each entity a copy of its material with "_Copy" appended, blended by
        // source alpha and without depth writes. The shared original keeps full alpha.
        figure->beginFadeOut();
        EXPECT_EQ(figure->entity->getSubEntity(0)->getMaterialName(), "Figure/Blue_Copy");
        EXPECT_EQ(figure->primaryWeapon->entity->getSubEntity(0)->getMaterialName(), "Figure/Arms_Copy");
        Ogre::Pass* pass = figure->entity->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0);
        EXPECT_FLOAT_EQ(pass->getDiffuse().a, 1.0f);
        EXPECT_FALSE(pass->getDepthWriteEnabled());
        EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
        Ogre::Pass* original = Ogre::MaterialManager::getSingleton().getByName("Figure/Blue")->getTechnique(0)->getPass(0);
        EXPECT_FLOAT_EQ(original->getDiffuse().a, 1.0f) << "the material other figures use is untouched";

        figure->update(250); // one step, the surplus dropped
        EXPECT_FLOAT_EQ(figure->fadeAlpha, 0.9f);
        EXPECT_FLOAT_EQ(pass->getDiffuse().a, 0.9f);
        // The 150 ms left over from the 250 ms frame was dropped, so 99 ms is not enough for a
        // second step. Each step needs a full 100 ms of its own.
        figure->update(99);
        EXPECT_FLOAT_EQ(figure->fadeAlpha, 0.9f);
        // Steps 2 to 9, at 100 ms each, lower alpha by 0.1 apiece to 0.1, and the figure is still
        // visible.
        for (int step = 2; step <= 9; ++step)
            figure->update(100);
        EXPECT_NEAR(figure->fadeAlpha, 0.1f, 1e-5f);
        EXPECT_TRUE(figure->entity->getVisible());
        figure->update(100);
        EXPECT_FLOAT_EQ(figure->fadeAlpha, -1.0f) << "the tenth step ends it";
        // The end hides the figure and its weapon, gives both their original materials back and
        // removes the copy from the material manager.
        EXPECT_FALSE(figure->entity->getVisible());
        EXPECT_FALSE(figure->primaryWeapon->entity->getVisible());
        EXPECT_EQ(figure->entity->getSubEntity(0)->getMaterialName(), "Figure/Blue");
        EXPECT_EQ(figure->primaryWeapon->entity->getSubEntity(0)->getMaterialName(), "Figure/Arms");
        EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Figure/Blue_Copy"));
    }

    TEST_F(UnitModelTest, fadesShouldShareOneCopyAndSurviveItsRemovalWhenTwoFiguresDieTogether)
    {
        // Two figures on the same mesh and material, so their fades use the same
        // "Figure/Blue_Copy".
        auto first = makeFigure("S1#1_Soldier1", "LightInfSoldier.mesh");
        auto second = makeFigure("S1#1_Soldier2", "LightInfSoldier.mesh");
        first->beginFadeOut();
        // The first fade is three steps in (300 ms at 100 ms steps) when the second begins.
        run(*first, 300, 100);
        second->beginFadeOut();
        EXPECT_EQ(first->entity->getSubEntity(0)->getMaterial(), second->entity->getSubEntity(0)->getMaterial());
        // 800 ms more finishes the first fade at 1100 ms, which removes the copy while the second
        // figure still wears it. The second must then finish its own ten steps without throwing.
        run(*first, 800, 100);
        EXPECT_FALSE(first->isFading());
        EXPECT_NO_THROW(run(*second, 1000, 100));
        EXPECT_FALSE(second->isFading());
        EXPECT_FALSE(second->entity->getVisible());
    }

    TEST_F(UnitModelTest, particlesShouldBeNamedAfterTheirFigureSoTheSameEffectFitsOnEveryFigure)
    {
        // Two figures with different node names, so the same key "p0" yields different system
        // names.
        auto leader = makeFigure("S1#1_Commander");
        auto soldier = makeFigure("S1#1_Soldier1", "LightInfSoldier.mesh");
        EXPECT_TRUE(leader->addParticle("p0", "Squad/Holy"));
        EXPECT_TRUE(soldier->addParticle("p0", "Squad/Holy"));
        // A key already used on a figure is refused and the first system stays, so the core holds
        // one system per figure.
        EXPECT_FALSE(leader->addParticle("p0", "Squad/Fire"));
        ASSERT_EQ(core->getParticleSystems().size(), 2u);
        platform::ParticleSystem* effect = leader->particles.at("p0");
        // The system's name is the particle node's name followed by the key.
        EXPECT_EQ(effect->getName(), "S1#1_Commander_Particlep0");
        EXPECT_EQ(effect->getTemplateName(), "Squad/Holy");
        EXPECT_EQ(effect->getMovableObject()->getParentSceneNode(), leader->particleNode);
        EXPECT_EQ(effect->getVisibilityFlags(), 2u);

        leader->startParticle("p0");
        EXPECT_EQ(effect->getState(), platform::ParticleSystem::State::Started);
        leader->stopParticle("p0");
        EXPECT_TRUE(effect->isStopped());
        // Start, stop and remove ignore a name that was never added.
        leader->startParticle("nothing");
        leader->stopParticle("nothing");
        leader->removeParticle("nothing");
        leader->removeParticle("p0");
        EXPECT_EQ(leader->particles.count("p0"), 0u);
        EXPECT_EQ(core->getParticleSystems().size(), 1u);
        // Removing a key frees it, so the same key can take a new template.
        EXPECT_TRUE(leader->addParticle("p0", "Squad/Fire")) << "the name is free again";
    }

    TEST_F(UnitModelTest, figureShouldLeaveNothingBehindWhenDestroyedWhileWalkingArmedAndGlowing)
    {
        auto figure = makeFigure();
        figure->setWeapon("Sword.mesh", "none", 1);
        figure->setWeapon("RoundShieldBlue.mesh", "none", 3);
        figure->attachWeapon(1, 1);
        figure->attachWeapon(3, 0);
        figure->addParticle("p0", "Squad/Aura");
        figure->startParticle("p0");
        // Armed, with a running particle, walking and then fading: destroying the figure must undo
        // all of these at once.
        figure->walkPath(pathOf({{24.0f, 0.0f, 0.0f}}), {}, 1.0f);
        run(*figure, 300);
        figure->beginFadeOut();
        run(*figure, 300);
        // Destroys the figure while its walk and fade still run; expectNothingLeftBehind then
        // checks the scene for leftovers.
        figure.reset();
        expectNothingLeftBehind();
    }
}
