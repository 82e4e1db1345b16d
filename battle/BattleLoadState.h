#pragma once

#include "battle/SubBattleState.h"

#include <string>

class BattleLoadingScreen;

/// Loads a battle behind the loading screen, one step a frame so the screen moves: the map (a new one from
/// its file, or a saved one from the game data), the map objects, the squads and their models, then, for a
/// new battle, the map's set-up script; the grid and the HUD. Then it waits for a key or a click and puts
/// deployment (a new battle) or the turn rotation (a continued one) in its place.
///
/// A map that cannot be loaded stops the loading: the screen says so, and a key or a click stops the chapter
/// that started the battle and returns to the main menu.
class BattleLoadState : public SubBattleState
{
public:
    /// The argument that continues a saved battle; anything else names a map file.
    static constexpr const char* SavedBattle = "save.xml";
    /// The step that waits for the player.
    static constexpr int WaitingStep = 5;

    /// Opens the loading screen.
    explicit BattleLoadState(const std::string& argument);
    /// The loading screen goes, if it is still open.
    ~BattleLoadState() override;

    /// One loading step; in the last one, the hand-over once the player asks to go on.
    void update(int elapsedMs) override;

    int getStep() const { return step; }
    bool isNewBattle() const { return isNew; }
    bool hasFailed() const { return failed; }

private:
    /// Step 0: the map into the game data and its texts onto the screen; false when it cannot be loaded.
    bool loadMap();
    void showProgress(int percent, const char* textKey);
    /// The player asked to go on: the loader's place goes to what follows.
    void handOver();
    void closeScreen();
    /// The loading screen while this loader has it open, else null. Looked up each time: the screen's
    /// owner may go first when the program ends in the middle of a battle.
    BattleLoadingScreen* loadScene() const;

    bool isNew;
    std::string mapFile;
    int step = 0;
    bool failed = false;
    bool reportedNoDeployment = false;
    /// Whether this loader opened the loading screen and has not closed it yet.
    bool screenOpen = false;
};
