#pragma once

#include <functional>
#include <string>

/// The trigger records of one list: the map's ("GameData/BattleData/Trigger") or a squad's (its record's
/// "Trigger"). A record "T" + number holds its active flag as its own Int value (1 active, 0 not) and the
/// Strings "type" (the event), "file" and "func" (the Lua function to run) and "context" (the context path of
/// the call, under which the event's parameters are written).
///
/// A trigger runs the function of the script that was running when it was made, with that script's context,
/// so the caller passes the file and context of the running script function.
class TriggerList
{
public:
    /// Writes the event's parameters under a trigger's context path, just before its function runs.
    using ParameterWriter = std::function<void(const std::string& context)>;

    /// A new, inactive trigger named "T" + the smallest number no entry of the list bears; its name. A reused
    /// number's record goes to the end of the list, so the firing order stays the order of making.
    static std::string add(const std::string& list, const std::string& type, const std::string& file,
                           const std::string& function, const std::string& context);

    /// Deletes the trigger; a name that is not there changes nothing.
    static void remove(const std::string& list, const std::string& name);

    /// Sets the active flag of an existing trigger; a name that holds no flag is left alone, so a misspelt
    /// name makes no record.
    static void setActive(const std::string& list, const std::string& name, bool active);

    /// Runs every active trigger of the event type, in list order, over the names the list holds now:
    /// triggers made by a function of this pass wait for the next one, one removed by it is skipped. Before
    /// each function, writeParameters (when given) writes the event's values under that trigger's context, so
    /// a nested pass that overwrote them does not leak into this one. A flag that does not read counts as
    /// inactive.
    ///
    /// Game-state changes that the functions ask for wait until the pass is over: a change deletes the battle
    /// and its squads, which the caller may be walking.
    static void fire(const std::string& list, const std::string& type, const ParameterWriter& writeParameters);
};
