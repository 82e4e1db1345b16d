/*
 * Builds a ray-picking index over a triangle mesh. The constructor drops incomplete and
 * out-of-range triangles, takes the box of the used vertices, and buckets every triangle into a
 * grid of vertical columns over x and z, stored compactly as offsets (columnStart) into one list
 * (columnTriangles). intersect clips the ray to a slightly grown box, walks the columns it crosses
 * nearest first, and tests only their triangles through testColumn. It stops once a hit lies no
 * farther than the current column's exit. t is the ray parameter of the nearest hit found.
 */
#include "battle_scene/terrain/MeshTriangles.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>
#include <limits>

MeshTriangles::MeshTriangles(std::vector<Ogre::Vector3> vertexList, std::vector<std::uint32_t> indexList)
    : vertices(std::move(vertexList)), indices(std::move(indexList))
{
    // One or two trailing indices that form no triangle are cut off.
    indices.resize(indices.size() - indices.size() % 3);
    // Indices past the vertices would read outside them: such triangles are dropped.
    std::vector<std::uint32_t> valid;
    valid.reserve(indices.size());
    for (std::size_t i = 0; i < indices.size(); i += 3)
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            valid.insert(valid.end(), {indices[i], indices[i + 1], indices[i + 2]});
    indices.swap(valid);

    const std::size_t triangles = triangleCount();
    if (triangles == 0)
    {
        // intersect returns before using any column when no indices remain.
        columnStart.assign(2, 0);
        return;
    }
    // The box spans only vertices that some triangle uses.
    low = high = vertices[indices[0]];
    for (std::uint32_t i : indices)
    {
        low.makeFloor(vertices[i]);
        high.makeCeil(vertices[i]);
    }

    // About two triangles per column, the columns as square as the extent allows.
    const Ogre::Real width = std::max<Ogre::Real>(high.x - low.x, 1e-3f);
    const Ogre::Real depth = std::max<Ogre::Real>(high.z - low.z, 1e-3f);
    // side makes width * depth / side^2 about triangles / 2: a 100 x 100 mesh of 800 triangles
    // gives side = sqrt(10000 / 400) = 5, so 20 x 20 columns.
    const Ogre::Real side = std::sqrt(width * depth / std::max<Ogre::Real>(1, triangles / 2.0f));
    // Capped at 512 per axis, so very dense meshes put more triangles into each column.
    columnsX = std::clamp(static_cast<int>(width / side), 1, 512);
    columnsZ = std::clamp(static_cast<int>(depth / side), 1, 512);
    // Column sizes come from the integer counts, so the columns tile the box exactly.
    columnWidth = width / columnsX;
    columnDepth = depth / columnsZ;

    // The inclusive range of columns touched by the triangle's x-z bounding rectangle.
    auto columnRange = [&](std::size_t first, int& x0, int& z0, int& x1, int& z1) {
        Ogre::Vector3 a = vertices[indices[first]];
        Ogre::Vector3 b = a;
        for (int k = 1; k < 3; ++k)
        {
            a.makeFloor(vertices[indices[first + k]]);
            b.makeCeil(vertices[indices[first + k]]);
        }
        // A little slack, so a triangle on a column border is found from both sides.
        const Ogre::Real slack = 1e-3f;
        x0 = std::clamp(static_cast<int>((a.x - low.x - slack) / columnWidth), 0, columnsX - 1);
        x1 = std::clamp(static_cast<int>((b.x - low.x + slack) / columnWidth), 0, columnsX - 1);
        z0 = std::clamp(static_cast<int>((a.z - low.z - slack) / columnDepth), 0, columnsZ - 1);
        z1 = std::clamp(static_cast<int>((b.z - low.z + slack) / columnDepth), 0, columnsZ - 1);
    };

    // First pass counts the triangles per column; a triangle spanning several columns counts in
    // each.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(columnsX) * columnsZ, 0);
    for (std::size_t i = 0; i < indices.size(); i += 3)
    {
        int x0, z0, x1, z1;
        columnRange(i, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                ++counts[columnIndex(x, z)];
    }
    // Prefix sums: column c owns entries columnStart[c] up to columnStart[c + 1] - 1.
    columnStart.assign(counts.size() + 1, 0);
    for (std::size_t c = 0; c < counts.size(); ++c)
        columnStart[c + 1] = columnStart[c] + counts[c];
    columnTriangles.resize(columnStart.back());
    // Second pass: fill holds each column's next free slot, and the stored value is the triangle's
    // offset into indices.
    std::vector<std::uint32_t> fill(columnStart.begin(), columnStart.end() - 1);
    for (std::size_t i = 0; i < indices.size(); i += 3)
    {
        int x0, z0, x1, z1;
        columnRange(i, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                columnTriangles[fill[columnIndex(x, z)]++] = static_cast<std::uint32_t>(i);
    }
}

bool MeshTriangles::testColumn(int column, const Ogre::Ray& ray, Ogre::Real& best) const
{
    bool found = false;
    for (std::uint32_t k = columnStart[column]; k < columnStart[column + 1]; ++k)
    {
        const std::uint32_t i = columnTriangles[k];
        const std::pair<bool, Ogre::Real> hit = Ogre::Math::intersects(
            ray, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], true, false);
        // Only hits from the triangle's front side count (positive side true, negative side
        // false); best < 0 means nothing found yet.
        if (hit.first && (best < 0 || hit.second < best))
        {
            best = hit.second;
            found = true;
        }
    }
    return found;
}

bool MeshTriangles::intersect(const Ogre::Ray& ray, Ogre::Real& t) const
{
    if (indices.empty())
        return false;
    const Ogre::Vector3& o = ray.getOrigin();
    const Ogre::Vector3& d = ray.getDirection();

    // The stretch of the ray inside the mesh's box (slightly grown, so flat meshes have a thickness).
    const Ogre::Real grow = 1e-2f;
    // enter starts at 0 so that anything behind the ray's origin is ignored.
    Ogre::Real enter = 0;
    Ogre::Real leave = std::numeric_limits<Ogre::Real>::max();
    for (int axis = 0; axis < 3; ++axis)
    {
        const Ogre::Real lo = low[axis] - grow;
        const Ogre::Real hi = high[axis] + grow;
        // A ray parallel to a slab misses unless its origin lies inside that slab.
        if (std::fabs(d[axis]) < 1e-12f)
        {
            if (o[axis] < lo || o[axis] > hi)
                return false;
            continue;
        }
        Ogre::Real t0 = (lo - o[axis]) / d[axis];
        Ogre::Real t1 = (hi - o[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }

    // Walk the columns the ray crosses between entering and leaving the box, nearest first.
    const Ogre::Vector3 start = o + d * enter;
    // The start column is clamped because the grown box reaches slightly past the column grid.
    int cx = std::clamp(static_cast<int>((start.x - low.x) / columnWidth), 0, columnsX - 1);
    int cz = std::clamp(static_cast<int>((start.z - low.z) / columnDepth), 0, columnsZ - 1);
    const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
    const int stepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
    const Ogre::Real infinity = std::numeric_limits<Ogre::Real>::max();
    auto boundary = [&](int c, int step, Ogre::Real origin, Ogre::Real direction, Ogre::Real lowEdge, Ogre::Real size) {
        if (step == 0)
            return infinity;
        // The ray parameter at the column edge in the direction of travel.
        const Ogre::Real edge = lowEdge + (c + (step > 0 ? 1 : 0)) * size;
        return (edge - origin) / direction;
    };
    Ogre::Real nextX = boundary(cx, stepX, o.x, d.x, low.x, columnWidth);
    Ogre::Real nextZ = boundary(cz, stepZ, o.z, d.z, low.z, columnDepth);
    // The ray-parameter length of crossing one full column along each axis.
    const Ogre::Real deltaX = stepX != 0 ? columnWidth / std::fabs(d.x) : infinity;
    const Ogre::Real deltaZ = stepZ != 0 ? columnDepth / std::fabs(d.z) : infinity;

    Ogre::Real best = -1;
    while (true)
    {
        testColumn(columnIndex(cx, cz), ray, best);
        const Ogre::Real columnExit = std::min(std::min(nextX, nextZ), leave);
        // Whatever lies in the columns beyond is farther than the column's exit.
        if ((best >= 0 && best <= columnExit) || columnExit >= leave)
            break;
        // Cross whichever column edge comes first; on a tie the step is taken in z.
        if (nextX < nextZ)
        {
            cx += stepX;
            nextX += deltaX;
        }
        else
        {
            cz += stepZ;
            nextZ += deltaZ;
        }
        // Stepping off the column grid also ends the walk.
        if (cx < 0 || cz < 0 || cx >= columnsX || cz >= columnsZ)
            break;
    }
    if (best < 0)
        return false;
    t = best;
    return true;
}
