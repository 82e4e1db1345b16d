/*
 * Renders the hall by casting rays from a fixed eye through every pixel of a canvas twice the
 * output size in each axis, then downsampling it. For each pixel, `trace` finds the nearest
 * surface among the room's planes, the column cylinders and the boxes from `boxes`. `shadeHit`
 * then lights that surface with the point lights from `lights`, taking its colour from `albedo`,
 * which in turn uses `bannerAt` and `blocks`. Torch flames are not geometry: `paintFlames` draws
 * them afterwards in screen space, placing them with `project`. `project` must stay the exact
 * inverse of the ray set-up in `paintCastleHall`, since both read the same `kEye`, `kFocal` and
 * `kVanish`.
 */
#include "tools/art/generators/StoryScenes.h"

#include "tools/art/paint/Effects.h"
#include "tools/art/paint/Noise.h"
#include "tools/art/scenery/Emblems.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace paint;

// The hall is ray-cast: a long stone room seen from its entrance, columns down both sides, banners between
// them, a throne on a dais under tall windows at the far end, and torches whose light pools on the polished
// floor. Surfaces are textured in world space, so perspective comes out right by construction.
namespace
{
    const int W = 1280;
    const int H = 720;
    // Each output pixel averages 2×2 rays; the ray through big pixel x aims at screen coordinate
    // (x + 0.5) / 2.
    const int kSuper = 2;

