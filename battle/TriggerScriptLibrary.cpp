/*
 * Registers the trigger functions that scripts call as the Lua library TriggerLib. Each entry
 * point checks its arguments with luaL_check* calls, which hold only C pointers and numbers. It
 * then hands them to a helper that builds the std::string values, calls TriggerManager or
 * SquadDataManager and pushes any result. The two add calls return to the script the string that
 * the manager's add call gives back; the others return nothing.
 */
#include "battle/TriggerScriptLibrary.h"

#include "battle/SquadDataManager.h"
#include "battle/TriggerManager.h"
#include "core/LuaBarrier.h"
#include "core/ScriptSystem.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <string>

// Lua raises argument errors with longjmp, which would skip the destructors of C++ objects in the raising
// frame. So the arguments are checked while the frame holds only plain C values, and the game is called from
// functions that raise nothing.
namespace
{
    // A view of a Lua string. data points into the string that Lua holds at the argument's stack
    // slot, so it stays valid only while that argument is on the stack, which is the whole call.
    struct Text
    {
        const char* data = nullptr;
        size_t length = 0;

        // Copies by length, so an embedded zero byte is kept.
        std::string str() const { return std::string(data, length); }
    };

    // luaL_checklstring raises a Lua error for an argument that is neither a string nor a number;
    // a number is converted to a string in place.
    Text checkText(lua_State* state, int index)
    {
        Text text;
        text.data = luaL_checklstring(state, index, &text.length);
        return text;
    }

    // Toward zero, and within int: a script's 2.7 is 2, and no number makes the conversion undefined.
    int truncated(lua_Number number)
    {
        // NaN gives 0, 1e12 gives INT_MAX, -3e10 gives INT_MIN and -2.7 gives -2. The bounds are
        // tested before the cast.
        if (std::isnan(number))
            return 0;
        if (number >= static_cast<lua_Number>(INT_MAX))
            return INT_MAX;
        if (number <= static_cast<lua_Number>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(number);
    }

    // lua_pushlstring copies the bytes, so the std::string may go once the call returns.
    void pushText(lua_State* state, const std::string& text) { lua_pushlstring(state, text.data(), text.size()); }

    // The trigger is recorded with the file and context of the script that is running now.
    void addTrigger(lua_State* state, Text type, Text function)
    {
        const ScriptSystem& scripts = ScriptSystem::getSingleton();
        pushText(state, TriggerManager::getSingleton().addTrigger(type.str(), scripts.currentScriptFile(),
                                                                  function.str(), scripts.currentContext()));
    }

    void addSquadTrigger(lua_State* state, Text squad, Text type, Text function)
    {
        const ScriptSystem& scripts = ScriptSystem::getSingleton();
        pushText(state, SquadDataManager::getSingleton().addSquadTrigger(
                            squad.str(), type.str(), scripts.currentScriptFile(), function.str(),
                            scripts.currentContext()));
    }

    // One helper serves the three operations that take only a trigger name; the member pointer
    // picks which one runs.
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

    // Both arguments are checked before addTrigger builds any string, so a bad second argument
    // raises while this frame holds no C++ object.
    int luaAddTrigger(lua_State* state)
    {
        const Text type = checkText(state, 1);
        const Text function = checkText(state, 2);
        addTrigger(state, type, function);
        return 1;
    }

    int luaRemoveTrigger(lua_State* state)
    {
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

    // The shared body of the three squad-trigger calls that take a squad and a trigger id.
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
        // The number is checked before the text, so when both arguments are bad the error names
        // argument 1.
        const int type = truncated(luaL_checknumber(state, 1));
        const Text argument = checkText(state, 2);
        changeState(type, argument);
        return 0;
    }

    // Pairs each Lua name with its C function; the null pair ends the list, as luaL_Reg arrays
    // require.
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
