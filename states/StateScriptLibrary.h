#pragma once

struct lua_State;

/// The Lua library "StateLib": chapter scripts (and triggers) change the game state.
///   StateLib.AvgState(chapter)     the story, with a chapter script ("Chapter2.lua")
///   StateLib.BattleState(map)      a battle on a map file
///   StateLib.SupplyState(argument) type 4, which no state answers: logged, nothing changes
///   StateLib.MenuState(argument)   the main menu
/// Each takes exactly one string and returns nothing. The change is made before the function returns,
/// unless a state's code is running (see GameStateChangeGuard); then it follows when that code returns.
class StateScriptLibrary
{
public:
    static void registerLibrary(lua_State* state);
};
