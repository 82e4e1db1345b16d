/*
 * Tests the particle layer on a real engine scene: a manager that creates, registers and destroys
 * wrapped particle systems, and the states those systems pass through as they are prepared,
 * started, faded and stopped. One OgreTestScene serves each test suite, while each test gets a new
 * manager and a new scene node, torn down in that order. Frames are rendered at 1/60 s, and fades
 * are bounded by their delay plus the template's longest particle life plus a few frames. Other
 * cases cover unknown templates, which give an empty system reporting stopped in every step tried,
 * stale and foreign pointers passed to destroy, name clashes and two map fire templates.
 */
#include "platform/ParticleSystem.h"
#include "platform/ParticleSystemManager.h"
#include "support/OgreTestScene.h"
#include "support/TestPaths.h"

#include <Ogre.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The real template most tests emit with; a misspelt variant of it serves as the empty case.
    const char* const kTemplate = "Effect/Flare";
    // The template's longest particle life, in seconds: a fade is over at most this long after emission ends.
    const float kLongestLife = 1.2f;
    // One frame at 60 frames per second; fade bounds are ceil((delay + kLongestLife) / kFrame) +
    // 5, so for delay 0, 1.2 s is 72 frames and the bound is 77.
    const float kFrame = 1.0f / 60.0f;

    /// One engine scene for the whole suite (the engine is slow to start), a fresh particle layer per test.
    class ParticleLayer : public ::testing::Test
    {
    protected:
        // Runs once per test suite, so each fixture derived from ParticleLayer builds, and later
        // deletes, its own scene in the shared static.
        static void SetUpTestSuite()
        {
            scene = new OgreTestScene("particle_layer", {testpaths::gameDir() + "/media/particle"});
            // The picture tool draws the texture; without it the test still runs on a plain one.
            if (!Ogre::ResourceGroupManager::getSingleton().resourceExists("General", "flare.png"))
            {
                // A 16 by 16 all-white RGBA image registered under the texture's name in the
                // General group, so the template finds a texture either way.
                Ogre::Image image;
                image.create(Ogre::PF_BYTE_RGBA, 16, 16);
                for (Ogre::uint32 y = 0; y < 16; ++y)
                    for (Ogre::uint32 x = 0; x < 16; ++x)
                        image.setColourAt(Ogre::ColourValue::White, x, y, 0);
                Ogre::TextureManager::getSingleton().loadImage("flare.png", "General", image);
            }
        }

        // Deletes the suite's scene after its last test; reset to null so the next suite starts
        // from nothing.
        static void TearDownTestSuite()
        {
            delete scene;
            scene = nullptr;
        }

        // The manager is built on the scene's root; the node is a fresh child of the root node
        // that each test attaches its systems to.
        void SetUp() override
        {
            manager = std::make_unique<platform::ParticleSystemManager>(*scene->root);
            node = scene->sceneManager->getRootSceneNode()->createChildSceneNode();
        }

        // The manager goes first: its destruction removes the systems still left, so those
        // attached are gone before the node they hang on is destroyed.
        void TearDown() override
        {
            manager.reset();
            scene->sceneManager->destroySceneNode(node);
        }

        // Creates without attaching; the name becomes the engine object's name, so it must be
        // unique in the scene manager.
        platform::ParticleSystem* create(const std::string& name, const std::string& templateName = kTemplate)
        {
            return manager->createParticleSystem(name, templateName, scene->sceneManager);
        }

        /// A new system attached to the test's node.
        platform::ParticleSystem* createAttached(const std::string& name, const std::string& templateName = kTemplate)
        {
            platform::ParticleSystem* system = create(name, templateName);
            system->attachTo(node);
            return system;
        }

        // Counts live particles through the wrapper's engine object; only usable while the system
        // is live, since a destroyed one returns null there.
        static size_t particlesOf(const platform::ParticleSystem* system)
        {
            return system->getMovableObject()->getNumParticles();
        }

        // Shared by all tests of a suite, created in SetUpTestSuite and deleted in
        // TearDownTestSuite.
        static OgreTestScene* scene;
        std::unique_ptr<platform::ParticleSystemManager> manager;
        Ogre::SceneNode* node = nullptr;
    };

    OgreTestScene* ParticleLayer::scene = nullptr;

    class ParticleFade : public ParticleLayer, public ::testing::WithParamInterface<float>
    {
    };

    /// What a cut scene does with a system of the data: prepare, start with a fade, wait for stopped.
    struct CutSceneCase
    {
        const char* name;
        const char* templateName;
        // False for a template name that does not exist, which yields an empty system.
        bool emits;
    };

    // Names the case in failure output instead of raw bytes.
    void PrintTo(const CutSceneCase& c, std::ostream* out) { *out << c.name; }

    class ParticleCutScene : public ParticleLayer, public ::testing::WithParamInterface<CutSceneCase>
    {
    };

    /// Frames until the system reports stopped, or -1 when it does not within `most`.
    int framesUntilStopped(OgreTestScene& scene, const platform::ParticleSystem* system, int most)
    {
        // Returns 0 when stopped before any rendering; the last check comes after most frames, so
        // -1 means still running then.
        for (int frames = 0; frames <= most; ++frames)
        {
            if (system->isStopped())
                return frames;
            scene.renderFrames(1, kFrame);
        }
        return -1;
    }
}

