/*
 * Drives one AI team's battle turn. startTurn sorts the living squads into own and hostile groups.
 * Each update then reads team relations afresh, prunes and refills the groups, plans a mission for
 * each hostile group that has none, gives each free own group its best-scoring mission, and lets
 * squads try orders until one changes something or plays a scene. A squad's order scores the cells
 * of its move range, walks to the best one and then attacks, rests or defends, and each order's
 * cut-scene chain is played through a director sub-state pushed on the owner. The per-squad
 * `actions` count and the footprint comparison end a squad's turn, and when no squad acts the
 * state pops itself.
 */
#include "battle/ai/BattleAIState.h"

#include "battle/BattleState.h"
#include "battle/map/BattleMap.h"
#include "battle/map/Direction.h"
#include "battle/orders/SquadManager.h"
#include "battle/ranges/RangeMap.h"
#include "battle/replay/CutScene.h"
#include "battle/replay/CutSceneFactory.h"
#include "battle/squads/Formation.h"
#include "battle/squads/Squad.h"
#include "core/DataLib.h"
#include "core/GameLog.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace
{
    // Below this many AP left a squad can only turn.
    constexpr float turningOnly = 2.0f;

    // Grid distance with no obstacles, e.g. (2,3) to (5,1) is 3 + 2 = 5; it is the fallback when
    // WalkingSteps finds no way.
    int manhattan(int ax, int ay, int bx, int by) { return std::abs(ax - bx) + std::abs(ay - by); }

    // The fold applies % left to right, so %1% takes the first value given; the filled line goes
    // to the normal game log.
    template <class... Values>
    void logLine(const char* pattern, const Values&... values)
    {
        boost::format line(pattern);
        (line % ... % values);
        GameLog::normal(line.str());
    }

    // One step from a cell toward a side of it.
    void stepToward(Direction side, int& x, int& y)
    {
        // North and South change y and West and East change x, so y grows southward; a direction
        // outside the four cases leaves the cell as it was.
        switch (side)
        {
        case Direction::North: --y; break;
        case Direction::South: ++y; break;
        case Direction::West: --x; break;
        case Direction::East: ++x; break;
        }
    }
}

// Every field is compared exactly, floats included, so any change to position, AP, surcharges,
// facing or formation makes finishOrder count the order as effective.
bool BattleAIState::Footprint::operator==(const Footprint& other) const
{
    return x == other.x && y == other.y && actionPoint == other.actionPoint && setUp == other.setUp &&
           battle == other.battle && direction == other.direction && formation == other.formation;
}

// The SquadManager singleton is held for the whole state, and the move fill is built with this
// team's sight.
BattleAIState::BattleAIState(int team)
    : squadManager(&SquadManager::getSingleton()), team(team), rangeMap(team)
{
}

// Drops any nodes the move fill still holds.
BattleAIState::~BattleAIState() { clearMoveRange(); }

// Allocated with new, and startTurn runs before it is handed back, so the groups exist before the
// first update.
BattleAIState* BattleAIState::makeStarted(int team)
{
    auto* state = new BattleAIState(team);
    state->startTurn();
    return state;
}

// Marks every cached team slot unread so that slotOfTeam asks teamRelationIndex again. startTurn
// and each update call this, so a change of relations takes effect within one update.
void BattleAIState::readRelations() { std::fill(std::begin(slotRead), std::end(slotRead), false); }

RelationSlot BattleAIState::slotOfTeam(int t) const
{
    // Teams outside 1 to 4 have no cache entry and are looked up on every call.
    if (t < 1 || t > 4)
        return teamRelationIndex(t);
    // Read once an update, and only for the teams that have squads: a side that sits out has no relation.
    if (!slotRead[t])
    {
        teamSlots[t] = teamRelationIndex(t);
        slotRead[t] = true;
    }
    return teamSlots[t];
}

bool BattleAIState::isOwn(const Squad& squad) const { return squad.getTeam() == team; }

// Hostile means a relation slot different from the AI team's and currently seen by that slot. An
// unseen enemy squad is neither own nor hostile, so it is left out of every group.
bool BattleAIState::isHostile(const Squad& squad) const
{
    const RelationSlot own = slotOfTeam(team);
    return slotOfTeam(squad.getTeam()) != own && squad.isViewBy(own);
}

// Groups are tried in ascending id order, and the first whose tryAdd accepts the squad keeps it.
// Otherwise the squad starts a new group under nextId, which then moves on by one.
void BattleAIState::placeInGroups(std::map<std::uint16_t, std::unique_ptr<SquadGroup>>& groups, Squad* squad,
                                  std::uint16_t& nextId)
{
    for (auto& group : groups)
        if (group.second->tryAdd(squad))
            return;
    groups[nextId] = std::make_unique<SquadGroup>(squad);
    ++nextId;
}

