/*
 * Builds the weapon and shield meshes carried by the battle figures, each in the frame of the hand
 * bone that holds it. armsDefs pairs each output mesh name with a builder function that is only
 * run when its build is called. Round parts such as hafts are tubes along the grip line at x = 0,
 * y = GripY. Flat parts such as blades and shield faces are extruded outlines, drawn after
 * switching the MeshBuilder to a frame matrix. Every setTransform is followed by resetTransform,
 * so later parts go back to hand space. Every surface takes its UVs from an ArmsPatch through
 * uvOf.
 */
#include "tools/figures/Arms.h"

#include <cmath>

namespace figures
{
    namespace
    {
        using V2 = Ogre::Vector2;
        using V3 = Ogre::Vector3;

        // This is the y of the grip line. Every shaft and blade is placed on it.
        constexpr float GripY = -0.26f;
        constexpr float Pi = 3.14159265358979f;

        /// The frame in which a blade's outline is drawn: outline x across the blade (the hand's y, edge
        /// toward the knuckles), outline y along it (the hand's z), thickness along the hand's x.
        Ogre::Matrix4 bladeFrame(float along)
        {
            // Each row i holds the outline axis that feeds hand axis i: row 0 takes the outline's
            // z, row 1 its x, and row 2 its y. For example, with along = 0.4, outline point (0.13,
            // 1.0) lands at hand (0, GripY + 0.13, 1.4).
            Ogre::Matrix4 m = Ogre::Matrix4::IDENTITY;
            // The hand's x takes the outline's z (thickness), its y the outline's x, its z the outline's y.
            m[0][0] = 0.0f; m[0][1] = 0.0f; m[0][2] = 1.0f;
            m[1][0] = 1.0f; m[1][1] = 0.0f; m[1][2] = 0.0f;
            m[2][0] = 0.0f; m[2][1] = 1.0f; m[2][2] = 0.0f;
            m.setTrans(V3(0.0f, GripY, along));
            return m;
        }

        /// A round shaft along the grip line from z0 to z1.
        void shaft(MeshBuilder& m, float z0, float z1, float r0, float r1, ArmsPatch patch, int sides = 7)
        {
            // Runs from radius r0 at z0 to radius r1 at z1, with equal radii on both axes, so the
            // shaft is round.
            m.tube(V3(0.0f, GripY, z0), V3(0.0f, GripY, z1), V2(r0, r0), V2(r1, r1), sides, 0, uvOf(patch), true, true,
                   uvOf(patch), V3::NEGATIVE_UNIT_Y);
        }

        void blade(MeshBuilder& m, float along, const std::vector<V2>& outline, float thickness, ArmsPatch face,
                   ArmsPatch rim)
        {
            m.setTransform(bladeFrame(along));
            m.plate(outline, thickness, 0, uvOf(face), uvOf(face), uvOf(rim));
            // Resetting here keeps the parts drawn after this one from being placed in the blade's
            // frame.
            m.resetTransform();
        }

        /// Grip, pommel and cross-guard of a sword.
        void hilt(MeshBuilder& m, ArmsPatch guard)
        {
            // The grip spans z -0.34 to 0.32, the pommel sits just behind it at -0.4, and the
            // guard box spans z 0.3 to 0.42 and extends plus and minus 0.34 across the blade.
            shaft(m, -0.34f, 0.32f, 0.065f, 0.06f, ArmsPatch::Grip);
            m.ellipsoid(V3(0.0f, GripY, -0.4f), V3(0.1f, 0.1f, 0.1f), 8, 5, 0, uvOf(guard));
            m.box(V3(-0.06f, GripY - 0.34f, 0.3f), V3(0.06f, GripY + 0.34f, 0.42f), 0, BoxUv(uvOf(guard)));
        }

        MeshBuilder sword(float length)
        {
            MeshBuilder m;
            hilt(m, ArmsPatch::Gold);
            // The blade starts at along 0.4, just inside the guard. It is 0.26 wide at the base,
            // narrows to 0.22, and comes to a point at length, so sword(2.08) ends at z = 2.48.
            blade(m, 0.4f,
                  {V2(-0.13f, 0.0f), V2(0.13f, 0.0f), V2(0.11f, length - 0.33f), V2(0.0f, length), V2(-0.11f, length - 0.33f)},
                  0.06f, ArmsPatch::Edge, ArmsPatch::Steel);
            return m;
        }

