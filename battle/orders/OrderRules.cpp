/*
 * Answers order checks from the squad's getters and the data store, reading the records afresh on
 * each call. Only changeFormation writes, in this order: ActionPoint, then the formation, then
 * APSetup. skillCost and skillRange read the same skill record through skillPath, while skillAim
 * and acceptsTarget work from their arguments alone.
 */
#include "battle/orders/OrderRules.h"

#include "battle/squads/SquadDataManager.h"

#include "battle/squads/Squad.h"
#include "core/DataLib.h"

#include <boost/format.hpp>

#include <algorithm>

bool OrderRules::canTurnToward(const Squad& squad, int x, int y)
{
    // A squad still waiting off the map has no cell to turn from.
    if (squad.getGridX() < 0)
        return false;
    // Any other cell, however far away, can be turned toward.
    return squad.getGridX() != x || squad.getGridY() != y;
}

float OrderRules::formationCost(const Squad& squad) { return squad.getApSurcharge(0) + 2.0f; }

bool OrderRules::changeFormation(Squad& squad, int formation)
{
    // Example: with 7 AP and a surcharge of 0, the first change costs 2 and leaves 5. The next
    // costs 4 and leaves 1, and a third, costing 6, is refused.
    const float cost = formationCost(squad);
    const float apLeft = squad.getActionPoint();
    if (cost > apLeft)
        return false;
    DataLib& data = DataLib::getSingleton();
    data.setFloat(squad.getDataPath() + "/ActionPoint", apLeft - cost, true);
    squad.setFormation(static_cast<Formation>(formation));
    data.setFloat(squad.getDataPath() + "/APSetup", cost, true);
    return true;
}

bool OrderRules::skillCost(const Squad& caster, const std::string& skillId, SkillCost& cost)
{
    DataLib& data = DataLib::getSingleton();
    int coolDown = 0;
    // A squad without the skill in its table cannot use it, nor can one with any cool-down above
    // 0.
    if (!data.getInt(caster.getDataPath() + "/SkillTable/" + skillId + "/CoolDown", coolDown) || coolDown > 0)
        return false;
    const std::string skill = skillPath(skillId);
    if (!data.getInt(skill + "/APType", cost.apType))
        return false;
    float apCost = 0.0f;
    // APCost is optional and stays 0 when missing.
    data.getFloat(skill + "/APCost", apCost);
    cost.apLeft = caster.getActionPoint();
    // Example: a type 2 skill with 5 AP left and a cost of 3 totals 5, using up all AP. A type 1
    // skill costing 3 with a surcharge of 1 totals 4.
    cost.total = cost.apType == 2 ? std::max(cost.apLeft, apCost) : apCost + caster.getApSurcharge(cost.apType);
    // For type 2 the total is never below the AP left, so the skill passes only when its APCost is
    // at most the AP left.
    return cost.total <= cost.apLeft;
}

bool OrderRules::skillRange(const Squad& caster, const std::string& skillId, int type, int& minRange,
                            int& maxRange)
{
    DataLib& data = DataLib::getSingleton();
    const std::string skill = skillPath(skillId);
    // A missing range value stays 0.
    maxRange = 0;
    minRange = 0;
    data.getInt(skill + "/MaxRange", maxRange);
    data.getInt(skill + "/MinRange", minRange);
    // Only type 7 looks at equipment; the other types return with the skill's own reach.
    if (type != 7)
        return true;
    const std::string weapon = SquadDataManager::equipmentOf(caster.getDataPath(), "SweaponId");
    // The ranges already read stay in the outputs even when this returns false.
    if (weapon == "none")
        return false;
    const std::string weaponPath = (boost::format("StaticData/SweaponData/%1%/") % weapon).str();
    int weaponMax = 0;
    int weaponMin = 0;
    data.getInt(weaponPath + "MaxRange", weaponMax);
    data.getInt(weaponPath + "MinRange", weaponMin);
    // Example: a skill reach of 0 to 1 plus a weapon reach of 2 to 5 gives 2 to 6.
    maxRange += weaponMax;
    minRange += weaponMin;
    return true;
}

OrderRules::SkillAim OrderRules::skillAim(int type, int minRange, int maxRange)
{
    switch (type)
    {
    case 1: return SkillAim::Self;
    case 2:
    case 3:
    // Only a reach of exactly one cell (MinRange 0 or 1, MaxRange 1) walks up and strikes; a reach
    // of 1 to 2 is aimed at cells instead.
    case 4: return (minRange == 0 || minRange == 1) && maxRange == 1 ? SkillAim::Approach : SkillAim::Cells;
    case 5:
    case 6:
    case 7: return SkillAim::Cells;
    default: return SkillAim::None;
    }
}

bool OrderRules::acceptsTarget(int skillType, RelationSlot side)
{
    switch (skillType)
    {
    // Type 2 accepts every slot other than Player.
    case 2: return side != RelationSlot::Player;
    case 3: return side == RelationSlot::Player;
    case 4: return true;
    default: return false;
    }
}
