/*
 * Ties one battle squad to its record in the data store. Most getters read the record afresh,
 * while the constructor fixes the cell, team, cover, detection and the visibility and ambush flags
 * in the object. Combat goes through getAttribute, which adds the formation's weight by facing and
 * the cell's defence or cover to the modifier totals. rollAttacks turns that into one roll per
 * striking soldier, and takeAttacks spends rolls on this squad, writing the surviving and wounded
 * counts back. The turn hooks refill AP, clear surcharges and ambushes, run the squad's triggers
 * and count skill cool-downs down.
 */
#include "battle/squads/Squad.h"

#include "battle/map/BattleMap.h"
#include "battle/squads/IntRange.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/squads/TriggerList.h"
#include "core/DataLib.h"
#include "core/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
    // The team number is appended, so a squad of team 0 reads under "Team0".
    const std::string teamPath = "GameData/BattleData/Team/Team";

    // The most soldier figures a squad model has places for.
    constexpr int maxFigures = 4;

    // Modes of SquadDataManager::getModifierTotal used here.
    constexpr int totalMode = 0;
    // cellPart asks for the guard total in this mode to soften a bad cell.
    constexpr int guardMode = 3;

    // How much of the formation's weight counts, by how the squad faces the attack (0 front, 1 flank, 2 rear)
    // and its formation. A line holds only to the front, a circle everywhere a little, a loose squad nowhere.
    float formationFactor(int facing, Formation formation)
    {
        static const float factors[3][3] = {{1.0f, 0.4f, 0.0f}, {0.4f, 0.4f, 0.0f}, {0.0f, 0.4f, 0.0f}};
        const int f = static_cast<int>(formation);
        // A stored formation outside 0 .. 2 counts its whole weight from every side.
        if (f < 0 || f > 2)
            return 1.0f;
        return factors[facing][f];
    }

    int teamOf(const std::string& teamId)
    {
        // The match is exact and case-sensitive; the empty text of a missing key also gives 0.
        static const char* const names[4] = {"Team1", "Team2", "Team3", "Team4"};
        for (int team = 1; team <= 4; ++team)
            if (teamId == names[team - 1])
                return team;
        return 0;
    }
}

Squad::Squad(const std::string& squadId, int squadModelId, int x, int y)
    : modelId(squadModelId), id(squadId), dataPath(std::string(ListPath) + "/" + squadId)
{
    // The cell comes first because getAttribute below reads gridX and gridY for the cell's cover.
    setPosition(x, y);
    const std::string teamId = readString("TeamId");
    team = teamOf(teamId);
    if (team == 0)
        GameLog::critical("The squad " + id + " belongs to no team (\"TeamId\" is \"" + teamId +
                          "\"): it counts as team 0, which no side's turn moves");
    // Only Attack and Defence use the direction, so covert and detection come out the same
    // whichever way the squad faces.
    const Direction facing = getDirection();
    covert = getAttribute(facing, ModifierAttribute::Covert);
    detection = getAttribute(facing, ModifierAttribute::Detection);
    // initVisibility reads the team and covert worked out above, so it must follow them.
    initVisibility();
    // With no saved ambush flags, all four are set false and written, so later constructions find
    // them.
    if (!readSavedFlags(ambushKey, ambushBy))
        clearAmbush();
    dead = false;
}

const char* Squad::viewKey(RelationSlot slot)
{
    static const char* const keys[RelationSlotCount] = {"ViewbyPlayer", "ViewbyEnemy1", "ViewbyEnemy2",
                                                        "ViewbyEnemy3"};
    // The slot indexes the table directly and must be 0 .. 3.
    return keys[static_cast<int>(slot)];
}

const char* Squad::ambushKey(RelationSlot slot)
{
    static const char* const keys[RelationSlotCount] = {"AmbushPlayer", "AmbushEnemy1", "AmbushEnemy2",
                                                        "AmbushEnemy3"};
    return keys[static_cast<int>(slot)];
}

int Squad::readInt(const char* key) const
{
    int value = 0;
    DataLib::getSingleton().getInt(dataPath + "/" + key, value);
    return value;
}

