/// Makes the missiles of ranged attacks (Arrow.mesh, Bolt.mesh, Javelin.mesh, SlingStone.mesh).
/// Usage: projectile_maker <output folder>.
#include "tools/meshes/MeshWriter.h"
#include "tools/projectiles/Projectiles.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    // Exactly one argument is accepted, the output folder. Bad usage exits with 2, apart from the
    // 1 returned for write or filesystem failures.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try
    {
        // This creates the folder and any missing parents. A filesystem error throws and is
        // reported by the catch below.
        std::filesystem::create_directories(folder);
        meshes::MeshWriter writer;
        // Each entry pairs a file name, which is also passed to the writer as the mesh's name,
        // with the function that builds that geometry.
        const std::pair<const char*, meshes::Geometry (*)()> missiles[] = {{"Arrow.mesh", &projectiles::arrow},
                                                                           {"Bolt.mesh", &projectiles::bolt},
                                                                           {"Javelin.mesh", &projectiles::javelin},
                                                                           {"SlingStone.mesh", &projectiles::slingStone}};
        // The loop stops at the first file that fails to write and returns 1, so the remaining
        // missiles are not written.
        for (const auto& missile : missiles)
            if (!writer.write(missile.second(), missile.first, folder + "/" + missile.first))
                return 1;
        std::printf("projectile_maker: wrote %zu missiles into %s\n", std::size(missiles), folder.c_str());
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "projectile_maker: %s\n", e.what());
        return 1;
    }
    return 0;
}
