/*
 * Ties one hold on a GameStateManager to a scope: construction calls holdChanges, and destruction
 * calls releaseChanges, which runs a recorded change at zero holds.
 */
#include "states/GameStateChangeGuard.h"

#include "states/GameStateManager.h"

GameStateChangeGuard::GameStateChangeGuard() : GameStateChangeGuard(GameStateManager::getSingleton()) {}

GameStateChangeGuard::GameStateChangeGuard(GameStateManager& heldManager) : manager(heldManager)
{
    manager.holdChanges();
}

GameStateChangeGuard::~GameStateChangeGuard() { manager.releaseChanges(); }
