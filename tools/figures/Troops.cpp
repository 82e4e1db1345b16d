/*
 * Builds each troop's mesh from tubes, ellipsoids, boxes and a plate added to a MeshBuilder. Every
 * shape is weighted to one rig bone by handle and placed from the rest positions the rig reports.
 * buildFigure fills an Outfit of body patches for the troop and the leader flag, then draws the
 * head and headgear with any quiver or mount, then the torso, arms, legs and, for leaders, a cape.
 * Body turns bone names into handles and patches into uvOf rects; a name the rig lacks makes
 * Rig::handle throw, so mounted troops need a rig with the horse bones. figureDefs lists the mesh
 * file for each troop and rank.
 */
#include "tools/figures/Troops.h"

#include "tools/figures/Motions.h"

namespace figures
{
    namespace
    {
        using V3 = Ogre::Vector3;
        using V2 = Ogre::Vector2;

        /// Shapes bound to the bones of one rig.
        class Body
        {
        public:
            // Holds references only, so the builder and the rig must outlive it, as they do inside
            // buildFigure.
            Body(MeshBuilder& mesh, const Rig& rig) : mesh(mesh), rig(rig) {}

            // Throws std::logic_error through Rig::handle when the rig has no bone of that name.
            unsigned short bone(const char* name) const { return rig.handle(name); }
            V3 at(const char* name) const { return rig.at(name); }

            // A tube from bottom to top weighted to one bone. Each radius pair gets a second value
            // 5% larger, and caps sets both end flags together with the same patch.
            void limb(const char* boneName, const V3& bottom, const V3& top, float bottomRadius, float topRadius,
                      BodyPatch patch, int sides = 9, bool caps = false)
            {
                mesh.tube(bottom, top, V2(bottomRadius, bottomRadius * 1.05f), V2(topRadius, topRadius * 1.05f), sides,
                          bone(boneName), uvOf(patch), caps, caps, uvOf(patch));
            }

            void ball(const char* boneName, const V3& centre, const V3& radii, BodyPatch patch, int segments = 9,
                      int rings = 6)
            {
                mesh.ellipsoid(centre, radii, segments, rings, bone(boneName), uvOf(patch));
            }

            // Passes low and 90 as ellipsoid's last two arguments. Callers use values from -35
            // (the hood) through -15 (pauldrons) and 0 to 14 (caps and helms).
            void dome(const char* boneName, const V3& centre, const V3& radii, BodyPatch patch, float low,
                      int segments = 14, int rings = 6)
            {
                mesh.ellipsoid(centre, radii, segments, rings, bone(boneName), uvOf(patch), low, 90.0f);
            }

            void block(const char* boneName, const V3& low, const V3& high, BodyPatch patch)
            {
                mesh.box(low, high, bone(boneName), BoxUv(uvOf(patch)));
            }

            MeshBuilder& mesh;
            const Rig& rig;
        };

        /// The three bones of an arm or a leg on one side, and where each rests.
        struct Limb
        {
            // Indexed as upper, middle and end: the upper-arm, forearm and hand bones, or the
            // thigh, calf and foot bones.
            const char* bones[3];
            V3 at[3];
        };

        // Any positive side takes the left names and anything else the right. Each list must hold
        // exactly three names, because Limb has three slots; both callers pass three.
        Limb limbOf(const Body& b, float side, std::initializer_list<const char*> left,
                    std::initializer_list<const char*> right)
        {
            Limb l;
            const auto& names = side > 0.0f ? left : right;
            int i = 0;
            for (const char* name : names)
            {
                l.bones[i] = name;
                l.at[i] = b.at(name);
                ++i;
            }
            return l;
        }

        Limb arm(const Body& b, float side)
        {
            return limbOf(b, side, {bone::LUpperArm, bone::LForearm, bone::LHand}, {bone::RUpperArm, bone::RForearm, bone::RHand});
        }

        Limb leg(const Body& b, float side)
        {
            return limbOf(b, side, {bone::LThigh, bone::LCalf, bone::LFoot}, {bone::RThigh, bone::RCalf, bone::RFoot});
        }

