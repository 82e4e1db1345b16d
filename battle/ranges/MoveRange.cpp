#include "battle/ranges/MoveRange.h"

#include "battle/map/BattleMap.h"
#include "battle/orders/OrderRules.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/RelationSlot.h"
#include "battle/squads/Squad.h"
#include "core/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace
{
    enum Openness : std::uint8_t
    {
        Unknown = 0,
        Open = 1,
        Shut = 2
    };

    // The four neighbours in the order the fill tries them, with the way back from each to the cell it came
    // from (a Direction).
    constexpr int neighbourDx[4] = {-1, 1, 0, 0};
    constexpr int neighbourDy[4] = {0, 0, -1, 1};
    constexpr int neighbourBack[4] = {3, 2, 1, 0};

    // One step from a cell toward its parent, by the node's back direction.
    void stepBack(int backDirection, int& x, int& y)
    {
        switch (backDirection)
        {
        case 0: --y; break;
        case 1: ++y; break;
        case 2: --x; break;
        default: ++x; break;
        }
    }

    bool skillAccepts(int skillType, const Squad& target)
    {
        return OrderRules::acceptsTarget(skillType, teamRelationIndex(target.getTeam()));
    }
}

void MoveRange::setSquad(const Squad& rangeSquad, int team)
{
    squad = &rangeSquad;
    viewTeam = team;
    beginFill();
    clear();
}

void MoveRange::beginFill()
{
    const int size = BattleMap::getSingleton().size;
    if (rangeMap.mapSize() != size)
        rangeMap.reset(size);
    else
        rangeMap.clear();
    const std::size_t cells = static_cast<std::size_t>(rangeMap.mapSize()) * rangeMap.mapSize();
    openness.assign(cells, Unknown);
    costs.assign(cells, std::numeric_limits<float>::quiet_NaN());
    negativeCostLogged = false;
    originX = squad->getGridX();
    originY = squad->getGridY();
    cavalry = squad->isMounted();
}

const Squad* MoveRange::seenSquadAt(int x, int y) const
{
    return SquadManager::getSingleton().squadAt(x, y, viewTeam, true);
}

bool MoveRange::isOpen(int x, int y)
{
    const int size = rangeMap.mapSize();
    if (x < 0 || y < 0 || x >= size || y >= size)
        return false;
    // The squad stands on its own cell; its own side might not count it as seen, so it is refused by name.
    if (x == originX && y == originY)
        return false;
    const auto read = [&] { return BattleMap::getSingleton().isPassable(x, y) && seenSquadAt(x, y) == nullptr; };
    if (!filling)
        return read();
    std::uint8_t& state = openness[y * size + x];
    if (state == Unknown)
        state = read() ? Open : Shut;
    return state == Open;
}

float MoveRange::costOf(int x, int y)
{
    float uncached = std::numeric_limits<float>::quiet_NaN();
    float& cost = filling ? costs[y * rangeMap.mapSize() + x] : uncached;
    if (std::isnan(cost))
    {
        bool negative = false;
        cost = BattleMap::getSingleton().getStepCost(x, y, cavalry, &negative);
        if (negative && !negativeCostLogged)
        {
            GameLog::critical("The AP cost of cell (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is below 0; such a step counts as free");
            negativeCostLogged = true;
        }
    }
    return cost;
}

bool MoveRange::canEnterCell(int x, int y, float& ap)
{
    if (squad == nullptr)
        return false;
    const float parentAp = ap;
    if (const RangeNode* node = rangeMap.find(x, y))
    {
        if (!(parentAp > node->apAtParent))
            return false;
    }
    else if (!isOpen(x, y))
        return false;
    const float cost = costOf(x, y);
    ap = cost;
    return cost <= parentAp;
}

int MoveRange::checkApproachCell(int x, int y, float& ap, int skillType, float skillCost)
{
    if (squad == nullptr || (x == originX && y == originY))
        return Refused;
    const float parentAp = ap;
    const Squad* seen = x >= 0 ? seenSquadAt(x, y) : nullptr;
    // A seen squad's cell holds a target node at most: reached again from a better parent it must not turn
    // into a cell to walk through.
    if (seen == nullptr && canEnterCell(x, y, ap))
        return Entered;
    if (const RangeNode* node = rangeMap.find(x, y); node != nullptr && !(parentAp > node->apAtParent))
        return Refused;
    if (seen == nullptr || skillCost > parentAp)
        return Refused;
    ap = skillCost;
    return skillAccepts(skillType, *seen) ? Target : Refused;
}

template <class StepRule>
void MoveRange::fill(StepRule step)
{
    beginFill();
    // The map and the squads stand still while the fill runs, so what it reads of a cell holds till its end.
    filling = true;
    const float squadAp = squad->getActionPoint();
    // First in, first out; the read index walks it and nothing is removed, so a cell improved later is simply
    // queued again.
    std::vector<std::pair<int, int>> queue;
    queue.reserve(openness.size() + 1);
    queue.emplace_back(originX, originY);
    for (std::size_t read = 0; read < queue.size(); ++read)
    {
        const auto [cx, cy] = queue[read];
        // A later, better path may have raised the cell's AP since it was queued.
        const float cellAp = cx == originX && cy == originY ? squadAp : rangeMap.find(cx, cy)->apLeft;
        for (int k = 0; k < 4; ++k)
        {
            const int nx = cx + neighbourDx[k];
            const int ny = cy + neighbourDy[k];
            float ap = cellAp;
            const int result = step(nx, ny, ap);
            if (result == Refused)
                continue;
            if (result == Entered)
                queue.emplace_back(nx, ny);
            RangeNode* node = rangeMap.find(nx, ny);
            if (node == nullptr)
                node = &rangeMap.add(nx, ny);
            node->apAtParent = cellAp;
            node->apLeft = cellAp - ap;
            node->backDirection = neighbourBack[k];
        }
    }
    filling = false;
    startMarks();
    markCell(originX, originY);
    for (const RangeNode* node : rangeMap.inKeyOrder())
        markCell(node->x, node->y);
}

