/*
 * Builds the 2D shapes of painted scenery: castles, pennants, hanging banners and tents, all as
 * paint::Path outlines in a y-down space where a smaller y is higher, so each top lies above
 * plan.ground. buildCastle turns a CastlePlan into masonry and roof paths, window rectangles and
 * spire points, taking every random choice from one Random seeded with plan.seed, so the same plan
 * always yields the same castle. The spire points are where pennant or hangingBanner shapes can be
 * attached. paintWindows then takes the castle's windows and lights the lit ones on a canvas with
 * a glow.
 */
#include "tools/art/scenery/Structures.h"

#include "tools/art/paint/Effects.h"

#include <cmath>

using namespace paint;

namespace scenery
{
    // Fits as many merlons as there is room for with a gap of one merlon width between them, and
    // centres each merlon in an equal slot. For example, x0 = 0, x1 = 100 and merlonWidth = 8 give
    // 100 / 16 = 6.25, so 6 merlons with a pitch of 16.67, and the first one starts at (16.67 - 8)
    // / 2 = 4.33.
    Path battlements(float x0, float x1, float top, float merlonWidth, float merlonHeight)
    {
        Path p;
        // The clamp keeps at least one merlon on a span that is shorter than two merlon widths.
        const int count = std::max(1, static_cast<int>((x1 - x0) / (merlonWidth * 2.0f)));
        const float pitch = (x1 - x0) / count;
        for (int i = 0; i < count; ++i)
        {
            const float x = x0 + i * pitch + (pitch - merlonWidth) * 0.5f;
            // The extra unit of height carries each merlon one unit below top, so it overlaps the
            // wall instead of only touching its edge.
            p.add(Path::rect(x, top - merlonHeight, merlonWidth, merlonHeight + 1.0f));
        }
        return p;
    }

