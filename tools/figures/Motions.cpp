/*
 * Defines the bone hierarchies of a figure on foot and of a rider on a horse, and the named, timed
 * animations both play. Poses are built from small helpers (arm, leg, legs, torso, horseLeg) and
 * summed with combine; keyed turns timed poses into a Motion through throughKeys, and together
 * evaluates two Motions at the same time and adds the second pose to the first. Each animation
 * pairs an upper-body motion with a lower one: standing legs for infantry, horse motions for
 * cavalry. For riders, upperOf cuts the shared upper-body motions down to spine, head and arms so
 * the horse motion owns the other bones. Key times of the paired halves are set to match, so a
 * blow lands as the lunge does.
 */
#include "tools/figures/Motions.h"

#include <algorithm>
#include <cmath>

namespace figures
{
    namespace
    {
        // ThighLength and CalfLength are used both by the infantry rig's leg offsets and by
        // legHeight, so the hip drop in legs matches the skeleton.
        constexpr float Pi = 3.14159265358979f;
        constexpr float ThighLength = 1.38f;
        constexpr float CalfLength = 1.32f;

        // One cycle per period, in the same time units as t; offset is a phase in radians added
        // inside the sine, and wave2 is the matching cosine.
        float wave(float t, float period, float offset = 0.0f) { return std::sin(2.0f * Pi * t / period + offset); }
        float wave2(float t, float period, float offset = 0.0f) { return std::cos(2.0f * Pi * t / period + offset); }

        /// An arm: the upper arm swung forward by `pitch`, toward the body's middle by `inward` and out to
        /// its side by `out`; the elbow bent forward by `elbow`; the hand tipped by `wrist` and turned by
        /// `wristTurn` about the forearm.
        Pose arm(float side, float pitch, float inward, float elbow, float wrist = 0.0f, float out = 0.0f,
                 float wristTurn = 0.0f)
        {
            // Fills the three bones of one arm; a side above zero picks the left-hand bones, any
            // other value the right.
            Pose p;
            const bool left = side > 0.0f;
            // side also signs the inward twist, so the same positive inward turns either arm
            // toward the body's middle.
            p.turn(left ? bone::LUpperArm : bone::RUpperArm, twist(-side * inward) * raise(pitch) * spread(out, side));
            p.turn(left ? bone::LForearm : bone::RForearm, raise(elbow));
            p.turn(left ? bone::LHand : bone::RHand, twist(side * wristTurn) * raise(wrist));
            return p;
        }

        /// A leg: the thigh swung forward by `hip`, the knee bent by `knee`, the foot tipped up by `ankle`.
        Pose leg(float side, float hip, float knee, float ankle, float out = 0.0f)
        {
            Pose p;
            const bool left = side > 0.0f;
            p.turn(left ? bone::LThigh : bone::RThigh, raise(hip) * spread(out, side));
            // The knee is turned by -knee, so a positive knee folds the calf back against the
            // forward swing of the hip.
            p.turn(left ? bone::LCalf : bone::RCalf, raise(-knee));
            p.turn(left ? bone::LFoot : bone::RFoot, raise(ankle));
            return p;
        }

        // The vertical reach of the leg from hip to foot joint, with the thigh hip degrees from
        // vertical and the calf hip - knee. For hip 18 and knee 22: 1.38 * cos 18° + 1.32 *
        // cos(-4°) = 1.3125 + 1.3168 = 2.629.
        float legHeight(float hip, float knee)
        {
            const float h = Ogre::Degree(hip).valueRadians();
            const float k = Ogre::Degree(hip - knee).valueRadians();
            return ThighLength * std::cos(h) + CalfLength * std::cos(k);
        }