float Squad::readFloat(const char* key) const
{
    float value = 0.0f;
    DataLib::getSingleton().getFloat(dataPath + "/" + key, value);
    return value;
}

std::string Squad::readString(const char* key) const
{
    std::string value;
    DataLib::getSingleton().getString(dataPath + "/" + key, value);
    return value;
}

bool Squad::readSavedFlags(KeyOf keyOf, bool* flags) const
{
    int first = 0;
    // Not quiet: a squad's first construction logs the absence, then the flags are worked out and written.
    if (!DataLib::getSingleton().getInt(dataPath + "/" + keyOf(RelationSlot::Player), first))
        return false;
    // Only exactly 1 counts as set; 0, 2 or a negative value all read false.
    flags[0] = first == 1;
    for (int slot = 1; slot < RelationSlotCount; ++slot)
        flags[slot] = readInt(keyOf(static_cast<RelationSlot>(slot))) == 1;
    return true;
}

void Squad::writeFlags(KeyOf keyOf, const bool* flags) const
{
    DataLib& data = DataLib::getSingleton();
    for (int slot = 0; slot < RelationSlotCount; ++slot)
        data.setInt(dataPath + "/" + keyOf(static_cast<RelationSlot>(slot)), flags[slot] ? 1 : 0, true);
}

void Squad::initVisibility()
{
    if (readSavedFlags(viewKey, viewBy))
        return;
    std::string relation;
    DataLib::getSingleton().getString(teamPath + std::to_string(team) + "/Relation", relation);
    bool flags[RelationSlotCount] = {true, true, true, true};
    // A squad whose team relation is "none", or which has no cover, is seen by all four sides.
    if (relation != "none" && covert > 0.0f)
    {
        // A hidden squad is seen by its own side alone.
        std::fill(std::begin(flags), std::end(flags), false);
        if (relation == "player" || relation == "alliance")
            flags[0] = true;
        else if (relation == "enemy1" || relation == "enemy2" || relation == "enemy3")
            flags[static_cast<int>(relationSlotOf(relation))] = true;
        else
        {
            // No side is known to be its own: it stays unseen, and the next construction decides again.
            GameLog::critical("The squad " + id + " is hidden and its team's relation \"" + relation +
                              "\" names no side: no side sees it");
            return;
        }
    }
    // The member flags change only on this path, after every relation check has passed.
    std::copy(std::begin(flags), std::end(flags), viewBy);
    writeFlags(viewKey, viewBy);
}

void Squad::clearAmbush()
{
    std::fill(std::begin(ambushBy), std::end(ambushBy), false);
    // The member flags and the four keys both become false, so the next construction finds no
    // ambush either.
    writeFlags(ambushKey, ambushBy);
}

void Squad::setPosition(int x, int y)
{
    gridX = x;
    gridY = y;
    DataLib& data = DataLib::getSingleton();
    data.setInt(dataPath + "/GridX", x, true);
    data.setInt(dataPath + "/GridY", y, true);
}

void Squad::setDirection(Direction direction)
{
    DataLib::getSingleton().setInt(dataPath + "/Direction", static_cast<int>(direction), true);
}

Direction Squad::getDirection() const { return static_cast<Direction>(readInt("Direction")); }

void Squad::setFormation(Formation formation)
{
    DataLib::getSingleton().setInt(dataPath + "/Formation", static_cast<int>(formation), true);
}

Formation Squad::getFormation() const { return static_cast<Formation>(readInt("Formation")); }

std::string Squad::getName() const { return readString("Name"); }

std::string Squad::getFactionId() const
{
    std::string faction;
    // This is read under the team's record, not the squad's; team 0 reads under "Team0".
    DataLib::getSingleton().getString(teamPath + std::to_string(team) + "/FactionId", faction);
    return faction;
}

int Squad::getUnitNumber() const { return readInt("UnitNumber"); }

float Squad::getActionPoint() const { return readFloat("ActionPoint"); }

// Any HorseId text other than exactly "none" counts as mounted.
bool Squad::isMounted() const { return SquadDataManager::equipmentOf(dataPath, "HorseId") != "none"; }

