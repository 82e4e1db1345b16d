/*
 * Collects a mesh's vertices and triangles and merges whole meshes, plus the small vector helpers
 * the generators build on. addVertex fills positions, normals and uvs together but leaves colours
 * to its callers, while append carries colours across too. Both throw before the vertex count
 * would pass 65535, so every index fits 16 bits.
 */
#include "tools/meshes/Geometry.h"

#include <cmath>
#include <stdexcept>

namespace meshes
{
    std::uint16_t Geometry::addVertex(const Vec3& position, const Vec3& normal, float u, float v)
    {
        // Checked before pushing, so the largest index handed out is 65534 and a throw leaves the
        // arrays untouched.
        if (positions.size() >= 65535)
            throw std::runtime_error("a mesh of more than 65535 vertices does not fit 16-bit indices");
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back({u, v});
        return static_cast<std::uint16_t>(positions.size() - 1);
    }

    void Geometry::addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c)
    {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }

    void Geometry::append(const Geometry& other)
    {
        // Checked on the combined count before any insert, so a throw leaves this geometry as it
        // was.
        if (positions.size() + other.positions.size() > 65535)
            throw std::runtime_error("a mesh of more than 65535 vertices does not fit 16-bit indices");
        // Incoming indices are shifted by the old count: appending a triangle 0, 1, 2 to a
        // four-vertex geometry adds 4, 5, 6.
        const auto base = static_cast<std::uint16_t>(positions.size());
        positions.insert(positions.end(), other.positions.begin(), other.positions.end());
        normals.insert(normals.end(), other.normals.begin(), other.normals.end());
        uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
        colours.insert(colours.end(), other.colours.begin(), other.colours.end());
        for (std::uint16_t i : other.indices)
            indices.push_back(static_cast<std::uint16_t>(base + i));
    }

    Vec3 add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
    Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
    Vec3 scale(const Vec3& a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
    Vec3 cross(const Vec3& a, const Vec3& b)
    {
        return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    }
    float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
    Vec3 normalised(const Vec3& a)
    {
        const float length = std::sqrt(dot(a, a));
        // A zero-length vector gives straight up instead of a division by zero.
        return length > 0.0f ? scale(a, 1.0f / length) : Vec3{0.0f, 1.0f, 0.0f};
    }
}
