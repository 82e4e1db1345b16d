/*
 * Stores triggers as records of a DataLib list and runs them. add writes a new record with flag 0,
 * and setActive changes the flag of a record that already exists. fire walks a snapshot of the
 * list and calls each active trigger of the event type through ScriptSystem, using its stored
 * file, function and context, after writeParameters has filled that context.
 */
#include "battle/squads/TriggerList.h"

#include "battle/squads/EntryId.h"
#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "states/GameStateChangeGuard.h"

#include <vector>

std::string TriggerList::add(const std::string& list, const std::string& type, const std::string& file,
                             const std::string& function, const std::string& context)
{
    DataLib& data = DataLib::getSingleton();
    const std::string name = EntryId::smallestFree('T', data.childNames(list));
    const std::string record = list + "/" + name;
    // The record's own Int value is its active flag. It is created at 0 before the Strings, so
    // every new trigger starts inactive.
    data.setInt(record, 0, true);
    data.setString(record + "/type", type, true);
    data.setString(record + "/file", file, true);
    data.setString(record + "/func", function, true);
    data.setString(record + "/context", context, true);
    return name;
}

void TriggerList::remove(const std::string& list, const std::string& name)
{
    DataLib::getSingleton().remove(list + "/" + name);
}

void TriggerList::setActive(const std::string& list, const std::string& name, bool active)
{
    DataLib& data = DataLib::getSingleton();
    const std::string record = list + "/" + name;
    int flag = 0;
    // A quiet read finds out whether the record exists; the write then passes false and creates
    // nothing.
    if (data.getInt(record, flag, true))
        data.setInt(record, active ? 1 : 0, false);
}

void TriggerList::fire(const std::string& list, const std::string& type, const ParameterWriter& writeParameters)
{
    // Held for the whole pass, so state changes that the functions request wait until it ends.
    GameStateChangeGuard guard;
    DataLib& data = DataLib::getSingleton();
    ScriptSystem& scripts = ScriptSystem::getSingleton();
    // The names are copied now, so triggers added during the pass are not seen, and one removed
    // during it fails its flag read and is skipped.
    const std::vector<std::string> names = data.childNames(list);
    for (const std::string& name : names)
    {
        const std::string record = list + "/" + name;
        int flag = 0;
        if (!data.getInt(record, flag) || flag == 0)
            continue;
        std::string eventType;
        if (!data.getString(record + "/type", eventType) || eventType != type)
            continue;
        std::string file;
        std::string function;
        std::string context;
        // Each read that fails is logged with its path; such a trigger cannot run.
        const bool fileRead = data.getString(record + "/file", file);
        const bool functionRead = data.getString(record + "/func", function);
        const bool contextRead = data.getString(record + "/context", context);
        if (!fileRead || !functionRead || !contextRead)
            continue;
        // A trigger made while no script function ran has no context: no place for parameters, and the script
        // system runs nothing without one.
        if (context.empty())
        {
            GameLog::critical("The trigger " + record + " has no context: its function " + function + " is not run");
            continue;
        }
        // fireFinishDeploy passes no writer, and an empty std::function is skipped.
        if (writeParameters)
            writeParameters(context);
        scripts.callScriptFunction(file, function, context);
    }
}
