/*
 * Collects the triangles of one figure from a few primitive shapes (box, tapered tube, ellipsoid
 * or a band of one, flat or bent plate) and turns them into an Ogre mesh. Every shape emits its
 * vertices through addVertex, which places position and normal by the builder's current transform,
 * and its faces through addTriangle or addQuad, which reverse the winding when that transform
 * mirrors. Vertices and indices only accumulate in two vectors; build copies them into hardware
 * buffers, one sub-mesh, per-vertex bone assignments and bounds. The transform must be set before
 * a shape is added, since vertices already stored are never moved again. Free helpers turn atlas
 * patches into texture rectangles and angles, offsets or factors into matrices.
 */
#include "tools/figures/MeshBuilder.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMatrix3.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreVertexBoneAssignment.h>

#include <algorithm>
#include <cmath>

namespace figures
{
    namespace
    {
        constexpr float Pi = 3.14159265358979f;

        // Returns a unit-length copy and leaves the argument as it was.
        Ogre::Vector3 normalised(const Ogre::Vector3& v)
        {
            Ogre::Vector3 n = v;
            n.normalise();
            return n;
        }
    }

    // Both corners go through at, so the sub-rectangle keeps the parent's orientation. For {0.2,
    // 0.4, 0.6, 0.8}, part(0.5, 0, 1, 0.5) gives at(0.5, 0) = (0.4, 0.4) and at(1, 0.5) = (0.6,
    // 0.6).
    UvRect UvRect::part(float s0, float t0, float s1, float t1) const
    {
        const Ogre::Vector2 a = at(s0, t0);
        const Ogre::Vector2 b = at(s1, t1);
        return UvRect{a.x, a.y, b.x, b.y};
    }

    UvRect uvOf(const PatchRect& rect)
    {
        // Pulls every edge in by 1.5 pixels before dividing by the atlas size; a patch at x = 64
        // with w = 32 spans pixels 65.5 to 94.5 across.
        const float inset = 1.5f;
        const float size = static_cast<float>(AtlasSize);
        return UvRect{(rect.x + inset) / size, (rect.y + inset) / size, (rect.x + rect.w - inset) / size,
                      (rect.y + rect.h - inset) / size};
    }

    Ogre::Matrix4 translation(const Ogre::Vector3& offset)
    {
        // Starting from identity, setTrans changes only the translation column.
        Ogre::Matrix4 m = Ogre::Matrix4::IDENTITY;
        m.setTrans(offset);
        return m;
    }

    Ogre::Matrix4 rotation(const Ogre::Quaternion& orientation)
    {
        // The 3x3 rotation fills the upper-left block of the 4x4 matrix; the translation stays
        // zero.
        Ogre::Matrix3 r;
        orientation.ToRotationMatrix(r);
        return Ogre::Matrix4(r);
    }

    Ogre::Matrix4 scaling(const Ogre::Vector3& factors)
    {
        Ogre::Matrix4 m = Ogre::Matrix4::IDENTITY;
        m.setScale(factors);
        return m;
    }

    Ogre::Quaternion degreesAbout(float degrees, const Ogre::Vector3& axis)
    {
        // The axis is normalised first because Ogre's angle-axis quaternion constructor treats its
        // axis as unit length.
        return Ogre::Quaternion(Ogre::Degree(degrees), normalised(axis));
    }

    unsigned int MeshBuilder::addVertex(const Ogre::Vector3& position, const Ogre::Vector3& normal,
                                        const Ogre::Vector2& uv, unsigned short bone)
    {
        // Normals go through the inverse transpose of the linear part so that they stay
        // perpendicular to the surface under uneven scaling: scaling x by 2 scales a normal's x by
        // 0.5 before it is renormalised.
        const Ogre::Matrix3 normalMatrix = current.linear().Inverse().Transpose();
        Vertex v;
        // Multiplying by the full 4x4 matrix applies the translation as well as rotation and
        // scale.
        v.position = current * position;
        v.normal = normalised(normalMatrix * normal);
        v.uv = uv;
        v.bone = bone;
        vertices.push_back(v);
        // The returned index is the vertex's position in the vector, which is what the index list
        // stores.
        return static_cast<unsigned int>(vertices.size() - 1);
    }

    void MeshBuilder::addTriangle(unsigned int a, unsigned int b, unsigned int c)
    {
        // A transform that mirrors turns the winding inside out; keep every face facing out.
        if (current.linear().Determinant() < 0.0f)
            std::swap(b, c);
        // Indices are stored as flat triples, which is why triangleCount divides their number by
        // 3.
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }

    void MeshBuilder::addQuad(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
    {
        // Splits the quad along the a-c diagonal; both halves keep the order a, b, c, d, so they
        // face the same way.
        addTriangle(a, b, c);
        addTriangle(a, c, d);
    }

    // Each of the six faces gets four vertices of its own, 24 in all with 12 triangles, so normals
    // and texture coordinates stay sharp at the edges.
    void MeshBuilder::box(const Ogre::Vector3& low, const Ogre::Vector3& high, unsigned short bone, const BoxUv& uv)
    {
        struct Face
        {
            Ogre::Vector3 normal;
            Ogre::Vector3 corners[4]; // top-left, top-right, bottom-right, bottom-left, seen from outside
            // Points into the caller's BoxUv; both side faces share the same sides rectangle.
            const UvRect* rect;
        };
        const Ogre::Vector3& l = low;
        const Ogre::Vector3& h = high;
        const Face faces[6] = {
            {Ogre::Vector3::UNIT_Z, {{l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}}, &uv.front},
            {Ogre::Vector3::NEGATIVE_UNIT_Z, {{h.x, h.y, l.z}, {l.x, h.y, l.z}, {l.x, l.y, l.z}, {h.x, l.y, l.z}}, &uv.back},
            {Ogre::Vector3::UNIT_X, {{h.x, h.y, h.z}, {h.x, h.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}}, &uv.sides},
            {Ogre::Vector3::NEGATIVE_UNIT_X, {{l.x, h.y, l.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}, {l.x, l.y, l.z}}, &uv.sides},
            {Ogre::Vector3::UNIT_Y, {{l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}}, &uv.top},
            {Ogre::Vector3::NEGATIVE_UNIT_Y, {{l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, l.y, l.z}, {l.x, l.y, l.z}}, &uv.bottom},
        };
        for (const Face& face : faces)
        {
            // The corners take the rectangle's corners in the same order, so each patch reads
            // upright when its face is seen from outside.
            const unsigned int a = addVertex(face.corners[0], face.normal, face.rect->at(0, 0), bone);
            const unsigned int b = addVertex(face.corners[1], face.normal, face.rect->at(1, 0), bone);
            const unsigned int c = addVertex(face.corners[2], face.normal, face.rect->at(1, 1), bone);
            const unsigned int d = addVertex(face.corners[3], face.normal, face.rect->at(0, 1), bone);
            // Counter-clockwise seen from outside: a, d, c and a, c, b.
            addQuad(a, d, c, b);
        }
    }

    void MeshBuilder::tube(const Ogre::Vector3& bottom, const Ogre::Vector3& top, const Ogre::Vector2& bottomRadii,
                           const Ogre::Vector2& topRadii, int sides, unsigned short bone, const UvRect& side,
                           bool capBottom, bool capTop, const UvRect& cap, const Ogre::Vector3& frontHint)
    {
        const Ogre::Vector3 axisVector = top - bottom;
        const float length = axisVector.length();
        const Ogre::Vector3 axis = normalised(axisVector);
        // Removes the axis component from the hint, leaving a front direction square to the axis.
        Ogre::Vector3 front = frontHint - axis * axis.dotProduct(frontHint);
        // A hint parallel to the axis leaves almost nothing; any perpendicular of the axis is used
        // then.
        if (front.squaredLength() < 1e-6f)
            front = axis.perpendicular();
        front.normalise();
        // across, axis and front form the frame in which the ellipse of each ring is laid out.
        const Ogre::Vector3 across = normalised(axis.crossProduct(front));
        const Ogre::Vector2 meanRadii = (bottomRadii + topRadii) * 0.5f;
        // The drop in mean radius per unit of length, which tips the side normals toward the
        // narrow end: radii (0.5, 0.5) at the bottom, (0.3, 0.3) at the top and length 2 give (1.0
        // - 0.6) * 0.5 / 2 = 0.1. A zero-length tube gets no slope.
        const float slope = length > 0.0f ? (bottomRadii.x + bottomRadii.y - topRadii.x - topRadii.y) * 0.5f / length : 0.0f;

        std::vector<unsigned int> lower;
        std::vector<unsigned int> upper;
        // sides + 1 columns: the last lands on the first position again but with s = 1, so the
        // texture seam has its own vertices.
        for (int i = 0; i <= sides; ++i)
        {
            const float s = static_cast<float>(i) / sides;
            // The angle runs from -pi to pi; at s = 0.5 it is 0, where sin is 0 and cos is 1, so
            // the middle of the texture lies on the front direction.
            const float angle = -Pi + 2.0f * Pi * s;
            const float sn = std::sin(angle);
            const float cs = std::cos(angle);
            const Ogre::Vector3 radial = across * sn + front * cs;
            // Dividing each direction by its radius gives the normal of an ellipse rather than of
            // a circle; the floor of 1e-3 keeps a zero radius from dividing by zero.
            Ogre::Vector3 normal = across * (sn / std::max(meanRadii.x, 1e-3f)) + front * (cs / std::max(meanRadii.y, 1e-3f));
            normal.normalise();
            // Adding slope along the axis tilts the normal to follow the taper before it is
            // renormalised.
            normal = normalised(normal + axis * slope);
            const Ogre::Vector3 pb = bottom + across * (sn * bottomRadii.x) + front * (cs * bottomRadii.y);
            const Ogre::Vector3 pt = top + across * (sn * topRadii.x) + front * (cs * topRadii.y);
            (void)radial;
            // The bottom ring takes the bottom of the texture patch (t = 1), the top ring its top
            // (t = 0).
            lower.push_back(addVertex(pb, normal, side.at(s, 1.0f), bone));
            upper.push_back(addVertex(pt, normal, side.at(s, 0.0f), bone));
        }
        for (int i = 0; i < sides; ++i)
            addQuad(lower[i], lower[i + 1], upper[i + 1], upper[i]);

        // A cap makes a centre vertex and a ring of its own, because the side vertices carry side
        // normals and a cap needs a flat one along the axis.
        auto addCap = [&](const Ogre::Vector3& centre, const Ogre::Vector2& radii, bool atTop) {
            const Ogre::Vector3 normal = atTop ? axis : -axis;
            const unsigned int middle = addVertex(centre, normal, cap.at(0.5f, 0.5f), bone);
            std::vector<unsigned int> ring;
            for (int i = 0; i <= sides; ++i)
            {
                const float angle = -Pi + 2.0f * Pi * i / sides;
                const float sn = std::sin(angle);
                const float cs = std::cos(angle);
                const Ogre::Vector3 p = centre + across * (sn * radii.x) + front * (cs * radii.y);
                // The ring's texture coordinates trace a circle of radius 0.5 around the patch
                // centre, with the front (cos = 1) at the top edge of the patch.
                ring.push_back(addVertex(p, normal, cap.at(0.5f + 0.5f * sn, 0.5f - 0.5f * cs), bone));
            }
            for (int i = 0; i < sides; ++i)
            {
                // The bottom cap's triangles run the other way round, so each cap faces outward
                // along its own end of the axis.
                if (atTop)
                    addTriangle(middle, ring[i], ring[i + 1]);
                else
                    addTriangle(middle, ring[i + 1], ring[i]);
            }
        };
        if (capBottom)
            addCap(bottom, bottomRadii, false);
        if (capTop)
            addCap(top, topRadii, true);
    }

    void MeshBuilder::ellipsoid(const Ogre::Vector3& centre, const Ogre::Vector3& radii, int segments, int rings,
                                unsigned short bone, const UvRect& wrap, float latitudeLow, float latitudeHigh)
    {
        std::vector<std::vector<unsigned int>> grid;
        for (int r = 0; r <= rings; ++r)
        {
            // Row 0 is latitudeHigh and the last row latitudeLow, so t runs down the patch; with
            // -90 to 90 and 4 rings the rows lie at 90, 45, 0, -45 and -90 degrees.
            const float t = static_cast<float>(r) / rings;
            const float latitude = Ogre::Degree(latitudeHigh + (latitudeLow - latitudeHigh) * t).valueRadians();
            const float y = std::sin(latitude);
            const float ring = std::cos(latitude);
            std::vector<unsigned int> row;
            for (int i = 0; i <= segments; ++i)
            {
                const float s = static_cast<float>(i) / segments;
                const float angle = -Pi + 2.0f * Pi * s;
                // A point of the unit sphere: at s = 0.5 the angle is 0 and the point is (0, y,
                // ring), on the +z front.
                const Ogre::Vector3 unit(std::sin(angle) * ring, y, std::cos(angle) * ring);
                // Ogre multiplies Vector3 by Vector3 component by component, so each axis is
                // stretched by its own radius.
                const Ogre::Vector3 p = centre + unit * radii;
                // For p - centre = unit * radii the ellipsoid's normal runs along (x / a², y / b²,
                // z / c²), which is unit divided by radii component by component.
                const Ogre::Vector3 normal = normalised(Ogre::Vector3(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z));
                row.push_back(addVertex(p, normal, wrap.at(s, t), bone));
            }
            grid.push_back(row);
        }
        // Each quad joins two neighbouring columns of two neighbouring rows.
        for (int r = 0; r < rings; ++r)
            for (int i = 0; i < segments; ++i)
                addQuad(grid[r][i], grid[r + 1][i], grid[r + 1][i + 1], grid[r][i + 1]);
        // An open band (a helmet's brim, a skirt of mail) is closed on its lower edge by a cap.
        if (latitudeLow > -89.0f)
        {
            // The cap's centre lies on the ellipsoid's vertical axis at the height of the lower
            // latitude.
            const float latitude = Ogre::Degree(latitudeLow).valueRadians();
            const Ogre::Vector3 middle = centre + Ogre::Vector3(0.0f, std::sin(latitude) * radii.y, 0.0f);
            // This centre vertex goes through addVertex, so the current transform places it like
            // every other vertex.
            const unsigned int c = addVertex(middle, Ogre::Vector3::NEGATIVE_UNIT_Y, wrap.at(0.5f, 1.0f), bone);
            std::vector<unsigned int> rim;
            for (int i = 0; i <= segments; ++i)
            {
                // Copies the bottom row, whose positions are already transformed, so the copies
                // are pushed directly rather than through addVertex, which would transform them a
                // second time.
                const Vertex& v = vertices[grid[rings][i]];
                // The rim's own vertices carry side normals; the cap needs its own, facing down.
                rim.push_back(static_cast<unsigned int>(vertices.size()));
                Vertex copy = v;
                copy.normal = current.linear() * Ogre::Vector3::NEGATIVE_UNIT_Y;
                copy.normal.normalise();
                vertices.push_back(copy);
            }
            // The order c, i + 1, i makes the cap face downward.
            for (int i = 0; i < segments; ++i)
                addTriangle(c, rim[i + 1], rim[i]);
        }
    }

    // Builds a prism from a polygon; place maps an outline point and a depth z to a 3D point and
    // writes the surface normal there, which is how plate and curvedPlate differ.
    template <class Place>
    void MeshBuilder::plateShape(const std::vector<Ogre::Vector2>& outline, float thickness, unsigned short bone,
                                 const UvRect& face, const UvRect& back, const UvRect& rim, Place place)
    {
        // Gathers the outline's bounding box for texture mapping and the plain average of its
        // points as the centre of the two fans.
        Ogre::Vector2 low(1e9f, 1e9f);
        Ogre::Vector2 high(-1e9f, -1e9f);
        Ogre::Vector2 centroid(0.0f, 0.0f);
        for (const Ogre::Vector2& p : outline)
        {
            low.makeFloor(p);
            high.makeCeil(p);
            centroid += p;
        }
        centroid /= static_cast<float>(outline.size());
        const Ogre::Vector2 size = high - low;
        auto faceUv = [&](const UvRect& rect, const Ogre::Vector2& p, bool mirrored) {
            // Maps a point's place in the bounding box into rect, with t flipped because y grows
            // up but t grows down: with box (-1, -1) to (1, 1) the point (1, 1) gives s = 1, t =
            // 0. On the back s is mirrored so the patch reads the right way round from behind.
            float s = (p.x - low.x) / std::max(size.x, 1e-4f);
            const float t = 1.0f - (p.y - low.y) / std::max(size.y, 1e-4f);
            if (mirrored)
                s = 1.0f - s;
            return rect.at(s, t);
        };
        // The two faces lie at z = +half and z = -half.
        const float half = thickness * 0.5f;
        Ogre::Vector3 normalFront;
        Ogre::Vector3 normalBack;
        // Front and back: fans around the centroid.
        for (int side = 0; side < 2; ++side)
        {
            const bool front = side == 0;
            const float z = front ? half : -half;
            Ogre::Vector3 n;
            const Ogre::Vector3 c = place(centroid, z, n);
            if (!front)
                n = -n;
            const unsigned int middle = addVertex(c, n, faceUv(front ? face : back, centroid, !front), bone);
            std::vector<unsigned int> ring;
            for (const Ogre::Vector2& p : outline)
            {
                Ogre::Vector3 pn;
                const Ogre::Vector3 q = place(p, z, pn);
                ring.push_back(addVertex(q, front ? pn : -pn, faceUv(front ? face : back, p, !front), bone));
            }
            // A fan from the centre to each edge of the outline; the modulo closes it from the
            // last point to the first, and the back fan runs the other way round.
            for (std::size_t i = 0; i < ring.size(); ++i)
            {
                const unsigned int a = ring[i];
                const unsigned int b = ring[(i + 1) % ring.size()];
                if (front)
                    addTriangle(middle, a, b);
                else
                    addTriangle(middle, b, a);
            }
            (front ? normalFront : normalBack) = n;
        }
        // The rim: one quad per edge, its own normal.
        float perimeter = 0.0f;
        for (std::size_t i = 0; i < outline.size(); ++i)
            perimeter += (outline[(i + 1) % outline.size()] - outline[i]).length();
        float run = 0.0f;
        for (std::size_t i = 0; i < outline.size(); ++i)
        {
            const Ogre::Vector2 a2 = outline[i];
            const Ogre::Vector2 b2 = outline[(i + 1) % outline.size()];
            Ogre::Vector3 na;
            Ogre::Vector3 nb;
            const Ogre::Vector3 af = place(a2, half, na);
            const Ogre::Vector3 bf = place(b2, half, nb);
            const Ogre::Vector3 ab = place(a2, -half, na);
            const Ogre::Vector3 bb = place(b2, -half, nb);
            // The edge direction crossed with the direction through the thickness gives a normal
            // square to the rim quad.
            Ogre::Vector3 normal = (bf - af).crossProduct(af - ab);
            // Zero-length edges give no normal and are skipped.
            if (normal.squaredLength() < 1e-10f)
                continue;
            normal.normalise();
            // Outward: away from the centroid.
            Ogre::Vector3 unused;
            // A normal that points toward the centre of the front face is flipped to point out.
            if (normal.dotProduct(af - place(centroid, half, unused)) < 0.0f)
                normal = -normal;
            // For a unit square, perimeter 4, the second edge spans s from 0.25 to 0.5.
            const float s0 = run / perimeter;
            run += (b2 - a2).length();
            const float s1 = run / perimeter;
            // Each edge gets four vertices of its own, so the rim is shaded flat per edge.
            const unsigned int v0 = addVertex(af, normal, rim.at(s0, 0.0f), bone);
            const unsigned int v1 = addVertex(bf, normal, rim.at(s1, 0.0f), bone);
            const unsigned int v2 = addVertex(bb, normal, rim.at(s1, 1.0f), bone);
            const unsigned int v3 = addVertex(ab, normal, rim.at(s0, 1.0f), bone);
            // Wind so the face looks along `normal`.
            const Ogre::Vector3 wound = (bf - af).crossProduct(bb - af);
            if (wound.dotProduct(normal) >= 0.0f)
                addQuad(v0, v1, v2, v3);
            else
                addQuad(v0, v3, v2, v1);
        }
    }

    void MeshBuilder::plate(const std::vector<Ogre::Vector2>& outline, float thickness, unsigned short bone,
                            const UvRect& face, const UvRect& back, const UvRect& rim)
    {
        // The flat case: the outline lies in the x-y plane as given and every face normal is +z.
        plateShape(outline, thickness, bone, face, back, rim,
                   [](const Ogre::Vector2& p, float z, Ogre::Vector3& normal) {
                       normal = Ogre::Vector3::UNIT_Z;
                       return Ogre::Vector3(p.x, p.y, z);
                   });
    }

    void MeshBuilder::curvedPlate(const std::vector<Ogre::Vector2>& outline, float thickness, float radius,
                                  unsigned short bone, const UvRect& face, const UvRect& back, const UvRect& rim)
    {
        plateShape(outline, thickness, bone, face, back, rim,
                   [radius](const Ogre::Vector2& p, float z, Ogre::Vector3& normal) {
                       // x becomes an arc length on the cylinder, so widths along the face keep
                       // their size: on radius 2, x = 1 is 0.5 radians round.
                       const float angle = p.x / radius;
                       // The front face (z = +half) lies on the outer cylinder and the back on the
                       // inner.
                       const float r = radius + z;
                       normal = Ogre::Vector3(std::sin(angle), 0.0f, std::cos(angle));
                       // Subtracting radius puts the outline's x = 0, z = 0 at the origin.
                       return Ogre::Vector3(std::sin(angle) * r, p.y, std::cos(angle) * r - radius);
                   });
    }

    // Built from positions already placed by the transform; with no vertices the box stays null.
    Ogre::AxisAlignedBox MeshBuilder::bounds() const
    {
        Ogre::AxisAlignedBox box;
        for (const Vertex& v : vertices)
            box.merge(v.position);
        return box;
    }

    Ogre::MeshPtr MeshBuilder::build(const std::string& name, const std::string& material,
                                     const std::string& skeleton, const Ogre::AxisAlignedBox& extraBounds) const
    {
        // A manual mesh in the "General" resource group, filled in by hand below rather than
        // loaded from a file.
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "General");
        Ogre::SubMesh* sub = mesh->createSubMesh();
        // The sub-mesh holds its own vertex data instead of sharing the mesh's.
        sub->useSharedVertices = false;
        sub->vertexData = new Ogre::VertexData();
        sub->vertexData->vertexStart = 0;
        sub->vertexData->vertexCount = vertices.size();

        // Positions and normals in one buffer, texture coordinates in another: a skinned figure is deformed
        // in a copy of the first buffer alone, so anything else in it would be lost.
        Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
        std::size_t offset = 0;
        // Each float3 is 12 bytes, so offset ends at 24, the vertex size of source 0.
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
        // Texture coordinates go to source 1 at offset 0.
        declaration->addElement(1, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);

        std::vector<float> shape;
        std::vector<float> uvs;
        // Six floats per vertex (position, normal) for source 0 and two for source 1.
        shape.reserve(vertices.size() * 6);
        uvs.reserve(vertices.size() * 2);
        for (const Vertex& v : vertices)
        {
            shape.insert(shape.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
            uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
        }
        Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
        Ogre::HardwareVertexBufferSharedPtr shapeBuffer =
            buffers.createVertexBuffer(offset, vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        // Static write-only buffers are filled once here, discarding any earlier contents.
        shapeBuffer->writeData(0, shapeBuffer->getSizeInBytes(), shape.data(), true);
        Ogre::HardwareVertexBufferSharedPtr uvBuffer = buffers.createVertexBuffer(
            2 * sizeof(float), vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        uvBuffer->writeData(0, uvBuffer->getSizeInBytes(), uvs.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, shapeBuffer);
        sub->vertexData->vertexBufferBinding->setBinding(1, uvBuffer);

        // The 32-bit indices are narrowed to 16-bit values to match the IT_16BIT index buffer.
        std::vector<Ogre::uint16> shortIndices(indices.begin(), indices.end());
        Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, shortIndices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), shortIndices.data(), true);
        sub->indexData->indexBuffer = indexBuffer;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = shortIndices.size();
        // A sub-mesh keeps its material by reference and writes out the referenced material's name, so the
        // material must exist here; the game's material script defines it.
        if (!Ogre::MaterialManager::getSingleton().resourceExists(material, "General"))
            Ogre::MaterialManager::getSingleton().create(material, "General");
        sub->setMaterialName(material, "General");

        // Without a skeleton name the mesh stays static and no bone assignments are made.
        if (!skeleton.empty())
        {
            mesh->setSkeletonName(skeleton);
            for (std::size_t i = 0; i < vertices.size(); ++i)
            {
                Ogre::VertexBoneAssignment assignment;
                assignment.vertexIndex = static_cast<unsigned int>(i);
                assignment.boneIndex = vertices[i].bone;
                // Weight 1 to a single bone per vertex: the figure is skinned rigidly.
                assignment.weight = 1.0f;
                sub->addBoneAssignment(assignment);
            }
        }

        Ogre::AxisAlignedBox box = bounds();
        // extraBounds is merged only when it is not null, the default for callers that pass none.
        if (!extraBounds.isNull())
            box.merge(extraBounds);
        mesh->_setBounds(box, false);
        float radius = 0.0f;
        // The farthest box corner from the mesh origin gives a sphere that holds the whole box.
        for (const Ogre::Vector3& corner : box.getAllCorners())
            radius = std::max(radius, corner.length());
        mesh->_setBoundingSphereRadius(radius);
        // Loads the manual mesh now, after all its data is set.
        mesh->load();
        return mesh;
    }
}