// Only exactly 1 gives 1; 2, -1 or a missing key give 0.
int Squad::getType() const { return readInt("Type") == 1 ? 1 : 0; }

float Squad::getApSurcharge(int apType) const
{
    if (apType == 0)
        return readFloat("APSetup");
    if (apType == 1)
        return readFloat("APBattle");
    return 0.0f;
}

float Squad::modifierTotal(int attribute, int mode) const
{
    float total = 0.0f;
    // total starts at 0, and that value stands if the manager leaves it unwritten.
    SquadDataManager::getSingleton().getModifierTotal(dataPath, attribute, mode, &total);
    return total;
}

float Squad::formationWeight() const
{
    // Every soldier adds the squad's Formation total.
    return modifierTotal(ModifierAttribute::Formation, totalMode) * static_cast<float>(getUnitNumber());
}

// A cell of -3 with a guard total of 2 gives -1, and with a guard of 5 gives 0, not +2; a cell of
// +3 passes untouched.
float Squad::cellPart(float cell, int guardAttribute) const
{
    // A squad's guard takes the sting out of a bad cell, but never turns it into a good one.
    if (cell < 0.0f)
    {
        cell += modifierTotal(guardAttribute, guardMode);
        if (cell > 0.0f)
            cell = 0.0f;
    }
    return cell;
}

float Squad::getAttribute(Direction attackDirection, int kind) const
{
    if (kind < 0 || kind > RangedDefence)
        return 0.0f;
    // RangedDefence starts from the Defence total; every other kind uses its own attribute.
    const int attribute = kind == RangedDefence ? static_cast<int>(ModifierAttribute::Defence) : kind;
    float total = modifierTotal(attribute, totalMode);
    const BattleMap& map = BattleMap::getSingleton();
    switch (kind)
    {
    case ModifierAttribute::Attack:
    case ModifierAttribute::Defence:
    {
        const float form = formationWeight();
        const int a = static_cast<int>(attackDirection);
        const Direction facing = getDirection();
        // Side 0 (front) applies when the attack comes from where the squad faces, or from a
        // direction outside 0 .. 3; side 2 (rear) applies when it faces the opposite way; anything
        // else is side 1 (flank). A line of weight 10 gets +10 in front, +4 on a flank and nothing
        // from the rear.
        int side = 1;
        if (a < 0 || a > 3 || facing == attackDirection)
            side = 0;
        else if (facing == oppositeDirection(attackDirection))
            side = 2;
        total += form * formationFactor(side, getFormation());
        // Only Defence takes the cell's defence here; Attack does not.
        if (kind == ModifierAttribute::Defence)
            total += cellPart(map.getDefence(gridX, gridY), ModifierAttribute::Defence);
        break;
    }
    case ModifierAttribute::Covert:
        total += cellPart(map.getCovert(gridX, gridY), ModifierAttribute::Covert);
        break;
    case RangedDefence:
    {
        // Missiles fall on a close formation whichever way it faces.
        const float form = formationWeight() * formationFactor(0, getFormation());
        // With a Defence total of 3, a line of weight 10 gets 3 + 5 - 10 = -2 before the cell,
        // while a loose squad gets 8 whatever its weight.
        total = total + 5.0f - form;
        total += cellPart(map.getDefence(gridX, gridY), ModifierAttribute::Defence);
        break;
    }
    // RangedAttack, Formation, Initiative, ActionPoint, Detection, Injury and Conter are the bare
    // modifier totals.
    default:
        break;
    }
    return total;
}

int Squad::figureCount() const
{
    const long long soldiers = getUnitNumber();
    // The raw type, not getType(): only line infantry (0) counts its soldiers beyond the first.
    const long long count = readInt("Type") == 0 ? (soldiers - 1) / 10 : (soldiers + 9) / 10;
    return static_cast<int>(std::clamp<long long>(count, 0, maxFigures));
}

int Squad::getWoundNumber() const
{
    // A WoundNum above the soldiers is cut to the soldiers, and a negative unit count allows no
    // wounded.
    return std::clamp(readInt("WoundNum"), 0, std::max(0, getUnitNumber()));
}