        // The patch for each body part, plus the skirt and sleeve shape. buildFigure applies the
        // leader changes first and the troop's after, so a troop setting overrides a leader one.
        struct Outfit
        {
            BodyPatch head = BodyPatch::HeadYoung;
            BodyPatch torso = BodyPatch::TabardFront;
            BodyPatch collar = BodyPatch::Tabard;
            BodyPatch sleeves = BodyPatch::Linen;
            BodyPatch forearms = BodyPatch::Leather;
            BodyPatch hands = BodyPatch::Skin;
            BodyPatch hips = BodyPatch::Trousers;
            BodyPatch thighs = BodyPatch::Trousers;
            BodyPatch calves = BodyPatch::Trousers;
            BodyPatch boots = BodyPatch::Boots;
            BodyPatch belt = BodyPatch::Leather;
            bool skirt = true;
            BodyPatch skirtPatch = BodyPatch::Tabard;
            // An absolute model height, not an offset from the root. It is 2.15 by default and 0.3
            // for the saint's long robe.
            float skirtBottom = 2.15f;
            float skirtFlare = 0.72f;
            float sleeveWidth = 0.0f;   ///< extra width of the sleeves at the wrist (robes)
            bool pauldrons = false;
            BodyPatch pauldronPatch = BodyPatch::Plate;
        };

        // Draws a neck tube from 0.1 below to 0.22 above the head bone, and the skull ellipsoid
        // centred 0.5 up. A small skin block spans z 0.36–0.46, straddling the skull's front at
        // 0.03 + 0.4 = 0.43.
        void head(Body& b, const Outfit& o)
        {
            const V3 h = b.at(bone::Head);
            b.limb(bone::Head, h + V3(0.0f, -0.1f, 0.0f), h + V3(0.0f, 0.22f, 0.02f), 0.17f, 0.17f, BodyPatch::Skin, 8);
            b.mesh.ellipsoid(h + V3(0.0f, 0.5f, 0.03f), V3(0.36f, 0.44f, 0.4f), 14, 9, b.bone(bone::Head), uvOf(o.head));
            b.block(bone::Head, h + V3(-0.05f, 0.38f, 0.36f), h + V3(0.05f, 0.52f, 0.46f), BodyPatch::Skin);
        }

        // Hips and belt ride the root, while chest and collar ride the spine. The chest tube
        // widens from (0.56, 0.34) to (0.8, 0.42) over 1.7 units. The collar tube narrows back to
        // (0.3, 0.24) and is capped on top.
        void torso(Body& b, const Outfit& o)
        {
            const V3 r = b.at(bone::Root);
            const V3 s = b.at(bone::Spine);
            const unsigned short root = b.bone(bone::Root);
            const unsigned short spine = b.bone(bone::Spine);
            // Capped at the bottom and open at the top, where the chest tube begins.
            b.mesh.tube(r + V3(0.0f, -0.38f, 0.0f), r + V3(0.0f, 0.22f, 0.0f), V2(0.6f, 0.36f), V2(0.58f, 0.35f), 12, root,
                        uvOf(o.hips), true, false, uvOf(o.hips));
            b.mesh.tube(s + V3(0.0f, -0.05f, 0.0f), s + V3(0.0f, 1.7f, 0.0f), V2(0.56f, 0.34f), V2(0.8f, 0.42f), 14, spine,
                        uvOf(o.torso));
            b.mesh.tube(s + V3(0.0f, 1.7f, 0.0f), s + V3(0.0f, 2.0f, 0.0f), V2(0.8f, 0.42f), V2(0.3f, 0.24f), 14, spine,
                        uvOf(o.collar), false, true, uvOf(o.collar));
            // The belt's radii (0.62, 0.39) sit just outside the hips' (0.6, 0.36), so it shows
            // over them.
            b.mesh.tube(r + V3(0.0f, 0.05f, 0.0f), r + V3(0.0f, 0.25f, 0.0f), V2(0.62f, 0.39f), V2(0.6f, 0.38f), 12, root,
                        uvOf(o.belt));
            // The skirt is on the root alone, so it follows the pelvis and not the thighs. Its
            // bottom radii are skirtFlare and 78% of it.
            if (o.skirt)
                b.mesh.tube(V3(0.0f, o.skirtBottom, 0.0f), r + V3(0.0f, 0.1f, 0.0f), V2(o.skirtFlare, o.skirtFlare * 0.78f),
                            V2(0.63f, 0.41f), 14, root, uvOf(o.skirtPatch));
        }