// Resets what was planned for the turn and the walking distances read so far, then builds both
// group maps from the living squads. Own ids restart at 1 each turn, while hostile ids come from
// nextEnemyGroupId so that refreshGroups can keep numbering new hostile groups.
void BattleAIState::startTurn()
{
    readRelations();
    ownGroups.clear();
    enemyGroups.clear();
    missions.clear();
    actions.clear();
    walkingSteps.forget();
    nextEnemyGroupId = 1;
    // By index: a squad's turn start runs trigger scripts.
    for (std::size_t i = 0; i < squadManager->squads.size(); ++i)
        if (squadManager->squads[i]->getTeam() == team)
            squadManager->squads[i]->onTurnStart();
    // Own groups are built only here. refreshGroups prunes them but never adds to them, so an own
    // squad left without a group now gets no orders this turn.
    std::uint16_t nextOwnGroupId = 1;
    for (const auto& squad : squadManager->squads)
    {
        if (squad->isDead())
            continue;
        if (isOwn(*squad))
            placeInGroups(ownGroups, squad.get(), nextOwnGroupId);
        else if (isHostile(*squad))
            placeInGroups(enemyGroups, squad.get(), nextEnemyGroupId);
    }
}

void BattleAIState::update(int)
{
    // Without an owner the state can neither push nor pop sub-states, so it does nothing.
    if (owner == nullptr)
        return;
    // The battle was decided (a trigger returns to the story): no side gives another order.
    if (owner->isEnding())
    {
        owner->popSubState();
        return;
    }
    // The order matters: groups must be current before missions are checked against them, and
    // missions must exist before groups are given to them.
    readRelations();
    refreshGroups();
    planMissions();
    assignGroups();
    // One order per update; when no squad of any own group acts, the AI's turn ends by popping
    // this state.
    if (!actOneSquad())
        owner->popSubState();
}

void BattleAIState::refreshGroups()
{
    // A group whose prune returns false is dropped, and erase hands back the following iterator so
    // the loop goes on from there.
    for (auto* groups : {&ownGroups, &enemyGroups})
        for (auto it = groups->begin(); it != groups->end();)
            it = it->second->prune() ? std::next(it) : groups->erase(it);
    for (const auto& squad : squadManager->squads)
    {
        if (squad->isDead())
            continue;
        // Every living squad's position is logged, own and hostile alike, before the hostile test.
        logLine("AI:SquadPos,%1%,%2%,%3%", squad->getId(), squad->getGridX(), squad->getGridY());
        if (!isHostile(*squad))
            continue;
        // A hostile squad already in some group stays there. Only newly seen ones are placed,
        // possibly into a new group with the next hostile id.
        const bool grouped = std::any_of(enemyGroups.begin(), enemyGroups.end(),
                                         [&](const auto& group) { return group.second->contains(squad.get()); });
        if (!grouped)
            placeInGroups(enemyGroups, squad.get(), nextEnemyGroupId);
    }
}

const SquadGroup* BattleAIState::findGroup(const std::map<std::uint16_t, std::unique_ptr<SquadGroup>>& groups,
                                           int id) const
{
    // Ids outside the uint16_t range are refused rather than wrapped, since mission fields such as
    // Assist's targetX are plain ints.
    if (id < 0 || id > 0xFFFF)
        return nullptr;
    const auto found = groups.find(static_cast<std::uint16_t>(id));
    return found == groups.end() ? nullptr : found->second.get();
}

const AIMission* BattleAIState::findMission(std::uint16_t id) const
{
    const auto found = missions.find(id);
    return found == missions.end() ? nullptr : found->second.get();
}

std::uint16_t BattleAIState::addMission(AIMissionKind kind, int enemyGroup, int strengthWanted, int targetX,
                                        int targetY)
{
    // Mission ids come from nextMissionId, cut to 16 bits. The map keeps missions in id order, and
    // assignGroups relies on that order for ties.
    const auto id = static_cast<std::uint16_t>(nextMissionId++);
    auto mission = std::make_unique<AIMission>();
    mission->kind = kind;
    mission->enemyGroup = enemyGroup;
    mission->strengthWanted = strengthWanted;
    mission->targetX = targetX;
    mission->targetY = targetY;
    missions[id] = std::move(mission);
    return id;
}

