/*
 * Registers ScriptCommonLib, whose functions read and write integer and string values under the
 * calling script's context in DataLib, look up live squads through SquadManager, start music, move
 * the battle camera and draw random numbers. Each Lua entry point checks its arguments through
 * LuaArgs into Text views and ints, then hands them to a helper that builds std::string values and
 * calls the game. The camera is moved through a CameraMover kept in a function-local static, which
 * setCameraMover fills and setCamera reads; until it holds a function, SetCamera does nothing.
 */
#include "battle/scripts/CommonScriptLibrary.h"

#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/scripts/LuaArgs.h"
#include "battle/squads/Squad.h"
#include "battle/triggers/TriggerManager.h"
#include "core/DataLib.h"
#include "core/LuaBarrier.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"

#include <lua.hpp>

#include <cstdlib>
#include <string>

// Every function checks its Lua arguments into plain C values first (a failed check is a longjmp that would
// skip C++ destructors), then calls one of the functions below, which raise no Lua error.
namespace
{
    using Text = LuaArgs::Text;

    // The mover is a function-local static, so it is built on first use and exists whichever comes
    // first, setCameraMover or a SetCamera call.
    CommonScriptLibrary::CameraMover& cameraMover()
    {
        static CommonScriptLibrary::CameraMover mover;
        return mover;
    }

    // Outside a script-function call the context is empty and the name lands in the SystemConfig document.
    std::string contextPath(Text name) { return ScriptSystem::getSingleton().currentContext() + "/" + name.str(); }

    // contextPath gives SetInt and GetInt the same key for the same context and name, e.g. context
    // "Ctx" and name "Turn" both give "Ctx/Turn".
    void setInt(Text name, int value) { DataLib::getSingleton().setInt(contextPath(name), value, true); }

    int luaSetInt(lua_State* state)
    {
        const Text name = LuaArgs::text(state, 1);
        const int value = LuaArgs::integer(state, 2);
        setInt(name, value);
        return 0;
    }

    int getInt(Text name)
    {
        int value = 0;
        // A failed read returns 0 whatever DataLib left in value.
        if (!DataLib::getSingleton().getInt(contextPath(name), value))
            value = 0;
        return value;
    }

    int luaGetInt(lua_State* state)
    {
        const Text name = LuaArgs::text(state, 1);
        lua_pushnumber(state, getInt(name));
        return 1;
    }

    void getString(lua_State* state, Text name)
    {
        std::string value;
        // A failed read returns an empty string whatever DataLib left in value; lua_pushlstring
        // copies the text, so the local string can go when this returns.
        if (!DataLib::getSingleton().getString(contextPath(name), value))
            value.clear();
        LuaArgs::push(state, value);
    }

    int luaGetString(lua_State* state)
    {
        const Text name = LuaArgs::text(state, 1);
        getString(state, name);
        return 1;
    }

    void setString(Text name, Text value) { DataLib::getSingleton().setString(contextPath(name), value.str(), true); }

    int luaSetString(lua_State* state)
    {
        const Text name = LuaArgs::text(state, 1);
        const Text value = LuaArgs::text(state, 2);
        setString(name, value);
        return 0;
    }

    const Squad* squadOf(Text id) { return SquadManager::getSingleton().find(id.str()); }

    int luaGetSquadCoord(lua_State* state)
    {
        const Text id = LuaArgs::text(state, 1);
        const Squad* squad = squadOf(id);
        lua_pushnumber(state, squad == nullptr ? -1 : squad->getGridX());
        lua_pushnumber(state, squad == nullptr ? -1 : squad->getGridY());
        return 2;
    }

    int teamSquadLeft(int team) { return SquadManager::getSingleton().getTeamSquadLeft(team); }

    int luaGetTeamSquadLeft(lua_State* state)
    {
        const int team = LuaArgs::integer(state, 1);
        lua_pushnumber(state, teamSquadLeft(team));
        return 1;
    }

    void playMusic(Text file)
    {
        const std::string name = file.str();
        // The name is stored before playing, so it is remembered even when the music cannot be
        // played.
        DataLib::getSingleton().setString("GameData/StoryData/MusicName", name, true);
        // A music that cannot be played leaves the battle silent; the player is told nothing.
        SoundSystem::getSingleton().playMusic(name, true, 2000);
    }

    int luaPlayMusic(lua_State* state)
    {
        const Text file = LuaArgs::text(state, 1);
        playMusic(file);
        return 0;
    }

    void setCamera(int x, int y)
    {
        // Outside a running battle, or while no mover has been set, the call is ignored.
        if (TriggerManager::getSingleton().runningBattle == nullptr || !cameraMover())
            return;
        // Cells are 24 world units wide and the map is centred on the origin: on a map of size 20,
        // cell 0 lands at (0 - 10 + 0.5) * 24 = -228 and cell 19 at (19 - 10 + 0.5) * 24 = 228.
        const float half = static_cast<float>(BattleMap::getSingleton().size) * 0.5f;
        cameraMover()((static_cast<float>(x) - half + 0.5f) * 24.0f, (static_cast<float>(y) - half + 0.5f) * 24.0f);
    }

    int luaSetCamera(lua_State* state)
    {
        const int x = LuaArgs::integer(state, 1);
        const int y = LuaArgs::integer(state, 2);
        setCamera(x, y);
        return 0;
    }

    int luaGetSquadIdFromPath(lua_State* state)
    {
        const Text path = LuaArgs::text(state, 1);
        // Scans back from the end for the last '/': "A/B/s3" gives "s3", text without '/' is
        // returned whole, and a trailing '/' gives an empty string.
        size_t start = path.length;
        while (start > 0 && path.data[start - 1] != '/')
            --start;
        lua_pushlstring(state, path.data + start, path.length - start);
        return 1;
    }

    int luaGetRand(lua_State* state)
    {
        const int a = LuaArgs::integer(state, 1);
        const int b = LuaArgs::integer(state, 2);
        // The remainder keeps the sign of the (never negative) draw, so for b < a the result runs upward from
        // a as well; equal bounds give a without a draw by zero.
        const long long span = static_cast<long long>(b) - a;
        const long long draw = span == 0 ? 0 : std::rand() % span;
        lua_pushnumber(state, static_cast<lua_Number>(a + draw));
        return 1;
    }

    const luaL_Reg functions[] = {{"SetInt", luaSetInt},
                                  {"GetInt", luaGetInt},
                                  {"GetString", luaGetString},
                                  {"SetString", luaSetString},
                                  {"GetSquadCoord", luaGetSquadCoord},
                                  {"GetTeamSquadLeft", luaGetTeamSquadLeft},
                                  {"PlayMusic", luaPlayMusic},
                                  {"SetCamera", luaSetCamera},
                                  {"GetSquadIdFromPath", luaGetSquadIdFromPath},
                                  {"GetRand", luaGetRand},
                                  {nullptr, nullptr}};
}

void CommonScriptLibrary::registerLibrary(lua_State* state)
{
    LuaBarrier::registerLibrary(state, "ScriptCommonLib", functions);
}

// Replaces any earlier mover; an empty function makes SetCamera a no-op again, because setCamera
// tests the mover before calling it.
void CommonScriptLibrary::setCameraMover(CameraMover mover) { cameraMover() = std::move(mover); }
