#include "support/CellLocator.h"

#include "battle/map/MapFile.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/terrain/CameraGeometry.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/TileLayout.h"
#include "core/Core.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

CellLocator::CellLocator(const MapFile& map)
{
    cells.read(
        map.size, [&map](int x, int y) { return map.terrainType(x, y); },
        [&map](int x, int y) { return map.groundType(x, y); });
}

CellLocator::CellLocator(const CellTypeGrid& cells) : cells(cells) {}

void CellLocator::lookAtCell(int x, int y)
{
    const int size = cells.getSize();
    lookAt(GridGeometry::cellCentre(x, size), GridGeometry::cellCentre(y, size));
}

void CellLocator::lookAtLeader(int x, int y, int direction, int formation)
{
    const int size = cells.getSize();
    SquadModel::FormationOffsets offsets;
    if (!SquadModel::getFormationOffsets(formation, direction, offsets))
        offsets.leader = Ogre::Vector3::ZERO;
    lookAt(GridGeometry::cellCentre(x, size) + offsets.leader.x, GridGeometry::cellCentre(y, size) + offsets.leader.z);
}

void CellLocator::lookAt(float x, float z)
{
    const float bound = CameraGeometry::mapBound(cells.getSize());
    lookAtX = x;
    lookAtZ = z;
    CameraGeometry::clampLookAt(lookAtX, lookAtZ, bound, bound);
}

namespace
{
    /// How far from a cell's border the wall of a cliff or a ramp's side can reach: half the wall's width and
    /// the wander of its line (1.5 and 0.8 in the pieces' shapes), with some to spare.
    constexpr float kWallReach = 3.0f;
    /// The highest a wall's rough rock rises: high ground and a little more.
    constexpr float kWallTop = TileLayout::HighHeight + 1.0f;
    /// Picking a point this near a cell's border may find the cell beside it.
    constexpr float kBorderMargin = 0.3f;

    /// The points of a cell tried for a click, as offsets from its centre, nearest first: the centre, then
    /// rings well inside the cell.
    const std::vector<std::pair<float, float>>& clickOffsets()
    {
        static const std::vector<std::pair<float, float>> offsets = [] {
            std::vector<std::pair<float, float>> all = {{0.0f, 0.0f}};
            for (float ring : {6.0f, 9.0f})
                for (float dx : {-ring, -ring / 2, 0.0f, ring / 2, ring})
                    for (float dz : {-ring, -ring / 2, 0.0f, ring / 2, ring})
                        if (std::max(std::fabs(dx), std::fabs(dz)) == ring)
                            all.emplace_back(dx, dz);
            std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
                return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
            });
            return all;
        }();
        return offsets;
    }
}

float CellLocator::lookAtGround() const
{
    const int size = cells.getSize();
    const int x = GridGeometry::cellAt(lookAtX, size);
    const int y = GridGeometry::cellAt(lookAtZ, size);
    const int type = cells.terrain(x, y);
    // A leader stands on a line from the cell's centre toward a neighbour's. Between a ramp and the high
    // ground above it the ground rises evenly from centre to centre; every other such line is flat this near
    // a centre.
    const float alongX = lookAtX - GridGeometry::cellCentre(x, size);
    const float alongZ = lookAtZ - GridGeometry::cellCentre(y, size);
    if ((alongX == 0.0f) == (alongZ == 0.0f))
        return TileLayout::centreHeight(type);
    const float along = alongX + alongZ;
    const int toward = alongX != 0.0f ? cells.terrain(along > 0.0f ? x + 1 : x - 1, y)
                                      : cells.terrain(x, along > 0.0f ? y + 1 : y - 1);
    const float share = std::fabs(along) / GridGeometry::CellSize;
    const float rise = TileLayout::HighHeight - TileLayout::LowHeight;
    if (type == TileLayout::Ramp && toward == TileLayout::High)
        return TileLayout::LowHeight + rise * share;
    if (type == TileLayout::High && toward == TileLayout::Ramp)
        return TileLayout::HighHeight - rise * share;
    return TileLayout::centreHeight(type);
}