        /// Both legs, the hips lowered so that the lower foot stands on the ground; each foot kept about
        /// level.
        Pose legs(float hipL, float kneeL, float hipR, float kneeR, float lift = 0.0f)
        {
            Pose p;
            // Passing knee - hip as the ankle makes the three raise angles hip, -knee and ankle
            // sum to zero, which keeps each foot about level.
            p.add(leg(Left, hipL, kneeL, kneeL - hipL));
            p.add(leg(Right, hipR, kneeR, kneeR - hipR));
            // The full reach of a straight leg, 1.38 + 1.32 = 2.70.
            const float standing = ThighLength + CalfLength;
            // The longer reach belongs to the lower foot, and the root drops just enough to put
            // that foot where a straight leg would be. In stance the right leg (0, 16) reaches
            // 1.38 + 1.32 * cos 16° = 2.649 against the left's 2.629, so the root drops 2.70 -
            // 2.649 = 0.051.
            const float reach = std::max(legHeight(hipL, kneeL), legHeight(hipR, kneeR));
            p.shift(bone::Root, Ogre::Vector3(0.0f, reach - standing + lift, 0.0f));
            return p;
        }

        Pose torso(float leanDegrees, float twistDegrees, float headLean = 0.0f, float headTwist = 0.0f)
        {
            Pose p;
            // The twist is applied on top of the lean, for the spine and again for the head.
            p.turn(bone::Spine, twist(twistDegrees) * lean(leanDegrees));
            p.turn(bone::Head, twist(headTwist) * lean(headLean));
            return p;
        }

        Pose combine(std::initializer_list<Pose> parts)
        {
            // Each part is added in list order into one empty pose.
            Pose p;
            for (const Pose& part : parts)
                p.add(part);
            return p;
        }

        // --- Upper bodies, shared by the standing figures and the riders ---

        /// On guard with a one-handed weapon in the right hand and a shield (or nothing) in the left.
        Pose guard1H(float breath)
        {
            // breath is a wave between -1 and 1; the head's lean and twist run against the
            // spine's, so the head keeps facing about forward while the spine breathes and turns.
            return combine({torso(5.0f + 1.5f * breath, 10.0f, -4.0f - 1.5f * breath, -10.0f),
                            arm(Right, 22.0f + 2.0f * breath, 12.0f, 55.0f, -30.0f),
                            arm(Left, 28.0f + 2.0f * breath, 25.0f, 62.0f)});
        }

        /// A long weapon held across the body, its head up and forward, both hands on the shaft.
        Pose guard2HL(float breath, float upright = 0.0f)
        {
            // upright adds to both elbows, the left by half as much; the running poses pass 18.
            return combine({torso(5.0f + 1.5f * breath, 14.0f, -4.0f - 1.5f * breath, -14.0f),
                            arm(Right, 14.0f + 2.0f * breath, 22.0f, 48.0f + upright, 0.0f),
                            arm(Left, 48.0f + 2.0f * breath, 40.0f, 42.0f + upright * 0.5f, 0.0f)});
        }

        /// The upper body of the animations, by name, at time t.
        Pose chop1HKeys(int key)
        {
            // Key 0 and any other number give the guard pose, so the motion starts and ends on the
            // idle stance.
            switch (key)
            {
            case 1: // wind up: sword high over the head, weight back
                return combine({torso(-8.0f, -18.0f, 4.0f, 18.0f), arm(Right, 155.0f, -8.0f, 75.0f, -10.0f),
                                arm(Left, 40.0f, 30.0f, 60.0f)});
            case 2: // the blow: down and through, the body behind it
                return combine({torso(24.0f, 16.0f, -18.0f, -16.0f), arm(Right, 48.0f, 18.0f, 6.0f, 12.0f),
                                arm(Left, 22.0f, 20.0f, 62.0f)});
            default:
                return guard1H(0.0f);
            }
        }

        Pose sweep1HKeys(int key)
        {
            switch (key)
            {
            case 1: // wind up to the right, blade back
                return combine({torso(2.0f, -38.0f, 0.0f, 34.0f), arm(Right, 80.0f, -65.0f, 30.0f, -55.0f),
                                arm(Left, 35.0f, 35.0f, 60.0f)});
            case 2: // swept across to the left
                return combine({torso(16.0f, 34.0f, -10.0f, -30.0f), arm(Right, 84.0f, 62.0f, 8.0f, -80.0f),
                                arm(Left, 20.0f, 10.0f, 55.0f)});
            default:
                return guard1H(0.0f);
            }
        }

