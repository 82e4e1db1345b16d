#pragma once

// Where each kind of surface lies in the two texture atlases of the battle figures. The mesh generator
// (tools/figures) maps every face onto one of these patches, and the painter (tools/art, art_figures) fills
// them, so both read this one table.
//
// The body atlas exists once per side (the side's colours fill the patches marked "side"); the arms atlas
// (weapons and shields) is shared by every side.

namespace figures
{
    constexpr int AtlasSize = 512;

    struct PatchRect
    {
        int x;
        int y;
        int w;
        int h;
    };

    enum class BodyPatch
    {
        // Heads are painted as a wrap around the head: the face in the middle of the patch, the ears at a
        // quarter and three quarters of its width, the back of the head at both side edges, the crown at the
        // top and the neck at the bottom.
        HeadYoung,
        HeadBearded,
        HeadElder,
        HeadStern,
        Tabard,            // side: the soldier's tunic
        TabardFront,       // side: the same with the side's emblem in the middle
        LeaderTabard,      // side: richer cloth with a gold border
        LeaderTabardFront, // side: the same with the emblem
        Mail,
        Plate,
        PlateGold,
        Leather,
        Trousers,
        Boots,
        Skin,
        Gold,
        Cape,   // side
        Plume,  // side, bright
        Robe,   // off-white wool
        Stole,  // side, with gold crosses
        Hood,   // side, dark
        HelmFace, // the front of a closed helm: steel with an eye slit across the middle
        Fur,
        Linen,
        HorseCoat,
        HorseFace, // wrap of a horse's head: the blaze in the middle, eyes at a quarter and three quarters
        Mane,
        Caparison, // side: a horse cloth with a border
        Saddle,
        Hoof,
        Quiver,
        Fletching,
        WolfCoat,  // grey fur, darker along the back
        WolfFace,  // wrap of a wolf's head: the muzzle in the middle, eyes at a quarter and three quarters
        Count
    };

    enum class ArmsPatch
    {
        Steel,
        Edge,
        Iron,
        Wood,
        DarkWood,
        Grip,
        Gold,
        String,
        Gem,
        ShieldBack,
        ShieldRim,
        Pennant,
        // Shield faces: the whole patch is the face, its shape cut by the mesh.
        KiteKingdom,
        KiteRaider,
        KiteAlly,
        RoundKingdom,
        RoundRaider,
        RoundAlly,
        TowerKingdom,
        TowerRaider,
        Count
    };

    inline PatchRect bodyPatch(BodyPatch patch)
    {
        switch (patch)
        {
        case BodyPatch::HeadYoung: return {0, 0, 128, 128};
        case BodyPatch::HeadBearded: return {128, 0, 128, 128};
        case BodyPatch::HeadElder: return {256, 0, 128, 128};
        case BodyPatch::HeadStern: return {384, 0, 128, 128};
        case BodyPatch::Tabard: return {0, 128, 128, 128};
        case BodyPatch::TabardFront: return {128, 128, 128, 128};
        case BodyPatch::LeaderTabard: return {256, 128, 128, 128};
        case BodyPatch::LeaderTabardFront: return {384, 128, 128, 128};
        case BodyPatch::Mail: return {0, 256, 64, 64};
        case BodyPatch::Plate: return {64, 256, 64, 64};
        case BodyPatch::PlateGold: return {128, 256, 64, 64};
        case BodyPatch::Leather: return {192, 256, 64, 64};
        case BodyPatch::Trousers: return {256, 256, 64, 64};
        case BodyPatch::Boots: return {320, 256, 64, 64};
        case BodyPatch::Skin: return {384, 256, 64, 64};
        case BodyPatch::Gold: return {448, 256, 64, 64};
        case BodyPatch::Cape: return {0, 320, 64, 64};
        case BodyPatch::Plume: return {64, 320, 64, 64};
        case BodyPatch::Robe: return {128, 320, 64, 64};
        case BodyPatch::Stole: return {192, 320, 64, 64};
        case BodyPatch::Hood: return {256, 320, 64, 64};
        case BodyPatch::HelmFace: return {320, 320, 64, 64};
        case BodyPatch::Fur: return {384, 320, 64, 64};
        case BodyPatch::Linen: return {448, 320, 64, 64};
        case BodyPatch::HorseCoat: return {0, 384, 128, 64};
        case BodyPatch::HorseFace: return {128, 384, 128, 64};
        case BodyPatch::Mane: return {256, 384, 64, 64};
        case BodyPatch::Caparison: return {320, 384, 64, 64};
        case BodyPatch::Saddle: return {384, 384, 64, 64};
        case BodyPatch::Hoof: return {448, 384, 64, 64};
        case BodyPatch::Quiver: return {0, 448, 64, 64};
        case BodyPatch::Fletching: return {64, 448, 64, 64};
        case BodyPatch::WolfCoat: return {128, 448, 128, 64};
        case BodyPatch::WolfFace: return {256, 448, 128, 64};
        case BodyPatch::Count: break;
        }
        return {0, 0, 1, 1};
    }

    inline PatchRect armsPatch(ArmsPatch patch)
    {
        switch (patch)
        {
        case ArmsPatch::Steel: return {0, 0, 64, 64};
        case ArmsPatch::Edge: return {64, 0, 64, 64};
        case ArmsPatch::Iron: return {128, 0, 64, 64};
        case ArmsPatch::Wood: return {192, 0, 64, 64};
        case ArmsPatch::DarkWood: return {256, 0, 64, 64};
        case ArmsPatch::Grip: return {320, 0, 64, 64};
        case ArmsPatch::Gold: return {384, 0, 64, 64};
        case ArmsPatch::String: return {448, 0, 64, 64};
        case ArmsPatch::Gem: return {0, 64, 64, 64};
        case ArmsPatch::ShieldBack: return {64, 64, 64, 64};
        case ArmsPatch::ShieldRim: return {128, 64, 64, 64};
        case ArmsPatch::Pennant: return {192, 64, 64, 64};
        case ArmsPatch::KiteKingdom: return {0, 128, 128, 128};
        case ArmsPatch::KiteRaider: return {128, 128, 128, 128};
        case ArmsPatch::KiteAlly: return {256, 128, 128, 128};
        case ArmsPatch::RoundKingdom: return {384, 128, 128, 128};
        case ArmsPatch::RoundRaider: return {0, 256, 128, 128};
        case ArmsPatch::RoundAlly: return {128, 256, 128, 128};
        case ArmsPatch::TowerKingdom: return {256, 256, 128, 128};
        case ArmsPatch::TowerRaider: return {384, 256, 128, 128};
        case ArmsPatch::Count: break;
        }
        return {0, 0, 1, 1};
    }
}
