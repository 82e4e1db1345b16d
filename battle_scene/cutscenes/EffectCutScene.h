#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

#include <string>

/// A particle over a squad's figures for a while, with a sound. A duration of 0 lets it run until the chain
/// is ended by force.
class EffectCutScene : public ModelCutScene
{
public:
    /// The particle is added to the figures at once, named "EFFECT_PU" and a count.
    EffectCutScene(int modelId, int figures, const std::string& particleTemplate, const std::string& sound,
                   unsigned int durationMs);
    ~EffectCutScene() override;

    void onStart() override;
    bool isDone() override { return false; }
    void onEnd() override;

    const std::string& getParticleName() const { return particleName; }

private:
    std::string particleName;
    std::string sound;
};
