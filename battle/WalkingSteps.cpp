#include "battle/WalkingSteps.h"

#include "battle/BattleMap.h"

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <tuple>

void WalkingSteps::forget()
{
    size = 0;
    open.clear();
    best.clear();
    reached.clear();
    settled.clear();
    wanted.clear();
    search = 0;
}

void WalkingSteps::fitMap()
{
    const int mapSize = BattleMap::getSingleton().size;
    if (mapSize == size)
        return;
    forget();
    size = mapSize > 0 ? mapSize : 0;
    const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    open.assign(cells, -1);
    best.assign(cells, 0);
    reached.assign(cells, 0);
    settled.assign(cells, 0);
    wanted.assign(cells, 0);
}

bool WalkingSteps::isPassable(int key)
{
    std::int8_t& known = open[static_cast<std::size_t>(key)];
    if (known < 0)
        known = BattleMap::getSingleton().isPassable(key % size, key / size) ? 1 : 0;
    return known == 1;
}

int WalkingSteps::steps(int x, int y, int tx, int ty) { return steps({{x, y}}, tx, ty).front(); }

std::vector<int> WalkingSteps::steps(const std::vector<std::pair<int, int>>& cells, int tx, int ty)
{
    std::vector<int> result(cells.size(), -1);
    fitMap();
    const auto onMap = [this](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size; };
    if (cells.empty() || !onMap(tx, ty))
        return result;
    if (++search == 0)
    {
        // Once in four billion searches the numbers start again: no record may look current by chance.
        std::fill(reached.begin(), reached.end(), 0u);
        std::fill(settled.begin(), settled.end(), 0u);
        std::fill(wanted.begin(), wanted.end(), 0u);
        search = 1;
    }
    const int target = ty * size + tx;

    // The cells asked about; the search looks toward the ring round the first of them that holds them all.
    const int cx = cells.front().first;
    const int cy = cells.front().second;
    int radius = 0;
    int left = 0;
    for (const auto& [x, y] : cells)
    {
        if (!onMap(x, y))
            continue;
        const int key = y * size + x;
        // No walk ends on a cell that cannot be entered, but the target's own.
        if (key != target && !isPassable(key))
            continue;
        radius = std::max(radius, std::abs(x - cx) + std::abs(y - cy));
        if (wanted[static_cast<std::size_t>(key)] != search)
        {
            wanted[static_cast<std::size_t>(key)] = search;
            ++left;
        }
    }
    // Never more than the steps left to the nearest cell asked about, and never more by one step than the
    // neighbour's guess: the first time a cell is taken from the queue its steps are final.
    const auto guess = [&](int key) {
        const int d = std::abs(key % size - cx) + std::abs(key / size - cy) - radius;
        return d > 0 ? d : 0;
    };

    // Smallest steps + guess first; among those the deepest, which heads straight for the cells asked about.
    using Entry = std::tuple<int, int, int>; // steps + guess, -steps, key
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    best[static_cast<std::size_t>(target)] = 0;
    reached[static_cast<std::size_t>(target)] = search;
    queue.emplace(guess(target), 0, target);
    while (left > 0 && !queue.empty())
    {
        const auto [f, negativeSteps, key] = queue.top();
        queue.pop();
        const std::size_t k = static_cast<std::size_t>(key);
        if (settled[k] == search || best[k] != -negativeSteps)
            continue;
        settled[k] = search;
        if (wanted[k] == search)
            --left;
        const int x = key % size;
        const int y = key / size;
        const int next = best[k] + 1;
        const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : neighbours)
        {
            if (!onMap(n[0], n[1]))
                continue;
            const int nkey = n[1] * size + n[0];
            const std::size_t nk = static_cast<std::size_t>(nkey);
            if (settled[nk] == search || (reached[nk] == search && best[nk] <= next) || !isPassable(nkey))
                continue;
            best[nk] = next;
            reached[nk] = search;
            queue.emplace(next + guess(nkey), -next, nkey);
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const auto [x, y] = cells[i];
        if (!onMap(x, y))
            continue;
        const std::size_t k = static_cast<std::size_t>(y * size + x);
        if (wanted[k] == search && settled[k] == search)
            result[i] = best[k];
    }
    return result;
}