    // The random draws happen in a fixed order: all walls first, then the towers, each in plan
    // order. Inserting, removing or reordering a random call changes every castle that comes after
    // it for the same seed.
    Castle buildCastle(const CastlePlan& plan)
    {
        Random random(plan.seed);
        Castle castle;
        for (const CastlePlan::Wall& wall : plan.walls)
        {
            castle.masonry.add(Path::rect(wall.x0, wall.top, wall.x1 - wall.x0, plan.ground - wall.top));
            // Merlons scale with wall height at 8 percent, but are never smaller than 3. For
            // example, a wall 120 high gets merlons 9.6 wide and 10.56 tall.
            const float merlon = std::max(3.0f, (plan.ground - wall.top) * 0.08f);
            castle.masonry.add(battlements(wall.x0, wall.x1, wall.top, merlon, merlon * 1.1f));
            // A few arrow slits and lit rooms along the wall.
            for (float x = wall.x0 + 14.0f; x < wall.x1 - 10.0f; x += random.range(18.0f, 34.0f))
                if (random.chance(0.35f))
                    castle.windows.push_back({x, wall.top + (plan.ground - wall.top) * random.range(0.2f, 0.45f), 2.5f, 6.0f, random.chance(0.7f)});
        }
        // Each tower gets a body, a gallery band, then either a roof or battlements, and finally
        // its windows, all in that order.
        for (const Tower& t : plan.towers)
        {
            const float half = t.width * 0.5f;
            // Slight batter: towers widen toward their foot.
            castle.masonry.add(Path::polygon({Vec2(t.x - half, t.top), Vec2(t.x + half, t.top),
                                              Vec2(t.x + half * 1.08f, plan.ground), Vec2(t.x - half * 1.08f, plan.ground)}));
            // The overhanging gallery under the roof.
            const float band = std::max(3.0f, t.width * 0.14f);
            // The gallery is 1.12 times the tower's width and centred on it, so it juts out past
            // the body on both sides.
            castle.masonry.add(Path::rect(t.x - half * 1.12f, t.top, t.width * 1.12f, band));
            // A roofHeight of zero or less selects battlements instead of a roof.
            if (t.roofHeight > 0.0f)
            {
                const float overhang = half * 1.22f;
                Path roof;
                roof.moveTo(Vec2(t.x - overhang, t.top + band * 0.5f));
                // Two quadratic curves run from the eaves, which sit half a band below top at 1.22
                // half-widths out, up to the tip at top - roofHeight, which gives the roof its
                // concave flanks.
                roof.quadTo(Vec2(t.x - half * 0.55f, t.top - t.roofHeight * 0.35f), Vec2(t.x, t.top - t.roofHeight));
                roof.quadTo(Vec2(t.x + half * 0.55f, t.top - t.roofHeight * 0.35f), Vec2(t.x + overhang, t.top + band * 0.5f));
                roof.close();
                castle.roofs.add(roof.orientPositive());
                // The spire point is the roof tip, where a flag can fly.
                castle.spires.emplace_back(t.x, t.top - t.roofHeight);
            }
            else
            {
                const float merlon = std::max(3.0f, t.width * 0.13f);
                castle.masonry.add(battlements(t.x - half * 1.12f, t.x + half * 1.12f, t.top, merlon, merlon * 1.2f));
                // Without a roof, the spire point is the top of the merlons: top minus the merlon
                // height of 1.2 merlons.
                castle.spires.emplace_back(t.x, t.top - merlon * 1.2f);
            }
            // Tall narrow windows, most of them lit at dusk.
            const float winW = std::max(2.0f, t.width * 0.12f);
            // Rows of windows start 10 units below the gallery and stop 30 units above the ground.
            // The spacing between rows is drawn at random, from 26 to 44.
            for (float y = t.top + band + 10.0f; y < plan.ground - 30.0f; y += random.range(26.0f, 44.0f))
            {
                // Towers wider than 50 get two columns of windows, at plus and minus 22 percent of
                // the width from the centre. Narrower towers get one centred column.
                const int across = t.width > 50.0f ? 2 : 1;
                for (int i = 0; i < across; ++i)
                {
                    const float x = across == 1 ? t.x - winW * 0.5f : t.x + (i == 0 ? -t.width * 0.22f : t.width * 0.22f) - winW * 0.5f;
                    if (random.chance(0.75f))
                        castle.windows.push_back({x, y, winW, winW * 2.2f, random.chance(0.65f)});
                }
            }
        }
        // The whole masonry path is oriented once, after every wall, tower and merlon has been
        // added. Each roof is oriented on its own as it is added.
        castle.masonry.orientPositive();
        return castle;
    }

    // Samples 25 stations along the length. At each station the bottom edge sits a tapering width
    // below the top edge: the full width at the attach point and 0.45 of it at the tip. The wave
    // term is multiplied by t, so at t = 0 it is zero and the hoist edge stays fixed at attach.
    // The t squared term makes the cloth droop more and more toward the end.
    Path pennant(Vec2 attach, float length, float width, float phase, float direction)
    {
        const int n = 24;
        std::vector<Vec2> top;
        std::vector<Vec2> bottom;
        for (int i = 0; i <= n; ++i)
        {
            const float t = static_cast<float>(i) / n;
            const float x = attach.x + direction * length * t;
            // The wave grows toward the free end, which the wind whips hardest.
            const float wave = std::sin(t * 7.0f + phase) * width * 0.7f * t + t * t * width * 0.6f;
            top.emplace_back(x, attach.y + wave);
            bottom.emplace_back(x, attach.y + width * (1.0f - 0.55f * t) + wave);
        }
        // A swallow-tail notch at the end.
        const Vec2 tipTop = top.back();
        const Vec2 tipBottom = bottom.back();
        // The notch point lies midway between the two tips and is pulled back toward the attach
        // point by a tenth of the length. Its sign follows direction, so a left-flying pennant
        // mirrors it.
        const Vec2 notch = lerp(tipTop, tipBottom, 0.5f) + Vec2(-direction * length * 0.1f, 0.0f);
        return Path::band(top, bottom, {notch});
    }

