#pragma once

#include "battle/replay/CutScene.h"

#include <string>

class SquadModel;

/// A link that acts on one squad's model, found by model id when the link is made. The maker builds such
/// links only for a model id that has a model (`SceneCutSceneFactory`).
class ModelCutScene : public CutScene
{
public:
    explicit ModelCutScene(int modelId);

    SquadModel* getModel() const { return model; }

    /// A sound effect once, unless the name is "none"; a sound that cannot play is left out.
    static void playSound(const std::string& sound);

protected:
    /// Done with a step or a walk: the leader walks no more. A squad whose leader fell has nobody left to
    /// wait for.
    bool leaderStands() const;

    SquadModel* model;
};