// Picks the side of the hostile centre where most of the given own centres lie. It returns false
// only when there are no centres; otherwise x and y hold a point about 4 cells from the hostile
// centre toward the mean of that side's centres.
bool BattleAIState::rallyPoint(int ex, int ey, const std::vector<std::pair<int, int>>& centres, int& x, int& y)
{
    // By the direction from the hostile centre; a group centred on it counts as lying north (the rule of
    // facing toward a cell is for distinct cells only).
    std::vector<std::pair<int, int>> sides[4];
    for (const auto& centre : centres)
    {
        const Direction side = centre.first == ex && centre.second == ey
                                   ? Direction::North
                                   : directionToward(ex, ey, centre.first, centre.second);
        sides[static_cast<int>(side)].push_back(centre);
    }
    // The longest list; on equal lengths South before North before West before East.
    const Direction preference[4] = {Direction::South, Direction::North, Direction::West, Direction::East};
    const std::vector<std::pair<int, int>>* chosen = &sides[static_cast<int>(preference[0])];
    for (const Direction side : preference)
        if (sides[static_cast<int>(side)].size() > chosen->size())
            chosen = &sides[static_cast<int>(side)];
    if (chosen->empty())
        return false;
    long long sumX = 0;
    long long sumY = 0;
    for (const auto& centre : *chosen)
    {
        sumX += centre.first;
        sumY += centre.second;
    }
    const long long count = static_cast<long long>(chosen->size());
    // The mean is an integer one, cut toward zero. For a hostile centre (10,10) with centres
    // (10,4) and (12,6) on the chosen side, the mean is (11,5) and v is (1,-5), with a length of
    // about 5.10. The point is (10 + 0.78, 10 - 3.92), which is cut to (10,6).
    const double vx = static_cast<double>(sumX / count - ex);
    const double vy = static_cast<double>(sumY / count - ey);
    const double length = std::sqrt(vx * vx + vy * vy);
    x = ex;
    y = ey;
    // Groups whose mean lies on the hostile centre show no way to go: the point is the centre itself.
    if (length > 0.0)
    {
        // static_cast<int> cuts toward zero, so the point can fall short of 4 cells, and it is not
        // checked against the map.
        x = static_cast<int>(ex + 4.0 * vx / length);
        y = static_cast<int>(ey + 4.0 * vy / length);
    }
    return true;
}

void BattleAIState::planMissions()
{
    // Drops missions whose hostile group has gone, and Assist missions whose supported own group
    // has gone; the groups assigned to them become free again.
    for (auto it = missions.begin(); it != missions.end();)
    {
        const AIMission& mission = *it->second;
        const bool stale = findGroup(enemyGroups, mission.enemyGroup) == nullptr ||
                           (mission.kind == AIMissionKind::Assist && findGroup(ownGroups, mission.targetX) == nullptr);
        it = stale ? missions.erase(it) : std::next(it);
    }
    for (const auto& enemy : enemyGroups)
    {
        const std::uint16_t enemyId = enemy.first;
        // A hostile group keeps the mission it already has, so only groups with none are planned
        // here.
        if (hasMission(true, enemyId))
            continue;
        const int n = enemy.second->strength();
        const int ex = enemy.second->getCentreX();
        const int ey = enemy.second->getCentreY();
        // near sums the strength of own groups whose centre lies within 5 grid steps. minOwn is
        // the strength of the weakest own group over all of them, near or not.
        int near = 0;
        // With no own groups minOwn stays 0, so Assault is then chosen only for a hostile strength
        // of 0 or less.
        int minOwn = 0;
        bool first = true;
        std::vector<std::uint16_t> supporters;
        for (const auto& own : ownGroups)
        {
            const SquadGroup& group = *own.second;
            minOwn = first ? group.strength() : std::min(minOwn, group.strength());
            first = false;
            const int d = manhattan(ex, ey, group.getCentreX(), group.getCentreY());
            if (d > 5)
                continue;
            near += group.strength();
            // A near group becomes a supporter only while the near total, its own strength
            // included, is still short of n, and only if its readiness is under 4 or it stands
            // within 2 steps.
            if (near < n && (group.readiness() < 4.0f || d < 3))
                supporters.push_back(own.first);
        }
        // The first case that holds wins. Attack, wanting n+2, when the near groups already match
        // the hostile group. One Assist per supporter, each naming its supporter in targetX.
        // Assault when even the weakest own group is as strong. Otherwise Rally, wanting n+1, at a
        // point beside the hostile group, or Attack when no own group is free to rally.
        if (near >= n)
        {
            const std::uint16_t id = addMission(AIMissionKind::Attack, enemyId, n + 2);
            logLine("AI:Mission%1%,Attack,%2%,%3%", id, enemyId, n + 2);
        }
        else if (!supporters.empty())
        {
            for (const std::uint16_t supporter : supporters)
            {
                const std::uint16_t id = addMission(AIMissionKind::Assist, enemyId, n, supporter);
                logLine("AI:Mission%1%,Assist,%2%,%3%,%4%", id, enemyId, n, supporter);
            }
        }
        else if (minOwn >= n)
        {
            const std::uint16_t id = addMission(AIMissionKind::Assault, enemyId, n);
            logLine("AI:Mission%1%,Assault,%2%", id, enemyId);
        }
        else
        {
            // Only own groups without a mission count toward choosing the rally side.
            std::vector<std::pair<int, int>> freeCentres;
            for (const auto& own : ownGroups)
                if (!hasMission(false, own.first))
                    freeCentres.emplace_back(own.second->getCentreX(), own.second->getCentreY());
            int x = 0;
            int y = 0;
            if (rallyPoint(ex, ey, freeCentres, x, y))
            {
                const std::uint16_t id = addMission(AIMissionKind::Rally, enemyId, n + 1, x, y);
                logLine("AI:Mission%1%,Rally,%2%,%3%,%4%,%5%", id, enemyId, n + 1, x, y);
            }
            else
            {
                const std::uint16_t id = addMission(AIMissionKind::Attack, enemyId, n + 2);
                logLine("AI:Mission%1%,Attack,%2%,%3%", id, enemyId, n + 2);
            }
        }
    }
}

