#pragma once

#include <string>

/// What the battle's rules ask of the squads' 3-D models, without the rules knowing the engine: the loaders
/// give every squad its model, the battle moves them on each frame and drops them all when it ends. The
/// squad-model manager answers it and makes itself the current one; with none (the rules tested without an
/// engine) the battle runs on its data alone.
class SquadScene
{
public:
    virtual ~SquadScene() = default;

    /// The models the battle talks to, or null.
    static SquadScene* getCurrent() { return current; }
    static void setCurrent(SquadScene* scene) { current = scene; }

    /// A model for the squad whose record is at recordPath, on cell (x, y) ((-10, -10) off the map), facing
    /// direction in formation, with soldierCount soldiers beside its leader.
    virtual void addSquadModel(const std::string& squadId, const std::string& recordPath, int modelId, int x, int y,
                               int direction, int formation, int soldierCount) = 0;
    /// Shows or hides a model (one the player's side does not see); an unknown model id changes nothing.
    virtual void showSquadModel(int modelId, bool visible) = 0;
    /// Puts a model's figures in a formation at once and turns them to a direction.
    virtual void arrangeSquadModel(int modelId, int formation, int direction) = 0;
    /// One frame of every model (walks, casualties, animations) and of the billboards over them.
    virtual void updateSquadModels(unsigned int elapsedMs) = 0;
    /// Every model goes: the battle ends.
    virtual void removeSquadModels() = 0;

private:
    static inline SquadScene* current = nullptr;
};