        /// A curved single-edged blade: three straight pieces bending back toward the tip.
        MeshBuilder sabre()
        {
            MeshBuilder m;
            hilt(m, ArmsPatch::Iron);
            const float widths[4] = {0.15f, 0.16f, 0.14f, 0.0f};
            const float bends[4] = {0.0f, 0.04f, 0.14f, 0.32f};
            // Each piece starts with the width and bend at which the previous piece ended, so the
            // three pieces join without gaps. The centre line shifts toward the outline's +x,
            // which is the hand's +y. The last piece ends at width 0, but its left corner is
            // pushed 0.06 further, so the tip is a short edge from x 0.26 to 0.32 instead of a
            // point.
            for (int i = 0; i < 3; ++i)
            {
                const float y0 = 0.65f * i;
                const float y1 = 0.65f * (i + 1);
                blade(m, 0.4f,
                      {V2(bends[i] - widths[i] * 0.5f, y0), V2(bends[i] + widths[i] * 0.5f, y0),
                       V2(bends[i + 1] + widths[i + 1] * 0.5f, y1), V2(bends[i + 1] - widths[i + 1] * 0.5f - (i == 2 ? 0.06f : 0.0f), y1)},
                      0.05f, ArmsPatch::Edge, ArmsPatch::Steel);
            }
            return m;
        }

        MeshBuilder axe()
        {
            MeshBuilder m;
            // A wooden haft runs from -0.45 to 1.95, with a grip wrap over its lower 0.65. The
            // blades use along 0, so outline y equals the hand's z. The bit lies on the hand's -y
            // side, from z 1.15 to 2.2. A thicker, 0.32-wide block lies on the +y side.
            shaft(m, -0.45f, 1.95f, 0.075f, 0.07f, ArmsPatch::Wood, 6);
            shaft(m, -0.45f, 0.2f, 0.085f, 0.085f, ArmsPatch::Grip, 6);
            blade(m, 0.0f, {V2(0.05f, 1.45f), V2(0.05f, 1.9f), V2(-0.5f, 2.2f), V2(-0.72f, 1.65f), V2(-0.5f, 1.15f)}, 0.08f,
                  ArmsPatch::Edge, ArmsPatch::Iron);
            blade(m, 0.0f, {V2(0.05f, 1.55f), V2(0.32f, 1.62f), V2(0.32f, 1.78f), V2(0.05f, 1.85f)}, 0.1f, ArmsPatch::Iron,
                  ArmsPatch::Iron);
            return m;
        }

        MeshBuilder pitchfork()
        {
            MeshBuilder m;
            shaft(m, -1.8f, 3.6f, 0.075f, 0.07f, ArmsPatch::Wood, 6);
            m.box(V3(-0.04f, GripY - 0.36f, 3.55f), V3(0.04f, GripY + 0.36f, 3.68f), 0, BoxUv(uvOf(ArmsPatch::Iron)));
            // The three tines start 0.3 apart, spread to 1.15 times that spacing at their tips,
            // and taper from 0.03 to 0.012 over z 3.6 to 4.45.
            for (float across : {-0.3f, 0.0f, 0.3f})
                m.tube(V3(0.0f, GripY + across, 3.6f), V3(0.0f, GripY + across * 1.15f, 4.45f), V2(0.03f, 0.03f),
                       V2(0.012f, 0.012f), 4, 0, uvOf(ArmsPatch::Iron), false, true, uvOf(ArmsPatch::Iron));
            return m;
        }

