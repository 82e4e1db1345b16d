/*
 * Finds where rays meet ground entities. raycast asks the engine's ray query for entities carrying
 * query flag 1, nearest box first, then tests each entity's mesh triangle by triangle through a
 * MeshTriangles that trianglesOf builds once per mesh handle. getMeshInformation reads positions
 * and indices out of the mesh's buffers, which works only when each buffer keeps a readable copy.
 * The cache lasts until forgetMeshes; the query lives as long as the picker.
 */
#include "battle_scene/terrain/RayPicker.h"

#include "battle_scene/terrain/MeshTriangles.h"
#include "core/GameLog.h"

#include <Ogre.h>

#include <set>

namespace
{
    // Only entities carrying this flag are gathered, so it has to match the flag the terrain sets
    // on its ground and pieces.
    const Ogre::uint32 kGroundQueryMask = 1;

    /// Whether a buffer can be read back: it keeps a copy in memory, or the engine may read it.
    bool readable(const Ogre::HardwareBuffer& buffer)
    {
        // Readable when a shadow copy exists or the usage lacks the write-only bit; a lock is only
        // tried on buffers that pass this.
        return buffer.hasShadowBuffer() || (buffer.getUsage() & Ogre::HardwareBuffer::HBU_WRITE_ONLY) == 0;
    }
}

RayPicker::RayPicker(Ogre::SceneManager* manager) : sceneManager(manager)
{
    // The ray and mask given here are replaced by raycast before each execution.
    query = sceneManager->createRayQuery(Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z), 0xFFFFFFFF);
    // Sorted nearest box first with no limit on the count (0); the early stop in raycast depends
    // on that order.
    query->setSortByDistance(true, 0);
}

RayPicker::~RayPicker()
{
    // The query belongs to no one else; freeing it needs nothing of the scene manager.
    OGRE_DELETE query;
}

void RayPicker::forgetMeshes()
{
    meshes.clear();
}

