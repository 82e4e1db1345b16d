#pragma once

#include "battle/squads/IntRange.h"

#include <lua.hpp>

#include <cstddef>
#include <string>

/// Argument checks of the battle's Lua libraries. A failed check raises the standard Lua argument error,
/// a longjmp that skips C++ destructors: so a library function checks every argument into plain C values
/// first (texts stay Lua's own until the check is over) and then calls the game from a function that raises
/// nothing.
class LuaArgs
{
public:
    /// A checked Lua string, still owned by Lua.
    struct Text
    {
        const char* data = nullptr;
        size_t length = 0;

        std::string str() const { return std::string(data, length); }
    };

    static Text text(lua_State* state, int index)
    {
        Text checked;
        checked.data = luaL_checklstring(state, index, &checked.length);
        return checked;
    }

    /// A number that stands for an integer: toward zero, and kept within int so no script number makes the
    /// conversion undefined (a NaN counts 0).
    static int integer(lua_State* state, int index) { return IntRange::truncated(luaL_checknumber(state, index)); }

    static float number(lua_State* state, int index) { return static_cast<float>(luaL_checknumber(state, index)); }

    static void push(lua_State* state, const std::string& text) { lua_pushlstring(state, text.data(), text.size()); }
};
