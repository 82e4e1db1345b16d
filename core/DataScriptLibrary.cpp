#include "core/DataScriptLibrary.h"

#include "core/DataLib.h"
#include "core/LuaBarrier.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <string>

// Lua raises argument errors with longjmp, which would skip the destructors of C++ objects in the raising
// frame. So every argument is checked first, while the frame holds only plain C values, and the store is
// called afterwards from a function that raises nothing.
namespace
{
    struct Argument
    {
        const char* path = nullptr;
        size_t pathLength = 0;
        lua_Integer integer = 0;
        lua_Number number = 0;
        const char* text = nullptr;
        size_t textLength = 0;
    };

    bool store(const char* code, const Argument& a, bool create)
    {
        DataLib& data = DataLib::getSingleton();
        const std::string path(a.path, a.pathLength);
        if (std::strcmp(code, "I") == 0)
            return data.setInt(path, static_cast<int>(a.integer), create);
        if (std::strcmp(code, "UI") == 0)
            // Taken as unsigned 32-bit: -1 stores 4294967295, as the value's bits say.
            return data.setUInt(path, static_cast<unsigned int>(static_cast<std::uint32_t>(a.integer)), create);
        if (std::strcmp(code, "F") == 0)
            return data.setFloat(path, static_cast<float>(a.number), create);
        if (std::strcmp(code, "D") == 0)
            return data.setDouble(path, static_cast<double>(a.number), create);
        return data.setString(path, std::string(a.text, a.textLength), create);
    }

    int setData(lua_State* state)
    {
        Argument a;
        a.path = luaL_checklstring(state, 1, &a.pathLength);
        const char* code = luaL_checkstring(state, 2);
        const bool create = luaL_optinteger(state, 4, 1) != 0;
        if (std::strcmp(code, "I") == 0 || std::strcmp(code, "UI") == 0)
            a.integer = luaL_checkinteger(state, 3);
        else if (std::strcmp(code, "F") == 0 || std::strcmp(code, "D") == 0)
            a.number = luaL_checknumber(state, 3);
        else if (std::strcmp(code, "S") == 0)
            a.text = luaL_checklstring(state, 3, &a.textLength);
        else
        {
            lua_pushboolean(state, 0);
            return 1;
        }
        lua_pushboolean(state, store(code, a, create));
        return 1;
    }

    // Pushes the value read, or the type's empty value when it cannot be read.
    void fetch(lua_State* state, const char* code, const std::string& path)
    {
        DataLib& data = DataLib::getSingleton();
        if (std::strcmp(code, "I") == 0)
        {
            int value = 0;
            data.getInt(path, value, false);
            lua_pushinteger(state, value);
        }
        else if (std::strcmp(code, "UI") == 0)
        {
            unsigned int value = 0;
            data.getUInt(path, value);
            lua_pushnumber(state, value);
        }
        else if (std::strcmp(code, "F") == 0)
        {
            float value = 0;
            data.getFloat(path, value, false);
            lua_pushnumber(state, value);
        }
        else if (std::strcmp(code, "D") == 0)
        {
            double value = 0;
            data.getDouble(path, value);
            lua_pushnumber(state, value);
        }
        else if (std::strcmp(code, "S") == 0)
        {
            std::string value;
            data.getString(path, value, false);
            lua_pushlstring(state, value.data(), value.size());
        }
        else
            lua_pushnil(state); // an unknown code names no type to read
    }

    int getData(lua_State* state)
    {
        size_t pathLength = 0;
        const char* path = luaL_checklstring(state, 1, &pathLength);
        const char* code = luaL_checkstring(state, 2);
        fetch(state, code, std::string(path, pathLength));
        return 1;
    }

    const luaL_Reg functions[] = {{"SetData", setData}, {"GetData", getData}, {nullptr, nullptr}};
}

void DataScriptLibrary::registerLibrary(lua_State* state)
{
    LuaBarrier::registerLibrary(state, "DataLib", functions);
}