        // For each side, the shoulder ball and upper-arm tube go on the upper-arm bone, the elbow
        // ball and forearm tube on the forearm, and the hand ball on the hand. sleeveWidth is
        // added in full at the wrist and at 30% at the elbow, so the saint's 0.1 gives a wrist
        // radius of 0.25 against 0.22 at the elbow.
        void arms(Body& b, const Outfit& o)
        {
            for (float side : {Left, Right})
            {
                const Limb l = arm(b, side);
                const char* upper = l.bones[0];
                const char* fore = l.bones[1];
                const V3& shoulder = l.at[0];
                const V3& elbow = l.at[1];
                const V3& wrist = l.at[2];
                b.ball(upper, shoulder + V3(0.0f, -0.02f, 0.0f), V3(0.27f), o.sleeves);
                b.limb(upper, elbow, shoulder, 0.19f + o.sleeveWidth * 0.3f, 0.23f, o.sleeves);
                b.ball(fore, elbow, V3(0.19f + o.sleeveWidth * 0.3f), o.forearms, 8, 5);
                b.limb(fore, wrist + V3(0.0f, 0.05f, 0.0f), elbow, 0.15f + o.sleeveWidth, 0.19f + o.sleeveWidth * 0.3f,
                       o.forearms);
                // The hand hangs 0.21 below the wrist and sits 0.02 forward.
                b.ball(l.bones[2], wrist + V3(0.0f, -0.21f, 0.02f), V3(0.13f, 0.22f, 0.15f), o.hands, 8, 5);
                // side * 0.04 moves each pauldron 0.04 outward along x.
                if (o.pauldrons)
                    b.dome(upper, shoulder + V3(side * 0.04f, 0.02f, 0.0f), V3(0.37f, 0.3f, 0.35f), o.pauldronPatch, -15.0f,
                           10, 4);
            }
        }

        /// Standing legs hang straight down; a rider's reach from the saddle over the horse's flanks.
        void legs(Body& b, const Outfit& o, bool seated)
        {
            // Each side runs through the same shapes; seated only changes the offsets and skips
            // the standing calf, boot and foot.
            for (float side : {Left, Right})
            {
                const Limb l = leg(b, side);
                const V3& hip = l.at[0];
                const V3& knee = l.at[1];
                const V3& ankle = l.at[2];
                // Standing figures lower the hip ball by 0.03. The thigh tube runs from knee to
                // hip on the thigh bone, and the vector passed last is UNIT_Y when seated and
                // UNIT_Z when standing.
                b.ball(l.bones[0], hip + V3(0.0f, seated ? 0.0f : -0.03f, 0.0f), V3(0.3f), o.thighs);
                b.mesh.tube(knee, hip, V2(0.21f, 0.22f), V2(0.29f, 0.3f), 9, b.bone(l.bones[0]), uvOf(o.thighs), false,
                            false, UvRect(), seated ? V3::UNIT_Y : V3::UNIT_Z);
                // A rider's calf is wholly boot, and the foot block is centred on the ankle rather
                // than set on the ground. continue skips the standing shapes.
                if (seated)
                {
                    b.ball(l.bones[1], knee, V3(0.22f), o.boots, 8, 5);
                    b.limb(l.bones[1], ankle, knee, 0.17f, 0.21f, o.boots);
                    b.block(l.bones[2], ankle + V3(-0.15f, -0.15f, -0.2f), ankle + V3(0.15f, 0.15f, 0.5f), o.boots);
                    continue;
                }
                b.ball(l.bones[1], knee, V3(0.21f), o.calves, 8, 5);
                b.limb(l.bones[1], ankle + V3(0.0f, 0.02f, 0.0f), knee, 0.15f, 0.21f, o.calves);
                // When standing, a boot shaft capped at both ends runs from 0.06 below the ankle
                // to 0.8 above it. The foot block sits on y = 0 from 0.2 behind to 0.52 in front,
                // whatever the ankle's height.
                b.limb(l.bones[1], ankle + V3(0.0f, -0.06f, 0.0f), ankle + V3(0.0f, 0.8f, 0.0f), 0.18f, 0.2f, o.boots, 9, true);
                b.block(l.bones[2], V3(ankle.x - 0.15f, 0.0f, -0.2f), V3(ankle.x + 0.15f, 0.3f, 0.52f), o.boots);
            }
        }

        // The plate's outline is 1.9 wide at its foot and 1.44 wide 2.62 up, and 0.06 thick. The
        // transform puts it 0.78 behind the body and 0.95 below the spine bone, and lean(7) tips
        // its top toward +z.
        void cape(Body& b, BodyPatch patch)
        {
            const V3 s = b.at(bone::Spine);
            b.mesh.setTransform(translation(V3(0.0f, s.y - 0.95f, -0.78f)) * rotation(lean(7.0f)));
            b.mesh.plate({V2(-0.95f, 0.0f), V2(0.95f, 0.0f), V2(0.72f, 2.62f), V2(-0.72f, 2.62f)}, 0.06f, b.bone(bone::Spine),
                         uvOf(patch), uvOf(patch), uvOf(patch));
            // Reset so that any shape drawn afterwards is not placed through the cape's transform.
            b.mesh.resetTransform();
        }