void MoveRange::computeMoveRange()
{
    if (squad == nullptr)
        return;
    fill([this](int x, int y, float& ap) { return canEnterCell(x, y, ap) ? Entered : Refused; });
}

void MoveRange::computeApproachRange(int skillType, float skillCost)
{
    if (squad == nullptr)
        return;
    fill([this, skillType, skillCost](int x, int y, float& ap) {
        return checkApproachCell(x, y, ap, skillType, skillCost);
    });
}

void MoveRange::computeTargetCells(int skillType, int minRange, int maxRange)
{
    if (squad == nullptr)
        return;
    rangeMap.clear();
    const BattleMap& map = BattleMap::getSingleton();
    if (rangeMap.mapSize() != map.size)
        rangeMap.reset(map.size);
    startMarks();
    const long long sx = squad->getGridX();
    const long long sy = squad->getGridY();
    // Only the map's cells can be kept, so the scan stays on it (a huge MaxRange costs nothing more); the
    // order of the cells is the full scan's.
    const long long last = map.size - 1;
    const long long iFrom = std::max(sx - maxRange, 0LL);
    const long long iTo = std::min(sx + maxRange, last);
    const long long jFrom = std::max(sy - maxRange, 0LL);
    const long long jTo = std::min(sy + maxRange, last);
    for (long long i = iFrom; i <= iTo; ++i)
        for (long long j = jFrom; j <= jTo; ++j)
        {
            const long long across = std::llabs(i - sx);
            const long long along = std::llabs(j - sy);
            const long long d = across + along;
            if (d < minRange || d > maxRange)
                continue;
            // Beyond the first ring a type 6 skill does not reach along the straight lines.
            if (skillType == 6 && ((across == 0 && along > 1) || (along == 0 && across > 1)))
                continue;
            const int x = static_cast<int>(i);
            const int y = static_cast<int>(j);
            if (!map.isPassable(x, y))
                continue;
            if (const Squad* seen = seenSquadAt(x, y))
            {
                const bool playersSide = teamRelationIndex(seen->getTeam()) == RelationSlot::Player;
                if ((skillType == 2 || skillType == 7) && playersSide)
                    continue;
                if (skillType == 3 && !playersSide)
                    continue;
            }
            markCell(x, y);
        }
}

void MoveRange::startMarks()
{
    marked.clear();
    markedCells.assign(static_cast<std::size_t>(rangeMap.mapSize()) * rangeMap.mapSize(), 0);
}

void MoveRange::markCell(int x, int y)
{
    marked.push_back(x);
    marked.push_back(y);
    const int size = rangeMap.mapSize();
    if (x >= 0 && y >= 0 && x < size && y < size)
        markedCells[y * size + x] = 1;
}

bool MoveRange::isMarked(int x, int y) const
{
    const int size = rangeMap.mapSize();
    if (x < 0 || y < 0 || x >= size || y >= size || markedCells.empty())
        return false;
    return markedCells[y * size + x] != 0;
}

std::vector<int> MoveRange::buildPath(int x, int y) const
{
    if (squad == nullptr)
        return {};
    const int sx = squad->getGridX();
    const int sy = squad->getGridY();
    std::vector<std::pair<int, int>> backward;
    int cx = x;
    int cy = y;
    while (cx != sx || cy != sy)
    {
        const RangeNode* node = rangeMap.find(cx, cy);
        // No path is longer than the range has cells: a longer walk back has lost its way.
        if (node == nullptr || backward.size() >= rangeMap.count())
            return {};
        backward.emplace_back(cx, cy);
        stepBack(node->backDirection, cx, cy);
    }
    std::vector<int> path;
    path.reserve(backward.size() * 2);
    for (auto cell = backward.rbegin(); cell != backward.rend(); ++cell)
    {
        path.push_back(cell->first);
        path.push_back(cell->second);
    }
    return path;
}

std::vector<MoveRange::Arrow> MoveRange::arrowsToward(int x, int y, std::size_t count) const
{
    std::vector<Arrow> arrows(count);
    if (squad == nullptr || !isMarked(x, y))
        return arrows;
    const int sx = squad->getGridX();
    const int sy = squad->getGridY();
    int cx = x;
    int cy = y;
    for (Arrow& arrow : arrows)
    {
        if (cx == sx && cy == sy)
            break;
        const RangeNode* node = rangeMap.find(cx, cy);
        if (node == nullptr)
            break;
        arrow.shown = true;
        arrow.x = cx;
        arrow.y = cy;
        arrow.backDirection = node->backDirection;
        stepBack(node->backDirection, cx, cy);
    }
    return arrows;
}

std::size_t MoveRange::arrowCount() const
{
    if (squad == nullptr)
        return 0;
    const float ap = squad->getActionPoint();
    if (!(ap > 0.0f))
        return 0;
    const std::size_t cap = rangeMap.count();
    if (ap >= static_cast<float>(cap))
        return cap;
    return static_cast<std::size_t>(std::ceil(ap));
}

void MoveRange::clear()
{
    rangeMap.clear();
    marked.clear();
    std::fill(markedCells.begin(), markedCells.end(), 0);
}
