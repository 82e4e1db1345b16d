#pragma once

#include "battle/SquadScene.h"
#include "core/VxSingleton.h"

#include <string>
#include <vector>

class GUIBillBoardManager;
class SquadModel;

/// Every squad model of the battle, found by the model id in the squads' records; made once at start-up
/// with the billboard manager. Once a frame it updates every model, then places the billboards. It is the
/// battle's squad scene from its making to its end.
class SquadModelManager : public SquadScene, public velkai::VxSingleton<SquadModelManager>
{
public:
    /// Makes the billboard manager with the game's camera.
    SquadModelManager();
    /// Frees what is left while the engine and the GUI still run; after the game's shutdown they are gone,
    /// and what is left goes with the process.
    ~SquadModelManager() override;

    SquadModelManager(const SquadModelManager&) = delete;
    SquadModelManager& operator=(const SquadModelManager&) = delete;

    /// A new model on the cell (x, y) ((-10, -10) for a squad not placed yet).
    SquadModel* createModel(const std::string& squadId, const std::string& recordPath, int modelId, int x, int y,
                            int direction, int formation, int soldierCount);
    /// The first model with the id, or null.
    SquadModel* findModel(int modelId);
    void update(unsigned int elapsedMs);
    /// Deletes every model (the battle ends).
    void destroyAll();

    void addSquadModel(const std::string& squadId, const std::string& recordPath, int modelId, int x, int y,
                       int direction, int formation, int soldierCount) override;
    void showSquadModel(int modelId, bool visible) override;
    void arrangeSquadModel(int modelId, int formation, int direction) override;
    void updateSquadModels(unsigned int elapsedMs) override { update(elapsedMs); }
    void removeSquadModels() override { destroyAll(); }

    std::vector<SquadModel*> models;
    GUIBillBoardManager* billboardManager;
};
