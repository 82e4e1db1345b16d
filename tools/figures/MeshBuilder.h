#pragma once

#include "tools/figures/FigureAtlas.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMatrix4.h>
#include <OgreMesh.h>
#include <OgreVector.h>

#include <string>
#include <vector>

namespace figures
{
    /// A rectangle of texture coordinates: (u0, v0) the top-left corner, (u1, v1) the bottom-right.
    struct UvRect
    {
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 1.0f;
        float v1 = 1.0f;

        /// The point at fractions (s across, t down) of the rectangle.
        Ogre::Vector2 at(float s, float t) const { return Ogre::Vector2(u0 + (u1 - u0) * s, v0 + (v1 - v0) * t); }
        /// The part between fractions s0..s1 across and t0..t1 down.
        UvRect part(float s0, float t0, float s1, float t1) const;
    };

    /// A patch of an atlas as texture coordinates, drawn in by a pixel and a half so that filtering never
    /// reaches the neighbouring patch.
    UvRect uvOf(const PatchRect& rect);
    inline UvRect uvOf(BodyPatch patch) { return uvOf(bodyPatch(patch)); }
    inline UvRect uvOf(ArmsPatch patch) { return uvOf(armsPatch(patch)); }

    /// The texture of each face of a box.
    struct BoxUv
    {
        UvRect front; ///< +z
        UvRect back;  ///< -z
        UvRect sides; ///< +x and -x
        UvRect top;   ///< +y
        UvRect bottom;

        BoxUv() = default;
        BoxUv(const UvRect& all) : front(all), back(all), sides(all), top(all), bottom(all) {}
    };

    /// Gathers the triangles of one rigidly skinned figure (every vertex follows exactly one bone) and turns
    /// them into an engine mesh with one sub-mesh and one material. Shapes are given in their own frame and
    /// placed by the current transform.
    class MeshBuilder
    {
    public:
        struct Vertex
        {
            Ogre::Vector3 position;
            Ogre::Vector3 normal;
            Ogre::Vector2 uv;
            unsigned short bone;
        };

        void setTransform(const Ogre::Matrix4& transform) { current = transform; }
        void resetTransform() { current = Ogre::Matrix4::IDENTITY; }
        const Ogre::Matrix4& transform() const { return current; }

        /// A box between two corners.
        void box(const Ogre::Vector3& low, const Ogre::Vector3& high, unsigned short bone, const BoxUv& uv);

        /// A tapered elliptic tube from `bottom` to `top` with radii (across, front-back) at each end. Its
        /// texture wraps once around it, the front in the middle of `side`; caps take `cap` when asked for.
        /// The front of the tube faces `front` (made square to the axis).
        void tube(const Ogre::Vector3& bottom, const Ogre::Vector3& top, const Ogre::Vector2& bottomRadii,
                  const Ogre::Vector2& topRadii, int sides, unsigned short bone, const UvRect& side,
                  bool capBottom = false, bool capTop = false, const UvRect& cap = UvRect(),
                  const Ogre::Vector3& front = Ogre::Vector3::UNIT_Z);

        /// An ellipsoid (or the band of it between two latitudes in degrees, -90 the bottom pole, 90 the
        /// top). The texture wraps around it with the front (+z) in the middle of `wrap`, the top latitude at
        /// the top of the patch.
        void ellipsoid(const Ogre::Vector3& centre, const Ogre::Vector3& radii, int segments, int rings,
                       unsigned short bone, const UvRect& wrap, float latitudeLow = -90.0f,
                       float latitudeHigh = 90.0f);

        /// A flat plate: a polygon (star-shaped around its centroid) in the x-y plane, `thickness` thick
        /// along z. The front (+z) maps the polygon's bounding box onto `face`, the back onto `back`, the rim
        /// onto `rim`.
        void plate(const std::vector<Ogre::Vector2>& outline, float thickness, unsigned short bone,
                   const UvRect& face, const UvRect& back, const UvRect& rim);

        /// A plate bent around the y axis: the outline's x becomes an angle on a cylinder of `radius` whose
        /// axis lies at z = -radius, so the middle of the face stands at z = 0 and its sides bend back
        /// (round and curved shields).
        void curvedPlate(const std::vector<Ogre::Vector2>& outline, float thickness, float radius,
                         unsigned short bone, const UvRect& face, const UvRect& back, const UvRect& rim);

        std::size_t vertexCount() const { return vertices.size(); }
        std::size_t triangleCount() const { return indices.size() / 3; }
        const std::vector<Vertex>& getVertices() const { return vertices; }
        const std::vector<unsigned int>& getIndices() const { return indices; }
        Ogre::AxisAlignedBox bounds() const;

        /// The engine mesh, made in the mesh manager under `name`. With a skeleton name every vertex is
        /// assigned to its bone; `extraBounds` is merged into the bounds (room for poses that reach out of
        /// the resting shape, so a figure lying dead is not culled).
        Ogre::MeshPtr build(const std::string& name, const std::string& material, const std::string& skeleton,
                            const Ogre::AxisAlignedBox& extraBounds = Ogre::AxisAlignedBox()) const;

    private:
        unsigned int addVertex(const Ogre::Vector3& position, const Ogre::Vector3& normal, const Ogre::Vector2& uv,
                               unsigned short bone);
        void addTriangle(unsigned int a, unsigned int b, unsigned int c);
        void addQuad(unsigned int a, unsigned int b, unsigned int c, unsigned int d);
        /// A plate whose points are mapped by `place` (flat or bent).
        template <class Place>
        void plateShape(const std::vector<Ogre::Vector2>& outline, float thickness, unsigned short bone,
                        const UvRect& face, const UvRect& back, const UvRect& rim, Place place);

        Ogre::Matrix4 current = Ogre::Matrix4::IDENTITY;
        std::vector<Vertex> vertices;
        std::vector<unsigned int> indices;
    };

    /// Shorthands for placing shapes.
    Ogre::Matrix4 translation(const Ogre::Vector3& offset);
    Ogre::Matrix4 rotation(const Ogre::Quaternion& orientation);
    Ogre::Matrix4 scaling(const Ogre::Vector3& factors);
    Ogre::Quaternion degreesAbout(float degrees, const Ogre::Vector3& axis);
}
