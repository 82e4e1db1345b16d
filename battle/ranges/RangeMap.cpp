/*
 * Nodes sit in a vector reserved for every cell, and a per-key slot table points into it. add
 * appends a node and records its slot, find reads the slot, and inKeyOrder walks the table so that
 * nodes come out by key whatever order they were added in. reset must run before any add.
 */
#include "battle/ranges/RangeMap.h"

void RangeMap::reset(int mapSize)
{
    // A negative size becomes 0, so the tables are empty and every find returns null.
    size = mapSize > 0 ? mapSize : 0;
    nodes.clear();
    nodes.reserve(static_cast<std::size_t>(size) * size);
    slotOfKey.assign(static_cast<std::size_t>(size) * size, -1);
}

void RangeMap::clear()
{
    // Only the keys in use are reset: a fill on a large map often reaches a small part of it.
    for (const RangeNode& node : nodes)
        slotOfKey[node.y * size + node.x] = -1;
    nodes.clear();
}

RangeNode* RangeMap::find(int x, int y)
{
    if (!onMap(x, y))
        return nullptr;
    const int slot = slotOfKey[y * size + x];
    return slot < 0 ? nullptr : &nodes[slot];
}

const RangeNode* RangeMap::find(int x, int y) const { return const_cast<RangeMap*>(this)->find(x, y); }

RangeNode& RangeMap::add(int x, int y)
{
    // The slot is the index the node is about to take. Because the vector was reserved for N*N
    // nodes, emplace_back never moves the nodes already added.
    slotOfKey[y * size + x] = static_cast<int>(nodes.size());
    RangeNode& node = nodes.emplace_back();
    node.x = x;
    node.y = y;
    return node;
}

std::vector<const RangeNode*> RangeMap::inKeyOrder() const
{
    std::vector<RangeNode*> writable = const_cast<RangeMap*>(this)->inKeyOrder();
    return std::vector<const RangeNode*>(writable.begin(), writable.end());
}

std::vector<RangeNode*> RangeMap::inKeyOrder()
{
    std::vector<RangeNode*> ordered;
    ordered.reserve(nodes.size());
    // On a 3x3 map, nodes added at keys 7 and then 2 come out as 2, 7. Each call scans all N*N
    // keys.
    for (const int slot : slotOfKey)
        if (slot >= 0)
            ordered.push_back(&nodes[slot]);
    return ordered;
}
