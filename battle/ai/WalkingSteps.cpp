#include "battle/ai/WalkingSteps.h"

#include "battle/map/BattleMap.h"

#include <algorithm>

void WalkingSteps::forget()
{
    size = 0;
    blank.clear();
    fields.clear();
}

void WalkingSteps::fitMap()
{
    const int mapSize = BattleMap::getSingleton().size;
    if (mapSize != size)
    {
        forget();
        size = mapSize > 0 ? mapSize : 0;
    }
    if (!blank.empty() || size <= 0)
        return;
    // The map with a frame of shut cells round it, so that a step never needs to ask whether it leaves the map.
    const std::vector<std::int8_t> open = BattleMap::getSingleton().passableCells();
    const int side = size + 2;
    blank.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), Shut);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (open[static_cast<std::size_t>(y * size + x)] == 1)
                blank[framed(x, y)] = NotReached;
}

std::size_t WalkingSteps::framed(int x, int y) const
{
    return static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(size + 2) + static_cast<std::size_t>(x + 1);
}

const std::vector<std::int16_t>& WalkingSteps::fieldOf(int tx, int ty)
{
    const int target = ty * size + tx;
    const auto known = fields.find(target);
    if (known != fields.end())
        return known->second;
    if (fields.size() >= MaxTargets)
        fields.clear();
    // The largest map has 13,225 cells: no way is longer than that, and every count fits 16 bits.
    std::vector<std::int16_t>& field = fields[target];
    field = blank;
    const std::size_t side = static_cast<std::size_t>(size) + 2;
    // Breadth first: a cell is first reached by one of its shortest ways. The frame stops every walk at the
    // map's edge; each cell joins the queue once.
    std::int16_t* const steps = field.data();
    frontier.resize(field.size());
    std::uint32_t* const queue = frontier.data();
    std::size_t head = 0;
    std::size_t tail = 0;
    const auto start = static_cast<std::uint32_t>(framed(tx, ty));
    steps[start] = 0;
    queue[tail++] = start;
    while (head < tail)
    {
        const std::uint32_t cell = queue[head++];
        const auto next = static_cast<std::int16_t>(steps[cell] + 1);
        const auto reach = [&](std::size_t neighbour) {
            if (steps[neighbour] == NotReached)
            {
                steps[neighbour] = next;
                queue[tail++] = static_cast<std::uint32_t>(neighbour);
            }
        };
        reach(cell - 1);
        reach(cell + 1);
        reach(cell - side);
        reach(cell + side);
    }
    return field;
}

int WalkingSteps::steps(int x, int y, int tx, int ty) { return steps({{x, y}}, tx, ty).front(); }

std::vector<int> WalkingSteps::steps(const std::vector<std::pair<int, int>>& cells, int tx, int ty)
{
    std::vector<int> result(cells.size(), -1);
    fitMap();
    const auto onMap = [this](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size; };
    if (cells.empty() || !onMap(tx, ty))
        return result;
    const std::vector<std::int16_t>& field = fieldOf(tx, ty);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const auto [x, y] = cells[i];
        if (onMap(x, y))
            result[i] = std::max<int>(field[framed(x, y)], -1);
    }
    return result;
}
