#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace meshes
{
    using Vec3 = std::array<float, 3>;

    /// One mesh's triangles as plain arrays, before it becomes an engine mesh: positions, normals, one set
    /// of texture coordinates, optional vertex colours (RGBA), and 16-bit indices in counter-clockwise
    /// order seen from the front.
    struct Geometry
    {
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        std::vector<std::array<float, 2>> uvs;
        std::vector<std::array<float, 4>> colours;
        std::vector<std::uint16_t> indices;
        std::string material;

        std::uint16_t addVertex(const Vec3& position, const Vec3& normal, float u, float v);
        void addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
        /// Appends another geometry (same layout), offsetting its indices.
        void append(const Geometry& other);
    };

    Vec3 add(const Vec3& a, const Vec3& b);
    Vec3 sub(const Vec3& a, const Vec3& b);
    Vec3 scale(const Vec3& a, float k);
    Vec3 cross(const Vec3& a, const Vec3& b);
    float dot(const Vec3& a, const Vec3& b);
    Vec3 normalised(const Vec3& a);
}