TEST_F(ParticleLayer, newSystemShouldNotEmitBeforeStart)
{
    platform::ParticleSystem* system = createAttached("idle");
    system->prepare();
    scene->renderFrames(60, kFrame);
    EXPECT_EQ(particlesOf(system), 0u);
    // Prepared but never started: no particles, yet not empty, since the template exists, unlike
    // the unknown-template case.
    EXPECT_FALSE(system->isEmpty());
}

TEST_F(ParticleLayer, startedSystemShouldEmitUntilStopAndStopShouldClearAtOnce)
{
    platform::ParticleSystem* system = createAttached("burst");
    system->start();
    scene->renderFrames(30, kFrame);
    EXPECT_GT(particlesOf(system), 0u);
    EXPECT_FALSE(system->isStopped());

    // stop removes live particles at once, unlike startAndStopFade, which lets them die out over
    // frames.
    system->stop();
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(particlesOf(system), 0u);
    scene->renderFrames(10, kFrame);
    EXPECT_EQ(particlesOf(system), 0u);
}

TEST_P(ParticleFade, fadeShouldReachStoppedWithinBoundedFramesButNeverInFrameItStarted)
{
    const float delay = GetParam();
    platform::ParticleSystem* system = createAttached("fade");
    // The fade starts emission now and ends it after delay; even with delay 0 the system must not
    // report stopped before or right after the first frame.
    system->startAndStopFade(delay);
    EXPECT_FALSE(system->isStopped());
    scene->renderFrames(1, kFrame);
    EXPECT_FALSE(system->isStopped());

    // The delay plus the longest particle life in frames, plus 5 frames of slack; for delay 1.0
    // that is 2.2 s at 60 frames per second, about 132 frames, plus 5.
    const int bound = static_cast<int>(std::ceil((delay + kLongestLife) / kFrame)) + 5;
    int frames = 1;
    size_t most = 0;
    // Up to ten times the bound, so a fade that overruns is measured and reported by the EXPECT_LE
    // below rather than looping for ever; frames starts at 1 for the frame already rendered.
    while (!system->isStopped() && frames < 10 * bound)
    {
        scene->renderFrames(1, kFrame);
        // most keeps the largest particle count seen during the fade.
        most = std::max(most, particlesOf(system));
        ++frames;
    }
    EXPECT_TRUE(system->isStopped());
    EXPECT_LE(frames, bound);
    EXPECT_EQ(particlesOf(system), 0u);
    // Checked only for the 0.25 and 1.0 cases of the instantiation.
    if (delay >= 0.25f)
        EXPECT_GT(most, 0u) << "the system should have emitted during its delay";
}

