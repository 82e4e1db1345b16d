#pragma once

struct lua_State;

/// The Lua library "TriggerLib": battle scripts make and switch triggers and end the battle.
///   TriggerLib.AddTrigger(type, function)                  a new inactive map trigger; its name ("T0" ...)
///   TriggerLib.RemoveTrigger(name)
///   TriggerLib.ActiveTrigger(name), DisableTrigger(name)
///   TriggerLib.AddSquadTrigger(squadPath, type, function)  a new inactive trigger of the squad record at
///                                                          squadPath; its id, or "" when there is no such squad
///   TriggerLib.RemoveSquadTrigger(squadPath, id)
///   TriggerLib.ActiveSquadTrigger(squadPath, id), DisableSquadTrigger(squadPath, id)
///   TriggerLib.ChangeState(type, argument)                 ends the running battle, back to the story with
///                                                          argument; nothing outside a battle
/// A new trigger runs the named function of the script whose function is running now, with its context. Texts
/// and numbers are checked the standard Lua way; a number that stands for an integer is truncated toward zero.
class TriggerScriptLibrary
{
public:
    static void registerLibrary(lua_State* state);
};