// With asEnemy true it asks whether any mission targets hostile group id; with false, whether own
// group id is assigned to any mission.
bool BattleAIState::hasMission(bool asEnemy, std::uint16_t id) const
{
    return std::any_of(missions.begin(), missions.end(), [&](const auto& entry) {
        const AIMission& mission = *entry.second;
        if (asEnemy)
            return mission.enemyGroup == id;
        return std::find(mission.assignedGroups.begin(), mission.assignedGroups.end(), id) !=
               mission.assignedGroups.end();
    });
}

std::uint16_t BattleAIState::assignedStrength(std::uint16_t missionId) const
{
    // Gone groups in the list add nothing, so the sum falls as assigned groups are pruned.
    const AIMission* mission = findMission(missionId);
    if (mission == nullptr)
        return 0;
    int strength = 0;
    for (const std::uint16_t groupId : mission->assignedGroups)
        if (const SquadGroup* group = findGroup(ownGroups, groupId))
            strength += group->strength();
    return static_cast<std::uint16_t>(strength);
}

// Adds the strength of every hostile group except the excluded one whose centre lies no farther
// from the own centre (gx,gy) than the target does and within 60 degrees of the way to the target.
// Example: with v = (4,0), a group at w = (2,1) has ww 5 <= 16 and dot 8, and 4*64 = 256 > 16*5 =
// 80, so it blocks. At w = (1,2) dot is 4, and 64 is not over 80, so it does not.
std::uint16_t BattleAIState::blockingStrength(int tx, int ty, int gx, int gy, std::uint16_t excluded) const
{
    // An excluded id of 0 counts nothing at all.
    if (excluded == 0)
        return 0;
    // The squares and 4*dot*dot are worked in long long.
    const long long vx = tx - gx;
    const long long vy = ty - gy;
    const long long vv = vx * vx + vy * vy;
    int strength = 0;
    for (const auto& enemy : enemyGroups)
    {
        if (enemy.first == excluded)
            continue;
        const long long wx = enemy.second->getCentreX() - gx;
        const long long wy = enemy.second->getCentreY() - gy;
        const long long ww = wx * wx + wy * wy;
        const long long dot = vx * wx + vy * wy;
        // |w| <= |v| and cos(v, w) > 0.5, in whole numbers: a zero vector has the cosine 0 and never blocks.
        if (ww <= vv && dot > 0 && 4 * dot * dot > vv * ww)
            strength += enemy.second->strength();
    }
    return static_cast<std::uint16_t>(strength);
}

// Returns the first mission in id order whose assigned list holds the group, or 0 when none does.
std::uint16_t BattleAIState::missionOfGroup(std::uint16_t groupId) const
{
    for (const auto& entry : missions)
    {
        const std::vector<std::uint16_t>& assigned = entry.second->assignedGroups;
        if (std::find(assigned.begin(), assigned.end(), groupId) != assigned.end())
            return entry.first;
    }
    return 0;
}

// Walking steps when a way exists, otherwise the straight grid distance, so an unreachable target
// still gets a finite cost.
int BattleAIState::wayTo(int x, int y, int tx, int ty) const
{
    const int walked = walkingSteps.steps(x, y, tx, ty);
    return walked >= 0 ? walked : manhattan(x, y, tx, ty);
}

// No score when the mission or the group is gone, or when the target group is gone. The own group
// an Assist supports scores 100 for it.
std::optional<std::int16_t> BattleAIState::missionScore(std::uint16_t missionId, std::uint16_t groupId) const
{
    const AIMission* mission = findMission(missionId);
    const SquadGroup* group = findGroup(ownGroups, groupId);
    if (mission == nullptr || group == nullptr)
        return std::nullopt;
    if (mission->kind == AIMissionKind::Assist && mission->targetX == groupId)
        return static_cast<std::int16_t>(100);
    const int gx = group->getCentreX();
    const int gy = group->getCentreY();
    // Missions short of squads draw groups; over-assigned ones push them away.
    const int shortfall = 3 * (mission->strengthWanted - assignedStrength(missionId));
    if (mission->kind == AIMissionKind::Rally)
        return static_cast<std::int16_t>(50 - wayTo(gx, gy, mission->targetX, mission->targetY) + shortfall);
    const SquadGroup* enemy = findGroup(enemyGroups, mission->enemyGroup);
    const SquadGroup* target = mission->kind == AIMissionKind::Assist ? findGroup(ownGroups, mission->targetX) : enemy;
    if (target == nullptr)
        return std::nullopt;
    const int tx = target->getCentreX();
    const int ty = target->getCentreY();
    // Other kinds score 50 minus the walk to the target centre (the hostile group, or for Assist
    // the supported own group), minus the strength of other hostile groups in the way, plus the
    // shortfall.
    int score = 50 - wayTo(gx, gy, tx, ty) -
                blockingStrength(tx, ty, gx, gy, static_cast<std::uint16_t>(mission->enemyGroup)) + shortfall;
    // Assault prefers groups matched in strength: a group of 3 against a hostile group of 5 loses
    // 4.
    if (mission->kind == AIMissionKind::Assault)
        score -= 2 * std::abs((enemy != nullptr ? enemy->strength() : 0) - group->strength());
    // The int total is cut to int16_t.
    return static_cast<std::int16_t>(score);
}

