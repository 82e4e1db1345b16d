#pragma once

class GameStateManager;

/// Holds game-state changes back for its lifetime. Code that may ask for a change (through "StateLib", a
/// trigger, a HUD callback) while a state or one of its sub-states is on the call stack holds one, so the
/// state is not deleted under its own running code: the change is recorded (the last request wins) and
/// carried out when the outermost guard is released, still within the same frame.
///
/// GameStateManager::updateCurrentState always holds one around the state's update.
class GameStateChangeGuard
{
public:
    /// Holds changes on the one GameStateManager.
    GameStateChangeGuard();
    explicit GameStateChangeGuard(GameStateManager& manager);
    /// Releases; when this was the outermost guard, a recorded change is carried out now.
    ~GameStateChangeGuard();

    GameStateChangeGuard(const GameStateChangeGuard&) = delete;
    GameStateChangeGuard& operator=(const GameStateChangeGuard&) = delete;

private:
    GameStateManager& manager;
};
