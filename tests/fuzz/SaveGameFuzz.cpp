// A saved game of any content loaded from a slot as the save/load window loads it, and, when it names a
// battle, the battle rebuilt from it and played on: the loader's steps (the map from the saved data, its
// objects, the squads), the turn rotation with the saved turn and team, the turn-end triggers of the save,
// and finally the way back to the main menu. There is no window: no scene, no screens, and the sides' turns
// pass at once. Besides not crashing:
// - a save that cannot be read leaves the game data and the running state as they were;
// - leaving the battle leaves no squad behind.

#include "FuzzSupport.h"

#include "battle/BattleState.h"
#include "battle/BattleTurnFactory.h"
#include "battle/orders/SquadManager.h"
#include "battle/SubBattleState.h"
#include "core/DataLib.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"

#include <string>

namespace
{
    const char* const slotFile = "..\\save\\save1.xml";
    const char* const markerPath = "GameData/StoryData/FuzzMarker";
    // Frames enough for the loader's steps, the hand-over and a round of turns.
    constexpr int frames = 16;

    /// The menu and the story without their screens.
    class ScreenlessState : public GameState
    {
    public:
        void enter(const std::string&) override {}
        void exit() override {}
        void update(unsigned long) override {}
    };

    /// A side's turn that is over as soon as it starts.
    class PassingTurn : public SubBattleState
    {
    public:
        void update(int) override { owner->popSubState(); }
    };

    class PassingTurns : public BattleTurnFactory
    {
    public:
        SubBattleState* makePlayerTurn(bool) override { return new PassingTurn(); }
        SubBattleState* makeAITurn(int) override { return new PassingTurn(); }
    };

    std::string saveFile;
    GameStateManager* states = nullptr;

    bool inBattle() { return dynamic_cast<BattleState*>(states->currentState()) != nullptr; }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    saveFile = fuzz::enterGameFolder("savegame") + "/save/save1.xml";
    fuzz::startBattleManagers();
    states = &GameStateManager::getSingleton();
    states->registerFactory(GameState::Menu, [] { return new ScreenlessState(); });
    states->registerFactory(GameState::Story, [] { return new ScreenlessState(); });
    states->registerFactory(GameState::Battle, [] { return new BattleState(); });
    BattleTurnFactory::setCurrent(new PassingTurns());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    fuzz::writeFile(saveFile, bytes, size);
    DataLib& data = DataLib::getSingleton();
    states->changeState("", GameState::Menu);
    const GameState* menu = states->currentState();
    data.setString(markerPath, std::string("before the load"), true);

    if (!states->load(slotFile))
    {
        std::string marker;
        fuzz::require(data.getString(markerPath, marker, true) && marker == "before the load",
                      "a save that cannot be read leaves the game data as it was");
        fuzz::require(states->currentState() == menu, "a save that cannot be read leaves the state as it was");
        return 0;
    }
    for (int frame = 0; frame < frames && inBattle(); ++frame)
        states->updateCurrentState(16);

    states->changeState("", GameState::Menu);
    const SquadManager& squads = SquadManager::getSingleton();
    fuzz::require(squads.squads.empty() && squads.reserveSquads.empty(), "leaving the battle leaves no squad");
    return 0;
}
