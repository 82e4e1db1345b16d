/*
 * Writes a Geometry to an Ogre binary mesh file by building a manual mesh in memory. The
 * constructor sets up a log manager, a Root that reads no configuration and an in-memory buffer
 * manager. write packs interleaved vertices, 16-bit indices, bounds and a material name into one
 * submesh, exports it and removes the mesh again, so names can repeat across calls. The destructor
 * clears any meshes and tears the managers down in reverse order.
 */
#include "tools/meshes/MeshWriter.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMeshSerializer.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace meshes
{
    MeshWriter::MeshWriter()
    {
        // Made before Root and registered as the default log, with debugger output off and file
        // output suppressed.
        logManager = std::make_unique<Ogre::LogManager>();
        logManager->createLog("mesh_maker.log", true, false, true);
        // Empty plugin, config and log file names keep Root from loading any of them.
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    }

    MeshWriter::~MeshWriter()
    {
        // Meshes go while their managers still exist; the rest is released in reverse order of
        // creation.
        Ogre::MeshManager::getSingleton().removeAll();
        buffers.reset();
        root.reset();
        logManager.reset();
    }

    bool MeshWriter::write(const Geometry& g, const std::string& meshName, const std::string& path)
    {
        using namespace Ogre;
        const std::size_t count = g.positions.size();
        // Colours are written only with exactly one per vertex; otherwise the colour element is
        // left out of the layout.
        const bool coloured = g.colours.size() == count && count > 0;

        MeshPtr mesh = MeshManager::getSingleton().createManual(meshName, RGN_DEFAULT);
        SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = false;
        sub->vertexData = new VertexData();
        sub->vertexData->vertexStart = 0;
        sub->vertexData->vertexCount = count;

        VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
        // Interleaved: position 12 bytes, normal 12, texture coordinates 8, then 4 colour bytes
        // when present, a stride of 32 or 36. The loop below relies on these fixed places.
        std::size_t offset = 0;
        decl->addElement(0, offset, VET_FLOAT3, VES_POSITION);
        offset += VertexElement::getTypeSize(VET_FLOAT3);
        decl->addElement(0, offset, VET_FLOAT3, VES_NORMAL);
        offset += VertexElement::getTypeSize(VET_FLOAT3);
        decl->addElement(0, offset, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
        offset += VertexElement::getTypeSize(VET_FLOAT2);
        if (coloured)
        {
            decl->addElement(0, offset, VET_UBYTE4_NORM, VES_DIFFUSE);
            offset += VertexElement::getTypeSize(VET_UBYTE4_NORM);
        }
        const std::size_t stride = offset;

        HardwareVertexBufferSharedPtr vertices = HardwareBufferManager::getSingleton().createVertexBuffer(
            stride, count, HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        std::vector<unsigned char> bytes(stride * count);
        Vec3 low = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
        Vec3 high = scale(low, -1.0f);
        float radius = 0.0f;
        for (std::size_t i = 0; i < count; ++i)
        {
            float* f = reinterpret_cast<float*>(bytes.data() + i * stride);
            const Vec3& p = g.positions[i];
            f[0] = p[0];
            f[1] = p[1];
            f[2] = p[2];
            f[3] = g.normals[i][0];
            f[4] = g.normals[i][1];
            f[5] = g.normals[i][2];
            f[6] = g.uvs[i][0];
            f[7] = g.uvs[i][1];
            if (coloured)
            {
                unsigned char* c = bytes.data() + i * stride + 32;
                for (int k = 0; k < 4; ++k)
                {
                    // Each channel is clamped to 0..1 and rounded: 0.44 gives 112.7, stored as
                    // 112, and anything shaded past 1 becomes 255.
                    const float v = std::min(1.0f, std::max(0.0f, g.colours[i][k]));
                    c[k] = static_cast<unsigned char>(v * 255.0f + 0.5f);
                }
            }
            for (int k = 0; k < 3; ++k)
            {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
            // The bounding sphere is centred on the origin, so its radius is the farthest vertex's
            // distance from it.
            radius = std::max(radius, std::sqrt(dot(p, p)));
        }
        vertices->writeData(0, bytes.size(), bytes.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, vertices);

        HardwareIndexBufferSharedPtr indices = HardwareBufferManager::getSingleton().createIndexBuffer(
            HardwareIndexBuffer::IT_16BIT, g.indices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        indices->writeData(0, g.indices.size() * sizeof(std::uint16_t), g.indices.data(), true);
        sub->indexData->indexBuffer = indices;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = g.indices.size();

        // A submesh keeps its material as a reference, so the name must exist for the file to carry it.
        MaterialManager& materials = MaterialManager::getSingleton();
        // A material of that name already known to the manager is reused; otherwise an empty one
        // is created under the name.
        MaterialPtr material = materials.getByName(g.material, RGN_DEFAULT);
        if (!material)
            material = materials.create(g.material, RGN_DEFAULT);
        sub->setMaterial(material);

        mesh->_setBounds(AxisAlignedBox(Vector3(low[0], low[1], low[2]), Vector3(high[0], high[1], high[2])));
        mesh->_setBoundingSphereRadius(radius);
        mesh->load();

        bool written = true;
        try
        {
            // Only engine exceptions are caught here; any other reaches main's handler.
            MeshSerializer().exportMesh(mesh.get(), path);
        }
        catch (const Ogre::Exception& e)
        {
            std::fprintf(stderr, "mesh_maker: cannot write %s: %s\n", path.c_str(), e.getFullDescription().c_str());
            written = false;
        }
        // Removed whether or not the export worked, so no mesh stays in the manager between calls.
        MeshManager::getSingleton().remove(mesh);
        return written;
    }
}
