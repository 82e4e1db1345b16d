// The figure's cross-fader on bare animation states (no engine root, no entity): the blend table, the
// fade's weights over time, completion, and the two faults that left a figure frozen or with a stale
// animation mixed in.
#include "battle_scene/figures/UnitAnimator.h"

#include <OgreAnimationState.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
    class UnitAnimatorTest : public ::testing::Test
    {
    protected:
        // Each test starts from four named states with different lengths (Ready1H 2.4 s, Run1H 0.6
        // s, Attack1H1 1.0 s, Death 1.5 s), all created at time 0 with weight 0 and disabled. The
        // constructor then starts Ready1H, so every test begins with Ready1H playing alone and no
        // fade running.
        UnitAnimatorTest() : animator(&states)
        {
            states.createAnimationState("Ready1H", 0.0f, 2.4f, 0.0f, false);
            states.createAnimationState("Run1H", 0.0f, 0.6f, 0.0f, false);
            states.createAnimationState("Attack1H1", 0.0f, 1.0f, 0.0f, false);
            states.createAnimationState("Death", 0.0f, 1.5f, 0.0f, false);
            animator.init("Ready1H");
        }

        Ogre::AnimationState* state(const std::string& name) { return states.getAnimationState(name); }

        void expectPlaying(const std::string& name, float weight)
        {
            EXPECT_TRUE(state(name)->getEnabled()) << name;
            EXPECT_FLOAT_EQ(state(name)->getWeight(), weight) << name;
        }

        // A stopped state must be both disabled and at weight zero, so a state left enabled at
        // zero weight fails this check, and so does one disabled with a leftover weight.
        void expectStopped(const std::string& name)
        {
            EXPECT_FALSE(state(name)->getEnabled()) << name;
            EXPECT_FLOAT_EQ(state(name)->getWeight(), 0.0f) << name;
        }

        // Declared before the animator, so the state set is built before the animator that holds
        // its address and is destroyed after it.
        Ogre::AnimationStateSet states;
        UnitAnimator animator;
    };

    // The states are dirtied first: Run1H is enabled and part-weighted, two clocks are moved and
    // loop is cleared. This shows that init rewinds every other state, sets loop back to true and
    // resets the fade length to 1.0, whatever came before.
    TEST_F(UnitAnimatorTest, initShouldPlayTheNamedAnimationAloneFromItsStartWhenOthersRan)
    {
        state("Run1H")->setEnabled(true);
        state("Run1H")->setWeight(0.7f);
        state("Run1H")->setTimePosition(0.3f);
        state("Death")->setTimePosition(1.0f);
        animator.loop = false;
        animator.init("Attack1H1");

        expectPlaying("Attack1H1", 1.0f);
        for (const char* other : {"Ready1H", "Run1H", "Death"})
        {
            expectStopped(other);
            EXPECT_FLOAT_EQ(state(other)->getTimePosition(), 0.0f) << other;
        }
        EXPECT_EQ(animator.source, state("Attack1H1"));
        EXPECT_EQ(animator.target, nullptr);
        EXPECT_EQ(animator.baseName, "Attack1H1");
        EXPECT_TRUE(animator.loop);
        EXPECT_FLOAT_EQ(animator.fadeLeft, 0.0f);
        EXPECT_FLOAT_EQ(animator.fadeLength, 1.0f);
        EXPECT_FALSE(animator.complete);
    }

    TEST_F(UnitAnimatorTest, blendShouldFadeTheWeightsOverItsLengthThenLeaveTheNewAnimationAloneWhenTimePasses)
    {
        animator.blend("Run1H", 0.5f);
        EXPECT_EQ(animator.target, state("Run1H"));
        expectPlaying("Run1H", 0.0f);
        EXPECT_FLOAT_EQ(animator.fadeLength, 0.5f);

        // After 0.2 s of a 0.5 s fade, 0.3 s is left. The target's weight is 1 - 0.3/0.5 = 0.4 and
        // the source keeps 0.6. The target's clock also advances by the same 0.2 s.
        animator.update(0.2f);
        EXPECT_FLOAT_EQ(state("Ready1H")->getWeight(), 0.6f);
        EXPECT_FLOAT_EQ(state("Run1H")->getWeight(), 0.4f);
        EXPECT_FLOAT_EQ(state("Run1H")->getTimePosition(), 0.2f);

        // The remaining 0.3 s ends the fade exactly. The target then becomes the source, and the
        // old source is disabled.
        animator.update(0.3f);
        EXPECT_EQ(animator.source, state("Run1H"));
        EXPECT_EQ(animator.target, nullptr);
        expectPlaying("Run1H", 1.0f);
        expectStopped("Ready1H");
        EXPECT_TRUE(state("Run1H")->getLoop());
    }

    TEST_F(UnitAnimatorTest, blendShouldKeepThePlayingAnimationWhenItIsAskedForWithNoFadeRunning)
    {
        animator.loop = false;
        // Asking for the animation already playing alone starts no fade; it only restores looping.
        animator.blend("Ready1H", 0.2f);
        EXPECT_TRUE(animator.loop);
        EXPECT_EQ(animator.target, nullptr);
        EXPECT_FALSE(animator.fading());

        animator.update(0.5f);
        // Fading it into itself used to stop it at the fade's end and freeze the figure.
        expectPlaying("Ready1H", 1.0f);
        EXPECT_EQ(animator.source, state("Ready1H"));
    }

    TEST_F(UnitAnimatorTest, blendShouldChangeNothingWhenAskedForTheAnimationFadingIn)
    {
        animator.blend("Run1H", 1.0f);
        animator.update(0.4f);
        // 0.4 s into a 1.0 s fade, 0.6 s is left. A second request for the same target neither
        // restarts the fade nor takes up the new 0.2 s length.
        animator.blend("Run1H", 0.2f);
        EXPECT_EQ(animator.source, state("Ready1H"));
        EXPECT_EQ(animator.target, state("Run1H"));
        EXPECT_FLOAT_EQ(animator.fadeLeft, 0.6f);
        EXPECT_FLOAT_EQ(animator.fadeLength, 1.0f);
    }

    TEST_F(UnitAnimatorTest, blendShouldTurnTheFadeRoundWithTheTimeMirroredWhenAskedForTheAnimationFadingOut)
    {
        animator.blend("Run1H", 1.0f);
        animator.update(0.25f);
        // 0.25 s into a 1.0 s fade, 0.75 s is left. Reversing gives fadeLeft = 1.0 - 0.75 = 0.25,
        // so Ready1H starts from its current weight of 0.75 instead of jumping.
        animator.blend("Ready1H", 0.1f);
        EXPECT_EQ(animator.source, state("Run1H"));
        EXPECT_EQ(animator.target, state("Ready1H"));
        EXPECT_FLOAT_EQ(animator.fadeLeft, 0.25f);
        EXPECT_FLOAT_EQ(animator.fadeLength, 1.0f) << "the stored length, not the new one";
    }

    struct ThirdAnimationCase
    {
        float elapsed;           ///< of a 1-second fade from Ready1H to Run1H
        const char* keptSource;  ///< the one of the two that plays on
        const char* dropped;     ///< the one stopped
    };

    // Reuses the fixture's states and its Ready1H start, parameterized by how far the first fade
    // has run.
    class ThirdAnimation : public UnitAnimatorTest, public ::testing::WithParamInterface<ThirdAnimationCase>
    {
    };

    TEST_P(ThirdAnimation, blendShouldKeepOneOfTheTwoAndFadeInTheThirdWhenAFadeRuns)
    {
        const ThirdAnimationCase c = GetParam();
        animator.blend("Run1H", 1.0f);
        animator.update(c.elapsed);
        // Taken before the third request, so the test can check that the request keeps the
        // remaining time unchanged. Example: after 0.25 s, 0.75 is left, so Attack1H1 enters at
        // weight 0.25 over the stored 1.0 s length.
        const float left = animator.fadeLeft;
        animator.blend("Attack1H1", 0.3f);

        EXPECT_EQ(animator.source, state(c.keptSource));
        EXPECT_EQ(animator.target, state("Attack1H1"));
        expectStopped(c.dropped);
        expectPlaying("Attack1H1", 1.0f - left);
        EXPECT_FLOAT_EQ(state("Attack1H1")->getTimePosition(), 0.0f);
        EXPECT_FLOAT_EQ(animator.fadeLeft, left);
        EXPECT_FLOAT_EQ(animator.fadeLength, 1.0f);
    }

    // Less than half left: the fade's source plays on and its target is dropped; half or more left: the
    // target takes over as the source.
    INSTANTIATE_TEST_SUITE_P(FadeProgress, ThirdAnimation,
                             ::testing::Values(ThirdAnimationCase{0.75f, "Ready1H", "Run1H"},
                                               ThirdAnimationCase{0.6f, "Ready1H", "Run1H"},
                                               ThirdAnimationCase{0.25f, "Run1H", "Ready1H"},
                                               ThirdAnimationCase{0.5f, "Run1H", "Ready1H"}));

    TEST_F(UnitAnimatorTest, updateShouldReportCompleteOnceANonLoopingAnimationHasRunToItsEnd)
    {
        animator.play("Attack1H1", false);
        animator.update(0.6f);
        EXPECT_FALSE(animator.complete);
        // 0.6 + 0.6 passes Attack1H1's 1.0 s length, and the non-looping clock stops at 1.0.
        // Completion is still not reported during the update that reaches the end.
        animator.update(0.6f); // reaches its end during this advance
        EXPECT_FALSE(animator.complete);
        EXPECT_FLOAT_EQ(state("Attack1H1")->getTimePosition(), 1.0f);
        // Only the next update, made while the clock already sits at the end, sets complete.
        animator.update(0.016f);
        EXPECT_TRUE(animator.complete);
    }

    TEST_F(UnitAnimatorTest, updateShouldNeverReportCompleteWhenTheAnimationLoops)
    {
        animator.play("Run1H", true);
        // Forty 0.1 s steps make 4 s, more than six passes of the 0.6 s Run1H, so wrapping never
        // counts as completion.
        for (int i = 0; i < 40; ++i)
        {
            animator.update(0.1f);
            EXPECT_FALSE(animator.complete);
        }
    }

    TEST_F(UnitAnimatorTest, playShouldStopBothFadingAnimationsWhenAFadeRuns)
    {
        animator.blend("Run1H", 0.2f);
        // 0.05 s into a 0.2 s fade, both Ready1H and Run1H are enabled with nonzero weights when
        // the attack is played.
        animator.update(0.05f);
        animator.play("Attack1H1", false);

        expectPlaying("Attack1H1", 1.0f);
        expectStopped("Ready1H");
        // The incoming animation used to stay enabled at its weight under the attack.
        expectStopped("Run1H");
        EXPECT_EQ(animator.target, nullptr);
        EXPECT_FALSE(animator.fading());
        EXPECT_FALSE(animator.loop);

        // A later update must not bring Run1H back, and the attack keeps the non-looping setting
        // that play gave it.
        animator.update(0.5f);
        expectStopped("Run1H");
        EXPECT_FALSE(state("Attack1H1")->getLoop());
    }

    TEST_F(UnitAnimatorTest, updateShouldDoNothingBeforeAnyAnimationWasChosen)
    {
        // Built on the same states but never given an animation, so there is no source, and update
        // must neither touch the states nor report completion.
        UnitAnimator idle(&states);
        idle.update(1.0f);
        EXPECT_EQ(idle.source, nullptr);
        EXPECT_FALSE(idle.complete);
    }
}