        // Draws a widening tube along sweep, capped at the base, then a second tube that carries
        // on to 1.6 times sweep, drops 0.35 and tapers to a capped tip. For the open helm, base
        // (0, 0.98, -0.05) and sweep (0, 0.35, -0.5) put the tip at (0, 1.19, -0.85) from the head
        // bone.
        void plume(Body& b, const V3& base, const V3& sweep, float radius)
        {
            const unsigned short head = b.bone(bone::Head);
            b.mesh.tube(base, base + sweep, V2(radius * 0.7f, radius * 0.7f), V2(radius, radius * 1.3f), 8, head,
                        uvOf(BodyPatch::Plume), true, false, uvOf(BodyPatch::Plume));
            b.mesh.tube(base + sweep, base + sweep * 1.6f + V3(0.0f, -0.35f, 0.0f), V2(radius, radius * 1.3f),
                        V2(radius * 0.3f, radius * 0.4f), 8, head, uvOf(BodyPatch::Plume), false, true,
                        uvOf(BodyPatch::Plume));
        }

        // --- Headgear ---

        void leatherCap(Body& b)
        {
            const V3 h = b.at(bone::Head);
            b.dome(bone::Head, h + V3(0.0f, 0.56f, -0.02f), V3(0.4f, 0.43f, 0.44f), BodyPatch::Leather, 14.0f);
        }

        void openHelm(Body& b, bool plumed)
        {
            const V3 h = b.at(bone::Head);
            // Open in front below the brow, so the face shows; a nasal guard down the middle.
            b.dome(bone::Head, h + V3(0.0f, 0.56f, -0.02f), V3(0.41f, 0.45f, 0.45f), BodyPatch::Plate, 14.0f);
            // The nasal block spans z 0.4–0.47, across the helm's front at -0.02 + 0.45 = 0.43.
            b.block(bone::Head, h + V3(-0.035f, 0.4f, 0.4f), h + V3(0.035f, 0.7f, 0.47f), BodyPatch::Plate);
            if (plumed)
                plume(b, h + V3(0.0f, 0.98f, -0.05f), V3(0.0f, 0.35f, -0.5f), 0.13f);
        }

        // A cylinder encloses the head from 0.04 to 0.96 up, with HelmFace on its side and Plate
        // on its bottom cap, under a shallow dome. Crested helms make the dome gold and add a
        // crest block running 0.8 along z. They also add a gold band whose radii (0.45, 0.48) sit
        // outside the helm's (0.43, 0.46).
        void greatHelm(Body& b, bool crested)
        {
            const V3 h = b.at(bone::Head);
            b.mesh.tube(h + V3(0.0f, 0.04f, 0.02f), h + V3(0.0f, 0.96f, 0.02f), V2(0.43f, 0.46f), V2(0.42f, 0.45f), 14,
                        b.bone(bone::Head), uvOf(BodyPatch::HelmFace), true, false, uvOf(BodyPatch::Plate));
            b.dome(bone::Head, h + V3(0.0f, 0.95f, 0.02f), V3(0.42f, 0.18f, 0.45f), crested ? BodyPatch::PlateGold : BodyPatch::Plate,
                   0.0f, 14, 3);
            if (crested)
            {
                b.block(bone::Head, h + V3(-0.05f, 1.05f, -0.42f), h + V3(0.05f, 1.42f, 0.38f), BodyPatch::Plume);
                b.mesh.tube(h + V3(0.0f, 0.5f, 0.02f), h + V3(0.0f, 0.62f, 0.02f), V2(0.45f, 0.48f), V2(0.45f, 0.48f), 14,
                            b.bone(bone::Head), uvOf(BodyPatch::Gold));
            }
        }

        void hood(Body& b)
        {
            const V3 h = b.at(bone::Head);
            // The hood dome is on the head, but the cowl tube below is on the spine, so it stays
            // with the shoulders while the head turns.
            b.dome(bone::Head, h + V3(0.0f, 0.52f, -0.1f), V3(0.43f, 0.5f, 0.43f), BodyPatch::Hood, -35.0f, 14, 7);
            const V3 s = b.at(bone::Spine);
            b.mesh.tube(s + V3(0.0f, 1.6f, -0.02f), s + V3(0.0f, 2.1f, -0.06f), V2(0.72f, 0.46f), V2(0.42f, 0.38f), 14,
                        b.bone(bone::Spine), uvOf(BodyPatch::Hood));
        }

