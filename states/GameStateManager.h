#pragma once

#include "core/VxSingleton.h"

#include <functional>
#include <map>
#include <string>

class GameState;

/// Holds the game's current top-level state, changes it, saves the game (the GameData document) and loads a
/// saved game back into the state it was saved in. Registers the Lua library "StateLib".
///
/// The states themselves come from factories that the start-up registers by state type, as it registers the
/// screens' factories with the GUI system: the manager knows no state class but the GameState base.
///
/// A change exits and deletes the old state, then creates and enters the new one. It happens at once inside
/// the call that asks for it, unless a GameStateChangeGuard is held: then it is recorded (the last request
/// wins) and carried out when the outermost guard is released. A change asked for while another is being
/// carried out (by a state's exit or enter) follows right after it.
class GameStateManager : public velkai::VxSingleton<GameStateManager>
{
public:
    /// No state until the first change. Registers "StateLib" when the script system exists.
    GameStateManager();
    /// Deletes the current state without exiting it, if shutDown has not already done so.
    virtual ~GameStateManager();

    /// Makes a new state of one type; the manager owns what it returns.
    using StateFactory = std::function<GameState*()>;

    /// The factory for states of type; an empty one removes the type's factory.
    void registerFactory(int type, StateFactory factory);
    bool hasFactory(int type) const;

    /// To the state of type (GameState::Type) with argument. A change that cannot be made (canEnter) is logged
    /// and changes nothing.
    void changeState(const std::string& argument, int type);
    /// Whether a change to a state of type would be carried out: the type has a factory and the program is not
    /// ending (shutDown). The one rule by which changeState drops a change and load refuses a saved game.
    bool canEnter(int type) const;

    /// A new state of type from its factory; null for a type without one.
    GameState* createState(int type) const;

    /// Whether the game may be saved now: no change of state is on its way and the current state (if any)
    /// can be saved (GameState::canSave).
    bool canSave() const;
    /// Writes the GameData document to file; false, logged, without writing, when the game may not be saved
    /// now (canSave).
    bool save(const std::string& file);
    /// How many changes of state have been carried out: what a screen opened for one state compares, so as to
    /// act for no other.
    unsigned int getChangeCount() const { return changeCount; }

    /// Replaces GameData by the saved game in file and enters the state it names ("AVG" the story, "Battle" a
    /// battle) with "save.xml", after stopping the running chapter script. False, logged, with GameData and the
    /// state untouched, when the file is missing, does not read, or names no state this game resumes (no state,
    /// an unknown one, or a story whose chapter script cannot be found): SavedGame's rule; and when the state it
    /// names cannot be entered now (canEnter).
    bool load(const std::string& file);

    GameState* currentState() const { return current; }

    /// The program is ending: deletes the current state without exiting it, while the managers it may use in
    /// its destructor (screens, scripts, sound, the scene) still exist. From then on no change is carried out:
    /// one asked for (by that destructor or anything after it) is logged and dropped.
    void shutDown();
    bool isShutDown() const { return shutting; }

    /// The frame's update of the current state (if any), with changes held until it has returned.
    void updateCurrentState(unsigned long elapsedMs);

    /// Used by GameStateChangeGuard: holds are counted, and releasing the last one carries out a recorded
    /// change.
    void holdChanges();
    void releaseChanges();
    bool areChangesHeld() const { return holds > 0; }
    bool hasPendingChange() const { return pending; }

private:
    void carryOutPending();
    /// Why a change to type would be dropped, as the log tells it; empty when it would be carried out.
    std::string whyCannotEnter(int type) const;

    std::map<int, StateFactory> factories;
    GameState* current = nullptr;
    bool shutting = false;
    int holds = 0;
    bool pending = false;
    unsigned int changeCount = 0;
    std::string pendingArgument;
    int pendingType = 0;
};
