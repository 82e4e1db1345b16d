#pragma once

#include "tools/meshes/Geometry.h"

#include <memory>
#include <string>

namespace Ogre
{
    class DefaultHardwareBufferManager;
    class LogManager;
    class Root;
}

namespace meshes
{
    /// Turns geometries into the engine's binary mesh files. Needs no render system and no window: an engine
    /// root for the resource managers and a hardware buffer manager that keeps buffers in memory.
    class MeshWriter
    {
    public:
        MeshWriter();
        ~MeshWriter();

        /// Writes `geometry` as one submesh with its own vertex data (position, normal, one texture
        /// coordinate set, and colours when it has them) and 16-bit indices; false (and a message on
        /// standard error) when the file cannot be written.
        bool write(const Geometry& geometry, const std::string& meshName, const std::string& path);

    private:
        std::unique_ptr<Ogre::LogManager> logManager;
        std::unique_ptr<Ogre::Root> root;
        std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    };
}