TEST_P(ParticleFade, fadingSystemShouldNeverReportStoppedWhileAParticleLives)
{
    platform::ParticleSystem* system = createAttached("watched");
    system->startAndStopFade(GetParam());
    const int bound = static_cast<int>(std::ceil((GetParam() + kLongestLife) / kFrame)) + 5;
    // Checked after every frame, so the first frame that reports stopped must also be one with no
    // particles left.
    for (int frame = 0; frame < bound && !system->isStopped(); ++frame)
    {
        scene->renderFrames(1, kFrame);
        if (system->isStopped())
            EXPECT_EQ(particlesOf(system), 0u) << "reported stopped in frame " << frame << " with particles alive";
    }
    EXPECT_TRUE(system->isStopped());
}

// Delays of 0, 0.25 and 1 seconds.
INSTANTIATE_TEST_SUITE_P(ParticleLayer, ParticleFade, ::testing::Values(0.0f, 0.25f, 1.0f));

TEST_P(ParticleCutScene, preparedSystemStartedWithFadeShouldReportStoppedWithinItsFade)
{
    const CutSceneCase& c = GetParam();
    platform::ParticleSystem* system = createAttached(c.name, c.templateName);
    // Prepared before the fade as a cut scene does; for the misspelt template the system is empty
    // and must be stopped before any frame.
    system->prepare();
    system->startAndStopFade(0.25f);

    const int bound = static_cast<int>(std::ceil((0.25f + kLongestLife) / kFrame)) + 5;
    const int frames = framesUntilStopped(*scene, system, bound);
    ASSERT_GE(frames, 0) << "a cut scene waiting for this system would wait for ever";
    if (c.emits)
        EXPECT_GT(frames, 1) << "a real system runs its fade";
    else
        EXPECT_EQ(frames, 0) << "an empty system has nothing to wait for";
    EXPECT_EQ(system->getState(), platform::ParticleSystem::State::Stopped);
}

// The misspelt template name does not exist, which gives an empty system.
INSTANTIATE_TEST_SUITE_P(ParticleLayer, ParticleCutScene,
                         ::testing::Values(CutSceneCase{"real", kTemplate, true},
                                           CutSceneCase{"misspelt", "Effect/Flair", false}),
                         [](const ::testing::TestParamInfo<CutSceneCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleLayer, emptySystemShouldReportStoppedInEveryStep)
{
    // An unknown template gives an empty system; none of the steps, a 2 s fade and rendered frames
    // included, may make it report anything but stopped.
    platform::ParticleSystem* system = createAttached("nothing", "No/SuchTemplate");
    std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"prepare", [&] { system->prepare(); }},
        {"start", [&] { system->start(); }},
        {"frames", [&] { scene->renderFrames(5, kFrame); }},
        {"startAndStopFade", [&] { system->startAndStopFade(2.0f); }},
        {"prepare again", [&] { system->prepare(); }},
        {"stop", [&] { system->stop(); }}};
    for (const auto& step : steps)
    {
        step.second();
        EXPECT_TRUE(system->isStopped()) << "after " << step.first;
    }
}

TEST_F(ParticleLayer, stoppedSystemShouldStartAgainAndEmit)
{
    platform::ParticleSystem* system = createAttached("again");
    system->start();
    scene->renderFrames(20, kFrame);
    system->stop();
    ASSERT_TRUE(system->isStopped());

    // start after stop must leave the stopped state at once and give particles once frames are
    // rendered.
    system->start();
    EXPECT_FALSE(system->isStopped());
    scene->renderFrames(20, kFrame);
    EXPECT_GT(particlesOf(system), 0u);
    EXPECT_FALSE(system->isStopped());
}

TEST_F(ParticleLayer, startDuringFadeShouldCancelFadeAndEmitUntilStopped)
{
    platform::ParticleSystem* system = createAttached("refire");
    system->startAndStopFade(0.0f);
    scene->renderFrames(2, kFrame);
    // Two frames into a zero-delay fade the system must still be Fading; that is the state start
    // is meant to cancel.
    ASSERT_EQ(system->getState(), platform::ParticleSystem::State::Fading);

    system->start();
    EXPECT_EQ(system->getState(), platform::ParticleSystem::State::Started);
    // Longer than any fade: with the fade cancelled the system goes on emitting.
    scene->renderFrames(static_cast<int>(3 * kLongestLife / kFrame), kFrame);
    EXPECT_FALSE(system->isStopped());
    EXPECT_GT(particlesOf(system), 0u);

    // A later fade must still end; framesUntilStopped gives -1 if it does not within its delay
    // plus the longest life plus 5 frames.
    system->startAndStopFade(0.1f);
    EXPECT_GE(framesUntilStopped(*scene, system, static_cast<int>((0.1f + kLongestLife) / kFrame) + 5), 0);
}

