#pragma once

#include <functional>

struct lua_State;

/// The Lua library "ScriptCommonLib": values relative to the running script's context, and a few battle
/// utilities.
///   SetInt(name, value), GetInt(name), SetString(name, text), GetString(name)
///                              at the current context + "/" + name; a missing value reads 0 or ""
///   GetSquadCoord(squad)       the squad's cell x, y; -1, -1 for no live squad of that id
///   GetTeamSquadLeft(team)     live squads of the team
///   PlayMusic(file)            plays it looping and remembers it for a continued battle
///   SetCamera(x, y)            looks at the centre of the cell; nothing outside a battle
///   GetSquadIdFromPath(path)   the text after the last '/'
///   GetRand(a, b)              a + the next random number modulo (b - a); a when b is a
class CommonScriptLibrary
{
public:
    /// How "SetCamera" moves the battle camera to world (x, z); the start-up gives it the camera, which the
    /// battle rules do not know. Without one the camera is left alone.
    using CameraMover = std::function<void(float x, float z)>;

    static void registerLibrary(lua_State* state);
    static void setCameraMover(CameraMover mover);
};
