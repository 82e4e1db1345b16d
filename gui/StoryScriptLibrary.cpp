#include "gui/StoryScriptLibrary.h"

#include <lua.hpp>

namespace
{
    const luaL_Reg functions[] = {{nullptr, nullptr}};
}

void StoryScriptLibrary::registerLibrary(lua_State* state)
{
    luaL_register(state, "GUI", functions);
    lua_pop(state, 1);
}
