/// Paints the widget skin atlas of the game's GUI and writes the MyGUI skin resources that cut it up.
///
///   skin_atlas <output folder>
///
/// writes <folder>/Kestrion_Skins.png, the skins that cut it up (Kestrion_Skins.xml) and the image sets of
/// the pointers painted into it (Kestrion_PointerImages.xml; their hot spots are in MyGUI_Pointers.xml). Both come from the one table of
/// pieces below, so a piece can move in the atlas without anyone editing coordinates by hand.
///
/// The look follows the story stage's dialog box: deep blue-black translucent panels, thin gold borders with
/// small corner marks, bronze buttons that warm up under the pointer, and parchment-coloured text.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    struct Rgba
    {
        float r = 0, g = 0, b = 0, a = 0;
    };

    Rgba hex(unsigned rgb, float alpha = 1.0f)
    {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }

    Rgba mix(const Rgba& a, const Rgba& b, float t)
    {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    Rgba withAlpha(Rgba c, float a)
    {
        c.a = a;
        return c;
    }

    /// Colour of a paint at a point given in the piece's own pixel coordinates.
    using Paint = std::function<Rgba(float x, float y)>;
    /// Signed distance to a shape's edge (negative inside), in pixels, at a point of the piece.
    using Shape = std::function<float(float x, float y)>;

    Paint solid(Rgba c)
    {
        return [c](float, float) { return c; };
    }

    Paint vertical(Rgba top, Rgba bottom, float y0, float y1)
    {
        return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
    }

    Paint horizontal(Rgba left, Rgba right, float x0, float x1)
    {
        return [=](float x, float) { return mix(left, right, (x - x0) / (x1 - x0)); };
    }

    Shape roundRect(float x, float y, float w, float h, float radius)
    {
        return [=](float px, float py) {
            const float cx = x + w * 0.5f;
            const float cy = y + h * 0.5f;
            const float qx = std::fabs(px - cx) - (w * 0.5f - radius);
            const float qy = std::fabs(py - cy) - (h * 0.5f - radius);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        };
    }

    /// The band of the given width just inside a shape's edge.
    Shape innerRing(Shape shape, float inset, float width)
    {
        return [=](float x, float y) {
            const float d = shape(x, y) + inset;
            return std::max(d, -(d + width));
        };
    }

    Shape polygon(std::vector<std::pair<float, float>> points)
    {
        return [points](float px, float py) {
            float best = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                const auto [ax, ay] = points[i];
                const auto [bx, by] = points[j];
                const float ex = bx - ax, ey = by - ay;
                const float wx = px - ax, wy = py - ay;
                const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
                best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
                if ((ay > py) != (by > py) && px < (bx - ax) * (py - ay) / (by - ay) + ax)
                    inside = !inside;
            }
            return inside ? -best : best;
        };
    }

    Shape segment(float ax, float ay, float bx, float by, float halfWidth)
    {
        return [=](float px, float py) {
            const float ex = bx - ax, ey = by - ay;
            const float wx = px - ax, wy = py - ay;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            return std::hypot(wx - ex * t, wy - ey * t) - halfWidth;
        };
    }

    /// A straight-alpha RGBA picture that shapes are composited onto, each edge anti-aliased by its distance.
    class Atlas
    {
    public:
        Atlas(int width, int height) : width(width), height(height), pixels(size_t(width) * height) {}

        /// Paints shape, clipped to the piece at (ox, oy) of size w x h, in the piece's own coordinates.
        void draw(int ox, int oy, int w, int h, const Shape& shape, const Paint& paint, float opacity = 1.0f)
        {
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    const float px = x + 0.5f, py = y + 0.5f;
                    const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f) * opacity;
                    if (coverage <= 0.0f)
                        continue;
                    Rgba src = paint(px, py);
                    src.a *= coverage;
                    Rgba& dst = pixels[size_t(oy + y) * width + (ox + x)];
                    const float outA = src.a + dst.a * (1 - src.a);
                    if (outA <= 0.0f)
                        continue;
                    dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / outA;
                    dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / outA;
                    dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / outA;
                    dst.a = outA;
                }
            }
        }

        bool save(const std::string& path) const
        {
            std::vector<unsigned char> bytes(pixels.size() * 4);
            for (size_t i = 0; i < pixels.size(); ++i)
            {
                const Rgba& p = pixels[i];
                bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
                bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
                bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
                bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
            }
            return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
        }

        const int width;
        const int height;

    private:
        std::vector<Rgba> pixels;
    };

    // The palette, shared with the story stage's pictures.
    const Rgba panelTop = hex(0x1b2336, 0.92f);
    const Rgba panelBottom = hex(0x090c15, 0.94f);
    const Rgba gold = hex(0xd2ac62);
    const Rgba goldBright = hex(0xf3d590);
    const Rgba goldDeep = hex(0x8a6a34);
    const Rgba ink = hex(0x03050a);

    /// Where a piece landed in the atlas.
    struct Cell
    {
        int x, y, w, h;
    };

    /// Places pieces left to right in rows, two transparent pixels apart so filtering never mixes them.
    class Packer
    {
    public:
        explicit Packer(int width) : width(width) {}

        Cell place(int w, int h)
        {
            if (x + w + gap > width)
            {
                x = gap;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            const Cell cell{x, y, w, h};
            x += w + gap;
            rowHeight = std::max(rowHeight, h);
            return cell;
        }

        int usedHeight() const { return y + rowHeight + gap; }

    private:
        static constexpr int gap = 2;
        int width;
        int x = gap;
        int y = gap;
        int rowHeight = 0;
    };

    // ---- the pieces -------------------------------------------------------------------------------------

    void paintPanel(Atlas& atlas, Cell c)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape body = roundRect(0.5f, 0.5f, w - 1, h - 1, 3.0f);
        atlas.draw(c.x, c.y, c.w, c.h, body, vertical(panelTop, panelBottom, 0, h));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 0.0f, 1.0f), solid(withAlpha(ink, 0.9f)));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 1.0f, 1.0f), vertical(goldBright, goldDeep, 0, h));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 3.0f, 1.0f), solid(withAlpha(gold, 0.28f)));
        // Corner marks: short gold brackets that tell a framed pane from a plain one.
        const float inset = 5.0f, len = 7.0f, half = 0.75f;
        const std::pair<float, float> corners[4] = {{inset, inset}, {w - inset, inset}, {inset, h - inset},
                                                    {w - inset, h - inset}};
        for (const auto& [cx, cy] : corners)
        {
            const float dx = cx < w / 2 ? len : -len;
            const float dy = cy < h / 2 ? len : -len;
            atlas.draw(c.x, c.y, c.w, c.h, segment(cx, cy, cx + dx, cy, half), solid(goldBright));
            atlas.draw(c.x, c.y, c.w, c.h, segment(cx, cy, cx, cy + dy, half), solid(goldBright));
        }
    }

    void paintCaption(Atlas& atlas, Cell c)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape bar = roundRect(0, 0, w, h, 0.0f);
        atlas.draw(c.x, c.y, c.w, c.h, bar, vertical(hex(0x3a3020, 0.96f), hex(0x151a28, 0.96f), 0, h));
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(0, 0, w, 1.0f, 0), solid(withAlpha(goldBright, 0.35f)));
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(0, h - 2.0f, w, 1.0f, 0), solid(gold));
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(0, h - 1.0f, w, 1.0f, 0), solid(withAlpha(ink, 0.8f)));
    }

    enum class Look
    {
        Normal,
        Highlighted,
        Pushed,
        Disabled
    };

    void paintButton(Atlas& atlas, Cell c, Look look)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape body = roundRect(0.5f, 0.5f, w - 1, h - 1, 4.0f);
        Rgba top, bottom, edge;
        switch (look)
        {
        case Look::Normal: top = hex(0x4a3a22); bottom = hex(0x1e1710); edge = gold; break;
        case Look::Highlighted: top = hex(0x6e5630); bottom = hex(0x33261a); edge = goldBright; break;
        case Look::Pushed: top = hex(0x17120b); bottom = hex(0x3d2f1c); edge = goldDeep; break;
        case Look::Disabled: top = hex(0x2c2d31); bottom = hex(0x18191c); edge = hex(0x55565c); break;
        }
        atlas.draw(c.x, c.y, c.w, c.h, body, vertical(withAlpha(top, 0.95f), withAlpha(bottom, 0.95f), 0, h));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 0.0f, 1.0f), solid(withAlpha(ink, 0.9f)));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 1.0f, 1.0f), solid(edge));
        if (look == Look::Pushed)
            atlas.draw(c.x, c.y, c.w, c.h, roundRect(3, 2, w - 6, 2, 1), solid(withAlpha(ink, 0.5f)));
        else if (look != Look::Disabled)
            atlas.draw(c.x, c.y, c.w, c.h, roundRect(3, 2.5f, w - 6, 1, 0.5f), solid(withAlpha(goldBright, 0.30f)));
        if (look == Look::Highlighted)
            atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 2.0f, 2.0f), solid(withAlpha(goldBright, 0.25f)));
    }

    /// Sunken field: edit boxes, lists and the progress bar's trough.
    void paintField(Atlas& atlas, Cell c)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape body = roundRect(0.5f, 0.5f, w - 1, h - 1, 2.0f);
        atlas.draw(c.x, c.y, c.w, c.h, body, vertical(hex(0x04060b, 0.90f), hex(0x0d1220, 0.88f), 0, h));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 0.0f, 1.0f), solid(withAlpha(goldDeep, 0.95f)));
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(1.5f, 1.5f, w - 3, 2, 0), solid(withAlpha(ink, 0.6f)));
    }

    void paintTrack(Atlas& atlas, Cell c)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape body = roundRect(0.5f, 0.5f, w - 1, h - 1, std::min(w, h) * 0.5f - 1);
        atlas.draw(c.x, c.y, c.w, c.h, body, solid(hex(0x05070d, 0.75f)));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 0.0f, 1.0f), solid(withAlpha(goldDeep, 0.6f)));
    }

    void paintThumb(Atlas& atlas, Cell c, Look look, bool vertical)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape body = roundRect(2.5f, 2.5f, w - 5, h - 5, std::min(w, h) * 0.5f - 3);
        Rgba a = look == Look::Highlighted ? goldBright : look == Look::Pushed ? goldDeep : gold;
        Rgba b = look == Look::Highlighted ? gold : goldDeep;
        const Paint paint = vertical ? horizontal(a, b, 2, w - 2) : ::vertical(a, b, 2, h - 2);
        atlas.draw(c.x, c.y, c.w, c.h, body, paint, 0.95f);
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 0.0f, 1.0f), solid(withAlpha(ink, 0.7f)));
    }

    enum class Toward
    {
        Up,
        Down,
        Left,
        Right
    };

    void paintArrowButton(Atlas& atlas, Cell c, Look look, Toward toward)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape body = roundRect(0.5f, 0.5f, w - 1, h - 1, 3.0f);
        const Rgba fill = look == Look::Highlighted ? hex(0x4a3a22, 0.95f)
                          : look == Look::Pushed    ? hex(0x120e08, 0.95f)
                                                    : hex(0x1e1912, 0.90f);
        atlas.draw(c.x, c.y, c.w, c.h, body, solid(fill));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 0.0f, 1.0f), solid(withAlpha(goldDeep, 0.9f)));
        const float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.22f;
        std::vector<std::pair<float, float>> tri;
        switch (toward)
        {
        case Toward::Up: tri = {{cx, cy - r}, {cx + r * 1.2f, cy + r * 0.7f}, {cx - r * 1.2f, cy + r * 0.7f}}; break;
        case Toward::Down: tri = {{cx, cy + r}, {cx - r * 1.2f, cy - r * 0.7f}, {cx + r * 1.2f, cy - r * 0.7f}}; break;
        case Toward::Left: tri = {{cx - r, cy}, {cx + r * 0.7f, cy - r * 1.2f}, {cx + r * 0.7f, cy + r * 1.2f}}; break;
        case Toward::Right: tri = {{cx + r, cy}, {cx - r * 0.7f, cy + r * 1.2f}, {cx - r * 0.7f, cy - r * 1.2f}}; break;
        }
        atlas.draw(c.x, c.y, c.w, c.h, polygon(tri), solid(look == Look::Highlighted ? goldBright : gold));
    }

    void paintProgressFill(Atlas& atlas, Cell c)
    {
        const float w = float(c.w), h = float(c.h);
        const Shape body = roundRect(0.5f, 0.5f, w - 1, h - 1, 2.0f);
        atlas.draw(c.x, c.y, c.w, c.h, body, vertical(goldBright, hex(0x9a7232), 0, h));
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(2, 1.5f, w - 4, h * 0.35f, 1.5f), solid(withAlpha(hex(0xfff4d6), 0.35f)));
        atlas.draw(c.x, c.y, c.w, c.h, innerRing(body, 0.0f, 1.0f), solid(withAlpha(hex(0x4a3414), 0.9f)));
    }

    void paintHeader(Atlas& atlas, Cell c, Look look)
    {
        const float w = float(c.w), h = float(c.h);
        const Rgba top = look == Look::Highlighted ? hex(0x4e3f26) : look == Look::Pushed ? hex(0x15110b) : hex(0x33291a);
        const Rgba bottom = look == Look::Pushed ? hex(0x2c2316) : hex(0x161b29);
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(0, 0, w, h, 0), vertical(withAlpha(top, 0.95f), withAlpha(bottom, 0.95f), 0, h));
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(0, h - 1.0f, w, 1.0f, 0), solid(gold));
    }

    void paintSeparator(Atlas& atlas, Cell c)
    {
        const float w = float(c.w), h = float(c.h);
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(w * 0.5f - 0.5f, 0, 1, h, 0), vertical(withAlpha(gold, 0.15f), withAlpha(gold, 0.7f), 0, h));
    }

    void paintBlock(Atlas& atlas, Cell c, Rgba colour)
    {
        atlas.draw(c.x, c.y, c.w, c.h, roundRect(0, 0, float(c.w), float(c.h), 0), solid(colour));
    }

    /// A thin gold rule with a diamond in its middle: section dividers in panels.
    void paintRule(Atlas& atlas, Cell c)
    {
        const float w = float(c.w), h = float(c.h), cy = h * 0.5f;
        atlas.draw(c.x, c.y, c.w, c.h, segment(2, cy, w - 2, cy, 0.5f), horizontal(withAlpha(gold, 0.0f), gold, 0, w * 0.45f));
        atlas.draw(c.x, c.y, c.w, c.h, polygon({{w / 2, cy - 3.5f}, {w / 2 + 3.5f, cy}, {w / 2, cy + 3.5f}, {w / 2 - 3.5f, cy}}),
                   solid(goldBright));
    }

    void paintArrowPointer(Atlas& atlas, Cell c)
    {
        const std::vector<std::pair<float, float>> arrow = {{2, 2}, {2, 22}, {7, 17.5f}, {11, 26}, {14.5f, 24.5f}, {10.5f, 16.5f}, {17, 16.5f}};
        std::vector<std::pair<float, float>> shadow;
        for (auto [x, y] : arrow)
            shadow.emplace_back(x + 1.5f, y + 1.5f);
        atlas.draw(c.x, c.y, c.w, c.h, polygon(shadow), solid(hex(0x000000, 0.45f)));
        atlas.draw(c.x, c.y, c.w, c.h, [s = polygon(arrow)](float x, float y) { return s(x, y) - 1.0f; }, solid(ink));
        atlas.draw(c.x, c.y, c.w, c.h, polygon(arrow), vertical(goldBright, gold, 2, 26));
    }

    void paintBeamPointer(Atlas& atlas, Cell c)
    {
        const float cx = 16;
        for (const auto& [grow, colour] : {std::pair<float, Rgba>{1.3f, ink}, {0.0f, hex(0xf4ead2)}})
        {
            atlas.draw(c.x, c.y, c.w, c.h, segment(cx, 7, cx, 25, 0.8f + grow), solid(colour));
            atlas.draw(c.x, c.y, c.w, c.h, segment(cx - 4, 6, cx + 4, 6, 0.8f + grow), solid(colour));
            atlas.draw(c.x, c.y, c.w, c.h, segment(cx - 4, 26, cx + 4, 26, 0.8f + grow), solid(colour));
        }
    }

    void paintHandPointer(Atlas& atlas, Cell c)
    {
        // A gloved hand pointing up with its index finger, the thumb tucked along the left of the fist.
        const Shape finger = roundRect(7, 2, 5.5f, 17, 2.75f);
        const Shape fist = roundRect(7, 13, 16, 15, 4.5f);
        const Shape thumb = roundRect(3, 15, 7, 8, 3.5f);
        const auto hand = [=](float x, float y) { return std::min({finger(x, y), fist(x, y), thumb(x, y)}); };
        atlas.draw(c.x, c.y, c.w, c.h, [=](float x, float y) { return hand(x - 1.5f, y - 1.5f); }, solid(hex(0x000000, 0.45f)));
        atlas.draw(c.x, c.y, c.w, c.h, [=](float x, float y) { return hand(x, y) - 1.0f; }, solid(ink));
        atlas.draw(c.x, c.y, c.w, c.h, hand, vertical(goldBright, gold, 2, 28));
        for (float x : {14.5f, 18.5f})
            atlas.draw(c.x, c.y, c.w, c.h, segment(x, 16, x, 21, 0.45f), solid(withAlpha(ink, 0.6f)));
    }

    // ---- the skin resources ----------------------------------------------------------------------------

    const char* const texture = "Kestrion_Skins.png";

    std::string coords(int x, int y, int w, int h)
    {
        std::ostringstream out;
        out << x << ' ' << y << ' ' << w << ' ' << h;
        return out.str();
    }

    /// One widget state of a skin: its name and the atlas cell it shows.
    struct State
    {
        std::string name;
        Cell cell;
    };

    /// Text colours per state; the skin's text part follows the widget's state.
    struct TextState
    {
        std::string name;
        std::string colour;
        int shift;
    };

    class SkinWriter
    {
    public:
        /// A nine-slice skin of size w x h: corners stay as painted, edges stretch along, the middle stretches
        /// both ways. The state pictures may be smaller than the skin; they are cut the same way.
        void sliced(const std::string& name, int w, int h, int border, const std::vector<State>& states,
                    const std::vector<TextState>& text = {}, int textLeft = 0, int textRight = 0)
        {
            begin(name, w, h);
            const int b = border;
            // Columns and rows of the skin and of a picture: start, size (the middle one stretches).
            const auto cuts = [b](int size) {
                return std::array<std::pair<int, int>, 3>{{{0, b}, {b, size - 2 * b}, {size - b, b}}};
            };
            const char* const horizontalAlign[3] = {"Left", "HStretch", "Right"};
            const char* const verticalAlign[3] = {"Top", "VStretch", "Bottom"};
            for (int row = 0; row < 3; ++row)
            {
                for (int column = 0; column < 3; ++column)
                {
                    const auto [x, pw] = cuts(w)[column];
                    const auto [y, ph] = cuts(h)[row];
                    out << "\t\t<BasisSkin type=\"SubSkin\" offset=\"" << coords(x, y, pw, ph) << "\" align=\""
                        << horizontalAlign[column] << ' ' << verticalAlign[row] << "\">\n";
                    for (const State& state : states)
                    {
                        const auto [tx, tw] = cuts(state.cell.w)[column];
                        const auto [ty, th] = cuts(state.cell.h)[row];
                        out << "\t\t\t<State name=\"" << state.name << "\" offset=\""
                            << coords(state.cell.x + tx, state.cell.y + ty, tw, th) << "\"/>\n";
                    }
                    out << "\t\t</BasisSkin>\n";
                }
            }
            writeText(w, h, text, textLeft, textRight == 0 ? textLeft : textRight);
            end();
        }

        /// A skin that stretches one picture (or, for single colours, the inside of a block) over the widget.
        void stretched(const std::string& name, int w, int h, const std::vector<State>& states,
                       const std::vector<TextState>& text = {}, int textInset = 0, int sampleInset = 0)
        {
            begin(name, w, h);
            out << "\t\t<BasisSkin type=\"SubSkin\" offset=\"" << coords(0, 0, w, h) << "\" align=\"Stretch\">\n";
            for (const State& state : states)
            {
                const Cell& c = state.cell;
                out << "\t\t\t<State name=\"" << state.name << "\" offset=\""
                    << coords(c.x + sampleInset, c.y + sampleInset, c.w - 2 * sampleInset, c.h - 2 * sampleInset)
                    << "\"/>\n";
            }
            out << "\t\t</BasisSkin>\n";
            writeText(w, h, text, textInset, textInset);
            end();
        }

        std::string result() const { return header + out.str() + "</MyGUI>\n"; }

    private:
        void begin(const std::string& name, int w, int h)
        {
            out << "\t<Resource type=\"ResourceSkin\" name=\"" << name << "\" size=\"" << w << ' ' << h
                << "\" texture=\"" << texture << "\">\n";
        }

        void writeText(int w, int h, const std::vector<TextState>& text, int left, int right)
        {
            if (text.empty())
                return;
            out << "\t\t<BasisSkin type=\"SimpleText\" offset=\"" << coords(left, 0, w - left - right, h)
                << "\" align=\"Stretch\">\n";
            for (const TextState& state : text)
                out << "\t\t\t<State name=\"" << state.name << "\" colour=\"" << state.colour << "\" shift=\""
                    << state.shift << "\"/>\n";
            out << "\t\t</BasisSkin>\n";
        }

        void end() { out << "\t</Resource>\n"; }

        const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!-- Written by the build (tools/skins) together with Kestrion_Skins.png. -->\n"
                                   "<MyGUI type=\"Resource\" version=\"1.1\">\n";
        std::ostringstream out;
    };

    /// Every state a button-like widget can be in, the checked ones looking like a held button.
    std::vector<State> buttonStates(Cell normal, Cell highlighted, Cell pushed, Cell disabled)
    {
        return {{"disabled", disabled},          {"normal", normal},           {"highlighted", highlighted},
                {"pushed", pushed},              {"disabled_checked", disabled}, {"normal_checked", pushed},
                {"highlighted_checked", pushed}, {"pushed_checked", pushed}};
    }

    const std::string textColour = "0.95 0.91 0.82";
    const std::string goldColour = "0.97 0.85 0.56";
    const std::string dimColour = "0.55 0.55 0.58";

    std::vector<TextState> buttonText()
    {
        return {{"disabled", dimColour, 0},         {"normal", textColour, 0},        {"highlighted", goldColour, 0},
                {"pushed", goldColour, 1},          {"disabled_checked", dimColour, 0}, {"normal_checked", goldColour, 0},
                {"highlighted_checked", goldColour, 0}, {"pushed_checked", goldColour, 1}};
    }

    struct Pointer
    {
        std::string name;
        Cell cell;
    };

    std::string pointerResources(const std::vector<Pointer>& pointers)
    {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!-- Written by the build (tools/skins): the pointer pictures of Kestrion_Skins.png. -->\n"
               "<MyGUI type=\"Resource\" version=\"1.1\">\n";
        for (const Pointer& p : pointers)
        {
            out << "\t<Resource type=\"ResourceImageSet\" name=\"Kestrion.PointerImage." << p.name << "\">\n"
                << "\t\t<Group name=\"Pointer\" texture=\"" << texture << "\" size=\"" << p.cell.w << ' ' << p.cell.h << "\">\n"
                << "\t\t\t<Index name=\"Pointer\">\n"
                << "\t\t\t\t<Frame point=\"" << p.cell.x << ' ' << p.cell.y << "\"/>\n"
                << "\t\t\t</Index>\n"
                << "\t\t</Group>\n"
                << "\t</Resource>\n";
        }
        out << "</MyGUI>\n";
        return out.str();
    }

    bool writeText(const std::string& path, const std::string& text)
    {
        std::ofstream file(path, std::ios::binary);
        file << text;
        return static_cast<bool>(file);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: skin_atlas <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];

    Atlas atlas(256, 256);
    Packer packer(atlas.width);
    SkinWriter skins;

    const auto piece = [&](int w, int h, auto&& paint) {
        const Cell cell = packer.place(w, h);
        paint(cell);
        return cell;
    };

    // Frames and panes.
    const Cell panel = piece(48, 48, [&](Cell c) { paintPanel(atlas, c); });
    skins.sliced("Kestrion.Panel", 48, 48, 14, {{"normal", panel}, {"disabled", panel}});
    const Cell caption = piece(16, 28, [&](Cell c) { paintCaption(atlas, c); });
    skins.sliced("Kestrion.Caption", 128, 28, 4, {{"normal", caption}, {"disabled", caption}}, {{"normal", goldColour, 0}, {"disabled", dimColour, 0}}, 8);
    const Cell field = piece(24, 24, [&](Cell c) { paintField(atlas, c); });
    skins.sliced("Kestrion.Field", 24, 24, 5, {{"normal", field}, {"disabled", field}});

    // Buttons.
    const Cell bNormal = piece(32, 28, [&](Cell c) { paintButton(atlas, c, Look::Normal); });
    const Cell bHigh = piece(32, 28, [&](Cell c) { paintButton(atlas, c, Look::Highlighted); });
    const Cell bPushed = piece(32, 28, [&](Cell c) { paintButton(atlas, c, Look::Pushed); });
    const Cell bOff = piece(32, 28, [&](Cell c) { paintButton(atlas, c, Look::Disabled); });
    skins.sliced("Kestrion.Button", 96, 28, 7, buttonStates(bNormal, bHigh, bPushed, bOff), buttonText(), 6);
    // The same frame with its text kept clear of a 44-pixel picture on its left (the "Image" child of the
    // ButtonImage template).
    skins.sliced("Kestrion.ButtonIcon", 160, 56, 7, buttonStates(bNormal, bHigh, bPushed, bOff), buttonText(), 56, 6);

    // Scroll bars.
    const Cell trackV = piece(14, 32, [&](Cell c) { paintTrack(atlas, c); });
    skins.sliced("Kestrion.ScrollTrackV", 14, 32, 6, {{"normal", trackV}, {"disabled", trackV}});
    const Cell trackH = piece(32, 14, [&](Cell c) { paintTrack(atlas, c); });
    skins.sliced("Kestrion.ScrollTrackH", 32, 14, 6, {{"normal", trackH}, {"disabled", trackH}});
    const Cell thumbV[3] = {piece(14, 32, [&](Cell c) { paintThumb(atlas, c, Look::Normal, true); }),
                            piece(14, 32, [&](Cell c) { paintThumb(atlas, c, Look::Highlighted, true); }),
                            piece(14, 32, [&](Cell c) { paintThumb(atlas, c, Look::Pushed, true); })};
    skins.sliced("Kestrion.ScrollThumbV", 14, 32, 6, buttonStates(thumbV[0], thumbV[1], thumbV[2], thumbV[0]));
    const Cell thumbH[3] = {piece(32, 14, [&](Cell c) { paintThumb(atlas, c, Look::Normal, false); }),
                            piece(32, 14, [&](Cell c) { paintThumb(atlas, c, Look::Highlighted, false); }),
                            piece(32, 14, [&](Cell c) { paintThumb(atlas, c, Look::Pushed, false); })};
    skins.sliced("Kestrion.ScrollThumbH", 32, 14, 6, buttonStates(thumbH[0], thumbH[1], thumbH[2], thumbH[0]));
    const struct
    {
        const char* name;
        Toward toward;
    } arrows[4] = {{"Kestrion.ArrowUp", Toward::Up}, {"Kestrion.ArrowDown", Toward::Down},
                   {"Kestrion.ArrowLeft", Toward::Left}, {"Kestrion.ArrowRight", Toward::Right}};
    for (const auto& arrow : arrows)
    {
        const Cell n = piece(14, 14, [&](Cell c) { paintArrowButton(atlas, c, Look::Normal, arrow.toward); });
        const Cell hl = piece(14, 14, [&](Cell c) { paintArrowButton(atlas, c, Look::Highlighted, arrow.toward); });
        const Cell p = piece(14, 14, [&](Cell c) { paintArrowButton(atlas, c, Look::Pushed, arrow.toward); });
        skins.stretched(arrow.name, 14, 14, buttonStates(n, hl, p, n));
    }

    // Progress bar.
    const Cell fill = piece(16, 16, [&](Cell c) { paintProgressFill(atlas, c); });
    skins.sliced("Kestrion.ProgressFill", 16, 16, 4, {{"normal", fill}, {"disabled", fill}});

    // Lists: column headers, the line between them, and the rows.
    const Cell hNormal = piece(16, 24, [&](Cell c) { paintHeader(atlas, c, Look::Normal); });
    const Cell hHigh = piece(16, 24, [&](Cell c) { paintHeader(atlas, c, Look::Highlighted); });
    const Cell hPushed = piece(16, 24, [&](Cell c) { paintHeader(atlas, c, Look::Pushed); });
    skins.sliced("Kestrion.ListHeader", 96, 24, 3, buttonStates(hNormal, hHigh, hPushed, hNormal), buttonText(), 6);
    const Cell separator = piece(4, 24, [&](Cell c) { paintSeparator(atlas, c); });
    skins.stretched("Kestrion.ListSeparator", 4, 24, {{"normal", separator}, {"disabled", separator}});
    const Cell clear = piece(8, 8, [&](Cell c) { paintBlock(atlas, c, hex(0x000000, 0.0f)); });
    const Cell hover = piece(8, 8, [&](Cell c) { paintBlock(atlas, c, withAlpha(gold, 0.16f)); });
    const Cell picked = piece(8, 8, [&](Cell c) { paintBlock(atlas, c, withAlpha(gold, 0.34f)); });
    skins.stretched("Kestrion.ListLine", 96, 20,
                    {{"disabled", clear}, {"normal", clear}, {"highlighted", hover}, {"pushed", picked},
                     {"disabled_checked", picked}, {"normal_checked", picked}, {"highlighted_checked", picked},
                     {"pushed_checked", picked}},
                    buttonText(), 4, 2);

    // Plain colours and ornaments.
    const Cell white = piece(8, 8, [&](Cell c) { paintBlock(atlas, c, hex(0xffffff)); });
    skins.stretched("Kestrion.White", 8, 8, {{"normal", white}, {"disabled", white}}, {}, 0, 2);
    const Cell dim = piece(8, 8, [&](Cell c) { paintBlock(atlas, c, hex(0x000000, 0.62f)); });
    skins.stretched("Kestrion.Dim", 8, 8, {{"normal", dim}, {"disabled", dim}}, {}, 0, 2);
    const Cell rule = piece(64, 9, [&](Cell c) { paintRule(atlas, c); });
    skins.stretched("Kestrion.Rule", 64, 9, {{"normal", rule}, {"disabled", rule}});

    // Pointers.
    const Cell arrowPointer = piece(32, 32, [&](Cell c) { paintArrowPointer(atlas, c); });
    const Cell beamPointer = piece(32, 32, [&](Cell c) { paintBeamPointer(atlas, c); });
    const Cell handPointer = piece(32, 32, [&](Cell c) { paintHandPointer(atlas, c); });

    if (packer.usedHeight() > atlas.height)
    {
        std::cerr << "skin_atlas: the pieces need " << packer.usedHeight() << " rows, the atlas has " << atlas.height << "\n";
        return 1;
    }

    const bool written = atlas.save(folder + "/Kestrion_Skins.png") &&
                         writeText(folder + "/Kestrion_Skins.xml", skins.result()) &&
                         writeText(folder + "/Kestrion_PointerImages.xml",
                                   pointerResources({{"arrow", arrowPointer}, {"beam", beamPointer}, {"hand", handPointer}}));
    if (!written)
    {
        std::cerr << "skin_atlas: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