        Pose chop2HLKeys(int key)
        {
            switch (key)
            {
            case 1: // the head raised high behind
                return combine({torso(-10.0f, -6.0f, 6.0f, 6.0f), arm(Right, 118.0f, 16.0f, 62.0f),
                                arm(Left, 140.0f, 36.0f, 40.0f)});
            case 2: // brought down before the figure
                return combine({torso(30.0f, 12.0f, -22.0f, -12.0f), arm(Right, 46.0f, 20.0f, 6.0f, -56.0f),
                                arm(Left, 62.0f, 42.0f, 18.0f, -30.0f)});
            default:
                return guard2HL(0.0f);
            }
        }

        Pose shootKeys(int key)
        {
            switch (key)
            {
            case 0: // bow lowered in the left hand
                return combine({torso(4.0f, 6.0f, -3.0f, -6.0f), arm(Right, 12.0f, 10.0f, 30.0f),
                                arm(Left, 22.0f, 12.0f, 28.0f)});
            case 1: // side on, bow raised, string taken
                return combine({torso(0.0f, -40.0f, 0.0f, 38.0f), arm(Left, 86.0f, -40.0f, 0.0f),
                                arm(Right, 86.0f, 28.0f, 115.0f, 0.0f, 0.0f, 0.0f)});
            case 2: // full draw
                return combine({torso(-2.0f, -42.0f, 0.0f, 40.0f), arm(Left, 88.0f, -42.0f, 0.0f),
                                arm(Right, 92.0f, 12.0f, 145.0f)});
            case 3: // loosed: the drawing hand flies back
                return combine({torso(-2.0f, -42.0f, 0.0f, 40.0f), arm(Left, 88.0f, -42.0f, 0.0f),
                                arm(Right, 96.0f, -18.0f, 150.0f, 0.0f, 25.0f)});
            default:
                // Shooting has four explicit keys; any other number gives an empty pose.
                return Pose();
            }
        }

        Pose fallUpperKeys(int key)
        {
            switch (key)
            {
            case 1: // struck: thrown back, arms flung up
                return combine({torso(-22.0f, 8.0f, -20.0f), arm(Right, 45.0f, -10.0f, 30.0f, 0.0f, 35.0f),
                                arm(Left, 50.0f, -10.0f, 30.0f, 0.0f, 35.0f)});
            case 2: // sinking
                return combine({torso(12.0f, 10.0f, 10.0f, 8.0f), arm(Right, 20.0f, 0.0f, 20.0f, 0.0f, 25.0f),
                                arm(Left, 25.0f, 0.0f, 25.0f, 0.0f, 20.0f)});
            case 3: // lying on the back, arms thrown out on the ground
                return combine({torso(0.0f, 6.0f, -8.0f, 35.0f), arm(Right, -6.0f, 0.0f, 10.0f, 0.0f, 78.0f),
                                arm(Left, -4.0f, 0.0f, 12.0f, -70.0f, 70.0f)});
            default:
                return guard1H(0.0f);
            }
        }

        // --- Standing legs ---

        Pose stance() { return legs(18.0f, 22.0f, 0.0f, 16.0f); }

        // The hips swing 36 degrees either side of 8 in opposite phase; each knee folds only while
        // its half of the cosine is positive. At t = 0: both hips at 8, left knee 16 + 58 = 74,
        // right knee 16.
        Pose runLegs(float t, float period)
        {
            const float s = wave(t, period);
            const float c = wave2(t, period);
            const float hipL = 8.0f + 36.0f * s;
            const float hipR = 8.0f - 36.0f * s;
            const float kneeL = 16.0f + 58.0f * std::max(0.0f, c);
            const float kneeR = 16.0f + 58.0f * std::max(0.0f, -c);
            return legs(hipL, kneeL, hipR, kneeR);
        }

