/*
 * Takes a state-change guard only when a GameStateManager exists.
 */
#include "battle/orders/OrderGuard.h"

#include "states/GameStateManager.h"

OrderGuard::OrderGuard()
{
    if (GameStateManager::exists())
        guard.emplace();
}