TEST_F(ParticleLayer, staleDestroyShouldNeverReachSystemMadeAfterIt)
{
    // Made and destroyed over and over, a new system would often take the memory of the one just destroyed;
    // the stale pointer must still not reach it.
    for (int round = 0; round < 300; ++round)
    {
        const std::string second = "b" + std::to_string(round);
        platform::ParticleSystem* first = create("a" + std::to_string(round));
        const std::uint64_t firstId = first->getId();
        manager->destroyParticleSystem(first, scene->sceneManager);
        platform::ParticleSystem* next = create(second);
        // The new system must sit at a different address from the destroyed one and carry a larger
        // id.
        ASSERT_NE(next, first) << "round " << round;
        EXPECT_GT(next->getId(), firstId);

        manager->destroyParticleSystem(first, scene->sceneManager); // the owner's stale second destroy
        // The stale destroy must leave the new system registered, present in the scene manager and
        // still usable for attach and start.
        ASSERT_TRUE(manager->isLive(next)) << "round " << round;
        ASSERT_TRUE(scene->sceneManager->hasParticleSystem(second)) << "round " << round;
        next->attachTo(node);
        next->start();
        EXPECT_EQ(next->getMovableObject()->getParentSceneNode(), node);
        manager->destroyParticleSystem(next, scene->sceneManager);
    }
    // After all 300 rounds every system made has been destroyed and detached from the node.
    EXPECT_EQ(manager->getNumParticleSystems(), 0u);
    EXPECT_EQ(node->numAttachedObjects(), 0u);
}

TEST_F(ParticleLayer, destroyedSystemShouldStayInertForItsStaleOwner)
{
    platform::ParticleSystem* system = createAttached("gone");
    system->start();
    manager->destroyParticleSystem(system, scene->sceneManager);

    // A destroyed wrapper stays readable: not live, no engine object, empty name; every later call
    // below must do nothing and leave the node empty.
    EXPECT_FALSE(system->isLive());
    EXPECT_EQ(system->getMovableObject(), nullptr);
    EXPECT_EQ(system->getName(), "");
    system->attachTo(node);
    system->prepare();
    system->start();
    system->startAndStopFade(1.0f);
    system->setVisibilityFlags(2);
    scene->renderFrames(2, kFrame);
    EXPECT_TRUE(system->isStopped());
    system->stop();
    system->detach();
    EXPECT_EQ(node->numAttachedObjects(), 0u);
}

TEST_F(ParticleLayer, destroyShouldIgnoreSystemsNotInRegistry)
{
    platform::ParticleSystem* first = create("first");
    platform::ParticleSystem* second = create("second");
    first->attachTo(node);

    manager->destroyParticleSystem(first, scene->sceneManager);
    EXPECT_FALSE(manager->isLive(first));
    EXPECT_FALSE(scene->sceneManager->hasParticleSystem("first"));
    EXPECT_EQ(node->numAttachedObjects(), 0u) << "a destroyed system must have left its node";

    // Again (a double destroy), a pointer the layer never made, and null: all ignored.
    manager->destroyParticleSystem(first, scene->sceneManager);
    int notASystem = 0;
    // The address of an int cast to the wrapper type: destroy must find a pointer in its registry
    // before it touches it.
    manager->destroyParticleSystem(reinterpret_cast<platform::ParticleSystem*>(&notASystem), scene->sceneManager);
    manager->destroyParticleSystem(nullptr, scene->sceneManager);

    // Only second remains after the three ignored calls.
    EXPECT_EQ(manager->getNumParticleSystems(), 1u);
    EXPECT_TRUE(manager->isLive(second));
    EXPECT_TRUE(scene->sceneManager->hasParticleSystem("second"));
}

