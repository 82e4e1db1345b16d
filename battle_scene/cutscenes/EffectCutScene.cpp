/*
 * Runs a particle over some of a squad model's figures, with a sound, for a set time; the link
 * never finishes by itself, so only its duration or a forced end closes it.
 */
#include "battle_scene/cutscenes/EffectCutScene.h"

#include "battle_scene/figures/SquadModel.h"

namespace
{
    // Counted apart from the animation links; the EFFECT_PU prefix keeps the names distinct.
    unsigned int particleCount = 0;
}

EffectCutScene::EffectCutScene(int modelId, int figures, const std::string& particleTemplate,
                               const std::string& sound, unsigned int durationMs)
    : ModelCutScene(modelId), particleName("EFFECT_PU" + std::to_string(particleCount++)), sound(sound)
{
    duration = durationMs;
    model->addParticle(particleName, particleTemplate, figures);
}

EffectCutScene::~EffectCutScene()
{
    // Stopped again here, so a chain deleted before this link ends leaves no particle running.
    model->stopParticle(particleName);
    model->removeParticle(particleName);
}

void EffectCutScene::onStart()
{
    model->startParticle(particleName);
    playSound(sound);
}

void EffectCutScene::onEnd() { model->stopParticle(particleName); }
