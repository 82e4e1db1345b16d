#pragma once

#include "battle/ranges/RangeNode.h"

#include <cstddef>
#include <vector>

/// The cells a range fill reached, keyed by y * N + x on an N x N map. Looking a cell up is an index; walking
/// the nodes goes in ascending key order, the order the range is marked in. Node addresses stay valid until the
/// map is cleared or reset.
class RangeMap
{
public:
    /// Empties the map and sizes it for an N x N map.
    void reset(int mapSize);
    /// Deletes every node; the size stays.
    void clear();

    int mapSize() const { return size; }
    std::size_t count() const { return nodes.size(); }
    bool empty() const { return nodes.empty(); }

    /// The node of the cell, or null (none yet, or the cell lies off the map).
    RangeNode* find(int x, int y);
    const RangeNode* find(int x, int y) const;
    /// A new node for a cell on the map that has none; it starts with only its cell set.
    RangeNode& add(int x, int y);

    /// Every node, in ascending key order.
    std::vector<const RangeNode*> inKeyOrder() const;
    /// The same, writable: the AI scores the nodes it reached.
    std::vector<RangeNode*> inKeyOrder();

private:
    bool onMap(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size; }

    int size = 0;
    /// Per key: the index of its node in `nodes`, or -1.
    std::vector<int> slotOfKey;
    /// Reserved for every cell of the map, so adding never moves a node.
    std::vector<RangeNode> nodes;
};
