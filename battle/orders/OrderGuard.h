#pragma once

#include "states/GameStateChangeGuard.h"

#include <optional>

/// Holds game-state changes back while an order runs. A script run by an order (a skill, a trigger that
/// fires on the way) may ask "StateLib" for another game state; carried out at once, it would delete the
/// battle, and with it the squads, the chain and the sub-state that gave the order, under the running code.
/// With the guard held the change waits until the outermost guard goes. Without a state machine (the rules on
/// their own) there is nothing to hold.
class OrderGuard
{
public:
    OrderGuard();

    OrderGuard(const OrderGuard&) = delete;
    OrderGuard& operator=(const OrderGuard&) = delete;

private:
    std::optional<GameStateChangeGuard> guard;
};