        // A ball flattened to 0.05 high makes a brim of radius 0.64, and a dome makes the crown.
        // One thin tube runs up and back from the crown's left (+x) side.
        void feathered(Body& b)
        {
            const V3 h = b.at(bone::Head);
            b.ball(bone::Head, h + V3(0.0f, 0.8f, 0.0f), V3(0.64f, 0.05f, 0.64f), BodyPatch::Hood, 14, 4);
            b.dome(bone::Head, h + V3(0.0f, 0.78f, 0.0f), V3(0.38f, 0.34f, 0.4f), BodyPatch::Hood, 0.0f, 12, 5);
            b.mesh.tube(h + V3(0.28f, 0.86f, -0.05f), h + V3(0.5f, 1.45f, -0.6f), V2(0.07f, 0.03f), V2(0.03f, 0.015f), 6,
                        b.bone(bone::Head), uvOf(BodyPatch::Plume));
        }

        // A gold band, then a Robe tube that tapers from (0.37, 0.33) to (0.16, 0.06) over 0.72
        // units, with its top capped in gold.
        void mitre(Body& b)
        {
            const V3 h = b.at(bone::Head);
            b.mesh.tube(h + V3(0.0f, 0.72f, 0.0f), h + V3(0.0f, 0.9f, 0.0f), V2(0.39f, 0.41f), V2(0.38f, 0.4f), 12,
                        b.bone(bone::Head), uvOf(BodyPatch::Gold));
            b.mesh.tube(h + V3(0.0f, 0.9f, 0.0f), h + V3(0.0f, 1.62f, 0.0f), V2(0.37f, 0.33f), V2(0.16f, 0.06f), 12,
                        b.bone(bone::Head), uvOf(BodyPatch::Robe), false, true, uvOf(BodyPatch::Gold));
        }

        void quiver(Body& b)
        {
            // The quiver slants across the back, from low on the left (+0.3 in x) to high on the
            // right (-0.22). Every part rides the spine.
            const V3 s = b.at(bone::Spine);
            const unsigned short spine = b.bone(bone::Spine);
            const V3 low = s + V3(0.3f, 0.3f, -0.5f);
            const V3 high = s + V3(-0.22f, 1.9f, -0.62f);
            b.mesh.tube(low, high, V2(0.16f, 0.14f), V2(0.18f, 0.15f), 8, spine, uvOf(BodyPatch::Quiver), true, false,
                        uvOf(BodyPatch::Leather));
            // Four arrow ends spread along x at -0.07, -0.02, 0.03 and 0.08. They stagger in z by
            // i % 2: -0.03, 0.03, -0.03, 0.03.
            for (int i = 0; i < 4; ++i)
            {
                const V3 off(-0.07f + 0.05f * i, 0.0f, (i % 2) * 0.06f - 0.03f);
                b.mesh.tube(high + off, high + off + V3(-0.06f, 0.42f, -0.02f), V2(0.035f, 0.08f), V2(0.02f, 0.06f), 4,
                            spine, uvOf(BodyPatch::Fletching));
            }
        }

        /// The four legs of a mount: thigh, knee and shin on the horse's leg bones, ending in hooves or paws.
        void mountLegs(Body& b, BodyPatch coat, bool hooves)
        {
            const char* legsOf[4][2] = {{bone::HorseFLLeg, bone::HorseFLShin},
                                        {bone::HorseFRLeg, bone::HorseFRShin},
                                        {bone::HorseBLLeg, bone::HorseBLShin},
                                        {bone::HorseBRLeg, bone::HorseBRShin}};
            // Indices 0–1 are the front legs and 2–3 the hind legs. Each foot is its shin joint
            // dropped to y = 0.
            for (int i = 0; i < 4; ++i)
            {
                const V3 top = b.at(legsOf[i][0]);
                const V3 joint = b.at(legsOf[i][1]);
                const V3 foot(joint.x, 0.0f, joint.z);
                const bool hind = i >= 2;
                // The thigh tube runs from the joint to above the leg bone's rest point. The
                // second top radius is 0.4 for front hooves, 0.5 for hind hooves and 0.45 for
                // paws.
                b.mesh.tube(joint, top + V3(0.0f, hooves ? 0.45f : 0.4f, 0.0f), V2(0.2f, 0.24f),
                            V2(0.3f, hooves && !hind ? 0.4f : (hooves ? 0.5f : 0.45f)), 9, b.bone(legsOf[i][0]), uvOf(coat));
                b.ball(legsOf[i][1], joint, V3(0.19f, 0.2f, 0.2f), coat, 8, 5);
                // The shin stops 0.3 (hooves) or 0.2 (paws) above the ground. There the capped
                // hoof tube, or a paw ball pushed 0.12 forward, takes over.
                b.limb(legsOf[i][1], foot + V3(0.0f, hooves ? 0.3f : 0.2f, 0.0f), joint, 0.13f, 0.17f, coat, 8);
                if (hooves)
                    b.mesh.tube(foot, foot + V3(0.0f, 0.32f, 0.0f), V2(0.2f, 0.22f), V2(0.15f, 0.16f), 8,
                                b.bone(legsOf[i][1]), uvOf(BodyPatch::Hoof), true, false, uvOf(BodyPatch::Hoof));
                else
                    b.ball(legsOf[i][1], foot + V3(0.0f, 0.14f, 0.12f), V3(0.2f, 0.15f, 0.3f), coat, 8, 5);
            }
        }