    struct V3
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        V3() = default;
        V3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    };
    V3 operator+(V3 a, V3 b) { return V3(a.x + b.x, a.y + b.y, a.z + b.z); }
    V3 operator-(V3 a, V3 b) { return V3(a.x - b.x, a.y - b.y, a.z - b.z); }
    V3 operator*(V3 a, float k) { return V3(a.x * k, a.y * k, a.z * k); }
    float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Divides by the length. Camera rays have a z component of 1 before normalising, so their
    // length is never zero.
    V3 unit(V3 a) { return a * (1.0f / std::sqrt(dot(a, a))); }

    // Hall dimensions in metres.
    const float kHalfWidth = 7.0f;
    const float kHeight = 12.0f;
    const float kDepth = 24.0f;
    // The eye stands 2.2 m above the floor, on the entrance plane z = 0, and looks along +z.
    const V3 kEye(0.0f, 2.2f, 0.0f);
    // kFocal is the pixel scale at unit depth, and kVanish is where the forward axis meets the
    // screen; it sits above mid-height (360), so more floor than ceiling is shown.
    const float kFocal = 560.0f;
    const Vec2 kVanish(640.0f, 300.0f);
    // Column axes stand at x = ±4.9 for each z in kColumnZ. `trace`, `boxes` and `lights` all
    // place things from these same values.
    const float kColumnX = 4.9f;
    const float kColumnR = 0.5f;
    const float kColumnZ[] = {5.0f, 10.0f, 15.0f, 20.0f};

    // Banners and windows get no material of their own from `trace`: `albedo` picks them out by
    // where they lie on Wall and BackWall.
    enum Material
    {
        Floor,
        Wall,
        BackWall,
        Ceiling,
        Column,
        Stone,
        Carpet,
        Throne,
        Gold,
        Glass,
        Banner
    };

    // t starts at the float maximum, meaning nothing has been hit yet. Every camera ray has
    // positive z, so the back-wall plane always gives a finite t.
    struct Hit
    {
        float t = std::numeric_limits<float>::max();
        V3 p;
        V3 n;
        Material material = Wall;
    };

    struct Box
    {
        // Opposite corners of an axis-aligned box, with lo ≤ hi on every axis.
        V3 lo, hi;
        Material material;
    };

    struct PointLight
    {
        V3 p;
        Rgba colour;
        float power;
    };

    // Built once, on the first call, into a function-local static. The dais steps run to kDepth,
    // so they meet the back wall with no gap.
    const std::vector<Box>& boxes()
    {
        static const std::vector<Box> list = [] {
            std::vector<Box> b;
            // The dais: three broad steps at the far end.
            b.push_back({V3(-4.0f, 0.0f, 20.8f), V3(4.0f, 0.3f, kDepth), Stone});
            b.push_back({V3(-3.2f, 0.0f, 21.5f), V3(3.2f, 0.6f, kDepth), Stone});
            b.push_back({V3(-2.4f, 0.0f, 22.2f), V3(2.4f, 0.9f, kDepth), Stone});
            // The throne: seat, tall back, arms, and gilded finials.
            b.push_back({V3(-0.8f, 0.9f, 22.7f), V3(0.8f, 1.45f, 23.5f), Throne});
            b.push_back({V3(-0.85f, 0.9f, 23.4f), V3(0.85f, 4.1f, 23.75f), Throne});
            b.push_back({V3(-1.0f, 0.9f, 22.6f), V3(-0.75f, 1.9f, 23.6f), Gold});
            b.push_back({V3(0.75f, 0.9f, 22.6f), V3(1.0f, 1.9f, 23.6f), Gold});
            b.push_back({V3(-0.95f, 4.1f, 23.4f), V3(-0.65f, 4.5f, 23.75f), Gold});
            b.push_back({V3(0.65f, 4.1f, 23.4f), V3(0.95f, 4.5f, 23.75f), Gold});
            b.push_back({V3(-0.2f, 4.1f, 23.4f), V3(0.2f, 4.7f, 23.75f), Gold});
            // Plinths and capitals of the columns.
            for (float z : kColumnZ)
                for (float side : {-1.0f, 1.0f})
                {
                    const float x = side * kColumnX;
                    b.push_back({V3(x - 0.72f, 0.0f, z - 0.72f), V3(x + 0.72f, 0.55f, z + 0.72f), Stone});
                    b.push_back({V3(x - 0.7f, 9.6f, z - 0.7f), V3(x + 0.7f, 10.3f, z + 0.7f), Stone});
                }
            return b;
        }();
        return list;
    }

    // Slab test: each axis narrows the interval [t0, t1] during which the ray is inside the box,
    // and the box is hit if the interval stays non-empty. The normal belongs to the axis whose
    // entry is latest. Example: o = kEye and d = (0,0,1) against the lowest step: the y axis is
    // parallel and 2.2 > 0.3, so the ray misses.
    bool hitBox(V3 o, V3 d, const Box& b, float& tOut, V3& nOut)
    {
        float t0 = 0.0f;
        float t1 = std::numeric_limits<float>::max();
        V3 n;
        const float os[3] = {o.x, o.y, o.z};
        const float ds[3] = {d.x, d.y, d.z};
        const float lo[3] = {b.lo.x, b.lo.y, b.lo.z};
        const float hi[3] = {b.hi.x, b.hi.y, b.hi.z};
        for (int a = 0; a < 3; ++a)
        {
            // A ray parallel to this slab never crosses its faces, so it is inside for all t or
            // for none.
            if (std::fabs(ds[a]) < 1e-6f)
            {
                if (os[a] < lo[a] || os[a] > hi[a])
                    return false;
                continue;
            }
            float ta = (lo[a] - os[a]) / ds[a];
            float tb = (hi[a] - os[a]) / ds[a];
            // With d positive the ray enters through the lo face, whose outward normal is −axis.
            // Swapping means it enters through hi, so the normal is +axis.
            float sign = -1.0f;
            if (ta > tb)
            {
                std::swap(ta, tb);
                sign = 1.0f;
            }
            if (ta > t0)
            {
                t0 = ta;
                n = V3(a == 0 ? sign : 0.0f, a == 1 ? sign : 0.0f, a == 2 ? sign : 0.0f);
            }
            t1 = std::min(t1, tb);
            if (t0 > t1)
                return false;
        }
        tOut = t0;
        nOut = n;
        // t0 stays 0 when the origin is inside the box, so such rays, and hits closer than 1e-4,
        // are rejected.
        return t0 > 1e-4f;
    }

    // The room planes are tested only in the direction of travel and treated as unbounded. Columns
    // and boxes in front of them win simply by having a smaller t, since `take` keeps the nearest
    // positive hit.
    Hit trace(V3 o, V3 d)
    {
        Hit hit;
        auto take = [&](float t, V3 n, Material m) {
            if (t > 1e-4f && t < hit.t)
            {
                hit.t = t;
                hit.n = n;
                hit.material = m;
            }
        };
        if (d.y < 0.0f)
            take(-o.y / d.y, V3(0, 1, 0), Floor);
        if (d.y > 0.0f)
            take((kHeight - o.y) / d.y, V3(0, -1, 0), Ceiling);
        if (d.x > 0.0f)
            take((kHalfWidth - o.x) / d.x, V3(-1, 0, 0), Wall);
        if (d.x < 0.0f)
            take((-kHalfWidth - o.x) / d.x, V3(1, 0, 0), Wall);
        if (d.z > 0.0f)
            take((kDepth - o.z) / d.z, V3(0, 0, -1), BackWall);
        for (float z : kColumnZ)
            for (float side : {-1.0f, 1.0f})
            {
                const float cx = side * kColumnX;
                const float ox = o.x - cx;
                const float oz = o.z - z;
                // Solves the ray against an infinite vertical cylinder in the x–z plane. a is
                // positive because camera rays always have d.z > 0.
                const float a = d.x * d.x + d.z * d.z;
                const float b = 2.0f * (ox * d.x + oz * d.z);
                const float c = ox * ox + oz * oz - kColumnR * kColumnR;
                const float disc = b * b - 4.0f * a * c;
                if (disc < 0.0f)
                    continue;
                // Only the nearer root is used. If it is behind the origin, `take` discards it
                // rather than falling back to the far root.
                const float t = (-b - std::sqrt(disc)) / (2.0f * a);
                const float y = o.y + d.y * t;
                // Limits the infinite cylinder to the span from floor to ceiling.
                if (y < 0.0f || y > kHeight)
                    continue;
                // The offset from the axis at the hit point, divided by the radius, is the unit
                // outward normal.
                take(t, V3((ox + d.x * t) / kColumnR, 0.0f, (oz + d.z * t) / kColumnR), Column);
            }
        for (const Box& box : boxes())
        {
            float t;
            V3 n;
            if (hitBox(o, d, box, t, n))
                take(t, n, box.material);
        }
        // If nothing but the room was hit this still works, because the back wall always sets a
        // finite t.
        hit.p = o + d * hit.t;
        return hit;
    }

    std::vector<PointLight> lights()
    {
        std::vector<PointLight> list;
        for (float z : kColumnZ)
            for (float side : {-1.0f, 1.0f})
                list.push_back({V3(side * (kColumnX - kColumnR - 0.25f), 3.6f, z - 0.1f), hex(0xff9a48), 7.0f});
        // Braziers either side of the dais.
        list.push_back({V3(-3.3f, 1.6f, 20.2f), hex(0xffa050), 14.0f});
        list.push_back({V3(3.3f, 1.6f, 20.2f), hex(0xffa050), 14.0f});
        // Cold light from the tall windows.
        list.push_back({V3(0.0f, 9.0f, 19.0f), hex(0x6a8ad8), 10.0f});
        return list;
    }

    // Inverse of the ray direction in `paintCastleHall`, and valid only for points in front of the
    // eye. Example: the torch at (4.15, 3.6, 4.9) projects to (640 + 4.15·560/4.9, 300 −
    // 1.4·560/4.9) ≈ (1114, 140).
    Vec2 project(V3 p)
    {
        const V3 r = p - kEye;
        return Vec2(kVanish.x + r.x * kFocal / r.z, kVanish.y - r.y * kFocal / r.z);
    }

    /// Running-bond stone blocks: (colour variation, mortar 0..1).
    void blocks(float u, float v, float bw, float bh, float& shade, float& mortar)
    {
        // Odd rows shift half a block for the running bond. fu and fv are the position within the
        // block in metres, and edge is the distance to its nearest side. Example: u = 1.2, v = 0.6
        // with 1.1 × 0.55 blocks gives row 1, col 1, fv = 0.05 and edge 0.05, so mortar is 0.
        const float row = std::floor(v / bh);
        const float uu = u / bw + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
        const float col = std::floor(uu);
        const float fu = (uu - col) * bw;
        const float fv = (v / bh - row) * bh;
        const float edge = std::min(std::min(fu, bw - fu), std::min(fv, bh - fv));
        mortar = 1.0f - smoothstep(0.015f, 0.05f, edge);
        // The top 24 bits of the hash, scaled into [0, 1), give each block its own fixed shade.
        shade = (Noise::hash(static_cast<int>(col), static_cast<int>(row), 55u) >> 8) * (1.0f / 16777216.0f);
    }

    /// The hall's banners: where a wall point lies on one, its colour.
    bool bannerAt(const Hit& hit, const Mask& emblem, Rgba& out)
    {
        float u, v, width, top, bottom;
        bool blue;
        // The side banners hang midway between column pairs; with spacing 5 m and half-width 1.3
        // m, at most one can match. On the right wall u is flipped so the emblem faces the same
        // way on both walls.
        if (hit.material == Wall)
        {
            // Between the columns, on both side walls.
            const float zs[] = {7.5f, 12.5f, 17.5f};
            int found = -1;
            for (int i = 0; i < 3; ++i)
                if (std::fabs(hit.p.z - zs[i]) < 1.3f)
                    found = i;
            if (found < 0)
                return false;
            width = 2.6f;
            top = 10.2f;
            bottom = 4.2f;
            u = (hit.p.z - (zs[found] - 1.3f)) / width;
            if (hit.p.x > 0.0f)
                u = 1.0f - u;
            // Colours alternate along each wall and differ across the aisle: at z = 7.5 the left
            // banner is blue and the right one red.
            blue = (found % 2 == 0) == (hit.p.x < 0.0f);
        }
        else if (hit.material == BackWall)
        {
            if (std::fabs(hit.p.x) > 1.6f)
                return false;
            width = 3.2f;
            top = 11.2f;
            bottom = 4.9f;
            u = (hit.p.x + 1.6f) / width;
            blue = true;
        }
        else
            return false;
        // v is 0 at the top rod and grows downward. The foot's edge lies at v = 0.86 at the sides
        // and reaches 1 at the centre.
        v = (top - hit.p.y) / (top - bottom);
        // A pointed foot: the banner's edge rises toward its sides.
        const float point = 0.14f * (1.0f - std::fabs(u - 0.5f) * 2.0f);
        if (v < 0.0f || v > 1.0f - 0.14f + point)
            return false;
        const Rgba cloth = blue ? hex(0x1f3a8a) : hex(0x8a1a22);
        const float fold = 0.75f + 0.25f * std::sin(u * 6.2832f * 3.0f);
        out = cloth.scaled(fold);
        // border is the distance in metres to the nearest side or foot edge. Under 0.16 m gives
        // the gold edging; 0.22–0.26 m gives a thin inner gold stripe.
        const float border = std::min(std::min(u, 1.0f - u) * width, (1.0f - 0.14f + point - v) * (top - bottom));
        if (border < 0.16f || (border > 0.22f && border < 0.26f))
            out = hex(0xd8a840).scaled(0.8f + 0.2f * fold);
        if (v < 0.04f)
            out = hex(0x6a4a20);
        // The emblem is sampled last, so its gold lies over the cloth, the stripes and the rod
        // band alike, in proportion to the mask's coverage.
        const float e = emblem.sample(u * emblem.width(), v * emblem.height());
        out = mixRgb(out, hex(0xe8bc58).scaled(0.7f + 0.3f * fold), e);
        return true;
    }

    // Returns a surface's unlit colour. A window pane returns alpha 0, which tells `shadeHit` to
    // use sky colour instead of lighting.
    Rgba albedo(const Hit& hit, const Noise& noise, const Mask& emblem)
    {
        const V3& p = hit.p;
        float shade, mortar;
        switch (hit.material)
        {
        case Floor:
        {
            // Carpet down the middle with gold borders, polished flagstones elsewhere.
            if (std::fabs(p.x) < 1.4f && p.z < 20.9f)
            {
                const float n = noise.fbm(p.x * 3.0f, p.z * 3.0f, 3);
                if (std::fabs(p.x) > 1.15f && std::fabs(p.x) < 1.28f)
                    return hex(0xc89a40).scaled(0.85f + n * 0.3f);
                return hex(0x7a1018).scaled(0.8f + n * 0.4f);
            }
            const float tx = std::floor(p.x / 1.4f);
            const float tz = std::floor(p.z / 1.4f);
            const bool dark = (static_cast<int>(tx) + static_cast<int>(tz)) % 2 == 0;
            const float fx = p.x / 1.4f - tx;
            const float fz = p.z / 1.4f - tz;
            // The seam darkens within 3% of a 1.4 m tile's width (about 4 cm) of any tile edge.
            const float seam = 1.0f - smoothstep(0.0f, 0.03f, std::min(std::min(fx, 1.0f - fx), std::min(fz, 1.0f - fz)));
            const float n = noise.fbm(p.x * 1.5f, p.z * 1.5f, 4);
            Rgba c = dark ? hex(0x4a4440) : hex(0x6e665c);
            c = c.scaled(0.8f + 0.4f * n);
            return mixRgb(c, hex(0x18141a), seam * 0.8f);
        }
        case Wall:
        case BackWall:
        {
            Rgba banner;
            // The banner is checked before the windows. The back banner spans |x| ≤ 1.6 and the
            // windows 2.5–4.7, so they never overlap.
            if (bannerAt(hit, emblem, banner))
                return banner;
            // Tall arched windows in the back wall, either side of the great banner.
            if (hit.material == BackWall)
            {
                for (float wx : {-3.6f, 3.6f})
                {
                    const float dx = std::fabs(p.x - wx);
                    // The window is a 1.8 m wide rectangle from 3.2 m up to 9.4 m, topped by a
                    // semicircle of radius 0.9, so its peak is at 10.3 m. A 0.2 m stone frame
                    // rings it.
                    const float arch = 9.4f + std::sqrt(std::max(0.0f, 0.81f - dx * dx));
                    if (dx < 0.9f && p.y > 3.2f && p.y < arch)
                    {
                        // Leaded panes: a grid of lead cames over the twilight.
                        const float lead = (std::fabs(std::fmod(p.x - wx + 9.0f, 0.45f) - 0.225f) > 0.2f || std::fabs(std::fmod(p.y, 0.6f) - 0.3f) > 0.27f) ? 1.0f : 0.0f;
                        return lead > 0.5f ? hex(0x101018) : Rgba(0.0f, 0.0f, 0.0f, 0.0f);
                    }
                    if (dx < 1.1f && p.y > 3.0f && p.y < arch + 0.2f)
                        return hex(0x9a8a78);
                }
            }
            const float u = hit.material == Wall ? p.z : p.x;
            blocks(u, p.y, 1.1f, 0.55f, shade, mortar);
            const float n = noise.fbm(u * 2.0f, p.y * 2.0f, 4);
            Rgba c = mix(hex(0x6a5a50), hex(0x8a7a6a), shade).scaled(0.75f + 0.5f * n);
            // Soot above the torches and damp toward the floor.
            c = c.scaled(1.0f - 0.25f * smoothstep(3.0f, 0.0f, p.y));
            return mixRgb(c, hex(0x2a2220), mortar * 0.7f);
        }
        case Ceiling:
        {
            // A 0.5 m dark beam every 2.5 m along z; the +100 keeps fmod's argument positive.
            const float beam = std::fabs(std::fmod(p.z + 100.0f, 2.5f) - 1.25f) > 1.0f ? 1.0f : 0.0f;
            const float n = noise.fbm(p.x * 0.8f, p.z * 4.0f, 3);
            return (beam > 0.5f ? hex(0x2a1a12) : hex(0x4a3222)).scaled(0.7f + 0.5f * n);
        }
        case Column:
        {
            // The angle around the column's axis, read from the normal, serves as the horizontal
            // texture coordinate; 16 flutes go around the shaft.
            const float n = noise.fbm(std::atan2(hit.n.z, hit.n.x) * 2.0f, p.y * 1.5f, 4);
            // Fluting: shallow grooves around the shaft.
            const float flute = 0.9f + 0.1f * std::cos(std::atan2(hit.n.z, hit.n.x) * 16.0f);
            return mix(hex(0x7a6c60), hex(0x9a8a78), n).scaled(flute);
        }
        case Stone:
        {
            const float n = noise.fbm(p.x * 2.0f + p.z, p.y * 3.0f, 3);
            return mix(hex(0x5a5048), hex(0x8a7c6c), n);
        }
        case Carpet:
            return hex(0x7a1018);
        case Throne:
            // Faces turned toward the camera (normal z < −0.5) show red upholstery; the other
            // faces show wood.
            return hit.n.z < -0.5f ? hex(0x6a1420) : hex(0x4a2a18);
        case Gold:
            return hex(0xd8a440);
        case Glass:
        case Banner:
            break;
        }
        return hex(0x808080);
    }

    // Lambert diffuse from every lamp with power / (1 + 0.9·d²) falloff. There are no shadow rays,
    // so light passes through geometry. Example: a torch of power 7 at 2 m gives 7 / 4.6 ≈ 1.52.
    Rgba shadeHit(const Hit& hit, V3 dir, const std::vector<PointLight>& lamps, const Noise& noise, const Mask& emblem)
    {
        const Rgba base = albedo(hit, noise, emblem);
        if (base.a <= 0.0f)
        {
            // A window pane: the twilight outside, brighter toward its top.
            const float t = clamp01((hit.p.y - 3.2f) / 7.0f);
            return mix(hex(0x2a3a6a), hex(0x8aa4e0), t);
        }
        // A dim bluish ambient term keeps unlit surfaces from going fully black.
        Rgba light(0.07f, 0.07f, 0.1f);
        float spec = 0.0f;
        // Only the flagstones shine; the carpet strip (|x| < 1.4) stays matte.
        const bool polished = hit.material == Floor && std::fabs(hit.p.x) >= 1.4f;
        const bool metal = hit.material == Gold;
        for (const PointLight& l : lamps)
        {
            V3 to = l.p - hit.p;
            const float dist2 = dot(to, to);
            const float dist = std::sqrt(dist2);
            to = to * (1.0f / dist);
            const float ndotl = std::max(0.0f, dot(hit.n, to));
            const float fall = l.power / (1.0f + dist2 * 0.9f);
            light = light + l.colour * (ndotl * fall);
            if (polished || metal)
            {
                // Blinn–Phong: the half vector lies between the direction to the light and the
                // direction to the eye (−dir). Gold uses a broader lobe (exponent 20) than the
                // floor (90).
                const V3 half = unit(to - dir);
                spec += std::pow(std::max(0.0f, dot(hit.n, half)), metal ? 20.0f : 90.0f) * fall * (metal ? 2.0f : 3.0f);
            }
        }
        // Specular is added on top of the lit colour and tinted warm, as it carries less green and
        // even less blue.
        Rgba c(base.r * light.r + spec, base.g * light.g + spec * 0.75f, base.b * light.b + spec * 0.45f);
        // Smoky warm air thickens with distance.
        const float haze = 1.0f - std::exp(-hit.t * 0.03f);
        return mixRgb(c, hex(0x2a1c16), haze * 0.6f);
    }

    void paintFlames(Canvas& canvas, const std::vector<PointLight>& lamps)
    {
        for (const PointLight& l : lamps)
        {
            // Skips the window light, whose colour is the only one with blue above 0.5; torches
            // and braziers both get flames.
            if (l.colour.b > 0.5f)
                continue;
            const Vec2 s = project(l.p);
            // Screen size shrinks with depth and is capped at 22 px. The torch at z = 4.9 would be
            // 36.6 px and is capped; one at z = 19.9 is about 9 px.
            const float size = std::min(kFocal / (l.p.z - kEye.z) * 0.32f, 22.0f);
            // Near flames are large on screen; their halo must not swamp the picture.
            const float halo = 0.35f * std::min(1.0f, 12.0f / size);
            radialLight(canvas, s.x, s.y, size * 9.0f, hex(0xff8a30), halo, Blend::Add, 2.0f);
            Mask flame(W, H);
            flame.fill(Path::smoothClosed({Vec2(s.x, s.y - size * 1.6f), Vec2(s.x + size * 0.45f, s.y - size * 0.2f), Vec2(s.x + size * 0.35f, s.y + size * 0.4f),
                                           Vec2(s.x, s.y + size * 0.55f), Vec2(s.x - size * 0.35f, s.y + size * 0.4f), Vec2(s.x - size * 0.45f, s.y - size * 0.2f)}));
            // The gradient runs from orange at the tip down to pale yellow over 2.1 × size, and
            // the blur is never under 0.6 px.
            canvas.paint(flame.blurred(std::max(0.6f, size * 0.08f)), [&](float, float y) {
                const float t = clamp01((y - (s.y - size * 1.6f)) / (size * 2.1f));
                return mix(hex(0xff5a1a), hex(0xfff4c0), t);
            }, 1.0f, Blend::Add);
            radialLight(canvas, s.x, s.y + size * 0.1f, size * 2.2f, hex(0xffd890), 0.7f * std::min(1.0f, 12.0f / size), Blend::Add, 2.0f);
            // The sconce below the flame.
            Mask sconce(W, H);
            sconce.fill(Path::polygon({Vec2(s.x - size * 0.5f, s.y + size * 0.5f), Vec2(s.x + size * 0.5f, s.y + size * 0.5f),
                                       Vec2(s.x + size * 0.15f, s.y + size * 1.4f), Vec2(s.x - size * 0.15f, s.y + size * 1.4f)}));
            canvas.paint(sconce, hex(0x2a1a12));
        }
    }
}