        /// A crossbow held out in the left hand: the stock runs forward from the fist (the hand's -y when the
        /// arm is raised to shoot), the bow across its front end.
        MeshBuilder crossbow()
        {
            MeshBuilder m;
            // The stock runs along the hand's y, not its z, from 1.55 in front of the grip line to
            // 0.35 behind it.
            m.box(V3(-0.09f, GripY - 1.55f, -0.12f), V3(0.09f, GripY + 0.35f, 0.12f), 0, BoxUv(uvOf(ArmsPatch::DarkWood)));
            m.box(V3(-0.05f, GripY - 0.15f, -0.32f), V3(0.05f, GripY + 0.1f, -0.1f), 0, BoxUv(uvOf(ArmsPatch::Iron)));
            for (float side : {-1.0f, 1.0f})
            {
                V3 previous(0.0f, GripY - 1.45f, 0.0f);
                for (int i = 1; i <= 4; ++i)
                {
                    const float s = i / 4.0f;
                    // Each limb is four tube segments that reach out to x = ±0.85 and curve back
                    // by 0.3 s squared. Only the fourth segment passes true in the flag slot just
                    // before the second uvOf.
                    const V3 point(side * 0.85f * s, GripY - 1.45f + 0.3f * s * s, 0.0f);
                    m.tube(previous, point, V2(0.05f, 0.05f), V2(0.04f, 0.04f), 5, 0, uvOf(ArmsPatch::Steel), false,
                           i == 4, uvOf(ArmsPatch::Steel), V3::UNIT_Z);
                    previous = point;
                }
            }
            // The string lies at GripY - 1.15, which is exactly the limb tips' y (-1.45 + 0.3), so
            // it meets them.
            m.tube(V3(-0.85f, GripY - 1.15f, 0.0f), V3(0.85f, GripY - 1.15f, 0.0f), V2(0.015f, 0.015f), V2(0.015f, 0.015f),
                   4, 0, uvOf(ArmsPatch::String), false, false, UvRect(), V3::UNIT_Z);
            return m;
        }

        MeshBuilder halberd()
        {
            MeshBuilder m;
            shaft(m, -2.0f, 4.3f, 0.085f, 0.075f, ArmsPatch::Wood, 6);
            // An iron socket covers z 2.9 to 3.2. The large blade lies on the -y side from 2.95 to
            // 4.3. A back spike reaches 0.5 toward +y, and the top spike starts at 4.28, just
            // below the shaft's end at 4.3.
            shaft(m, 2.9f, 3.2f, 0.11f, 0.11f, ArmsPatch::Iron, 6);
            blade(m, 0.0f, {V2(0.05f, 3.2f), V2(0.05f, 4.05f), V2(-0.55f, 4.3f), V2(-0.85f, 3.6f), V2(-0.55f, 2.95f)},
                  0.07f, ArmsPatch::Edge, ArmsPatch::Steel);
            blade(m, 0.0f, {V2(0.05f, 3.45f), V2(0.5f, 3.62f), V2(0.05f, 3.8f)}, 0.07f, ArmsPatch::Steel, ArmsPatch::Iron);
            blade(m, 0.0f, {V2(-0.1f, 4.28f), V2(0.1f, 4.28f), V2(0.0f, 4.95f)}, 0.08f, ArmsPatch::Edge, ArmsPatch::Steel);
            return m;
        }

        MeshBuilder spear()
        {
            MeshBuilder m;
            shaft(m, -2.0f, 4.45f, 0.08f, 0.07f, ArmsPatch::Wood, 6);
            shaft(m, 4.3f, 4.5f, 0.1f, 0.09f, ArmsPatch::Iron, 6);
            // The leaf-shaped head is widest (0.32) at z 4.8 and points at 5.4. Its base at 4.45
            // is the shaft's end, inside the socket that spans 4.3 to 4.5.
            blade(m, 0.0f, {V2(-0.13f, 4.45f), V2(0.13f, 4.45f), V2(0.16f, 4.8f), V2(0.0f, 5.4f), V2(-0.16f, 4.8f)}, 0.07f,
                  ArmsPatch::Edge, ArmsPatch::Steel);
            return m;
        }

        MeshBuilder lance()
        {
            MeshBuilder m;
            // Tapers from 0.11 to 0.05 over its 8.7 length.
            shaft(m, -1.8f, 6.9f, 0.11f, 0.05f, ArmsPatch::Wood);
            // The round guard before the hand.
            shaft(m, 0.32f, 0.95f, 0.42f, 0.12f, ArmsPatch::Steel, 10);
            blade(m, 0.0f, {V2(-0.08f, 6.8f), V2(0.08f, 6.8f), V2(0.0f, 7.4f)}, 0.08f, ArmsPatch::Edge, ArmsPatch::Steel);
            // The thin pennant runs out to x 0.95. Its inner corner at 0.7, between two outer
            // corners at 0.95, cuts a swallow tail.
            blade(m, 0.0f, {V2(0.0f, 5.4f), V2(0.0f, 6.2f), V2(0.95f, 5.95f), V2(0.7f, 5.8f), V2(0.95f, 5.62f)}, 0.03f,
                  ArmsPatch::Pennant, ArmsPatch::Pennant);
            return m;
        }

