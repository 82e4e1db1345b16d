#include "core/LuaBarrier.h"

#include "core/GameLog.h"
#include "core/VxException.h"

#include <lua.hpp>

#include <cstdio>
#include <exception>
#include <string>

namespace
{
    // Long enough for an engine exception's full description; longer texts are cut.
    constexpr size_t MessageCapacity = 1024;

    void copyMessage(char (&buffer)[MessageCapacity], const char* name, const char* what)
    {
        std::snprintf(buffer, MessageCapacity, "%s: %s", name != nullptr ? name : "?",
                      what != nullptr ? what : "(no message)");
    }

    // Called inside a catch handler: the text of the exception being handled goes into the buffer, and into
    // the log, because a chapter statement drops its Lua errors and a fault of the game's own code must not
    // vanish with them. Nothing leaves this function, whatever fails in it.
    void describeHandledException(char (&buffer)[MessageCapacity], const char* name) noexcept
    {
        try
        {
            throw;
        }
        catch (const velkai::VxException& e)
        {
            copyMessage(buffer, name, e.getMessage().c_str());
        }
        catch (const std::exception& e)
        {
            copyMessage(buffer, name, e.what());
        }
        catch (...)
        {
            copyMessage(buffer, name, "unknown C++ exception");
        }
        try
        {
            GameLog::critical(std::string("Lua library function ") + buffer);
        }
        catch (...)
        {
            // Out of memory or no log: the Lua error still carries the text.
        }
    }

    int guarded(lua_State* state)
    {
        const auto function = reinterpret_cast<lua_CFunction>(lua_touserdata(state, lua_upvalueindex(1)));
        const char* name = lua_tostring(state, lua_upvalueindex(2));
        // Only plain C data lives in this frame, so the Lua errors the function itself raises (longjmps
        // from luaL_check*, luaL_error) may pass through it; the message of a C++ exception is copied out
        // and raised only once the handler, and with it the exception object, is gone.
        char message[MessageCapacity];
        message[0] = '\0';
        try
        {
            return function(state);
        }
        catch (...)
        {
            describeHandledException(message, name);
        }
        lua_pushstring(state, message);
        return lua_error(state);
    }
}

void LuaBarrier::pushFunction(lua_State* state, const char* name, int (*function)(lua_State*))
{
    lua_pushlightuserdata(state, reinterpret_cast<void*>(function));
    lua_pushstring(state, name);
    lua_pushcclosure(state, guarded, 2);
}

void LuaBarrier::registerLibrary(lua_State* state, const char* library, const luaL_Reg* functions)
{
    // luaL_register with an empty list finds or makes the table (and registers it in package.loaded).
    static const luaL_Reg none[] = {{nullptr, nullptr}};
    luaL_register(state, library, none);
    for (const luaL_Reg* entry = functions; entry->name != nullptr; ++entry)
    {
        const std::string qualified = std::string(library) + "." + entry->name;
        pushFunction(state, qualified.c_str(), entry->func);
        lua_setfield(state, -2, entry->name);
    }
    lua_pop(state, 1);
}
