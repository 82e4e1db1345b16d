#pragma once

#include "battle_scene/terrain/CameraGeometry.h"
#include "battle_scene/terrain/CellTypeGrid.h"

#include <vector>

class MapFile;

/// Where the cells of a battle map show in the game's window, for the tests and the whole-program walks that
/// click them (tests/scripts/cell_locator answers the walks with it). It places the camera as the game does
/// (`CameraGeometry`, the starting distance) over a look-at point that the caller follows: the game moves it
/// only through the map script's "SetCamera" (a cell's centre), a walk's replay (the walker's leader) and the
/// edge scrolling, which a walk avoids. The ground heights come from the cells' terrain types
/// (`TileLayout::centreHeight`, and the even rise of a ramp), exact where the camera can look.
class CellLocator
{
public:
    /// The terrain types of the map's cells; the look-at point starts at the map's middle, as a new
    /// battlefield's does.
    explicit CellLocator(const MapFile& map);
    explicit CellLocator(const CellTypeGrid& cells);

    /// The look-at point of "SetCamera" on the cell (x, y): its centre.
    void lookAtCell(int x, int y);
    /// The look-at point after a walk that ended on cell (x, y) facing `direction` (0 North, 1 South, 2 West,
    /// 3 East) in `formation`: the replay follows the leader, who stands off the cell's centre by the
    /// formation's leader place. The last frame of the replay may leave it a little short of there: a few
    /// pixels off, which a click well inside a cell does not notice.
    void lookAtLeader(int x, int y, int direction, int formation);
    /// Any world point, kept on the map as the camera keeps it.
    void lookAt(float x, float z);

    /// A part of the window (pixels) that a pointer must keep out of: a panel of the HUD over the battlefield,
    /// or the edges where the pointer scrolls the camera.
    struct WindowArea
    {
        float x, y, width, height;
        bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };

    /// Where in the game's window (pixels) the player points to pick cell (x, y): its centre, or, when the
    /// cliff of a high cell nearer the camera hides the centre, the point of the cell nearest its centre that
    /// shows. False when no point of the cell shows inside the window.
    bool windowPosition(int x, int y, float& windowX, float& windowY) const;
    /// The same, outside the given areas: a cell whose centre lies under a panel is picked at a point of it
    /// that shows beside the panel. False when no such point shows.
    bool windowPosition(int x, int y, const std::vector<WindowArea>& avoided, float& windowX, float& windowY) const;

    float getLookAtX() const { return lookAtX; }
    float getLookAtZ() const { return lookAtZ; }
    const CellTypeGrid& getCells() const { return cells; }

private:
    /// The ground height under the look-at point.
    float lookAtGround() const;
    /// Whether the ray from the camera to the ground point meets nothing outside the cell (x, y) before it.
    bool showsThrough(const CameraGeometry::Placement& view, const CameraGeometry::Point& point, int x, int y) const;
    /// The terrain types of the cells within a wall's reach of a world point (its own among them).
    std::vector<int> typesNear(float x, float z) const;
    /// The highest the ground can reach at a world point, with the cliffs' and ramps' walls made a little
    /// wider and higher than they are: the height picking would hit there is never above it.
    float groundCeiling(float x, float z) const;
    /// The ground height at a world point where it is flat (no cell of another height, no ramp, within the
    /// reach of a wall); false elsewhere.
    bool flatHeight(float x, float z, float& height) const;

    CellTypeGrid cells;
    float lookAtX = 0.0f;
    float lookAtZ = 0.0f;
};