TEST_F(ParticleLayer, unknownTemplateShouldLogCriticalAndGiveEmptyStoppedSystem)
{
    // A missing template still gives a non-null wrapper, with the template's name logged at
    // critical level.
    platform::ParticleSystem* system = create("ghost", "No/SuchTemplate");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(scene->logged("No/SuchTemplate", Ogre::LML_CRITICAL));
    EXPECT_TRUE(system->isEmpty());
    EXPECT_TRUE(system->isStopped());

    system->attachTo(node);
    system->start();
    scene->renderFrames(20, kFrame);
    EXPECT_TRUE(system->isStopped());
    system->startAndStopFade(0.5f);
    scene->renderFrames(20, kFrame);
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(particlesOf(system), 0u);

    manager->destroyParticleSystem(system, scene->sceneManager);
    EXPECT_FALSE(scene->sceneManager->hasParticleSystem("ghost"));
}

TEST_F(ParticleLayer, nameInUseShouldThrowAndLeaveRegistryAsItWas)
{
    create("twin");
    // The second create with the same name throws the engine's exception and must leave no
    // registry entry behind.
    EXPECT_THROW(create("twin"), Ogre::Exception);
    EXPECT_EQ(manager->getNumParticleSystems(), 1u);
}

TEST_F(ParticleLayer, systemShouldCarryVisibilityFlagsAndFollowAttachAndDetach)
{
    platform::ParticleSystem* system = create("flags");
    // Flags set on the wrapper reach the engine object at once.
    system->setVisibilityFlags(2);
    EXPECT_EQ(system->getVisibilityFlags(), 2u);
    EXPECT_EQ(system->getMovableObject()->getVisibilityFlags(), 2u);

    system->attachTo(node);
    EXPECT_EQ(system->getMovableObject()->getParentSceneNode(), node);
    system->detach();
    EXPECT_FALSE(system->getMovableObject()->isAttached());
    system->detach(); // detaching a detached system is harmless
}

TEST_F(ParticleLayer, managerShouldDestroyItsRemainingSystemsWhenItGoes)
{
    create("left1")->attachTo(node);
    create("left2");
    // Resetting the manager destroys both systems, attached or not, and clears the singleton:
    // getSingletonPtr gives null and getSingleton throws std::logic_error.
    manager.reset();
    EXPECT_FALSE(scene->sceneManager->hasParticleSystem("left1"));
    EXPECT_FALSE(scene->sceneManager->hasParticleSystem("left2"));
    EXPECT_EQ(platform::ParticleSystemManager::getSingletonPtr(), nullptr);
    EXPECT_THROW(platform::ParticleSystemManager::getSingleton(), std::logic_error);
}

namespace
{
    // Takes a template name; each instantiation builds its own scene through ParticleLayer's suite
    // setup.
    class MapEffectTemplate : public ParticleLayer, public ::testing::WithParamInterface<const char*>
    {
    };
}

// The fires battle maps place on their cells burn steadily once started.
TEST_P(MapEffectTemplate, mapEffectShouldBurnOnceStarted)
{
    // The template name serves as the template and, with a prefix, as a system name unique to the
    // case.
    platform::ParticleSystem* system = create(std::string("map_") + GetParam(), GetParam());
    system->attachTo(node);
    system->start();
    scene->renderFrames(60, kFrame);
    // Counted after 1 s and again after 3 s in all, so both the started fire and the steady one
    // must exceed 10 particles.
    const size_t early = particlesOf(system);
    scene->renderFrames(120, kFrame);
    EXPECT_GT(early, 10u);
    EXPECT_GT(particlesOf(system), 10u);
    EXPECT_FALSE(system->isStopped());
}

// substr(4) drops the four characters "Map/", giving the test names BeaconFire and Campfire.
INSTANTIATE_TEST_SUITE_P(Templates, MapEffectTemplate, ::testing::Values("Map/BeaconFire", "Map/Campfire"),
                         [](const auto& info) { return std::string(info.param).substr(4); });
