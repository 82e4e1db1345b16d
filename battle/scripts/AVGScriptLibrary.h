#pragma once

struct lua_State;

/// The Lua library "AVGLib": chapter scripts give the player squads and a faction.
///   AVGLib.AddSquad(id, template)    a squad made from a template joins the story's squads; true when made
///   AVGLib.SetPlayerFaction(faction) the faction the player's team takes into the next battles
/// Arguments are strings (a number is taken as its text); a missing one raises Lua's argument error.
class AVGScriptLibrary
{
public:
    static void registerLibrary(lua_State* state);
};
