#pragma once

#include <OgreRay.h>
#include <OgreVector.h>

#include <cstdint>
#include <vector>

/// The triangles of one mesh in its own space, sorted into a grid of columns over the mesh's x-z extent, so
/// that a ray is tested only against the triangles of the columns it crosses, nearest first. The ground of a
/// large map has 32 768 triangles; a height query crosses one column of a few of them.
class MeshTriangles
{
public:
    /// Triangles (i, i + 1, i + 2) of `indices` into `vertices`.
    MeshTriangles(std::vector<Ogre::Vector3> vertices, std::vector<std::uint32_t> indices);

    /// The nearest triangle the ray meets from its front side (counter-clockwise seen from the ray's
    /// origin), at t >= 0 in units of the ray's direction; false when it meets none.
    bool intersect(const Ogre::Ray& ray, Ogre::Real& t) const;

    std::size_t triangleCount() const { return indices.size() / 3; }

private:
    bool testColumn(int column, const Ogre::Ray& ray, Ogre::Real& best) const;
    int columnIndex(int cx, int cz) const { return cz * columnsX + cx; }

    std::vector<Ogre::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    Ogre::Vector3 low = Ogre::Vector3::ZERO;
    Ogre::Vector3 high = Ogre::Vector3::ZERO;
    int columnsX = 1;
    int columnsZ = 1;
    Ogre::Real columnWidth = 1;
    Ogre::Real columnDepth = 1;
    /// Triangles of column c: columnTriangles[columnStart[c] .. columnStart[c + 1]), as first indices.
    std::vector<std::uint32_t> columnStart;
    std::vector<std::uint32_t> columnTriangles;
};
