#pragma once

#include <vector>

/// What the player's ranges ask of the battle's scene, without the rules knowing the engine: mark the cells of
/// a range on the terrain, keep a number of path arrows, put one on a cell or hide it, and take it all down.
/// The scene side answers it and makes itself the current one; with none (the rules tested without an engine)
/// the ranges are worked out and nothing is shown.
class RangeScene
{
public:
    virtual ~RangeScene() = default;

    static RangeScene* getCurrent() { return current; }
    static void setCurrent(RangeScene* scene) { current = scene; }

    /// Marks the cells (pairs x0, y0, x1, y1, ...) in place of any cells marked before.
    virtual void markCells(const std::vector<int>& cells) = 0;
    /// Makes count more path arrows, hidden.
    virtual void addArrows(int count) = 0;
    /// Puts arrow index on a cell, pointing the way the path enters it (the back direction of the cell's node:
    /// where its parent lies), and shows it.
    virtual void placeArrow(int index, int x, int y, int backDirection) = 0;
    virtual void hideArrow(int index) = 0;
    /// Takes down the marked cells and every arrow.
    virtual void clearRange() = 0;

private:
    static inline RangeScene* current = nullptr;
};