int Squad::rollDie()
{
    // rand() % 20 gives 0 .. 19; the two ends become the +100 and -100 extremes.
    const int die = std::rand() % 20;
    if (die == 19)
        return 100;
    if (die == 0)
        return -100;
    return die;
}

std::vector<int> Squad::rollAttacks(bool ranged, bool counter, Direction attackDirection) const
{
    const float value = getAttribute(attackDirection, ranged ? ModifierAttribute::RangedAttack
                                                             : ModifierAttribute::Attack);
    // Rounding is half up: 4.5 gives 5 and -1.5 gives -1; truncated keeps a huge total within int.
    const int base = IntRange::truncated(std::floor(value + 0.5f));
    const int soldiers = std::max(0, getUnitNumber());
    const int wounded = getWoundNumber();
    int strikers = soldiers;
    // As a counter, 10 soldiers with a Conter of 0.5 give 5 strikers; a negative Conter is clamped
    // below to 0 strikers.
    if (counter)
        strikers = IntRange::truncated(static_cast<float>(soldiers) *
                                       getAttribute(attackDirection, ModifierAttribute::Conter));
    strikers = std::clamp(strikers, 0, soldiers);
    // With 10 soldiers, 3 of them wounded, and no counter, there are 7 healthy rolls, then 3
    // wounded ones. With 5 counter-strikers all 5 are healthy. The healthy rolls take MaxRolls
    // first, and the wounded get only what is left.
    const int healthy = std::min(strikers, soldiers - wounded);
    const int woundedStrikers = std::min(strikers - healthy, wounded);
    const int healthyRolls = std::min(healthy, MaxRolls);
    const int woundedRolls = std::min(woundedStrikers, MaxRolls - healthyRolls);
    std::vector<int> rolls;
    rolls.reserve(static_cast<std::size_t>(healthyRolls + woundedRolls));
    for (int i = 0; i < healthyRolls; ++i)
        rolls.push_back(withDie(base));
    if (woundedRolls > 0)
    {
        // This is worked out only when a wounded soldier strikes; a base of 6 with Injury 0.5
        // gives 3.
        const int woundedBase =
            IntRange::truncated(static_cast<float>(base) * getAttribute(attackDirection, ModifierAttribute::Injury));
        for (int i = 0; i < woundedRolls; ++i)
            rolls.push_back(withDie(woundedBase));
    }
    return rolls;
}

// A base of INT_MAX with a rolled 19 stays INT_MAX instead of wrapping.
int Squad::withDie(int base) { return IntRange::clamped(static_cast<long long>(base) + rollDie()); }

void Squad::takeAttacks(Direction attackDirection, bool ranged, const std::vector<int>& rolls)
{
    std::size_t next = 0;
    // next walks the list, and count equals its size, so the lambda never reads past the end.
    takeAttacks(attackDirection, ranged, rolls.size(), [&rolls, &next] { return rolls[next++]; });
}