std::vector<int> CellLocator::typesNear(float x, float z) const
{
    const int size = cells.getSize();
    const int cellX = GridGeometry::cellAt(x, size);
    const int cellY = GridGeometry::cellAt(z, size);
    std::vector<int> types;
    for (int y = cellY - 1; y <= cellY + 1; ++y)
        for (int cx = cellX - 1; cx <= cellX + 1; ++cx)
        {
            const float lowX = GridGeometry::cellLow(cx, size);
            const float lowZ = GridGeometry::cellLow(y, size);
            const float outX = std::max({0.0f, lowX - x, x - (lowX + GridGeometry::CellSize)});
            const float outZ = std::max({0.0f, lowZ - z, z - (lowZ + GridGeometry::CellSize)});
            if (outX <= kWallReach && outZ <= kWallReach)
                types.push_back(cells.terrain(cx, y));
        }
    return types;
}

float CellLocator::groundCeiling(float x, float z) const
{
    for (const int type : typesNear(x, z))
        if (type == TileLayout::High || type == TileLayout::Ramp)
            return kWallTop;
    return TileLayout::LowHeight;
}

bool CellLocator::flatHeight(float x, float z, float& height) const
{
    const std::vector<int> types = typesNear(x, z);
    for (std::size_t i = 0; i < types.size(); ++i)
    {
        // Shores slope over much of the water's cells, ramps over the whole of theirs.
        if (types[i] == TileLayout::Water || types[i] == TileLayout::Ramp)
            return false;
        if (TileLayout::centreHeight(types[i]) != TileLayout::centreHeight(types[0]))
            return false;
    }
    height = TileLayout::centreHeight(types[0]);
    return true;
}

bool CellLocator::showsThrough(const CameraGeometry::Placement& view, const CameraGeometry::Point& point, int x,
                               int y) const
{
    const int size = cells.getSize();
    const float lowX = GridGeometry::cellLow(x, size) + kBorderMargin;
    const float lowZ = GridGeometry::cellLow(y, size) + kBorderMargin;
    const float highX = lowX + GridGeometry::CellSize - 2.0f * kBorderMargin;
    const float highZ = lowZ + GridGeometry::CellSize - 2.0f * kBorderMargin;
    const float dx = view.eye.x - point.x;
    const float dy = view.eye.y - point.y;
    const float dz = view.eye.z - point.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (dy <= 0.0f || length <= 0.0f)
        return false;
    // Walk from the point toward the camera until the ray is above every wall: whatever it meets outside the
    // cell first would be picked instead.
    const float step = 0.5f;
    for (float t = step; t < length; t += step)
    {
        const float sx = point.x + dx * t / length;
        const float sy = point.y + dy * t / length;
        const float sz = point.z + dz * t / length;
        if (sy > kWallTop)
            break;
        const bool inside = sx > lowX && sx < highX && sz > lowZ && sz < highZ;
        if (!inside && sy <= groundCeiling(sx, sz))
            return false;
    }
    return true;
}

bool CellLocator::windowPosition(int x, int y, float& windowX, float& windowY) const
{
    return windowPosition(x, y, {}, windowX, windowY);
}

bool CellLocator::windowPosition(int x, int y, const std::vector<WindowArea>& avoided, float& windowX,
                                 float& windowY) const
{
    const int size = cells.getSize();
    const CameraGeometry::Placement view =
        CameraGeometry::place(lookAtX, lookAtZ, lookAtGround(), CameraGeometry::StartDistance);
    const float width = static_cast<float>(Core::WindowWidth);
    const float height = static_cast<float>(Core::WindowHeight);
    const float centreX = GridGeometry::cellCentre(x, size);
    const float centreZ = GridGeometry::cellCentre(y, size);
    for (const auto& offset : clickOffsets())
    {
        CameraGeometry::Point point{centreX + offset.first, 0.0f, centreZ + offset.second};
        const bool centre = offset.first == 0.0f && offset.second == 0.0f;
        if (centre)
            point.y = TileLayout::pickedCentreHeight(cells.terrain(x, y));
        else if (!flatHeight(point.x, point.z, point.y))
            continue;
        float px = 0.0f;
        float py = 0.0f;
        if (!CameraGeometry::toWindow(view, point, width, height, px, py) || px < 0.0f || px > width || py < 0.0f ||
            py > height)
            continue;
        if (std::any_of(avoided.begin(), avoided.end(), [px, py](const WindowArea& area) { return area.contains(px, py); }))
            continue;
        if (!showsThrough(view, point, x, y))
            continue;
        windowX = px;
        windowY = py;
        return true;
    }
    return false;
}
