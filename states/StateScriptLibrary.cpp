#include "states/StateScriptLibrary.h"

#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "core/LuaBarrier.h"

#include <lua.hpp>

#include <string>

namespace
{
    // The state type "SupplyState" asks for; no state of the game answers to it.
    constexpr int SupplyStateType = 4;

    // Lua raises argument errors with longjmp, which would skip C++ destructors; so the argument is checked
    // while the frame holds plain C values only, and the change runs in a function that raises nothing.
    void change(const char* argument, size_t length, int type)
    {
        GameStateManager::getSingleton().changeState(std::string(argument, length), type);
    }

    int changeTo(lua_State* state, int type)
    {
        if (lua_type(state, 1) != LUA_TSTRING)
            luaL_typerror(state, 1, lua_typename(state, LUA_TSTRING));
        size_t length = 0;
        const char* argument = lua_tolstring(state, 1, &length);
        change(argument, length, type);
        return 0;
    }

    int avgState(lua_State* state) { return changeTo(state, GameState::Story); }
    int battleState(lua_State* state) { return changeTo(state, GameState::Battle); }
    int supplyState(lua_State* state) { return changeTo(state, SupplyStateType); }
    int menuState(lua_State* state) { return changeTo(state, GameState::Menu); }

    const luaL_Reg functions[] = {{"AvgState", avgState},
                                  {"BattleState", battleState},
                                  {"SupplyState", supplyState},
                                  {"MenuState", menuState},
                                  {nullptr, nullptr}};
}

void StateScriptLibrary::registerLibrary(lua_State* state)
{
    LuaBarrier::registerLibrary(state, "StateLib", functions);
}
