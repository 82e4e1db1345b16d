#pragma once

#include "states/AVGState.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "states/MenuState.h"

/// Registers the factories of the menu and the story states as the start-up does; the battle state is left
/// out, since the test programs of the shell do not build the battle.
inline void registerShellStates(GameStateManager& states)
{
    states.registerFactory(GameState::Menu, [] { return new MenuState(); });
    states.registerFactory(GameState::Story, [] { return new AVGState(); });
}
