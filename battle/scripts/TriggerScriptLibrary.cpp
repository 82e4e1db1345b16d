/*
 * Registers TriggerLib, through which scripts create, remove, activate and disable battle-wide
 * triggers in TriggerManager and per-squad triggers in SquadDataManager, and request a state
 * change. Creating a trigger records the current script file and context from ScriptSystem next to
 * the named function, and returns to Lua the string the manager hands back. The other calls
 * forward a name, or a squad and id, through shared helpers that take a member-function pointer,
 * so each Lua function differs only in the operation it passes.
 */
#include "battle/scripts/TriggerScriptLibrary.h"

#include "battle/scripts/LuaArgs.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/triggers/TriggerManager.h"
#include "core/LuaBarrier.h"
#include "core/ScriptSystem.h"

#include <lua.hpp>

#include <string>

// Lua raises argument errors with longjmp, which would skip the destructors of C++ objects in the raising
// frame. So the arguments are checked while the frame holds only plain C values, and the game is called from
// functions that raise nothing.
namespace
{
    using Text = LuaArgs::Text;
    // checkText and pushText are plain function pointers to the LuaArgs statics, shorter names for
    // the same checks.
    const auto checkText = LuaArgs::text;
    const auto pushText = LuaArgs::push;

    void addTrigger(lua_State* state, Text type, Text function)
    {
        const ScriptSystem& scripts = ScriptSystem::getSingleton();
        // currentScriptFile and currentContext are read during the call, so the trigger gets the
        // file and context of the script that is running AddTrigger.
        pushText(state, TriggerManager::getSingleton().addTrigger(type.str(), scripts.currentScriptFile(),
                                                                  function.str(), scripts.currentContext()));
    }

    void addSquadTrigger(lua_State* state, Text squad, Text type, Text function)
    {
        const ScriptSystem& scripts = ScriptSystem::getSingleton();
        // As in addTrigger, but SquadDataManager adds the trigger to the named squad, and its
        // returned string goes back to Lua.
        pushText(state, SquadDataManager::getSingleton().addSquadTrigger(
                            squad.str(), type.str(), scripts.currentScriptFile(), function.str(),
                            scripts.currentContext()));
    }

    void onTrigger(void (TriggerManager::*operation)(const std::string&), Text name)
    {
        (TriggerManager::getSingleton().*operation)(name.str());
    }

    using SquadTriggerOperation = void (SquadDataManager::*)(const std::string&, const std::string&);

    void onSquadTrigger(SquadTriggerOperation operation, Text squad, Text id)
    {
        (SquadDataManager::getSingleton().*operation)(squad.str(), id.str());
    }

    void changeState(int type, Text argument)
    {
        TriggerManager::getSingleton().requestStateChange(type, argument.str());
    }

    int luaAddTrigger(lua_State* state)
    {
        const Text type = checkText(state, 1);
        const Text function = checkText(state, 2);
        addTrigger(state, type, function);
        return 1;
    }

    int luaRemoveTrigger(lua_State* state)
    {
        // checkText runs as an argument before onTrigger is entered, so a failed check raises
        // while this frame still holds no C++ object.
        onTrigger(&TriggerManager::removeTrigger, checkText(state, 1));
        return 0;
    }

    int luaActiveTrigger(lua_State* state)
    {
        onTrigger(&TriggerManager::activateTrigger, checkText(state, 1));
        return 0;
    }

    int luaDisableTrigger(lua_State* state)
    {
        onTrigger(&TriggerManager::disableTrigger, checkText(state, 1));
        return 0;
    }

    int luaAddSquadTrigger(lua_State* state)
    {
        const Text squad = checkText(state, 1);
        const Text type = checkText(state, 2);
        const Text function = checkText(state, 3);
        addSquadTrigger(state, squad, type, function);
        return 1;
    }

    // Shared by the three squad-trigger calls: both strings are checked before the chosen
    // SquadDataManager operation runs.
    int squadTriggerCall(lua_State* state, SquadTriggerOperation operation)
    {
        const Text squad = checkText(state, 1);
        const Text id = checkText(state, 2);
        onSquadTrigger(operation, squad, id);
        return 0;
    }

    int luaRemoveSquadTrigger(lua_State* state)
    {
        return squadTriggerCall(state, &SquadDataManager::removeSquadTrigger);
    }

    int luaActiveSquadTrigger(lua_State* state)
    {
        return squadTriggerCall(state, &SquadDataManager::activateSquadTrigger);
    }

    int luaDisableSquadTrigger(lua_State* state)
    {
        return squadTriggerCall(state, &SquadDataManager::disableSquadTrigger);
    }

    int luaChangeState(lua_State* state)
    {
        // The type number is truncated toward zero and kept within int; the argument text is
        // passed on unchanged with it.
        const int type = LuaArgs::integer(state, 1);
        const Text argument = checkText(state, 2);
        changeState(type, argument);
        return 0;
    }

    const luaL_Reg functions[] = {{"AddTrigger", luaAddTrigger},
                                  {"RemoveTrigger", luaRemoveTrigger},
                                  {"ActiveTrigger", luaActiveTrigger},
                                  {"DisableTrigger", luaDisableTrigger},
                                  {"AddSquadTrigger", luaAddSquadTrigger},
                                  {"RemoveSquadTrigger", luaRemoveSquadTrigger},
                                  {"ActiveSquadTrigger", luaActiveSquadTrigger},
                                  {"DisableSquadTrigger", luaDisableSquadTrigger},
                                  {"ChangeState", luaChangeState},
                                  {nullptr, nullptr}};
}

void TriggerScriptLibrary::registerLibrary(lua_State* state)
{
    LuaBarrier::registerLibrary(state, "TriggerLib", functions);
}
