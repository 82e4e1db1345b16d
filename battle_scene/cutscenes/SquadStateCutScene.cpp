/*
 * Keeps the squad's record path and model from construction and applies one change of looks in
 * both onStart and onEnd.
 */
#include "battle_scene/cutscenes/SquadStateCutScene.h"

#include "battle/squads/Squad.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "core/DataLib.h"

#include <boost/format.hpp>

SquadStateCutScene::SquadStateCutScene(Squad& squad, int kind, const std::string& particleName, int value)
    : recordPath(squad.getDataPath()),
      model(SquadModelManager::exists() ? SquadModelManager::getSingleton().findModel(squad.getModelId()) : nullptr),
      kind(static_cast<std::int16_t>(kind)), value(value), particleName(particleName)
{
}

void SquadStateCutScene::apply()
{
    if (model == nullptr)
        return;
    // Any kind other than 0 or 1 changes nothing.
    if (kind == 0)
    {
        model->setVisible(value != 0);
        return;
    }
    if (kind != 1)
        return;
    if (value == 1 || value == 4)
    {
        // The link replays later what a script did at once: a "RemoveParticle" since then took the entry away,
        // and the particle is not to be seen.
        DataLib& data = DataLib::getSingleton();
        std::string templateName;
        int figures = 0;
        // Example: record "R" and particle "Fire" read "R/ParticleList/Fire/Particle". If that
        // read fails, nothing is added or started for value 1 or 4.
        if (!data.getString((boost::format("%1%/ParticleList/%2%/Particle") % recordPath % particleName).str(),
                            templateName, true))
            return;
        data.getInt((boost::format("%1%/ParticleList/%2%/UnitType") % recordPath % particleName).str(), figures);
        model->addParticle(particleName, templateName, figures);
    }
    // Value 4 passes both tests, so the particle is added above and then started here.
    if (value == 2 || value == 4)
        model->startParticle(particleName);
}