        // Front leg forward and bent, back leg behind: the pose a blow lands in.
        Pose lungeLegs() { return legs(42.0f, 44.0f, -18.0f, 8.0f); }
        Pose stepLegs() { return legs(28.0f, 26.0f, -4.0f, 12.0f); }

        // --- Horse ---

        Pose horseLeg(const char* upper, const char* shin, float swing, float fold)
        {
            // The upper leg bone swings by swing and the shin folds by fold, both about the same
            // raise axis.
            Pose p;
            p.turn(upper, raise(swing));
            p.turn(shin, raise(fold));
            return p;
        }

        Pose horseStand(float t)
        {
            Pose p;
            // Neck and head sway on a 3.2 period, the head twists on 6.4, the tail flicks on 1.6.
            p.turn(bone::HorseNeck, lean(2.0f * wave(t, 3.2f)));
            p.turn(bone::HorseHead, lean(3.0f * wave(t, 3.2f, 1.0f)) * twist(4.0f * wave(t, 6.4f)));
            p.turn(bone::HorseTail, twist(14.0f * wave(t, 1.6f)) * raise(-8.0f));
            // Resting a hind foot.
            p.add(horseLeg(bone::HorseBRLeg, bone::HorseBRShin, -4.0f, -12.0f));
            return p;
        }

        Pose horseGallop(float t, float period)
        {
            const float s = wave(t, period);
            const float c = wave2(t, period);
            // The right legs trail the left by 0.45 radians of the cycle, about 7% of it.
            const float lag = 0.45f;
            Pose p;
            p.add(horseLeg(bone::HorseFLLeg, bone::HorseFLShin, 34.0f * s, -55.0f * std::max(0.0f, c)));
            p.add(horseLeg(bone::HorseFRLeg, bone::HorseFRShin, 34.0f * wave(t, period, -lag),
                           -55.0f * std::max(0.0f, wave2(t, period, -lag))));
            p.add(horseLeg(bone::HorseBLLeg, bone::HorseBLShin, -34.0f * s, 40.0f * std::max(0.0f, -c)));
            p.add(horseLeg(bone::HorseBRLeg, bone::HorseBRShin, -34.0f * wave(t, period, -lag),
                           40.0f * std::max(0.0f, -wave2(t, period, -lag))));
            p.turn(bone::Horse, lean(-4.0f * c));
            // The body bobs twice per stride cycle, between -0.35 and 0.15 about its rest height.
            p.shift(bone::Horse, Ogre::Vector3(0.0f, 0.25f * wave2(t, period * 0.5f) - 0.1f, 0.0f));
            p.turn(bone::HorseNeck, lean(9.0f * s));
            p.turn(bone::HorseHead, lean(-6.0f * s));
            p.turn(bone::HorseTail, raise(-35.0f + 8.0f * c));
            // The rider rides it out.
            p.turn(bone::Root, lean(6.0f + 4.0f * c));
            return p;
        }

        Pose horseLunge(float amount)
        {
            Pose p;
            p.turn(bone::Horse, lean(-7.0f * amount));
            // amount scales every turn and shift linearly, so keying it from 0 to 1 blends the
            // rest pose into the full lunge.
            p.shift(bone::Horse, Ogre::Vector3(0.0f, 0.15f * amount, 0.4f * amount));
            p.add(horseLeg(bone::HorseFLLeg, bone::HorseFLShin, 30.0f * amount, -50.0f * amount));
            p.add(horseLeg(bone::HorseFRLeg, bone::HorseFRShin, 12.0f * amount, -20.0f * amount));
            p.turn(bone::HorseNeck, lean(-10.0f * amount));
            p.turn(bone::HorseTail, raise(-20.0f * amount));
            return p;
        }

        /// Which bones the rider's motions may move: the upper body alone, the legs stay in the stirrups.
        Pose upperOnly(const Pose& full)
        {
            // Copies only the turns of the spine, head and arm bones; shifts and all other bones
            // are dropped.
            Pose p;
            for (const char* name : {bone::Spine, bone::Head, bone::LUpperArm, bone::LForearm, bone::LHand,
                                     bone::RUpperArm, bone::RForearm, bone::RHand})
            {
                // Bones the full pose does not turn are left out instead of being set to a rest
                // turn.
                const auto found = full.turns.find(name);
                if (found != full.turns.end())
                    p.turns[name] = found->second;
            }
            return p;
        }