    // The offset dx is zero at t = 0, so the top edge hangs straight under the bar. Lower down,
    // the cloth drifts by sway * t squared plus a small sine ripple, reaching a sway of about 1.14
    // times sway at the bottom. The point is placed 14 percent of the length below the cloth,
    // shifted by 1.05 times sway.
    Path hangingBanner(float x, float top, float width, float length, float sway)
    {
        const int n = 16;
        std::vector<Vec2> left;
        std::vector<Vec2> right;
        for (int i = 0; i <= n; ++i)
        {
            const float t = static_cast<float>(i) / n;
            const float dx = sway * t * t + std::sin(t * 5.0f) * sway * 0.15f;
            left.emplace_back(x + dx, top + length * t);
            right.emplace_back(x + width + dx, top + length * t);
        }
        Path p = Path::band(left, right, {Vec2(x + width * 0.5f + sway * 1.05f, top + length * 1.14f)});
        // The cross-bar reaches 12 percent of the width past each side, starts 2 units above top,
        // and is at least 2 thick.
        p.add(Path::rect(x - width * 0.12f, top - 2.0f, width * 1.24f, std::max(2.0f, width * 0.08f)));
        return p.orientPositive();
    }

    Path tent(Vec2 foot, float width, float height)
    {
        const float wall = height * 0.45f;
        const float half = width * 0.5f;
        Path p;
        // Walls, the roof's skirt hanging over them, and the peak.
        p.add(Path::rect(foot.x - half * 0.86f, foot.y - wall, width * 0.86f, wall));
        Path roof;
        roof.moveTo(Vec2(foot.x - half, foot.y - wall + height * 0.04f));
        roof.quadTo(Vec2(foot.x - half * 0.35f, foot.y - wall - height * 0.2f), Vec2(foot.x, foot.y - height));
        roof.quadTo(Vec2(foot.x + half * 0.35f, foot.y - wall - height * 0.2f), Vec2(foot.x + half, foot.y - wall + height * 0.04f));
        roof.close();
        p.add(roof.orientPositive());
        // The pole runs from 1.25 to 0.95 heights above the foot, so its lower end sits inside the
        // roof below the peak. The pennon is a triangle that hangs from its top toward +x.
        p.add(Path::rect(foot.x - 0.6f, foot.y - height * 1.25f, 1.2f, height * 0.3f));
        p.add(Path::polygon({Vec2(foot.x, foot.y - height * 1.25f), Vec2(foot.x + height * 0.22f, foot.y - height * 1.2f),
                             Vec2(foot.x, foot.y - height * 1.13f)}));
        return p.orientPositive();
    }

    // Only lit windows go into the mask. Each pane is drawn as a rectangle that starts half a pane
    // width below w.y, plus a circle of that radius centred there, so the arch reaches up to w.y.
    // Two additive glows are drawn, a tight one of radius 6 at 1.6 times the strength and a wide
    // one of radius 18. The panes are painted last, so they stay solid light on top of the glow.
    void paintWindows(Canvas& canvas, const std::vector<Window>& windows, const Rgba& light, float glowStrength)
    {
        Mask panes(canvas.width(), canvas.height());
        for (const Window& w : windows)
        {
            if (!w.lit)
                continue;
            // Round-headed windows.
            Path p = Path::rect(w.x, w.y + w.w * 0.5f, w.w, w.h - w.w * 0.5f);
            p.add(Path::ellipse(Vec2(w.x + w.w * 0.5f, w.y + w.w * 0.5f), w.w * 0.5f, w.w * 0.5f));
            panes.fill(p);
        }
        glow(canvas, panes, light, 6.0f, glowStrength * 1.6f, Blend::Add);
        glow(canvas, panes, light, 18.0f, glowStrength, Blend::Add);
        canvas.paint(panes, light);
    }
}
