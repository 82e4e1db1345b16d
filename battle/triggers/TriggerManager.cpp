/*
 * Hands the map-wide triggers at TriggerPath to TriggerList and fires them for the battle's
 * events. Each event's writer fills its parameters into a trigger's context just before that
 * trigger runs. requestStateChange passes a script's wish on to the battle held in runningBattle.
 */
#include "battle/triggers/TriggerManager.h"

#include "battle/squads/Squad.h"
#include "battle/squads/TriggerList.h"
#include "battle/triggers/RunningBattle.h"
#include "core/DataLib.h"

std::string TriggerManager::addTrigger(const std::string& type, const std::string& file, const std::string& function,
                                       const std::string& context)
{
    return TriggerList::add(TriggerPath, type, file, function, context);
}

void TriggerManager::removeTrigger(const std::string& name) { TriggerList::remove(TriggerPath, name); }

void TriggerManager::activateTrigger(const std::string& name) { TriggerList::setActive(TriggerPath, name, true); }

void TriggerManager::disableTrigger(const std::string& name) { TriggerList::setActive(TriggerPath, name, false); }

void TriggerManager::fireUnitDead(const Squad& squad)
{
    // A copy: a trigger function may end the battle's squads before the pass is over.
    const std::string id = squad.getId();
    // Capturing id by reference works because fire runs every trigger before it returns.
    TriggerList::fire(TriggerPath, "UnitDead", [&id](const std::string& context) {
        DataLib::getSingleton().setString(context + "/squad", id, true);
    });
}

void TriggerManager::fireTurnEnd(int turn, int team)
{
    // turn and team are captured by value, and every trigger receives the same two numbers.
    TriggerList::fire(TriggerPath, "TurnEnd", [turn, team](const std::string& context) {
        DataLib& data = DataLib::getSingleton();
        // "trun" is the key the battle scripts have always read.
        data.setInt(context + "/trun", turn, true);
        data.setInt(context + "/team", team, true);
    });
}

void TriggerManager::fireFinishDeploy() { TriggerList::fire(TriggerPath, "FinishDeploy", nullptr); }

void TriggerManager::requestStateChange(int type, const std::string& argument)
{
    // A null runningBattle means no battle is running, and the request is dropped.
    if (runningBattle != nullptr)
        runningBattle->requestStateChange(type, argument);
}
