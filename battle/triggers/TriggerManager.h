#pragma once

#include "core/VxSingleton.h"

#include <string>

class RunningBattle;
class Squad;

/// The map's triggers under "GameData/BattleData/Trigger" (see TriggerList for their records) and the events
/// that fire them: "UnitDead" when a squad dies, "TurnEnd" when a team's turn ends, "FinishDeploy" when the
/// player has placed every squad. Victory and defeat are decided by trigger functions, which end the battle
/// with TriggerLib's "ChangeState"; it reaches the running battle through here.
///
/// The triggers live in the battle's data, so they are saved and continued with it and vanish with it when
/// the story takes over again.
class TriggerManager : public velkai::VxSingleton<TriggerManager>
{
public:
    static constexpr const char* TriggerPath = "GameData/BattleData/Trigger";

    /// A new inactive trigger ("T" + number); its name.
    std::string addTrigger(const std::string& type, const std::string& file, const std::string& function,
                           const std::string& context);
    void removeTrigger(const std::string& name);
    void activateTrigger(const std::string& name);
    void disableTrigger(const std::string& name);

    /// "UnitDead": "squad" := the dead squad's id under each trigger's context.
    void fireUnitDead(const Squad& squad);
    /// "TurnEnd": "trun" := the turn counter and "team" := the team whose turn ended.
    void fireTurnEnd(int turn, int team);
    /// "FinishDeploy", without parameters.
    void fireFinishDeploy();

    /// A script's wish to end the battle: handed to the running battle, which returns to the story when its
    /// sub-states allow it. Outside a battle nothing happens.
    void requestStateChange(int type, const std::string& argument);

    /// The current battle; set by BattleState::enter, cleared by BattleState::exit (or its destructor).
    RunningBattle* runningBattle = nullptr;
};