// Free groups are taken in id order. Each assignment raises assignedStrength for its mission, so a
// later group sees a smaller shortfall there. A group that gets no score from any mission stays
// free.
void BattleAIState::assignGroups()
{
    for (const auto& own : ownGroups)
    {
        const std::uint16_t groupId = own.first;
        if (hasMission(false, groupId))
            continue;
        std::uint16_t best = 0;
        std::optional<std::int16_t> bestScore;
        for (const auto& entry : missions)
        {
            const AIMission& mission = *entry.second;
            const std::optional<std::int16_t> score = missionScore(entry.first, groupId);
            // The group an assisting mission supports takes it before anything else.
            if (mission.kind == AIMissionKind::Assist && mission.targetX == groupId)
            {
                best = entry.first;
                bestScore = score;
                break;
            }
            // Missions come in id order: on equal scores the lower id stays.
            if (score && (!bestScore || *score > *bestScore))
            {
                best = entry.first;
                bestScore = score;
            }
        }
        if (bestScore)
            missions[best]->assignedGroups.push_back(groupId);
    }
}

// A squad with no entry in actions has not acted yet and is not done.
bool BattleAIState::isDone(const Squad* squad) const
{
    const auto found = actions.find(squad);
    return found != actions.end() && found->second >= MaxActionsPerSquad;
}

bool BattleAIState::actOneSquad()
{
    for (const auto& own : ownGroups)
    {
        // 0 when the group has no mission, and actSquad then finds none.
        const std::uint16_t missionId = missionOfGroup(own.first);
        // A copy of the members: an order's scripts run while they are walked.
        const std::vector<Squad*> members = own.second->getMembers();
        for (Squad* squad : members)
            if (!squad->isDead() && !isDone(squad) && actSquad(missionId, squad))
                return true;
    }
    return false;
}

// -1 means the command cannot be ordered now: there is no squad, no such entry in the squad's
// skill table, a skill of Type 0, or a cooldown still running. The three formation commands skip
// the skill data and cost the set-up surcharge plus 2.
float BattleAIState::commandCost(const Squad* squad, const std::string& command) const
{
    if (squad == nullptr)
        return -1.0f;
    if (command == "line" || command == "circular" || command == "loose")
        return squad->getApSurcharge(0) + 2.0f;
    DataLib& data = DataLib::getSingleton();
    const std::string entry = squad->getDataPath() + "/SkillTable/" + command;
    if (data.getElement(entry, false) == nullptr)
        return -1.0f;
    const std::string skill = "StaticData/SkillData/" + command;
    // Each value starts at 0 before its read, so Type, CoolDown, APCost and APType are 0 wherever
    // the read leaves them untouched.
    int type = 0;
    data.getInt(skill + "/Type", type);
    if (type == 0)
        return -1.0f;
    int coolDown = 0;
    data.getInt(entry + "/CoolDown", coolDown);
    if (coolDown > 0)
        return -1.0f;
    float cost = 0.0f;
    data.getFloat(skill + "/APCost", cost);
    int apType = 0;
    data.getInt(skill + "/APType", apType);
    // The surcharge is looked up by the skill's APType.
    return cost + squad->getApSurcharge(apType);
}

// More wounded than half the soldiers, capped at 15, in a squad of more than 10. For 20 soldiers
// the limit is 10, so 11 wounded count; for 40 it is 15, so 16 do; a squad of 10 or fewer never
// counts.
bool BattleAIState::isBadlyHurt(int soldiers, int wounded)
{
    return wounded > std::min(soldiers / 2, 15) && soldiers > 10;
}

// setUp and battle are the surcharges for AP types 0 and 1. Together with position, AP, facing and
// formation they make up the state that finishOrder compares.
BattleAIState::Footprint BattleAIState::footprintOf(const Squad& squad)
{
    Footprint footprint;
    footprint.x = squad.getGridX();
    footprint.y = squad.getGridY();
    footprint.actionPoint = squad.getActionPoint();
    footprint.setUp = squad.getApSurcharge(0);
    footprint.battle = squad.getApSurcharge(1);
    footprint.direction = static_cast<int>(squad.getDirection());
    footprint.formation = static_cast<int>(squad.getFormation());
    return footprint;
}