        // Body, chest (2.1 forward) and haunch (2.05 back) ellipsoids go on the Horse bone, with
        // the cloth and saddle. Neck, mane, head, ears, tail and legs each go on their own bones.
        void horse(Body& b, BodyPatch caparison)
        {
            const unsigned short body = b.bone(bone::Horse);
            const V3 c = b.at(bone::Horse);
            b.mesh.ellipsoid(c, V3(0.92f, 1.02f, 2.55f), 16, 9, body, uvOf(BodyPatch::HorseCoat));
            b.mesh.ellipsoid(c + V3(0.0f, 0.12f, 2.1f), V3(0.84f, 0.98f, 0.95f), 12, 7, body, uvOf(BodyPatch::HorseCoat));
            b.mesh.ellipsoid(c + V3(0.0f, 0.16f, -2.05f), V3(0.96f, 1.04f, 1.05f), 12, 7, body, uvOf(BodyPatch::HorseCoat));
            // The cloth over its back and flanks, and the saddle.
            b.mesh.tube(c + V3(0.0f, -0.85f, -0.1f), c + V3(0.0f, 0.88f, -0.1f), V2(1.08f, 2.0f), V2(0.98f, 1.9f), 18, body,
                        uvOf(caparison), false, true, uvOf(caparison));
            b.mesh.box(c + V3(-0.5f, 0.85f, -0.95f), c + V3(0.5f, 1.12f, 0.35f), body, BoxUv(uvOf(BodyPatch::Saddle)));

            const unsigned short neck = b.bone(bone::HorseNeck);
            const V3 n = b.at(bone::HorseNeck);
            const V3 hd = b.at(bone::HorseHead);
            b.mesh.tube(n + V3(0.0f, -0.3f, -0.2f), hd + V3(0.0f, 0.0f, -0.1f), V2(0.58f, 0.78f), V2(0.34f, 0.46f), 12, neck,
                        uvOf(BodyPatch::HorseCoat), false, false, UvRect(), V3(0.0f, 0.4f, 1.0f));
            // The translation makes the mane's points relative to the neck bone, and hd - n
            // expresses the head's position in that frame. The reset afterwards returns later
            // shapes to model coordinates.
            b.mesh.setTransform(translation(n + V3(0.0f, 0.0f, 0.0f)));
            b.mesh.tube(V3(0.0f, 0.35f, -0.45f), hd - n + V3(0.0f, 0.25f, -0.35f), V2(0.08f, 0.22f), V2(0.07f, 0.18f), 6,
                        neck, uvOf(BodyPatch::Mane), false, false, UvRect(), V3(0.0f, 0.4f, 1.0f));
            b.mesh.resetTransform();

            const unsigned short head = b.bone(bone::HorseHead);
            // The head tube runs from behind the head bone down and forward to the muzzle, 0.95
            // lower and 1.25 further forward, capped at both ends.
            b.mesh.tube(hd + V3(0.0f, 0.1f, -0.15f), hd + V3(0.0f, -0.95f, 1.25f), V2(0.34f, 0.42f), V2(0.24f, 0.28f), 12,
                        head, uvOf(BodyPatch::HorseFace), true, true, uvOf(BodyPatch::Mane), V3(0.0f, 1.0f, 0.7f));
            for (float side : {Left, Right})
                b.mesh.tube(hd + V3(side * 0.17f, 0.25f, -0.1f), hd + V3(side * 0.24f, 0.68f, -0.2f), V2(0.09f, 0.07f),
                            V2(0.02f, 0.02f), 5, head, uvOf(BodyPatch::HorseCoat));

            const V3 t = b.at(bone::HorseTail);
            // The tail hangs 1.9 down and 0.55 back from its bone.
            b.mesh.tube(t, t + V3(0.0f, -1.9f, -0.55f), V2(0.17f, 0.2f), V2(0.1f, 0.12f), 7, b.bone(bone::HorseTail),
                        uvOf(BodyPatch::Mane), true, true, uvOf(BodyPatch::Mane));

            // true selects hooves.
            mountLegs(b, BodyPatch::HorseCoat, true);
        }