        // --- The animations, as upper body and lower body over time ---

        Motion keyed(std::vector<std::pair<float, Pose>> keys) { return throughKeys(std::move(keys)); }
    }

    namespace
    {
        /// The spine, head and arms over the hips ("Bip01"): the same for standing figures and riders.
        void addUpperBody(Rig& rig)
        {
            // Offsets follow each bone's parent: the arms hang from the spine at ±0.82 across and
            // 1.7 up, each segment straight down from the one above.
            rig.add(bone::Spine, bone::Root, Ogre::Vector3(0.0f, 0.25f, 0.0f));
            rig.add(bone::Head, bone::Spine, Ogre::Vector3(0.0f, 1.95f, 0.0f));
            rig.add(bone::LUpperArm, bone::Spine, Ogre::Vector3(0.82f, 1.7f, 0.0f));
            rig.add(bone::LForearm, bone::LUpperArm, Ogre::Vector3(0.0f, -1.0f, 0.0f));
            rig.add(bone::LHand, bone::LForearm, Ogre::Vector3(0.0f, -0.92f, 0.0f));
            rig.add(bone::RUpperArm, bone::Spine, Ogre::Vector3(-0.82f, 1.7f, 0.0f));
            rig.add(bone::RForearm, bone::RUpperArm, Ogre::Vector3(0.0f, -1.0f, 0.0f));
            rig.add(bone::RHand, bone::RForearm, Ogre::Vector3(0.0f, -0.92f, 0.0f));
        }
    }

    Rig infantryRig()
    {
        Rig rig;
        // The root has no parent and sits 3.0 above the rig origin.
        rig.add(bone::Root, "", Ogre::Vector3(0.0f, 3.0f, 0.0f));
        addUpperBody(rig);
        rig.add(bone::LThigh, bone::Root, Ogre::Vector3(0.36f, -0.12f, 0.0f));
        // Down the chain the foot joint ends at 3.0 - 0.12 - 1.38 - 1.32 = 0.18 above the origin.
        rig.add(bone::LCalf, bone::LThigh, Ogre::Vector3(0.0f, -ThighLength, 0.0f));
        rig.add(bone::LFoot, bone::LCalf, Ogre::Vector3(0.0f, -CalfLength, 0.0f));
        rig.add(bone::RThigh, bone::Root, Ogre::Vector3(-0.36f, -0.12f, 0.0f));
        rig.add(bone::RCalf, bone::RThigh, Ogre::Vector3(0.0f, -ThighLength, 0.0f));
        rig.add(bone::RFoot, bone::RCalf, Ogre::Vector3(0.0f, -CalfLength, 0.0f));
        return rig;
    }