// Tries one order and returns true when it changed the squad or played a scene. Under 2 AP the
// squad may only turn. Otherwise it first takes the line formation when it can afford it, and that
// alone is the order. Then a squad with a mission, or a badly hurt one, walks to its best cell
// and, if it arrives with AP to spare, attacks, rests or defends.
bool BattleAIState::actSquad(std::uint16_t missionId, Squad* squad)
{
    if (squad == nullptr)
        return false;
    const Footprint before = footprintOf(*squad);
    const float ap = before.actionPoint;
    logLine("AI:%1%,APLeft,%2%", squad->getId(), ap);
    if (ap < turningOnly)
        return turnTowardEnemy(missionId, squad);

    const int soldiers = squad->getUnitNumber();
    int wounded = 0;
    DataLib::getSingleton().getInt(squad->getDataPath() + "/WoundNum", wounded);
    const bool badlyHurt = isBadlyHurt(soldiers, wounded);

    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    if (squad->getFormation() != Formation::Line)
    {
        const float cost = commandCost(squad, "line");
        // !(cost > ap) lets the change through when cost equals ap. The AP left and the set-up
        // cost go into the squad's data before the formation is set.
        if (!(cost > ap))
        {
            logLine("AI:%1%,ChangeFormation,%2%", squad->getId(), static_cast<int>(Formation::Line));
            DataLib& data = DataLib::getSingleton();
            data.setFloat(squad->getDataPath() + "/ActionPoint", ap - cost, true);
            data.setFloat(squad->getDataPath() + "/APSetup", cost, true);
            squad->setFormation(Formation::Line);
            if (scenes != nullptr)
                squadManager->appendCutScene(
                    scenes->makeFormation(squad->getModelId(), static_cast<int>(Formation::Line)));
            return finishOrder(squad, before);
        }
    }

    // Without a mission only a badly hurt squad moves (away from trouble, by the proximity and AP scores).
    const AIMission* mission = findMission(missionId);
    // Returns without finishOrder, so the squad is not marked done and is offered again on the
    // next update.
    if (!badlyHurt && mission == nullptr)
        return false;
    // A walk cut short gives no arrival order this time.
    if (!walkToBestCell(squad, missionId, badlyHurt))
        return finishOrder(squad, before);
    // An arrival order, or one for staying put, needs at least 2 AP left after the walk.
    if (squad->getActionPoint() >= turningOnly)
        orderOnArrival(squad, badlyHurt);
    return finishOrder(squad, before);
}

// Faces the squad toward the member of its mission's hostile group nearest to it. With no mission,
// no hostile group, no member, or the facing already right, it returns false without counting an
// action.
bool BattleAIState::turnTowardEnemy(std::uint16_t missionId, Squad* squad)
{
    const AIMission* mission = findMission(missionId);
    const SquadGroup* enemy = mission != nullptr ? findGroup(enemyGroups, mission->enemyGroup) : nullptr;
    const Squad* nearest = enemy != nullptr ? enemy->nearestMember(squad->getGridX(), squad->getGridY()) : nullptr;
    if (nearest == nullptr)
        return false;
    const Direction direction =
        directionToward(squad->getGridX(), squad->getGridY(), nearest->getGridX(), nearest->getGridY());
    if (direction == squad->getDirection())
        return false;
    const Footprint before = footprintOf(*squad);
    logLine("AI:%1%,ChangeDirection,%2%", squad->getId(), static_cast<int>(direction));
    squad->setDirection(direction);
    if (CutSceneFactory* scenes = CutSceneFactory::getCurrent())
        squadManager->appendCutScene(scenes->makeDirection(squad->getModelId(), static_cast<int>(direction)));
    return finishOrder(squad, before);
}

void BattleAIState::computeMoveRange(const Squad& squad) { rangeMap.computeMoveRange(squad); }

void BattleAIState::clearMoveRange() { rangeMap.clearMoveRange(); }

