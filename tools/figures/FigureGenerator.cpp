/// Makes the battle figures: a leader and a soldier of every troop kind with their skeletons and
/// animations, and the weapons and shields they carry, as binary engine meshes and skeletons.
///
///   figure_generator <output folder>
///
/// No render system and no window: the engine's root runs without plug-ins and its hardware buffers live
/// in main memory (DefaultHardwareBufferManager), which is all the serializers need.
#include "tools/figures/Arms.h"
#include "tools/figures/Motions.h"
#include "tools/figures/Troops.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSkeletonSerializer.h>

#include <cstdio>
#include <exception>
#include <string>

namespace
{
    const char* const InfantrySkeleton = "Infantry.skeleton";
    const char* const CavalrySkeleton = "Cavalry.skeleton";
    const char* const ArmsMaterial = "Figure/Arms";
    // The side's material is chosen by the squad record; the meshes carry a default that is always there.
    const char* const DefaultFigureMaterial = "Figure/Blue";

    void writeFigures(const std::string& folder)
    {
        const figures::Rig infantry = figures::infantryRig();
        const figures::Rig cavalry = figures::cavalryRig();
        Ogre::SkeletonSerializer skeletonWriter;
        skeletonWriter.exportSkeleton(infantry.build(InfantrySkeleton, figures::infantryAnimations()).get(),
                                      folder + "/" + InfantrySkeleton);
        skeletonWriter.exportSkeleton(cavalry.build(CavalrySkeleton, figures::cavalryAnimations()).get(),
                                      folder + "/" + CavalrySkeleton);

        Ogre::MeshSerializer meshWriter;
        for (const figures::FigureDef& def : figures::figureDefs())
        {
            const bool mounted = figures::isMounted(def.troop);
            const figures::MeshBuilder shape = figures::buildFigure(def.troop, def.leader, mounted ? cavalry : infantry);
            // Room for the widest pose (a figure lying dead, a horse on its side), so it is never culled.
            const Ogre::AxisAlignedBox reach = mounted ? Ogre::AxisAlignedBox(-5.0f, 0.0f, -6.0f, 5.0f, 9.0f, 8.0f)
                                                       : Ogre::AxisAlignedBox(-3.0f, 0.0f, -4.5f, 3.0f, 7.0f, 3.5f);
            Ogre::MeshPtr mesh = shape.build(def.mesh, DefaultFigureMaterial, mounted ? CavalrySkeleton : InfantrySkeleton, reach);
            meshWriter.exportMesh(mesh.get(), folder + "/" + def.mesh);
            std::printf("%s: %zu triangles\n", def.mesh.c_str(), shape.triangleCount());
        }
        for (const figures::ArmsDef& def : figures::armsDefs())
        {
            const figures::MeshBuilder shape = def.build();
            Ogre::MeshPtr mesh = shape.build(def.mesh, ArmsMaterial, "");
            meshWriter.exportMesh(mesh.get(), folder + "/" + def.mesh);
            std::printf("%s: %zu triangles\n", def.mesh.c_str(), shape.triangleCount());
        }
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    try
    {
        // The engine's log stays quiet unless something goes wrong; it goes nowhere but memory.
        Ogre::LogManager logs;
        logs.createLog("figure_generator.log", true, false, true);
        Ogre::Root root("", "", "");
        Ogre::DefaultHardwareBufferManager buffers;
        writeFigures(argv[1]);
        // The meshes' buffers belong to the buffer manager, which goes before the root.
        Ogre::MeshManager::getSingleton().removeAll();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
