#pragma once

#include "tools/figures/Rig.h"

#include <vector>

namespace figures
{
    // Bone names. The two hands are where the game hangs weapons and shields.
    namespace bone
    {
        inline const char* const Root = "Bip01";
        inline const char* const Spine = "Bip01 Spine";
        inline const char* const Head = "Bip01 Head";
        inline const char* const LUpperArm = "Bip01 L UpperArm";
        inline const char* const LForearm = "Bip01 L Forearm";
        inline const char* const LHand = "Bip01 L Hand";
        inline const char* const RUpperArm = "Bip01 R UpperArm";
        inline const char* const RForearm = "Bip01 R Forearm";
        inline const char* const RHand = "Bip01 R Hand";
        inline const char* const LThigh = "Bip01 L Thigh";
        inline const char* const LCalf = "Bip01 L Calf";
        inline const char* const LFoot = "Bip01 L Foot";
        inline const char* const RThigh = "Bip01 R Thigh";
        inline const char* const RCalf = "Bip01 R Calf";
        inline const char* const RFoot = "Bip01 R Foot";

        inline const char* const Horse = "Horse";
        inline const char* const HorseNeck = "Horse Neck";
        inline const char* const HorseHead = "Horse Head";
        inline const char* const HorseTail = "Horse Tail";
        inline const char* const HorseFLLeg = "Horse FL Leg";
        inline const char* const HorseFLShin = "Horse FL Shin";
        inline const char* const HorseFRLeg = "Horse FR Leg";
        inline const char* const HorseFRShin = "Horse FR Shin";
        inline const char* const HorseBLLeg = "Horse BL Leg";
        inline const char* const HorseBLShin = "Horse BL Shin";
        inline const char* const HorseBRLeg = "Horse BR Leg";
        inline const char* const HorseBRShin = "Horse BR Shin";
    }

    /// Sides of the body for the arm and leg helpers: the figure's left lies at +x.
    constexpr float Left = 1.0f;
    constexpr float Right = -1.0f;

    /// A standing figure about six units tall, feet on y = 0, facing +z.
    Rig infantryRig();
    /// A rider on a horse, hooves on y = 0, facing +z; the rider's upper body is the infantry's.
    Rig cavalryRig();

    /// The animations every figure has, by the names the game plays: "Ready1H", "Run1H", "Attack1H1",
    /// "Attack1H2", "Ready2HL", "Run2HL", "Attack2HL2", "AttackBow" and "Death".
    std::vector<AnimationDef> infantryAnimations();
    std::vector<AnimationDef> cavalryAnimations();
}