    Rig cavalryRig()
    {
        Rig rig;
        // The horse is the top bone; the rider's root hangs from it, so every turn or shift of the
        // horse carries the rider along.
        rig.add(bone::Horse, "", Ogre::Vector3(0.0f, 3.5f, 0.0f));
        rig.add(bone::HorseNeck, bone::Horse, Ogre::Vector3(0.0f, 0.55f, 2.6f));
        rig.add(bone::HorseHead, bone::HorseNeck, Ogre::Vector3(0.0f, 1.5f, 0.95f));
        rig.add(bone::HorseTail, bone::Horse, Ogre::Vector3(0.0f, 0.55f, -3.05f));
        rig.add(bone::HorseFLLeg, bone::Horse, Ogre::Vector3(0.55f, -0.75f, 2.2f));
        rig.add(bone::HorseFLShin, bone::HorseFLLeg, Ogre::Vector3(0.0f, -1.4f, 0.0f));
        rig.add(bone::HorseFRLeg, bone::Horse, Ogre::Vector3(-0.55f, -0.75f, 2.2f));
        rig.add(bone::HorseFRShin, bone::HorseFRLeg, Ogre::Vector3(0.0f, -1.4f, 0.0f));
        rig.add(bone::HorseBLLeg, bone::Horse, Ogre::Vector3(0.55f, -0.6f, -2.3f));
        rig.add(bone::HorseBLShin, bone::HorseBLLeg, Ogre::Vector3(0.0f, -1.5f, 0.0f));
        rig.add(bone::HorseBRLeg, bone::Horse, Ogre::Vector3(-0.55f, -0.6f, -2.3f));
        rig.add(bone::HorseBRShin, bone::HorseBRLeg, Ogre::Vector3(0.0f, -1.5f, 0.0f));

        // The rider sits in the saddle; the legs hang in the stirrups on either side of the horse.
        rig.add(bone::Root, bone::Horse, Ogre::Vector3(0.0f, 1.45f, -0.3f));
        addUpperBody(rig);
        // The rider's leg segments point forward and out as well as down, so the rest pose already
        // sits astride rather than standing.
        rig.add(bone::LThigh, bone::Root, Ogre::Vector3(0.4f, -0.1f, 0.05f));
        rig.add(bone::LCalf, bone::LThigh, Ogre::Vector3(0.85f, -0.75f, 1.0f));
        rig.add(bone::LFoot, bone::LCalf, Ogre::Vector3(-0.05f, -1.25f, -0.25f));
        rig.add(bone::RThigh, bone::Root, Ogre::Vector3(-0.4f, -0.1f, 0.05f));
        rig.add(bone::RCalf, bone::RThigh, Ogre::Vector3(-0.85f, -0.75f, 1.0f));
        rig.add(bone::RFoot, bone::RCalf, Ogre::Vector3(0.05f, -1.25f, -0.25f));
        return rig;
    }

    namespace
    {
        // The upper body of each animation over time, with the matching standing legs.
        constexpr float ReadyLength = 2.4f;
        // Each running motion calls wave with the same period as its own length, so one loop
        // covers one stride cycle; GallopLength does the same for the horse.
        constexpr float RunLength = 0.6f;
        constexpr float GallopLength = 0.5f;

        // The blow is held from 0.5 to 0.62 and the guard returns at 1.0, the length of the attack
        // animations that use it.
        Motion chop1H() { return keyed({{0.0f, chop1HKeys(0)}, {0.3f, chop1HKeys(1)}, {0.5f, chop1HKeys(2)}, {0.62f, chop1HKeys(2)}, {1.0f, chop1HKeys(0)}}); }
        Motion sweep1H() { return keyed({{0.0f, sweep1HKeys(0)}, {0.3f, sweep1HKeys(1)}, {0.5f, sweep1HKeys(2)}, {0.62f, sweep1HKeys(2)}, {1.0f, sweep1HKeys(0)}}); }
        Motion chop2HL() { return keyed({{0.0f, chop2HLKeys(0)}, {0.35f, chop2HLKeys(1)}, {0.6f, chop2HLKeys(2)}, {0.75f, chop2HLKeys(2)}, {1.2f, chop2HLKeys(0)}}); }
        // Full draw at 0.85, release at 0.95, held until 1.2, then back to the lowered bow at 1.6.
        Motion shoot() { return keyed({{0.0f, shootKeys(0)}, {0.35f, shootKeys(1)}, {0.85f, shootKeys(2)}, {0.95f, shootKeys(3)}, {1.2f, shootKeys(3)}, {1.6f, shootKeys(0)}}); }
        // The last key is held from 1.2 to 1.5, so the figure lies still for the end of the
        // 1.5-long death.
        Motion fallUpper() { return keyed({{0.0f, fallUpperKeys(0)}, {0.25f, fallUpperKeys(1)}, {0.7f, fallUpperKeys(2)}, {1.2f, fallUpperKeys(3)}, {1.5f, fallUpperKeys(3)}}); }