// Fills the move range, scores every cell in it and walks to the best. Returns true when the squad
// stays or walks the whole path, and false when the walk stops early.
bool BattleAIState::walkToBestCell(Squad* squad, std::uint16_t missionId, bool badlyHurt)
{
    const int sx = squad->getGridX();
    const int sy = squad->getGridY();
    computeMoveRange(*squad);
    RangeMap& range = rangeMap.getRangeMap();
    // Staying put is one of the choices.
    if (sx >= 0 && sy >= 0 && sx < range.mapSize() && sy < range.mapSize() && range.find(sx, sy) == nullptr)
    {
        // The own cell gets a node with score 100 and the squad's current AP, so it competes with
        // the cells of the fill on equal terms.
        RangeNode& own = range.add(sx, sy);
        own.backDirection = 0;
        own.apAtParent = 0.0f;
        own.apLeft = squad->getActionPoint();
        own.score = 100;
    }

    const AIMission* mission = findMission(missionId);
    // With no mission or a badly hurt squad, only hostile proximity (all groups) and the AP
    // reserve count. Rally adds the approach to the rally point. Other missions spare their own
    // hostile group from proximity, and add flanking and approach.
    if (badlyHurt || mission == nullptr)
    {
        scoreGroupProximity(0);
        scoreApReserve();
    }
    else if (mission->kind == AIMissionKind::Rally)
    {
        scoreGroupProximity(0);
        scoreApReserve();
        scoreApproach(missionId, squad);
    }
    else
    {
        const auto enemyGroup = static_cast<std::uint16_t>(mission->enemyGroup);
        scoreGroupProximity(enemyGroup);
        scoreApReserve();
        scoreFlank(enemyGroup);
        scoreApproach(missionId, squad);
    }

    // The best score; the lowest key of the best.
    const RangeNode* best = nullptr;
    // inKeyOrder with a strict > keeps the first node among equal scores.
    for (const RangeNode* node : range.inKeyOrder())
        if (best == nullptr || node->score > best->score)
            best = node;
    // With no node, or with the squad's own cell as best, there is nothing to walk, and true lets
    // actSquad give the arrival order.
    if (best == nullptr || (best->x == sx && best->y == sy))
    {
        clearMoveRange();
        return true;
    }

    // The path is built before the range is cleared. It holds x,y pairs, so the steps taken index
    // it as 2*i and 2*i+1.
    const std::vector<int> path = rangeMap.buildPath(best->x, best->y);
    clearMoveRange();
    unsigned int flags = 0;
    unsigned int steps = 0;
    // moveAlongPath reports in steps how many cells were actually entered.
    squadManager->moveAlongPath(squad, path, flags, steps);
    logLine("AI:%1%,Move,%2%,%3%", squad->getId(), sx, sy);
    std::vector<std::pair<float, float>> entered;
    for (unsigned int i = 0; i < steps; ++i)
    {
        const int x = path[2 * i];
        const int y = path[2 * i + 1];
        logLine("AI:%1%,%2%", x, y);
        entered.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    // The walk first, then what it brought to light (the chain the walk appended).
    CutScene* sighted = squadManager->takeChain();
    if (CutSceneFactory* scenes = CutSceneFactory::getCurrent())
    {
        squadManager->appendCutScene(scenes->makeMove(squad->getModelId(), entered, sx, sy));
        squadManager->appendCutScene(
            scenes->makeDirection(squad->getModelId(), static_cast<int>(squad->getDirection())));
    }
    squadManager->appendCutScene(sighted);
    // Blocked or stopped by a sighting: the squad may go on in a later update.
    return !path.empty() && steps == path.size() / 2;
}

// Attacks the weakest adjacent hostile squad (fewest soldiers, the first found among equals) when
// the attack costs less than the AP left. Otherwise a badly hurt squad rests and any other
// defends, with itself as the target.
void BattleAIState::orderOnArrival(Squad* squad, bool badlyHurt)
{
    const float apLeft = squad->getActionPoint();
    const std::vector<Squad*> enemies = adjacentEnemies(squad);
    const float attackCost = commandCost(squad, "Attack");
    Squad* target = squad;
    const char* skill = "Defence";
    // A cost of -1 is an attack that cannot be ordered, not a cheap one.
    if (!enemies.empty() && attackCost >= 0.0f && attackCost < apLeft)
    {
        target = enemies.front();
        for (Squad* enemy : enemies)
            if (enemy->getUnitNumber() < target->getUnitNumber())
                target = enemy;
        skill = "Attack";
        logLine("AI:%1%,Attack,%2%", squad->getId(), target->getId());
    }
    else if (badlyHurt)
    {
        skill = "Rest";
        logLine("AI:%1%,Rest", squad->getId());
    }
    else
        logLine("AI:%1%,Defence", squad->getId());
    // Back into the chain under construction behind the walk's links; a refused skill leaves the walk's links
    // there, and the replay takes them either way.
    squadManager->appendCutScene(squadManager->useSkill(squad, target, skill));
}

// A changed squad has one more action counted, and an unchanged one is set straight to
// MaxActionsPerSquad. The chain is played either way, and the result is true when either happened.
bool BattleAIState::finishOrder(Squad* squad, const Footprint& before)
{
    // An order that changed nothing of the squad would come out the same next time: its turn is over.
    const bool effective = !(footprintOf(*squad) == before);
    int& count = actions[squad];
    count = effective ? count + 1 : MaxActionsPerSquad;
    const bool played = playChain(squadManager->takeChain());
    return effective || played;
}

// Returns true only when a director sub-state was pushed on the owner for the chain. With no
// chain, no director or no owner, nothing plays.
bool BattleAIState::playChain(CutScene* chain)
{
    if (chain == nullptr)
        return false;
    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    if (scenes == nullptr)
    {
        // Links made without a scene move nothing: brought to their end, they are done with.
        CutScene::finishChain(chain);
        delete chain;
        return false;
    }
    SubBattleState* director = scenes->makeDirector(chain);
    if (director == nullptr)
        return false;
    if (owner == nullptr)
    {
        // Without an owner the director made for the chain is deleted.
        delete director;
        return false;
    }
    owner->pushSubState(director);
    return true;
}

// Lowers scores in a diamond of radius 3 round the centre of each hostile group, except the
// excluded group and groups of strength under 2. The centre loses 4, and cells 1, 2 and 3 steps
// away lose 3, 2 and 1; overlapping diamonds add up.
void BattleAIState::scoreGroupProximity(std::uint16_t excluded)
{
    RangeMap& range = rangeMap.getRangeMap();
    for (const auto& enemy : enemyGroups)
    {
        if (enemy.first == excluded || enemy.second->strength() < 2)
            continue;
        const int cx = enemy.second->getCentreX();
        const int cy = enemy.second->getCentreY();
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -(3 - std::abs(dy)); dx <= 3 - std::abs(dy); ++dx)
                if (RangeNode* node = range.find(cx + dx, cy + dy))
                    node->score = static_cast<std::int16_t>(node->score - (4 - std::abs(dx) - std::abs(dy)));
    }
}

