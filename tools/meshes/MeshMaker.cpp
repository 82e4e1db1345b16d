/// Makes the battle's meshes: the 28 pieces the terrain lays over tiles where high ground or water meets
/// other ground (Cliff1_1.mesh ... Ramp2_3_2.mesh), the decorative map objects (Fir.mesh, Boulder.mesh,
/// Beacon_Tower.mesh, Barricade.mesh, Supply_Wagon.mesh) and the path arrow of the move ranges
/// (MoveArrow.mesh). Usage: mesh_maker <output folder>.
#include "tools/meshes/ArrowShape.h"
#include "tools/meshes/MapObjects.h"
#include "tools/meshes/MeshWriter.h"
#include "tools/meshes/PieceShape.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try
    {
        std::filesystem::create_directories(folder);
        meshes::MeshWriter writer;
        int written = 0;
        for (const meshes::PieceSpec& spec : meshes::allPieces())
        {
            const std::string name = spec.name() + ".mesh";
            if (!writer.write(meshes::PieceShape(spec).build(), name, folder + "/" + name))
                return 1;
            ++written;
        }
        const std::pair<const char*, meshes::Geometry (*)()> objects[] = {
            {"Fir.mesh", &meshes::MapObjects::fir},
            {"Boulder.mesh", &meshes::MapObjects::boulder},
            {"Beacon_Tower.mesh", &meshes::MapObjects::beaconTower},
            {"Barricade.mesh", &meshes::MapObjects::barricade},
            {"Supply_Wagon.mesh", &meshes::MapObjects::supplyWagon},
            {"MoveArrow.mesh", &meshes::ArrowShape::moveArrow}};
        for (const auto& object : objects)
            if (!writer.write(object.second(), object.first, folder + "/" + object.first))
                return 1;
        std::printf("mesh_maker: wrote %d pieces and %zu map objects and markers into %s\n", written, std::size(objects),
                    folder.c_str());
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "mesh_maker: %s\n", e.what());
        return 1;
    }
    return 0;
}