        // The step comes at 60% of the time to the strike: strikeAt 0.5 puts it at 0.3, the lunge
        // at 0.5, held until holdUntil, back to stance at length.
        Motion strikeLegs(float strikeAt, float holdUntil, float length)
        {
            return keyed({{0.0f, stance()}, {strikeAt * 0.6f, stepLegs()}, {strikeAt, lungeLegs()}, {holdUntil, lungeLegs()}, {length, stance()}});
        }

        Pose fallLegsKey(int key)
        {
            Pose p;
            switch (key)
            {
            case 1:
                return legs(10.0f, 14.0f, 4.0f, 10.0f);
            case 2: // on the knees
                // legs settles the feet first; the extra root lean and drop then set the body on
                // its knees.
                p = legs(55.0f, 95.0f, 45.0f, 90.0f);
                p.turn(bone::Root, lean(-15.0f));
                p.shift(bone::Root, Ogre::Vector3(0.0f, -0.35f, -0.3f));
                return p;
            case 3: // on the back: the hips rest just off the ground
                // Built from leg directly rather than legs, so there is no automatic hip drop; the
                // root is leaned and lowered by hand.
                p.add(leg(Left, 12.0f, 10.0f, 0.0f, 8.0f));
                p.add(leg(Right, 4.0f, 22.0f, 0.0f, 10.0f));
                p.turn(bone::Root, lean(-86.0f));
                p.shift(bone::Root, Ogre::Vector3(0.0f, -2.55f, -0.9f));
                return p;
            default:
                return stance();
            }
        }

        Motion fallLegs()
        {
            return keyed({{0.0f, fallLegsKey(0)}, {0.25f, fallLegsKey(1)}, {0.7f, fallLegsKey(2)}, {1.2f, fallLegsKey(3)}, {1.5f, fallLegsKey(3)}});
        }

        Motion together(Motion a, Motion b)
        {
            // Both motions are captured by value and read at the same t; b's pose is added to a's.
            return [a, b](float t) {
                Pose p = a(t);
                p.add(b(t));
                return p;
            };
        }

        Motion upperOf(Motion m)
        {
            // Wraps a motion so that each frame it yields is cut to the upper body.
            return [m](float t) { return upperOnly(m(t)); };
        }
    }

    std::vector<AnimationDef> infantryAnimations()
    {
        // The idle breath runs one cycle per ReadyLength, so the loop starts and ends at the same
        // phase.
        auto breath = [](float t) { return wave(t, ReadyLength); };
        return {
            {"Ready1H", ReadyLength, [=](float t) { return combine({stance(), guard1H(breath(t))}); }},
            {"Run1H", RunLength,
             [](float t) {
                 // The torso twist and arm swing follow the same sine as the hips, so they move in
                 // step with the stride.
                 const float s = wave(t, RunLength);
                 return combine({runLegs(t, RunLength), torso(14.0f, 6.0f * s, -10.0f, -6.0f * s),
                                 arm(Right, 28.0f - 12.0f * s, 12.0f, 62.0f, -25.0f), arm(Left, 30.0f + 8.0f * s, 25.0f, 60.0f)});
             }},
            {"Attack1H1", 1.0f, together(chop1H(), strikeLegs(0.5f, 0.62f, 1.0f))},
            {"Attack1H2", 1.0f, together(sweep1H(), strikeLegs(0.5f, 0.62f, 1.0f))},
            {"Ready2HL", ReadyLength, [=](float t) { return combine({stance(), guard2HL(breath(t))}); }},
            {"Run2HL", RunLength,
             [](float t) {
                 const float s = wave(t, RunLength);
                 // The run's torso is added on top of the guard's own torso turns.
                 return combine({runLegs(t, RunLength), guard2HL(0.0f, 18.0f), torso(10.0f, 4.0f * s, -6.0f)});
             }},
            {"Attack2HL2", 1.2f, together(chop2HL(), strikeLegs(0.6f, 0.75f, 1.2f))},
            {"AttackBow", 1.6f, together(shoot(), [](float) { return legs(10.0f, 14.0f, -6.0f, 10.0f); })},
            {"Death", 1.5f, together(fallUpper(), fallLegs())},
        };
    }