Canvas paintCastleHall()
{
    const Noise noise(4401);
    const std::vector<PointLight> lamps = lights();

    // The banners' emblem, drawn once and sampled as a texture.
    Mask emblem(200, 400);
    // The emblem is drawn once into a 200 × 400 mask that `bannerAt` reads through u and v in the
    // range 0 to 1.
    emblem.fill(scenery::kestrel(Vec2(100.0f, 170.0f), 150.0f));

    Canvas big(W * kSuper, H * kSuper);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
        {
            const float sx = (x + 0.5f) / kSuper;
            const float sy = (y + 0.5f) / kSuper;
            // Builds the pixel's ray at depth 1 (with y flipped, since screen y grows downward)
            // and then normalises it. `project` undoes this mapping.
            const V3 dir = unit(V3((sx - kVanish.x) / kFocal, -(sy - kVanish.y) / kFocal, 1.0f));
            const Hit hit = trace(kEye, dir);
            big.pixel(x, y) = shadeHit(hit, dir, lamps, noise, emblem);
        }
    // Flames and later effects are painted after downsampling. They are therefore neither hazed
    // nor lit, and are drawn at output resolution.
    Canvas canvas = big.downsampled(kSuper);

    paintFlames(canvas, lamps);
    // Shafts of cold light from the windows.
    lightShafts(canvas, 640.0f, 150.0f, 0.35f, 0.5f, hex(0x8aa8ff), 0.7f);
    // Dust hanging in the torchlight.
    Random random(4402);
    for (int i = 0; i < 140; ++i)
        radialLight(canvas, random.range(0.0f, static_cast<float>(W)), random.range(80.0f, 600.0f), random.range(1.0f, 2.5f), hex(0xffd8a0),
                    random.range(0.1f, 0.35f), Blend::Add, 1.5f);
    bloom(canvas, 0.6f, 22.0f, 0.5f);
    grade(canvas, 1.06f, 1.05f, hex(0x201010), 0.04f);
    vignette(canvas, 0.6f, 0.45f, 1.2f, hex(0x080404));
    brushTexture(canvas, 0.05f, 0.3f, 4403);
    grain(canvas, 0.03f, 4404);
    return canvas;
}