void Squad::takeAttacks(Direction attackDirection, bool ranged, std::size_t count, const std::function<int()>& nextRoll)
{
    const float value = getAttribute(attackDirection, ranged ? RangedDefence : ModifierAttribute::Defence);
    // def rounds half up like the attack base; woundedDef scales it by Injury, so 8 at 0.5 gives
    // 4.
    const int def = IntRange::truncated(std::floor(value + 0.5f));
    const int woundedDef =
        IntRange::truncated(static_cast<float>(def) * getAttribute(attackDirection, ModifierAttribute::Injury));
    // Worked out wide: a defence near the end of int still saves what it should.
    const auto savedBy = [](int roll, int defence) { return roll <= static_cast<long long>(defence) + 10; };
    int soldiers = std::max(0, getUnitNumber());
    int wounded = getWoundNumber();
    int healthy = soldiers - wounded;
    int injury = 0;
    // With no soldier item, or a soldier type whose Injury is 0, a failed roll kills at once; a
    // non-zero Injury gives the hit soldier a second roll to be wounded instead.
    const std::string soldier = SquadDataManager::equipmentOf(dataPath, "SoilderId");
    if (soldier != "none")
        DataLib::getSingleton().getInt("StaticData/SoilderData/" + soldier + "/Injury", injury);
    const bool canWound = injury != 0;

    int standingHealthy = 0;
    int standingWounded = 0;
    // k numbers the soldier attacked in the current round, healthy ones first (1 .. healthy), then
    // the wounded; i counts the rolls used.
    int k = 1;
    std::size_t i = 0;
    bool wiped = false;
    while (i < count)
    {
        if (k > soldiers)
        {
            // Every soldier was attacked once: the rolls left go round the survivors again.
            soldiers = standingHealthy + standingWounded;
            wounded = standingWounded;
            healthy = standingHealthy;
            standingHealthy = 0;
            standingWounded = 0;
            k = 1;
            if (soldiers == 0)
            {
                wiped = true;
                break;
            }
        }
        if (k <= healthy)
        {
            ++i;
            if (savedBy(nextRoll(), def))
                ++standingHealthy;
            else if (canWound && i < count)
            {
                ++i;
                if (savedBy(nextRoll(), def))
                    ++standingWounded;
            }
        }
        else
        {
            ++i;
            // A wounded soldier faces the lower woundedDef and gets no second chance.
            if (savedBy(nextRoll(), woundedDef))
                ++standingWounded;
        }
        ++k;
    }
    if (!wiped)
    {
        // Soldiers from k onward were not attacked in this round and stand as they were. Take 3
        // healthy soldiers, def 5, a woundable type and rolls 20, 12, 3: the first soldier is hit,
        // then wounded by saving 12; the second saves 3; k ends at 3, so the third stands. The
        // result is 2 healthy and 1 wounded.
        if (k <= healthy)
        {
            standingHealthy += healthy - k + 1;
            standingWounded += wounded;
        }
        else
            standingWounded += soldiers - k + 1;
    }
    DataLib& data = DataLib::getSingleton();
    // UnitNumber counts the healthy and the wounded together; WoundNum counts the wounded among
    // them.
    data.setInt(dataPath + "/UnitNumber", standingHealthy + standingWounded, true);
    data.setInt(dataPath + "/WoundNum", standingWounded, true);
    if (standingHealthy + standingWounded == 0)
        dead = true;
}

void Squad::setViewBy(int byTeam)
{
    // This sets both the member flag and the stored key; nothing in this class clears a view flag
    // once set.
    const RelationSlot slot = teamRelationIndex(byTeam);
    viewBy[static_cast<int>(slot)] = true;
    DataLib::getSingleton().setInt(dataPath + "/" + viewKey(slot), 1, true);
}

void Squad::setAmbushBy(int byTeam)
{
    DataLib::getSingleton().setInt(dataPath + "/" + ambushKey(teamRelationIndex(byTeam)), 1, true);
}

void Squad::runTriggers(const char* type) { TriggerList::fire(dataPath + "/Trigger", type, nullptr); }

void Squad::onTurnStart()
{
    DataLib& data = DataLib::getSingleton();
    // ActionPoint ignores the direction, so North only fills the parameter. AP is refilled and the
    // surcharges cleared before the triggers run, so TurnStart triggers read the fresh values.
    data.setFloat(dataPath + "/ActionPoint", getAttribute(Direction::North, ModifierAttribute::ActionPoint), true);
    data.setFloat(dataPath + "/APSetup", 0.0f, true);
    data.setFloat(dataPath + "/APBattle", 0.0f, true);
    runTriggers("TurnStart");
    const std::string skills = dataPath + "/SkillTable";
    for (const std::string& skill : data.childNames(skills))
    {
        const std::string coolDown = skills + "/" + skill + "/CoolDown";
        int turns = 0;
        // A missing CoolDown is created at 0; a positive one drops by one (2 to 1), while 0 and
        // below stay as they are.
        if (!data.getInt(coolDown, turns, true))
            data.setInt(coolDown, 0, true);
        else if (turns > 0)
            data.setInt(coolDown, turns - 1, true);
    }
}

void Squad::onTurnEnd()
{
    // Ambushes are cleared before the TurnEnd triggers run, so those triggers see none.
    clearAmbush();
    runTriggers("TurnEnd");
}