bool RayPicker::getMeshInformation(const Ogre::Mesh& mesh, std::vector<Ogre::Vector3>& vertices,
                                   std::vector<std::uint32_t>& indices)
{
    vertices.clear();
    indices.clear();
    // The shared vertex data is copied once, at the first submesh that uses it; later sharing
    // submeshes reuse sharedOffset instead of copying it again.
    bool sharedAdded = false;
    std::size_t sharedOffset = 0;
    for (const Ogre::SubMesh* sub : mesh.getSubMeshes())
    {
        const Ogre::VertexData* data = sub->useSharedVertices ? mesh.sharedVertexData : sub->vertexData;
        if (data == nullptr || sub->indexData == nullptr)
            continue;
        // Indices are shifted by where their positions begin in vertices: a second submesh after
        // 100 shared positions gets offset 100, so its index 5 becomes 105.
        std::size_t offset = vertices.size();
        if (sub->useSharedVertices && sharedAdded)
        {
            offset = sharedOffset;
        }
        else
        {
            const Ogre::VertexElement* position =
                data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
            // A vertex set without positions yields no triangles; its indices are skipped too,
            // since they would point at nothing read.
            if (position == nullptr)
                continue;
            const Ogre::HardwareVertexBufferSharedPtr& buffer =
                data->vertexBufferBinding->getBuffer(position->getSource());
            if (!readable(*buffer))
            {
                // All or nothing: one unreadable buffer empties both outputs, so a partial mesh is
                // never returned.
                vertices.clear();
                indices.clear();
                return false;
            }
            Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
            // Positions begin vertexStart vertices into the buffer, one vertex every getVertexSize
            // bytes; baseVertexPointerToElement then adds the position's offset within the vertex.
            const unsigned char* base = static_cast<const unsigned char*>(lock.pData) +
                                        data->vertexStart * buffer->getVertexSize();
            for (std::size_t v = 0; v < data->vertexCount; ++v)
            {
                float* p = nullptr;
                position->baseVertexPointerToElement(const_cast<unsigned char*>(base) + v * buffer->getVertexSize(), &p);
                vertices.emplace_back(p[0], p[1], p[2]);
            }
            if (sub->useSharedVertices)
            {
                sharedAdded = true;
                sharedOffset = offset;
            }
        }

        const Ogre::HardwareIndexBufferSharedPtr& indexBuffer = sub->indexData->indexBuffer;
        // A submesh without indices keeps its positions but adds no triangles.
        if (!indexBuffer || sub->indexData->indexCount == 0)
            continue;
        if (!readable(*indexBuffer))
        {
            vertices.clear();
            indices.clear();
            return false;
        }
        Ogre::HardwareBufferLockGuard lock(indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const std::size_t start = sub->indexData->indexStart;
        const std::size_t count = sub->indexData->indexCount;
        // Either index width is widened to 32 bits after the offset is added, so a 16-bit index
        // that passes 65 535 once offset stays whole.
        if (indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT)
        {
            const std::uint32_t* in = static_cast<const std::uint32_t*>(lock.pData) + start;
            for (std::size_t i = 0; i < count; ++i)
                indices.push_back(static_cast<std::uint32_t>(in[i] + offset));
        }
        else
        {
            const std::uint16_t* in = static_cast<const std::uint16_t*>(lock.pData) + start;
            for (std::size_t i = 0; i < count; ++i)
                indices.push_back(static_cast<std::uint32_t>(in[i] + offset));
        }
    }
    return true;
}

const MeshTriangles* RayPicker::trianglesOf(const Ogre::MeshPtr& mesh)
{
    // Keyed by resource handle, so a mesh is read once however many entities show it.
    auto found = meshes.find(mesh->getHandle());
    if (found != meshes.end())
        return found->second.get();
    std::vector<Ogre::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    // An unreadable mesh is still cached, as an empty MeshTriangles, so the message is logged once
    // per mesh until forgetMeshes and later calls find the entry.
    if (!getMeshInformation(*mesh, vertices, indices))
        GameLog::critical("The mesh \"" + mesh->getName() +
                          "\" keeps no readable copy of its buffers: picking and ground heights ignore it.");
    auto triangles = std::make_unique<MeshTriangles>(std::move(vertices), std::move(indices));
    const MeshTriangles* result = triangles.get();
    meshes[mesh->getHandle()] = std::move(triangles);
    return result;
}

bool RayPicker::raycast(const Ogre::Ray& ray, Ogre::Vector3& hitPoint, Ogre::Entity*& hitEntity, float& distance)
{
    if (query == nullptr)
        return false;
    query->setRay(ray);
    // Sorting and the mask are set on every run: only entities with the ground flag are gathered.
    query->setSortByDistance(true, 0);
    query->setQueryMask(kGroundQueryMask);
    Ogre::RaySceneQueryResult& result = query->execute();
    if (result.empty())
        return false;

    // Stays negative until a triangle is hit; t from the local rays can be compared with the
    // query's box distances because each local ray keeps the world ray's parameter.
    float nearest = -1.0f;
    for (const Ogre::RaySceneQueryResultEntry& entry : result)
    {
        // Entries come nearest box first, so once a hit is nearer than the next box's entry
        // distance no later entity can beat it: a hit at t = 8 stops the loop at a box entered at
        // 10, but not at one entered at 6.
        if (nearest >= 0.0f && nearest < entry.distance)
            break;
        // Only entities have meshes to test; other movable kinds in the result are passed over.
        if (entry.movable == nullptr || entry.movable->getMovableType() != "Entity")
            continue;
        Ogre::Entity* entity = static_cast<Ogre::Entity*>(entry.movable);
        Ogre::Node* node = entity->getParentNode();
        if (node == nullptr)
            continue;
        // The ray in the entity's own space: its parameter t stays that of the world ray.
        const Ogre::Quaternion inverse = node->_getDerivedOrientation().Inverse();
        const Ogre::Vector3& scale = node->_getDerivedScale();
        // The origin loses translation, then rotation, then scale; the direction loses rotation
        // and scale only and is not renormalised, which keeps t shared. With scale 2, a triangle 4
        // units along a unit world ray lies 2 out along a direction of length 0.5, so t is 4 in
        // both spaces.
        const Ogre::Ray local((inverse * (ray.getOrigin() - node->_getDerivedPosition())) / scale,
                              (inverse * ray.getDirection()) / scale);
        Ogre::Real t = 0;
        if (trianglesOf(entity->getMesh())->intersect(local, t) && (nearest < 0.0f || t < nearest))
        {
            nearest = static_cast<float>(t);
            hitEntity = entity;
            // The point is taken from the world ray at the same t, so nothing has to be carried
            // back out of the entity's space.
            hitPoint = ray.getPoint(t);
        }
    }
    if (nearest < 0.0f)
        return false;
    // In units of the ray's direction; for a unit direction that is world units.
    distance = nearest;
    return true;
}

bool RayPicker::raycastFromPoint(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                                 Ogre::Vector3& hitPoint, Ogre::Entity*& hitEntity, float& distance)
{
    return raycast(Ogre::Ray(origin, direction), hitPoint, hitEntity, distance);
}