        MeshBuilder staff()
        {
            MeshBuilder m;
            shaft(m, -1.5f, 3.05f, 0.075f, 0.065f, ArmsPatch::DarkWood, 7);
            shaft(m, 2.95f, 3.15f, 0.11f, 0.11f, ArmsPatch::Gold, 8);
            // The gem is stretched along z to 0.3 and sits above the gold collar, which spans 2.95
            // to 3.15.
            m.ellipsoid(V3(0.0f, GripY, 3.45f), V3(0.17f, 0.17f, 0.3f), 10, 7, 0, uvOf(ArmsPatch::Gem));
            for (int i = 0; i < 3; ++i)
            {
                // Three prongs, 120 degrees apart, rise from radius 0.1 at z 3.12 to radius 0.2 at
                // 3.6 and cradle the gem.
                const float a = 2.0f * Pi * i / 3.0f;
                const V3 foot(0.1f * std::cos(a), GripY + 0.1f * std::sin(a), 3.12f);
                const V3 tip(0.2f * std::cos(a), GripY + 0.2f * std::sin(a), 3.6f);
                m.tube(foot, tip, V2(0.03f, 0.03f), V2(0.015f, 0.015f), 4, 0, uvOf(ArmsPatch::Gold));
            }
            return m;
        }

        MeshBuilder bow()
        {
            MeshBuilder m;
            shaft(m, -0.32f, 0.32f, 0.095f, 0.095f, ArmsPatch::Grip, 7);
            for (float end : {-1.0f, 1.0f})
            {
                V3 previous(0.0f, GripY - 0.04f, 0.0f);
                const int steps = 6;
                for (int i = 1; i <= steps; ++i)
                {
                    const float s = static_cast<float>(i) / steps;
                    const V3 point(0.0f, GripY - 0.04f + 0.6f * std::pow(s, 1.7f), end * 2.05f * s);
                    // r0 is the radius at the previous step, so neighbouring segments share their
                    // radius and the limb tapers evenly from 0.085 to 0.04. For example, i = 1
                    // gives r0 = 0.085 and r1 = 0.0775. The 0.8 factor flattens the limb's
                    // cross-section.
                    const float r0 = 0.085f - 0.045f * (s - 1.0f / steps);
                    const float r1 = 0.085f - 0.045f * s;
                    m.tube(previous, point, V2(r0 * 0.8f, r0), V2(r1 * 0.8f, r1), 6, 0, uvOf(ArmsPatch::DarkWood),
                           false, i == steps, uvOf(ArmsPatch::DarkWood), V3::UNIT_X);
                    previous = point;
                }
            }
            // Each limb tip sits at GripY - 0.04 + 0.6 = GripY + 0.56 and z ±2.05, which are
            // exactly the string's ends.
            m.tube(V3(0.0f, GripY + 0.56f, -2.05f), V3(0.0f, GripY + 0.56f, 2.05f), V2(0.018f, 0.018f),
                   V2(0.018f, 0.018f), 4, 0, uvOf(ArmsPatch::String), false, false, UvRect(), V3::UNIT_X);
            return m;
        }

        // --- Shields: drawn facing +z with their top at +y, then turned into the hand's frame. ---

        Ogre::Matrix4 shieldFrame(float drop)
        {
            // Face +z -> hand -y (out past the knuckles), top +y -> hand +z.
            return translation(V3(0.0f, -0.5f, 0.0f)) * rotation(Ogre::Quaternion(Ogre::Degree(90.0f), V3::UNIT_X)) *
                   translation(V3(0.0f, -drop, 0.0f));
        }

        std::vector<V2> roundOutline()
        {
            std::vector<V2> points;
            const int n = 20;
            for (int i = 0; i < n; ++i)
            {
                // Twenty points at radius 0.95, starting at the bottom (0, -0.95) and running
                // counter-clockwise, the same winding as the kite and tower outlines.
                const float a = -Pi * 0.5f + 2.0f * Pi * i / n;
                points.push_back(V2(0.95f * std::cos(a), 0.95f * std::sin(a)));
            }
            return points;
        }

