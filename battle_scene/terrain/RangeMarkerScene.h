#pragma once

#include "battle/ranges/RangeScene.h"
#include "battle_scene/terrain/AreaMarker.h"
#include "battle_scene/terrain/MoveArrowMarker.h"

#include <memory>
#include <vector>

/// The battle scene's side of the player's ranges: the marked cells as an AreaMarker in "CUBE_BLUE" and the
/// path arrows. Made at start-up beside the terrain, it makes itself the current range scene and stops being
/// it when it goes.
class RangeMarkerScene : public RangeScene
{
public:
    static constexpr const char* Material = "CUBE_BLUE";

    RangeMarkerScene();
    ~RangeMarkerScene() override;
    RangeMarkerScene(const RangeMarkerScene&) = delete;
    RangeMarkerScene& operator=(const RangeMarkerScene&) = delete;

    void markCells(const std::vector<int>& cells) override;
    void addArrows(int count) override;
    /// An index without an arrow changes nothing.
    void placeArrow(int index, int x, int y, int backDirection) override;
    void hideArrow(int index) override;
    void clearRange() override;

    /// The marked cells, or null.
    const AreaMarker* getMarker() const { return marker.get(); }
    const std::vector<std::unique_ptr<MoveArrowMarker>>& getArrows() const { return arrows; }

private:
    MoveArrowMarker* arrowAt(int index) const;

    std::unique_ptr<AreaMarker> marker;
    std::vector<std::unique_ptr<MoveArrowMarker>> arrows;
};
