#pragma once

#include <OgrePrerequisites.h>
#include <OgreResource.h>
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class MeshTriangles;

/// Finds the exact triangle of the terrain that a ray hits: a scene query gathers the ground and its pieces
/// (query flag 1) whose boxes the ray crosses, nearest box first, and each is tested triangle by triangle
/// until no nearer box is left.
///
/// A mesh's triangles are read once, in the mesh's own space, and kept; the ray is carried into each
/// entity's space instead of every vertex into the world's. Reading needs the mesh's buffers to keep copies
/// in memory (shadow buffers): the terrain makes its ground and loads its pieces that way.
class RayPicker
{
public:
    explicit RayPicker(Ogre::SceneManager* sceneManager);
    /// Frees the query. Touches nothing else of the engine, which may be gone by then.
    ~RayPicker();

    RayPicker(const RayPicker&) = delete;
    RayPicker& operator=(const RayPicker&) = delete;

    /// The nearest front-facing triangle of a ground entity on the ray: its point, its entity and its
    /// distance along the ray (in units of the ray's direction).
    bool raycast(const Ogre::Ray& ray, Ogre::Vector3& hitPoint, Ogre::Entity*& hitEntity, float& distance);

    /// raycast along the ray from origin in direction.
    bool raycastFromPoint(const Ogre::Vector3& origin, const Ogre::Vector3& direction, Ogre::Vector3& hitPoint,
                          Ogre::Entity*& hitEntity, float& distance);

    /// Forgets the triangles read so far (the terrain drops its ground mesh when a battle ends).
    void forgetMeshes();

    /// A mesh's vertex positions (the shared vertex data once, then each submesh's own) and its indices as
    /// 32-bit values offset to those positions, in the mesh's own space. False, with nothing read, when a
    /// buffer keeps no copy that can be read back.
    static bool getMeshInformation(const Ogre::Mesh& mesh, std::vector<Ogre::Vector3>& vertices,
                                   std::vector<std::uint32_t>& indices);

private:
    const MeshTriangles* trianglesOf(const Ogre::MeshPtr& mesh);

    Ogre::RaySceneQuery* query = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    std::unordered_map<Ogre::ResourceHandle, std::unique_ptr<MeshTriangles>> meshes;
};