        std::vector<V2> kiteOutline()
        {
            return {V2(0.0f, -1.25f), V2(0.28f, -0.92f), V2(0.48f, -0.5f), V2(0.62f, 0.05f), V2(0.62f, 0.52f),
                    V2(0.45f, 0.72f), V2(0.0f, 0.8f),    V2(-0.45f, 0.72f), V2(-0.62f, 0.52f), V2(-0.62f, 0.05f),
                    V2(-0.48f, -0.5f), V2(-0.28f, -0.92f)};
        }

        std::vector<V2> towerOutline()
        {
            return {V2(-0.72f, -1.3f), V2(0.0f, -1.36f), V2(0.72f, -1.3f), V2(0.76f, 1.1f), V2(0.6f, 1.26f),
                    V2(0.0f, 1.3f),    V2(-0.6f, 1.26f), V2(-0.76f, 1.1f)};
        }

        // shieldFrame first moves the shield down by drop in its own frame, then turns it 90
        // degrees about x, mapping (x, y, z) to (x, -z, y). It then moves it to y = -0.5, past the
        // knuckles. So drop lowers the shield along the hand's -z: 0 for round shields, 0.15 for
        // kite shields and 0.2 for tower shields. The boss sits 0.02 in front of the face's
        // centre.
        MeshBuilder shield(const std::vector<V2>& outline, float curve, float drop, ArmsPatch face, bool boss)
        {
            MeshBuilder m;
            m.setTransform(shieldFrame(drop));
            m.curvedPlate(outline, 0.1f, curve, 0, uvOf(face), uvOf(ArmsPatch::ShieldBack), uvOf(ArmsPatch::ShieldRim));
            if (boss)
                m.ellipsoid(V3(0.0f, 0.0f, 0.02f), V3(0.22f, 0.22f, 0.17f), 10, 6, 0, uvOf(ArmsPatch::Iron));
            m.resetTransform();
            return m;
        }
    }

    const std::vector<ArmsDef>& armsDefs()
    {
        // The table is a function-local static that is built on the first call. Its entries hold
        // builders, not meshes. The two swords differ only in blade length, and the shields differ
        // only in outline, curve, drop, face patch and boss.
        static const std::vector<ArmsDef> defs = {
            {"Sword.mesh", [] { return sword(2.08f); }},
            {"Shortsword.mesh", [] { return sword(1.45f); }},
            {"Sabre.mesh", sabre},
            {"Axe.mesh", axe},
            {"Pitchfork.mesh", pitchfork},
            {"Crossbow.mesh", crossbow},
            {"Halberd.mesh", halberd},
            {"Spear.mesh", spear},
            {"Lance.mesh", lance},
            {"Staff.mesh", staff},
            {"Bow.mesh", bow},
            {"RoundShieldBlue.mesh", [] { return shield(roundOutline(), 2.2f, 0.0f, ArmsPatch::RoundKingdom, true); }},
            {"RoundShieldRed.mesh", [] { return shield(roundOutline(), 2.2f, 0.0f, ArmsPatch::RoundRaider, true); }},
            {"RoundShieldGreen.mesh", [] { return shield(roundOutline(), 2.2f, 0.0f, ArmsPatch::RoundAlly, true); }},
            {"KiteShieldBlue.mesh", [] { return shield(kiteOutline(), 2.0f, 0.15f, ArmsPatch::KiteKingdom, false); }},
            {"KiteShieldRed.mesh", [] { return shield(kiteOutline(), 2.0f, 0.15f, ArmsPatch::KiteRaider, false); }},
            {"KiteShieldGreen.mesh", [] { return shield(kiteOutline(), 2.0f, 0.15f, ArmsPatch::KiteAlly, false); }},
            {"TowerShieldBlue.mesh", [] { return shield(towerOutline(), 1.6f, 0.2f, ArmsPatch::TowerKingdom, false); }},
            {"TowerShieldRed.mesh", [] { return shield(towerOutline(), 1.6f, 0.2f, ArmsPatch::TowerRaider, false); }},
        };
        return defs;
    }
}
