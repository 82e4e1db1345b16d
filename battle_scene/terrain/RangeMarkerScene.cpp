/*
 * Keeps at most one AreaMarker for the marked cells and a list of arrows; each owns its scene
 * objects, so replacing or clearing the range frees them simply by dropping the owner. Arrows are
 * addressed by their index in the order addArrows made them.
 */
#include "battle_scene/terrain/RangeMarkerScene.h"

RangeMarkerScene::RangeMarkerScene() { setCurrent(this); }

RangeMarkerScene::~RangeMarkerScene()
{
    clearRange();
    if (getCurrent() == this)
        setCurrent(nullptr);
}

void RangeMarkerScene::markCells(const std::vector<int>& cells)
{
    // The old marker goes before the new one is made, so the two never stand in the scene at once.
    marker.reset();
    marker = std::make_unique<AreaMarker>(Material, cells);
}

void RangeMarkerScene::addArrows(int count)
{
    for (int i = 0; i < count; ++i)
        arrows.push_back(std::make_unique<MoveArrowMarker>());
}

MoveArrowMarker* RangeMarkerScene::arrowAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= arrows.size())
        return nullptr;
    return arrows[index].get();
}

void RangeMarkerScene::placeArrow(int index, int x, int y, int backDirection)
{
    if (MoveArrowMarker* arrow = arrowAt(index))
        arrow->place(x, y, backDirection);
}

void RangeMarkerScene::hideArrow(int index)
{
    if (MoveArrowMarker* arrow = arrowAt(index))
        arrow->hide();
}

void RangeMarkerScene::clearRange()
{
    arrows.clear();
    marker.reset();
}