// Nodes with under 4 AP left lose the missing part, worked in double and cut to int16_t: a score
// of 100 with 1.5 AP gives 97.5, stored as 97.
void BattleAIState::scoreApReserve()
{
    for (RangeNode* node : rangeMap.getRangeMap().inKeyOrder())
        if (node->apLeft < 4.0f)
            node->score = static_cast<std::int16_t>(static_cast<double>(node->score) - (4.0 - node->apLeft));
}

// Adds twice the steps a cell saves toward the target over the squad's present cell. With the
// squad 8 steps away, a cell 5 away gains 6 and one 10 away loses 4.
void BattleAIState::scoreApproach(std::uint16_t missionId, const Squad* squad)
{
    const AIMission* mission = findMission(missionId);
    if (mission == nullptr || squad == nullptr)
        return;
    int tx = mission->targetX;
    int ty = mission->targetY;
    if (mission->kind != AIMissionKind::Rally)
    {
        const SquadGroup* target = mission->kind == AIMissionKind::Assist ? findGroup(ownGroups, mission->targetX)
                                                                          : findGroup(enemyGroups, mission->enemyGroup);
        if (target == nullptr)
            return;
        tx = target->getCentreX();
        ty = target->getCentreY();
    }
    // Measured as the squad would walk: the foot of a cliff right below the target is no nearer to it than the
    // bottom of the ramp round the corner, or a squad would wait there for ever. A squad that no way leads from
    // measures every cell as the crow flies, not some one way and some the other.
    const std::vector<RangeNode*> nodes = rangeMap.getRangeMap().inKeyOrder();
    // Element 0 is the squad's own cell, so walked[i+1] belongs to nodes[i].
    std::vector<std::pair<int, int>> cells{{squad->getGridX(), squad->getGridY()}};
    for (const RangeNode* node : nodes)
        cells.emplace_back(node->x, node->y);
    const std::vector<int> walked = walkingSteps.steps(cells, tx, ty);
    const auto way = [&](std::size_t i) {
        // walked.front() < 0 means no way leads from the squad, and then every cell uses
        // manhattan.
        return walked.front() >= 0 && walked[i] >= 0 ? walked[i]
                                                      : manhattan(cells[i].first, cells[i].second, tx, ty);
    };
    const int d0 = way(0);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->score = static_cast<std::int16_t>(nodes[i]->score + 2 * (d0 - way(i + 1)));
}

// Raises the scores of each hostile member's cell and its four neighbours: 2 on the side it faces,
// 6 behind it and 4 on its flanks. The member's own cell counts as south, so a member facing north
// gives its own cell 6.
void BattleAIState::scoreFlank(std::uint16_t enemyGroupId)
{
    const SquadGroup* group = findGroup(enemyGroups, enemyGroupId);
    if (group == nullptr)
        return;
    RangeMap& range = rangeMap.getRangeMap();
    // The cells beside a squad by the side they lie on; its own cell counts as south of it.
    const Direction sides[5] = {Direction::South, Direction::North, Direction::South, Direction::West,
                                Direction::East};
    for (const Squad* member : group->getMembers())
    {
        const Direction facing = member->getDirection();
        for (int k = 0; k < 5; ++k)
        {
            int x = member->getGridX();
            int y = member->getGridY();
            if (k > 0)
                stepToward(sides[k], x, y);
            RangeNode* node = range.find(x, y);
            if (node == nullptr)
                continue;
            // oppositeDirection(facing) marks the cell behind the member.
            const int bonus = sides[k] == facing ? 2 : sides[k] == oppositeDirection(facing) ? 6 : 4;
            node->score = static_cast<std::int16_t>(node->score + bonus);
        }
    }
}

// Uses the same hostile test as isHostile, for living squads exactly one step away, in
// squadManager order. That order decides which squad orderOnArrival picks among those with equally
// few soldiers.
std::vector<Squad*> BattleAIState::adjacentEnemies(const Squad* squad) const
{
    std::vector<Squad*> enemies;
    if (squad == nullptr)
        return enemies;
    const RelationSlot own = slotOfTeam(team);
    for (const auto& other : squadManager->squads)
        if (!other->isDead() && slotOfTeam(other->getTeam()) != own && other->isViewBy(own) &&
            manhattan(other->getGridX(), other->getGridY(), squad->getGridX(), squad->getGridY()) == 1)
            enemies.push_back(other.get());
    return enemies;
}
