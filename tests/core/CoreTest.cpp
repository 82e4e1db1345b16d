/*
 * Checks four things in Core: the full-screen command-line test, how the main loop times its
 * frames, shutting down through windowClosing, and the text describeException gives. RecordingCore
 * replaces the frame and statistics hooks. Each frame records the milliseconds Core hands it and
 * the FrameTimer factor, then moves a ManualCounter forward by a scripted duration. Each
 * statistics pass moves the counter forward by a full second. Because of that second, tests can
 * tell a frame's own time from the time between passes. The last scripted frame calls
 * windowClosing, so run returns without a window. describeThrown rethrows a value so that
 * describeException sees it as the current exception.
 */
#include "core/Core.h"
#include "core/FrameTimer.h"
#include "core/VxException.h"
#include "support/ManualCounter.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
    // One parameter row: the arguments that follow the program name, and whether
    // isFullScreenRequest should accept them.
    struct CommandLine
    {
        std::vector<const char*> arguments; // after the program name
        bool fullScreen;
    };

    // gtest names failing rows with this. Each argument is quoted, so an empty argument or a
    // trailing blank stays visible.
    void PrintTo(const CommandLine& c, std::ostream* out)
    {
        *out << "[";
        for (const char* a : c.arguments)
            *out << " \"" << a << "\"";
        *out << " ]";
    }

    class FullSceneRule : public ::testing::TestWithParam<CommandLine>
    {
    };

    /// Core with the frame itself replaced: each frame records what it was handed, then takes as long as the
    /// test says by moving the counter; the last one closes the window.
    class RecordingCore : public Core
    {
    public:
        // The FrameTimer is registered on the same counter that the frames advance. Setting
        // running lets run enter its loop without any start-up.
        RecordingCore(ManualCounter& counter, std::vector<std::int64_t> durations)
            : Core(counter), manualCounter(counter), durations(std::move(durations))
        {
            gameManagers.push(frameTimer, new FrameTimer(counter));
            running = true;
        }

        // After the push, handed.size() - 1 is this frame's index, so frame n takes durations[n].
        // The frame whose index reaches the end of durations closes the window, and that ends the
        // loop.
        void updateFrame(unsigned long previousFrameMs) override
        {
            handed.push_back(previousFrameMs);
            factors.push_back(FrameTimer::getSingleton().factor);
            manualCounter.advanceMilliseconds(durations[handed.size() - 1]);
            if (handed.size() == durations.size())
                windowClosing();
        }

        void updateStats() override
        {
            ++statsUpdates;
            // Statistics are not part of a frame's duration.
            manualCounter.advanceMilliseconds(1000);
        }

        ManualCounter& manualCounter;
        std::vector<std::int64_t> durations;
        // The values run passed to each frame, in order. factors holds the FrameTimer factor as
        // each frame began.
        std::vector<unsigned long> handed;
        std::vector<float> factors;
        int statsUpdates = 0;
    };

    // Throwing and catching here gives describeException a std::exception_ptr, as in a real catch
    // site. The thrown object is a copy of type E.
    template <class E>
    std::string describeThrown(const E& error)
    {
        try
        {
            throw error;
        }
        catch (...)
        {
            return Core::describeException(std::current_exception());
        }
    }
}

TEST_P(FullSceneRule, isFullScreenRequestShouldHoldOnlyForSingleExactArgument)
{
    std::vector<const char*> argv = {"Kestrion"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    argv.push_back(nullptr);
    // argc leaves out the trailing null, so argv ends in nullptr as it does in main.
    EXPECT_EQ(Core::isFullScreenRequest(static_cast<int>(argv.size() - 1), argv.data()), GetParam().fullScreen);
}

// Only one exact "-FullScene" counts. Different case, a missing dash, a trailing blank, an empty
// argument, a repeat, or any extra argument before or after all give false.
INSTANTIATE_TEST_SUITE_P(Core, FullSceneRule,
                         ::testing::Values(CommandLine{{}, false}, CommandLine{{"-FullScene"}, true},
                                           CommandLine{{"-fullscene"}, false}, CommandLine{{"FullScene"}, false},
                                           CommandLine{{"-FullScene "}, false}, CommandLine{{""}, false},
                                           CommandLine{{"-FullScene", "-FullScene"}, false},
                                           CommandLine{{"-FullScene", "x"}, false},
                                           CommandLine{{"x", "-FullScene"}, false}));

TEST(Core, runShouldHandEachFrameThePreviousFramesMillisecondsStartingAtZero)
{
    ManualCounter counter;
    RecordingCore core(counter, {35, 12, 0, 7});
    core.run();
    // The first frame is handed 0, and each later frame the duration of the one before: {35, 12,
    // 0, 7} gives {0, 35, 12, 0}. The final 7 is never handed on.
    EXPECT_EQ(core.handed, (std::vector<unsigned long>{0, 35, 12, 0}));
}

TEST(Core, runShouldSetFactorFromTimeBetweenPassesAndOneWhenCounterStood)
{
    ManualCounter counter;
    counter.ticksPerSecond = 600; // ten ticks a sixtieth of a second
    RecordingCore core(counter, {50, 100, 0});
    core.run();
    // Pass 1: nothing elapsed since the timer was made. Pass 2: the 50 ms frame plus the 1 s of statistics.
    ASSERT_EQ(core.factors.size(), 3u);
    EXPECT_FLOAT_EQ(core.factors[0], 1.0f);
    // At 600 ticks a second, a sixtieth is 10 ticks. Pass 2 follows 50 ms (30 ticks) plus the 1 s
    // of statistics (600 ticks), so 63. Pass 3 follows 100 ms (60 ticks) plus 600, so 66.
    EXPECT_FLOAT_EQ(core.factors[1], (30.0f + 600.0f) / 10.0f);
    EXPECT_FLOAT_EQ(core.factors[2], (60.0f + 600.0f) / 10.0f);
}

TEST(Core, windowClosingShouldEndLoopAfterThatFrameAndItsStatistics)
{
    ManualCounter counter;
    RecordingCore core(counter, {5, 5, 5});
    // windowClosing alone clears running. running is then set again so the loop runs all three
    // frames, each followed by its statistics.
    core.windowClosing();
    EXPECT_FALSE(core.running);
    core.running = true;
    core.run();
    EXPECT_EQ(core.handed.size(), 3u);
    EXPECT_EQ(core.statsUpdates, 3);
    EXPECT_FALSE(core.running);
    // The loop ends without a root being made.
    EXPECT_EQ(core.root, nullptr);
}

TEST(Core, coreShouldRegisterItselfAndNotRunBeforeStartUp)
{
    // A default-constructed Core registers itself as the singleton on construction.
    Core core;
    EXPECT_EQ(Core::getSingletonPtr(), &core);
    EXPECT_FALSE(core.running);
}

TEST(Core, describeExceptionShouldGiveEachKindsOwnText)
{
    EXPECT_EQ(describeThrown(velkai::VxException("VxSingleton error : constructor")),
              "VxSingleton error : constructor");
    EXPECT_EQ(describeThrown(std::runtime_error("bad map")), "bad map");
    const Ogre::InternalErrorException engineError(Ogre::Exception::ERR_INTERNAL_ERROR, "broken", "Loader::load",
                                                   __FILE__, __LINE__);
    // Ogre's text holds more than the description, so only containment is checked. A thrown int
    // yields a text containing "unknown".
    EXPECT_NE(describeThrown(engineError).find("broken"), std::string::npos);
    EXPECT_NE(describeThrown(7).find("unknown"), std::string::npos);
}