        /// A dire wolf as big as a horse, on the horse's bones: a lean grey body with a shaggy ruff, a long
        /// head with pricked ears, a bushy tail and paws.
        void wolf(Body& b, BodyPatch saddleCloth)
        {
            const unsigned short body = b.bone(bone::Horse);
            const V3 c = b.at(bone::Horse);
            b.mesh.ellipsoid(c + V3(0.0f, 0.05f, -0.2f), V3(0.78f, 0.86f, 2.45f), 16, 9, body, uvOf(BodyPatch::WolfCoat));
            // The chest ellipsoid (0.95, 1.12) is wider and deeper than the hindquarters (0.8,
            // 0.9).
            b.mesh.ellipsoid(c + V3(0.0f, 0.2f, 1.9f), V3(0.95f, 1.12f, 1.05f), 12, 7, body, uvOf(BodyPatch::WolfCoat));
            b.mesh.ellipsoid(c + V3(0.0f, 0.1f, -2.1f), V3(0.8f, 0.9f, 0.9f), 12, 7, body, uvOf(BodyPatch::WolfCoat));
            b.mesh.tube(c + V3(0.0f, -0.3f, -0.3f), c + V3(0.0f, 0.9f, -0.3f), V2(0.92f, 1.25f), V2(0.84f, 1.15f), 16, body,
                        uvOf(saddleCloth), false, true, uvOf(saddleCloth));
            b.mesh.box(c + V3(-0.45f, 0.85f, -0.95f), c + V3(0.45f, 1.1f, 0.3f), body, BoxUv(uvOf(BodyPatch::Saddle)));

            const unsigned short neck = b.bone(bone::HorseNeck);
            const V3 n = b.at(bone::HorseNeck);
            const V3 hd = b.at(bone::HorseHead);
            b.mesh.tube(n + V3(0.0f, -0.4f, -0.4f), hd + V3(0.0f, -0.2f, -0.2f), V2(0.75f, 0.9f), V2(0.5f, 0.55f), 12, neck,
                        uvOf(BodyPatch::WolfCoat), false, false, UvRect(), V3(0.0f, 0.4f, 1.0f));

            const unsigned short head = b.bone(bone::HorseHead);
            b.mesh.ellipsoid(hd + V3(0.0f, -0.15f, 0.05f), V3(0.5f, 0.48f, 0.55f), 12, 7, head, uvOf(BodyPatch::WolfFace));
            // The snout reaches 1.35 forward of the head bone and ends in a cap with the Hoof
            // patch.
            b.mesh.tube(hd + V3(0.0f, -0.2f, 0.3f), hd + V3(0.0f, -0.45f, 1.35f), V2(0.3f, 0.32f), V2(0.14f, 0.16f), 10, head,
                        uvOf(BodyPatch::WolfFace), false, true, uvOf(BodyPatch::Hoof), V3(0.0f, 1.0f, 0.2f));
            for (float side : {Left, Right})
                b.mesh.tube(hd + V3(side * 0.26f, 0.18f, -0.05f), hd + V3(side * 0.34f, 0.75f, -0.15f), V2(0.13f, 0.07f),
                            V2(0.01f, 0.01f), 5, head, uvOf(BodyPatch::WolfCoat));

            const V3 t = b.at(bone::HorseTail);
            b.mesh.tube(t, t + V3(0.0f, -1.2f, -1.3f), V2(0.25f, 0.3f), V2(0.12f, 0.14f), 8, b.bone(bone::HorseTail),
                        uvOf(BodyPatch::WolfCoat), true, true, uvOf(BodyPatch::WolfCoat));

            // false gives paws instead of hooves.
            mountLegs(b, BodyPatch::WolfCoat, false);
        }
    }

    // These are the two troops drawn with seated legs and a mount.
    bool isMounted(Troop troop) { return troop == Troop::Cavalry || troop == Troop::WolfRider; }

    const std::vector<FigureDef>& figureDefs()
    {
        // Built on the first call and kept. There are two entries for each of the six troops,
        // leader then soldier.
        static const std::vector<FigureDef> defs = {
            {"LightInfLeader.mesh", Troop::LightInfantry, true}, {"LightInfSoldier.mesh", Troop::LightInfantry, false},
            {"HeavyInfLeader.mesh", Troop::HeavyInfantry, true}, {"HeavyInfSoldier.mesh", Troop::HeavyInfantry, false},
            {"BowmanLeader.mesh", Troop::Bowman, true},          {"BowmanSoldier.mesh", Troop::Bowman, false},
            {"SaintLeader.mesh", Troop::Saint, true},            {"SaintSoldier.mesh", Troop::Saint, false},
            {"CavalryLeader.mesh", Troop::Cavalry, true},        {"CavalrySoldier.mesh", Troop::Cavalry, false},
            {"WolfRiderLeader.mesh", Troop::WolfRider, true},    {"WolfRiderSoldier.mesh", Troop::WolfRider, false},
        };
        return defs;
    }

