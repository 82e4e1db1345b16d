/*
 * Fixture that runs the squad models on the shared engine and checks they leave the scene as they
 * found it. SetUp builds the frame timer on the manual counter, the model manager and a stage. It
 * then records baselines: all scene nodes, "_Copy" materials, entities and scene animations.
 * expectNothingLeftBehind compares the scene against those baselines. TearDown frees the three
 * objects in the reverse order of their creation before the base fixture ends. runModels moves the
 * counter, the timer and the models together, one step at a time.
 */
#include "battle_scene/FigureSceneTest.h"

#include <Ogre.h>

#include <gtest/gtest.h>

namespace
{
    // Counts the node itself plus every descendant, recursively; for example, a root with two
    // children, one of which has a child of its own, gives 4.
    std::size_t countNodes(Ogre::Node* node)
    {
        std::size_t count = 1;
        for (Ogre::Node* child : node->getChildren())
            count += countNodes(child);
        return count;
    }

    std::size_t countFadeCopies()
    {
        std::size_t count = 0;
        for (const auto& entry : Ogre::MaterialManager::getSingleton().getResourceIterator())
        {
            const std::string& name = entry.second->getName();
            // Only names longer than the five-character suffix are counted, so a material named
            // just "_Copy" is not counted.
            if (name.size() > 5 && name.compare(name.size() - 5, 5, "_Copy") == 0)
                ++count;
        }
        return count;
    }
}

void FigureSceneTest::SetUp()
{
    BattleSceneTest::SetUp();
    frameTimer = std::make_unique<FrameTimer>(counter);
    models = std::make_unique<SquadModelManager>();
    stage = std::make_unique<FigureStage>(*env().sceneManager, *env().camera);
    // The baselines are taken after the stage is built, so the stage's own sun node is already
    // part of nodesBefore.
    nodesBefore = countNodes(env().sceneManager->getRootSceneNode());
    materialsBefore = countFadeCopies();
    entitiesBefore = env().sceneManager->getMovableObjects("Entity").size();
    animationsBefore = env().sceneManager->getAnimations().size();
}

void FigureSceneTest::TearDown()
{
    // The stage goes first so that camera, clip distances and ambient light are restored before
    // the base fixture tears the engine's scene down.
    stage.reset();
    models.reset();
    frameTimer.reset();
    BattleSceneTest::TearDown();
}

Ogre::SceneNode* FigureSceneTest::figureNode(const std::string& name)
{
    return env().sceneManager->getRootSceneNode()->createChildSceneNode(name);
}

void FigureSceneTest::expectNothingLeftBehind()
{
    Ogre::SceneManager* scene = env().sceneManager;
    EXPECT_EQ(countNodes(scene->getRootSceneNode()), nodesBefore);
    EXPECT_EQ(scene->getMovableObjects("Entity").size(), entitiesBefore) << "entities left in the scene";
    EXPECT_EQ(scene->getAnimations().size(), animationsBefore) << "node animations left in the scene";
    // Animation states are compared with the scene-animation baseline from SetUp, not with a
    // baseline of their own.
    EXPECT_EQ(scene->getAnimationStates().size(), animationsBefore) << "animation states left in the scene";
    EXPECT_TRUE(core->getParticleSystems().empty()) << "particle systems left";
    EXPECT_EQ(particles->getNumParticleSystems(), 0u);
    EXPECT_EQ(countFadeCopies(), materialsBefore) << "fade copies of materials left";
}

void FigureSceneTest::runModels(unsigned int totalMs, unsigned int stepMs)
{
    // Runs ceil(totalMs / stepMs) whole steps; for example, totalMs 50 with stepMs 20 gives 3
    // frames and advances 60 ms. stepMs must be above zero, otherwise t never grows.
    for (unsigned int t = 0; t < totalMs; t += stepMs)
    {
        counter.advanceMilliseconds(stepMs);
        frameTimer->advance();
        models->update(stepMs);
    }
}
