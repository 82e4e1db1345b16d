#pragma once

#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/FigureStage.h"
#include "core/FrameTimer.h"
#include "support/BattleSceneTest.h"
#include "support/ManualCounter.h"

#include <memory>

/// The battle scene's managers on the shared engine (BattleSceneTest) with the squad models' manager, a frame
/// timer on a manual counter, and a lit stage to look at figures. Everything the figures make must be gone
/// again when a test ends (expectNothingLeftBehind).
class FigureSceneTest : public BattleSceneTest
{
protected:
    FigureSceneTest() : BattleSceneTest("figure_scene") {}

    void SetUp() override;
    void TearDown() override;

    /// A fresh figure node as the squad model names them.
    Ogre::SceneNode* figureNode(const std::string& name);

    /// No scene node, entity, scene animation or animation state but those there before the test, no
    /// particle system and no fade copy of a material.
    void expectNothingLeftBehind();

    /// Updates the models for totalMs in frames of stepMs (the frame timer moving with them).
    void runModels(unsigned int totalMs, unsigned int stepMs = 20);

    ManualCounter counter;
    std::unique_ptr<FrameTimer> frameTimer;
    std::unique_ptr<SquadModelManager> models;
    std::unique_ptr<FigureStage> stage;

private:
    std::size_t nodesBefore = 0;
    std::size_t materialsBefore = 0;
    std::size_t entitiesBefore = 0;
    std::size_t animationsBefore = 0;
};