    // Leader patches are set before the switch, so a troop can override them: heavy infantry's
    // Mail collar, and the saint's torso, belt and skirt, replace the leader's. Each case sets
    // o.head before head(b, o) reads it. Torso, arms and legs run after the switch, so they see
    // every troop setting.
    MeshBuilder buildFigure(Troop troop, bool leader, const Rig& rig)
    {
        MeshBuilder mesh;
        Body b(mesh, rig);
        Outfit o;
        if (leader)
        {
            o.torso = BodyPatch::LeaderTabardFront;
            o.collar = BodyPatch::LeaderTabard;
            o.skirtPatch = BodyPatch::LeaderTabard;
            o.belt = BodyPatch::Gold;
        }
        switch (troop)
        {
        case Troop::LightInfantry:
            o.head = leader ? BodyPatch::HeadBearded : BodyPatch::HeadYoung;
            o.sleeves = leader ? BodyPatch::Mail : BodyPatch::Linen;
            head(b, o);
            if (leader)
                openHelm(b, true);
            else
                leatherCap(b);
            break;
        case Troop::HeavyInfantry:
            o.head = BodyPatch::HeadStern;
            o.collar = BodyPatch::Mail;
            o.sleeves = BodyPatch::Mail;
            // Leaders wear gold plate. Hands, calves, boots and pauldrons copy the forearms'
            // patch.
            o.forearms = leader ? BodyPatch::PlateGold : BodyPatch::Plate;
            o.hands = o.forearms;
            o.hips = BodyPatch::Mail;
            o.thighs = BodyPatch::Mail;
            o.calves = o.forearms;
            o.boots = o.forearms;
            o.skirtBottom = 2.05f;
            o.pauldrons = true;
            o.pauldronPatch = o.forearms;
            head(b, o);
            greatHelm(b, leader);
            break;
        case Troop::Bowman:
            o.head = leader ? BodyPatch::HeadBearded : BodyPatch::HeadYoung;
            o.sleeves = BodyPatch::Linen;
            o.skirtBottom = 2.3f;
            head(b, o);
            if (leader)
                feathered(b);
            else
                hood(b);
            quiver(b);
            break;
        case Troop::Saint:
            o.head = leader ? BodyPatch::HeadElder : BodyPatch::HeadYoung;
            o.torso = BodyPatch::Stole;
            o.collar = BodyPatch::Robe;
            o.sleeves = BodyPatch::Robe;
            o.forearms = BodyPatch::Robe;
            o.hips = BodyPatch::Robe;
            o.thighs = BodyPatch::Robe;
            o.calves = BodyPatch::Robe;
            o.boots = BodyPatch::Leather;
            o.belt = leader ? BodyPatch::Gold : BodyPatch::Stole;
            o.skirtPatch = BodyPatch::Stole;
            o.skirtBottom = 0.3f;
            o.skirtFlare = 0.86f;
            o.sleeveWidth = 0.1f;
            head(b, o);
            if (leader)
                mitre(b);
            else
                hood(b);
            break;
        case Troop::Cavalry:
            o.head = leader ? BodyPatch::HeadBearded : BodyPatch::HeadStern;
            o.sleeves = BodyPatch::Mail;
            o.skirt = false;
            o.thighs = BodyPatch::Trousers;
            head(b, o);
            openHelm(b, leader);
            // horse and wolf look up the Horse bones, so mounted troops must be built on a rig
            // that has them.
            horse(b, BodyPatch::Caparison);
            break;
        case Troop::WolfRider:
            o.head = leader ? BodyPatch::HeadBearded : BodyPatch::HeadStern;
            o.sleeves = BodyPatch::Fur;
            o.forearms = BodyPatch::Leather;
            o.skirt = false;
            o.thighs = BodyPatch::Leather;
            o.pauldrons = true;
            o.pauldronPatch = BodyPatch::Fur;
            head(b, o);
            if (leader)
                openHelm(b, true);
            else
                leatherCap(b);
            wolf(b, BodyPatch::Caparison);
            break;
        }
        torso(b, o);
        arms(b, o);
        // isMounted makes cavalry and wolf riders sit.
        legs(b, o, isMounted(troop));
        // The cape comes last and needs only the spine bone.
        if (leader)
            cape(b, BodyPatch::Cape);
        return mesh;
    }
}