    std::vector<AnimationDef> cavalryAnimations()
    {
        auto standing = [](float t) { return horseStand(t); };
        // Rests at amount 0 at both ends and holds the full lunge between strikeAt and holdUntil,
        // matching the rider's blow timing.
        auto lunge = [](float strikeAt, float holdUntil, float length) {
            return keyed({{0.0f, horseLunge(0.0f)}, {strikeAt, horseLunge(1.0f)}, {holdUntil, horseLunge(1.0f)}, {length, horseLunge(0.0f)}});
        };
        auto fallHorse = [](float t) {
            // The horse stumbles forward, then rolls onto its left side with the rider.
            Pose p;
            // k1 ramps from 0 to 1 over the first 0.5 and k2 from 0.4 to 1.2, so the stumble and
            // the roll overlap for 0.1.
            const float k1 = std::min(1.0f, t / 0.5f);
            const float k2 = std::max(0.0f, std::min(1.0f, (t - 0.4f) / 0.8f));
            // Smoothstep, 3k² - 2k³: it starts and stops with zero speed. At t = 0.8, k2 = 0.5
            // gives e2 = 0.5 and a roll of 42 degrees.
            const float e1 = k1 * k1 * (3.0f - 2.0f * k1);
            const float e2 = k2 * k2 * (3.0f - 2.0f * k2);
            // The forward pitch of the stumble fades out as the roll takes over, through the (1 -
            // e2) factor.
            p.turn(bone::Horse, roll(84.0f * e2) * lean(12.0f * e1 * (1.0f - e2)));
            // Fully rolled, the horse sits 0.6 + 1.75 = 2.35 lower than at rest.
            p.shift(bone::Horse, Ogre::Vector3(0.0f, -0.6f * e1 - 1.75f * e2, 0.0f));
            p.add(horseLeg(bone::HorseFLLeg, bone::HorseFLShin, -20.0f * e1, -70.0f * e1 * (1.0f - e2) - 20.0f * e2));
            p.add(horseLeg(bone::HorseFRLeg, bone::HorseFRShin, -25.0f * e1, -80.0f * e1 * (1.0f - e2) - 10.0f * e2));
            p.add(horseLeg(bone::HorseBLLeg, bone::HorseBLShin, 15.0f * e2, 20.0f * e2));
            p.add(horseLeg(bone::HorseBRLeg, bone::HorseBRShin, -10.0f * e2, 15.0f * e2));
            p.turn(bone::HorseNeck, lean(-20.0f * e2));
            p.turn(bone::HorseHead, lean(25.0f * e2));
            p.turn(bone::HorseTail, raise(-10.0f * e2));
            return p;
        };
        // The same names as the infantry set, with the horse standing, galloping or lunging
        // beneath the rider's upper body.
        return {
            {"Ready1H", ReadyLength, [=](float t) { return combine({standing(t), guard1H(wave(t, ReadyLength))}); }},
            {"Run1H", GallopLength,
             [](float t) { return combine({horseGallop(t, GallopLength), guard1H(0.0f), torso(8.0f, 0.0f, -6.0f)}); }},
            {"Attack1H1", 1.0f, together(upperOf(chop1H()), lunge(0.5f, 0.62f, 1.0f))},
            {"Attack1H2", 1.0f, together(upperOf(sweep1H()), lunge(0.5f, 0.62f, 1.0f))},
            {"Ready2HL", ReadyLength, [=](float t) { return combine({standing(t), guard2HL(wave(t, ReadyLength))}); }},
            {"Run2HL", GallopLength,
             [](float t) { return combine({horseGallop(t, GallopLength), guard2HL(0.0f, 18.0f), torso(8.0f, 0.0f, -6.0f)}); }},
            {"Attack2HL2", 1.2f, together(upperOf(chop2HL()), lunge(0.6f, 0.75f, 1.2f))},
            {"AttackBow", 1.6f, together(upperOf(shoot()), standing)},
            {"Death", 1.5f, together(upperOf(fallUpper()), fallHorse)},
        };
    }
}
