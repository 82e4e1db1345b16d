#include "platform/ParticleSystem.h"
#include "platform/ParticleSystemManager.h"
#include "support/OgreTestScene.h"
#include "support/TestPaths.h"

#include <Ogre.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace
{
    const char* const kTemplate = "Effect/Flare";
    // The template's longest particle life, in seconds: a fade is over at most this long after emission ends.
    const float kLongestLife = 1.2f;
    const float kFrame = 1.0f / 60.0f;

    /// One engine scene for the whole suite (the engine is slow to start), a fresh particle layer per test.
    class ParticleLayer : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            scene = new OgreTestScene("particle_layer", {testpaths::gameDir() + "/media/particle"});
            // The picture tool draws the texture; without it the test still runs on a plain one.
            if (!Ogre::ResourceGroupManager::getSingleton().resourceExists("General", "flare.png"))
            {
                Ogre::Image image;
                image.create(Ogre::PF_BYTE_RGBA, 16, 16);
                for (Ogre::uint32 y = 0; y < 16; ++y)
                    for (Ogre::uint32 x = 0; x < 16; ++x)
                        image.setColourAt(Ogre::ColourValue::White, x, y, 0);
                Ogre::TextureManager::getSingleton().loadImage("flare.png", "General", image);
            }
        }

        static void TearDownTestSuite()
        {
            delete scene;
            scene = nullptr;
        }

        void SetUp() override
        {
            manager = std::make_unique<platform::ParticleSystemManager>(*scene->root);
            node = scene->sceneManager->getRootSceneNode()->createChildSceneNode();
        }

        void TearDown() override
        {
            manager.reset();
            scene->sceneManager->destroySceneNode(node);
        }

        platform::ParticleSystem* create(const std::string& name, const std::string& templateName = kTemplate)
        {
            return manager->createParticleSystem(name, templateName, scene->sceneManager);
        }

        static size_t particlesOf(const platform::ParticleSystem* system)
        {
            return system->getMovableObject()->getNumParticles();
        }

        static OgreTestScene* scene;
        std::unique_ptr<platform::ParticleSystemManager> manager;
        Ogre::SceneNode* node = nullptr;
    };

    OgreTestScene* ParticleLayer::scene = nullptr;

    class ParticleFade : public ParticleLayer, public ::testing::WithParamInterface<float>
    {
    };
}

TEST_F(ParticleLayer, newSystemShouldNotEmitBeforeStart)
{
    platform::ParticleSystem* system = create("idle");
    system->attachTo(node);
    system->prepare();
    scene->renderFrames(60, kFrame);
    EXPECT_EQ(particlesOf(system), 0u);
    EXPECT_FALSE(system->isEmpty());
}

TEST_F(ParticleLayer, startedSystemShouldEmitUntilStopAndStopShouldClearAtOnce)
{
    platform::ParticleSystem* system = create("burst");
    system->attachTo(node);
    system->start();
    scene->renderFrames(30, kFrame);
    EXPECT_GT(particlesOf(system), 0u);
    EXPECT_FALSE(system->isStopped());

    system->stop();
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(particlesOf(system), 0u);
    scene->renderFrames(10, kFrame);
    EXPECT_EQ(particlesOf(system), 0u);
}

TEST_P(ParticleFade, fadeShouldReachStoppedWithinBoundedFramesButNeverInFrameItStarted)
{
    const float delay = GetParam();
    platform::ParticleSystem* system = create("fade");
    system->attachTo(node);
    system->startAndStopFade(delay);
    EXPECT_FALSE(system->isStopped());
    scene->renderFrames(1, kFrame);
    EXPECT_FALSE(system->isStopped());

    const int bound = static_cast<int>(std::ceil((delay + kLongestLife) / kFrame)) + 5;
    int frames = 1;
    size_t most = 0;
    while (!system->isStopped() && frames < 10 * bound)
    {
        scene->renderFrames(1, kFrame);
        most = std::max(most, particlesOf(system));
        ++frames;
    }
    EXPECT_TRUE(system->isStopped());
    EXPECT_LE(frames, bound);
    EXPECT_EQ(particlesOf(system), 0u);
    if (delay >= 0.25f)
        EXPECT_GT(most, 0u) << "the system should have emitted during its delay";
}

INSTANTIATE_TEST_SUITE_P(ParticleLayer, ParticleFade, ::testing::Values(0.0f, 0.25f, 1.0f));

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
    manager->destroyParticleSystem(reinterpret_cast<platform::ParticleSystem*>(&notASystem), scene->sceneManager);
    manager->destroyParticleSystem(nullptr, scene->sceneManager);

    EXPECT_EQ(manager->getNumParticleSystems(), 1u);
    EXPECT_TRUE(manager->isLive(second));
    EXPECT_TRUE(scene->sceneManager->hasParticleSystem("second"));
}

TEST_F(ParticleLayer, unknownTemplateShouldLogCriticalAndGiveEmptyStoppedSystem)
{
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
    EXPECT_THROW(create("twin"), Ogre::Exception);
    EXPECT_EQ(manager->getNumParticleSystems(), 1u);
}

TEST_F(ParticleLayer, systemShouldCarryVisibilityFlagsAndFollowAttachAndDetach)
{
    platform::ParticleSystem* system = create("flags");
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
    manager.reset();
    EXPECT_FALSE(scene->sceneManager->hasParticleSystem("left1"));
    EXPECT_FALSE(scene->sceneManager->hasParticleSystem("left2"));
    EXPECT_EQ(platform::ParticleSystemManager::getSingletonPtr(), nullptr);
    EXPECT_THROW(platform::ParticleSystemManager::getSingleton(), std::logic_error);
}

namespace
{
    class MapEffectTemplate : public ParticleLayer, public ::testing::WithParamInterface<const char*>
    {
    };
}

// The fires battle maps place on their cells burn steadily once started.
TEST_P(MapEffectTemplate, mapEffectShouldBurnOnceStarted)
{
    platform::ParticleSystem* system = create(std::string("map_") + GetParam(), GetParam());
    system->attachTo(node);
    system->start();
    scene->renderFrames(60, kFrame);
    const size_t early = particlesOf(system);
    scene->renderFrames(120, kFrame);
    EXPECT_GT(early, 10u);
    EXPECT_GT(particlesOf(system), 10u);
    EXPECT_FALSE(system->isStopped());
}

INSTANTIATE_TEST_SUITE_P(Templates, MapEffectTemplate, ::testing::Values("Map/BeaconFire", "Map/Campfire"),
                         [](const auto& info) { return std::string(info.param).substr(4); });
