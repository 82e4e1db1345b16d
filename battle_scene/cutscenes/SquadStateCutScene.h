#pragma once

#include "battle/replay/CutScene.h"

#include <cstdint>
#include <string>

class Squad;
class SquadModel;

/// A change of a squad's looks that the rules decided earlier, shown in its turn: kind 0 shows (value not 0)
/// or hides the squad; kind 1 adds (value 1), starts (2) or adds and starts (4) a particle of the squad's
/// record. A squad without a model is left alone.
class SquadStateCutScene : public CutScene
{
public:
    SquadStateCutScene(Squad& squad, int kind, const std::string& particleName, int value);

    void onStart() override { apply(); }
    bool isDone() override { return true; }
    void onEnd() override { apply(); }

private:
    void apply();

    /// The squad's record, read when the change is shown.
    std::string recordPath;
    SquadModel* model;
    std::int16_t kind;
    int value;
    std::string particleName;
};
