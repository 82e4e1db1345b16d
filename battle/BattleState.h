#pragma once

#include "battle/triggers/RunningBattle.h"
#include "states/GameState.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class SquadScene;
class SubBattleState;

/// The game state of a battle (state type 3): a stack of sub-states (loading, deployment, the turn rotation,
/// a side's turn, cut scenes, questions) of which only the top one runs each frame.
///
/// The battle ends in one of two ways. A change of game state asked for from outside (the system menu, a
/// load, "StateLib") exits it at once. A battle script's "ChangeState" is deferred instead: it marks the battle
/// as exiting, the next pop of a sub-state (not a replacement) makes the change pending and leaves the one
/// below un-resumed, and the battle's own update then returns to the story. The first "ChangeState" decides
/// the battle: later ones (another trigger of the same pass, a squad dying in the fight that follows) change
/// nothing.
class BattleState : public GameState, public RunningBattle
{
public:
    BattleState();
    /// Deletes the sub-states still held, top first. The program may end in a battle without exit(): the
    /// managers may be gone by then, so nothing else is touched.
    ~BattleState() override;

    /// The dice of every battle entered from now on: seeded with seed, so that a battle's rolls can be played
    /// again (the fuzz targets), or, with none, from the clock at each entry, as the game plays.
    static void setDiceSeed(std::optional<unsigned int> seed) { diceSeed = seed; }

    /// A map file name, or "save.xml" for a saved battle.
    void enter(const std::string& argument) override;
    void exit() override;
    void update(unsigned long elapsedMs) override;
    /// Only while the battle is not decided and its top layer allows it (the player's turn at rest).
    bool canSave() const override;

    /// s becomes the top, owned by this battle; the one below is not told.
    void pushSubState(SubBattleState* s);
    /// The top is deleted and s takes its place; no resume and no pending change follow. Null does nothing.
    void replaceTopSubState(SubBattleState* s);
    /// The top is deleted. In an exiting battle the return to the story becomes pending and the new top is not
    /// resumed; otherwise the new top resumes.
    void popSubState();

    /// The deferred return to the story with argument (always the story, whatever the type). Only the first
    /// request counts; a later one is logged and dropped.
    void requestStateChange(int type, const std::string& argument) override;

    /// Whether this battle's end is decided: a script asked for the return to the story, or the game's state is
    /// to change when the frame's update returns (a "StateLib" switch held back until then). Sub-states hand
    /// out no turn and start no order, question or replay once it is true.
    bool isEnding() const;

    SubBattleState* topSubState() const;
    size_t subStateCount() const { return subStates.size(); }
    bool isExiting() const { return exiting; }
    bool isChangePending() const { return changePending; }
    int getRequestedType() const { return requestedType; }
    const std::string& getNextArgument() const { return nextArgument; }

private:
    void deleteSubStates();

    static inline std::optional<unsigned int> diceSeed;

    std::vector<std::unique_ptr<SubBattleState>> subStates;
    /// The squads' models, taken when the battle is made (none when the rules run without an engine).
    SquadScene* squadModels;
    bool exiting = false;
    bool changePending = false;
    int requestedType = 0;
    std::string nextArgument;
};
