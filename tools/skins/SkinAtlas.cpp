/// Paints the widget skin atlas of the game's GUI and writes the MyGUI skin resources that cut it up.
///
///   skin_atlas <output folder>
///
/// writes <folder>/Kestrion_Skins.png, the skins that cut it up (Kestrion_Skins.xml) and the image sets of
/// the pointers painted into it (Kestrion_PointerImages.xml; their hot spots are in MyGUI_Pointers.xml). Both
/// come from the one table of pieces below, so a piece can move in the atlas without anyone editing coordinates
/// by hand. The pieces are painted with the game's one painter (tools/art/paint).
///
/// The look follows the story stage's dialog box: deep blue-black translucent panels, thin gold borders with
/// small corner marks, bronze buttons that warm up under the pointer, and parchment-coloured text.
#include "tools/art/paint/Canvas.h"
#include "tools/art/paint/Color.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/paint/Mask.h"
#include "tools/art/paint/Path.h"

#include <algorithm>
#include <array>
#include <functional>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using paint::Canvas;
    using paint::hex;
    using paint::Mask;
    using paint::Path;
    using paint::Rgba;
    using paint::Vec2;

    /// Colour of a paint at a point given in the piece's own pixel coordinates.
    using Paint = std::function<Rgba(float x, float y)>;

    // The colour blends linearly from top at y0 to bottom at y1, clamped outside that range; x is
    // ignored. With y0 0 and y1 48, y 12 lies a quarter of the way toward bottom. y1 must differ
    // from y0.
    Paint vertical(Rgba top, Rgba bottom, float y0, float y1)
    {
        return [=](float, float y) { return paint::mix(top, bottom, paint::clamp01((y - y0) / (y1 - y0))); };
    }

    // This is the same clamped blend taken along x, with y ignored; x1 must differ from x0.
    Paint horizontal(Rgba left, Rgba right, float x0, float x1)
    {
        return [=](float x, float) { return paint::mix(left, right, paint::clamp01((x - x0) / (x1 - x0))); };
    }

    /// One piece of the atlas, painted in its own pixel coordinates and then pasted into its cell.
    class Piece
    {
    public:
        // Each piece gets a canvas of its cell's size. The painting code therefore works in 0..w
        // and 0..h and never needs to know where the cell lands in the atlas.
        Piece(int width, int height) : canvas(width, height) {}

        float w() const { return float(canvas.width()); }
        float h() const { return float(canvas.height()); }

        // Rasterises a path into a mask the size of the piece; every other shape helper goes
        // through here.
        Mask shape(const Path& path) const
        {
            Mask mask(canvas.width(), canvas.height());
            mask.fill(path);
            return mask;
        }

        /// A rectangle with rounded corners, inset from its outline by inset pixels (the corners' radius
        /// shrinking with it, as an offset curve does).
        Mask roundRect(float x, float y, float width, float height, float radius, float inset = 0.0f) const
        {
            // Each side moves in by inset and the radius shrinks by the same amount, clamped at 0.
            // Radius 3 with inset 1 gives radius 2, and any inset of 3 or more gives square
            // corners.
            return shape(Path::roundRect(x + inset, y + inset, width - 2 * inset, height - 2 * inset,
                                         std::max(radius - inset, 0.0f)));
        }

        /// The band of the given width just inside a rounded rectangle's edge, inset pixels in.
        Mask ring(float x, float y, float width, float height, float radius, float inset, float bandWidth) const
        {
            // The band is the outline inset by inset, minus the outline inset by inset +
            // bandWidth. With inset 1 and width 1 it covers the pixels between 1 and 2 in from the
            // edge.
            Mask band = roundRect(x, y, width, height, radius, inset);
            band.combine(roundRect(x, y, width, height, radius, inset + bandWidth), paint::Combine::Subtract);
            return band;
        }

        /// A line with round ends, halfWidth pixels to each side.
        Mask segment(float ax, float ay, float bx, float by, float halfWidth) const
        {
            return shape(Path::stroke({Vec2(ax, ay), Vec2(bx, by)}, 2 * halfWidth, 2 * halfWidth));
        }

        Mask polygon(const std::vector<Vec2>& points) const { return shape(Path::polygon(points)); }

        void draw(const Mask& mask, const Paint& paint, float opacity = 1.0f) { canvas.paint(mask, paint, opacity); }
        void draw(const Mask& mask, const Rgba& colour, float opacity = 1.0f) { canvas.paint(mask, colour, opacity); }

        // The canvas is public so that main can paste the finished piece into the atlas.
        Canvas canvas;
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
        // x and y are the piece's top-left pixel in the atlas. w and h are the size that was asked
        // of Packer::place.
        int x, y, w, h;
    };

    /// Places pieces left to right in rows, two transparent pixels apart so filtering never mixes them.
    class Packer
    {
    public:
        explicit Packer(int width) : width(width) {}

        // A new row starts when the piece and its trailing gap would pass the width, and it begins
        // below the tallest piece of the row before. With width 256 and x at 242, a 14-wide piece
        // needs 242 + 14 + 2 = 258, so it wraps to x 2.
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

        // Returns the bottom of the current row plus one gap. place never checks height, so main
        // compares this with the atlas height after all pieces are placed.
        int usedHeight() const { return y + rowHeight + gap; }

    private:
        // The gap also serves as the left and top margin, so no piece touches the atlas edge.
        static constexpr int gap = 2;
        int width;
        int x = gap;
        int y = gap;
        int rowHeight = 0;
    };

    // ---- the pieces -------------------------------------------------------------------------------------

    void paintPanel(Piece& p)
    {
        // Layers are painted back to front: the body, a dark outer line, a gold gradient line, a
        // faint inner line, and the corner marks last. The outline runs from 0.5 to w - 0.5,
        // through pixel centres.
        const float w = p.w(), h = p.h();
        // ring(inset) is a 1-pixel band inset pixels inside the outline. Inset 0 is the dark edge,
        // 1 the gold line, and 3 a faint line two pixels further in.
        const auto ring = [&](float inset) { return p.ring(0.5f, 0.5f, w - 1, h - 1, 3.0f, inset, 1.0f); };
        p.draw(p.roundRect(0.5f, 0.5f, w - 1, h - 1, 3.0f), vertical(panelTop, panelBottom, 0, h));
        p.draw(ring(0.0f), ink.withAlpha(0.9f));
        p.draw(ring(1.0f), vertical(goldBright, goldDeep, 0, h));
        p.draw(ring(3.0f), gold.withAlpha(0.28f));
        // Corner marks: short gold brackets that tell a framed pane from a plain one.
        const float inset = 5.0f, len = 7.0f, half = 0.75f;
        // The marks start 5 pixels in and run 7 more, plus 0.75 of line half-width, so they reach
        // 12.75 in. That stays inside the 14-pixel border main slices the panel with, so the marks
        // never stretch.
        const Vec2 corners[4] = {{inset, inset}, {w - inset, inset}, {inset, h - inset}, {w - inset, h - inset}};
        for (const Vec2& c : corners)
        {
            // Each bracket points toward the middle. A corner on the left half runs +len in x and
            // one on the right runs -len; y works the same way.
            const float dx = c.x < w / 2 ? len : -len;
            const float dy = c.y < h / 2 ? len : -len;
            p.draw(p.segment(c.x, c.y, c.x + dx, c.y, half), goldBright);
            p.draw(p.segment(c.x, c.y, c.x, c.y + dy, half), goldBright);
        }
    }

    void paintCaption(Piece& p)
    {
        const float w = p.w(), h = p.h();
        // A radius of 0 makes roundRect a plain rectangle. The caption is a gradient body, a faint
        // bright top row, and a gold row above a dark row along the bottom.
        p.draw(p.roundRect(0, 0, w, h, 0), vertical(hex(0x3a3020, 0.96f), hex(0x151a28, 0.96f), 0, h));
        p.draw(p.roundRect(0, 0, w, 1.0f, 0), goldBright.withAlpha(0.35f));
        // The gold and dark lines use rows h-2 and h-1. With h 28 and main's 4-pixel border they
        // lie in the bottom slice, which stretches only sideways.
        p.draw(p.roundRect(0, h - 2.0f, w, 1.0f, 0), gold);
        p.draw(p.roundRect(0, h - 1.0f, w, 1.0f, 0), ink.withAlpha(0.8f));
    }

    enum class Look
    {
        Normal,
        Highlighted,
        Pushed,
        Disabled
    };

    /// The colours of a button in each look: its face from top to bottom and its edge.
    struct ButtonColours
    {
        Rgba top, bottom, edge;
    };

    // Normal breaks out of the switch to the final return. Any unlisted value would get those
    // colours too.
    ButtonColours buttonColours(Look look)
    {
        switch (look)
        {
        case Look::Highlighted: return {hex(0x6e5630), hex(0x33261a), goldBright};
        case Look::Pushed: return {hex(0x17120b), hex(0x3d2f1c), goldDeep};
        case Look::Disabled: return {hex(0x2c2d31), hex(0x18191c), hex(0x55565c)};
        case Look::Normal: break;
        }
        return {hex(0x4a3a22), hex(0x1e1710), gold};
    }

    // Each look gets a face gradient, a dark outer line and a line one pixel in, in the look's
    // edge colour. Next comes a top band: a dark 2-pixel band when pushed, a faint bright line for
    // normal and highlighted, nothing when disabled. Highlighted adds a 2-pixel glow inside the
    // edge.
    void paintButton(Piece& p, Look look)
    {
        const float w = p.w(), h = p.h();
        const ButtonColours colours = buttonColours(look);
        // This is like the panel's ring, with radius 4 and an adjustable band width.
        const auto ring = [&](float inset, float width) { return p.ring(0.5f, 0.5f, w - 1, h - 1, 4.0f, inset, width); };
        p.draw(p.roundRect(0.5f, 0.5f, w - 1, h - 1, 4.0f),
               vertical(colours.top.withAlpha(0.95f), colours.bottom.withAlpha(0.95f), 0, h));
        p.draw(ring(0.0f, 1.0f), ink.withAlpha(0.9f));
        p.draw(ring(1.0f, 1.0f), colours.edge);
        if (look == Look::Pushed)
            p.draw(p.roundRect(3, 2, w - 6, 2, 1), ink.withAlpha(0.5f));
        else if (look != Look::Disabled)
            p.draw(p.roundRect(3, 2.5f, w - 6, 1, 0.5f), goldBright.withAlpha(0.30f));
        if (look == Look::Highlighted)
            p.draw(ring(2.0f, 2.0f), goldBright.withAlpha(0.25f));
    }

    /// Sunken field: edit boxes, lists and the progress bar's trough.
    void paintField(Piece& p)
    {
        const float w = p.w(), h = p.h();
        // A 1-pixel deep-gold edge and a dark 2-pixel band under the top edge are drawn over a
        // translucent body.
        p.draw(p.roundRect(0.5f, 0.5f, w - 1, h - 1, 2.0f), vertical(hex(0x04060b, 0.90f), hex(0x0d1220, 0.88f), 0, h));
        p.draw(p.ring(0.5f, 0.5f, w - 1, h - 1, 2.0f, 0.0f, 1.0f), goldDeep.withAlpha(0.95f));
        p.draw(p.roundRect(1.5f, 1.5f, w - 3, 2, 0), ink.withAlpha(0.6f));
    }

    void paintTrack(Piece& p)
    {
        // The radius is half the shorter side less one. A 14-wide track gets radius 6 across an
        // outline 13 pixels wide, so the two end arcs almost meet and the ends come out round.
        const float w = p.w(), h = p.h(), radius = std::min(w, h) * 0.5f - 1;
        p.draw(p.roundRect(0.5f, 0.5f, w - 1, h - 1, radius), hex(0x05070d, 0.75f));
        p.draw(p.ring(0.5f, 0.5f, w - 1, h - 1, radius, 0.0f, 1.0f), goldDeep.withAlpha(0.6f));
    }

    void paintThumb(Piece& p, Look look, bool upright)
    {
        // The thumb is inset 2.5 pixels, so the track shows all round it. Its radius is half the
        // shorter side less 3, so a 14-wide thumb gets 4 across a body 9 pixels wide.
        const float w = p.w(), h = p.h(), radius = std::min(w, h) * 0.5f - 3;
        // Highlighted uses goldBright to gold, pushed goldDeep to goldDeep, and any other look
        // gold to goldDeep.
        const Rgba a = look == Look::Highlighted ? goldBright : look == Look::Pushed ? goldDeep : gold;
        const Rgba b = look == Look::Highlighted ? gold : goldDeep;
        // An upright thumb is shaded across its width and a lying one down its height, so the
        // gradient always runs across the short side.
        p.draw(p.roundRect(2.5f, 2.5f, w - 5, h - 5, radius), upright ? horizontal(a, b, 2, w - 2) : vertical(a, b, 2, h - 2),
               0.95f);
        p.draw(p.ring(2.5f, 2.5f, w - 5, h - 5, radius, 0.0f, 1.0f), ink.withAlpha(0.7f));
    }

    enum class Toward
    {
        Up,
        Down,
        Left,
        Right
    };

    void paintArrowButton(Piece& p, Look look, Toward toward)
    {
        const float w = p.w(), h = p.h();
        const Rgba fill = look == Look::Highlighted ? hex(0x4a3a22, 0.95f)
                          : look == Look::Pushed    ? hex(0x120e08, 0.95f)
                                                    : hex(0x1e1912, 0.90f);
        p.draw(p.roundRect(0.5f, 0.5f, w - 1, h - 1, 3.0f), fill);
        p.draw(p.ring(0.5f, 0.5f, w - 1, h - 1, 3.0f, 0.0f, 1.0f), goldDeep.withAlpha(0.9f));
        // The glyph is sized from 22% of the shorter side, about 3.08 for 14 pixels. The tip sits
        // r from the centre, and the base 0.7 r behind it, reaching 1.2 r to each side.
        const float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.22f;
        std::vector<Vec2> tri;
        switch (toward)
        {
        // The four point lists are quarter-turn rotations of one another, so all four triangles
        // list their points with the same winding.
        case Toward::Up: tri = {{cx, cy - r}, {cx + r * 1.2f, cy + r * 0.7f}, {cx - r * 1.2f, cy + r * 0.7f}}; break;
        case Toward::Down: tri = {{cx, cy + r}, {cx - r * 1.2f, cy - r * 0.7f}, {cx + r * 1.2f, cy - r * 0.7f}}; break;
        case Toward::Left: tri = {{cx - r, cy}, {cx + r * 0.7f, cy - r * 1.2f}, {cx + r * 0.7f, cy + r * 1.2f}}; break;
        case Toward::Right: tri = {{cx + r, cy}, {cx - r * 0.7f, cy + r * 1.2f}, {cx - r * 0.7f, cy - r * 1.2f}}; break;
        }
        p.draw(p.polygon(tri), look == Look::Highlighted ? goldBright : gold);
    }

    void paintProgressFill(Piece& p)
    {
        const float w = p.w(), h = p.h();
        // A bright gradient body gets a pale highlight over its top 35% and a dark outline. main
        // cuts it with a 4-pixel border so the bar stretches to any length.
        p.draw(p.roundRect(0.5f, 0.5f, w - 1, h - 1, 2.0f), vertical(goldBright, hex(0x9a7232), 0, h));
        p.draw(p.roundRect(2, 1.5f, w - 4, h * 0.35f, 1.5f), hex(0xfff4d6, 0.35f));
        p.draw(p.ring(0.5f, 0.5f, w - 1, h - 1, 2.0f, 0.0f, 1.0f), hex(0x4a3414, 0.9f));
    }

    void paintHeader(Piece& p, Look look)
    {
        const float w = p.w(), h = p.h();
        // Highlighted and pushed change the top colour, and pushed also changes the bottom. Any
        // other look, Disabled included, paints as Normal.
        const Rgba top = look == Look::Highlighted ? hex(0x4e3f26) : look == Look::Pushed ? hex(0x15110b) : hex(0x33291a);
        const Rgba bottom = look == Look::Pushed ? hex(0x2c2316) : hex(0x161b29);
        p.draw(p.roundRect(0, 0, w, h, 0), vertical(top.withAlpha(0.95f), bottom.withAlpha(0.95f), 0, h));
        p.draw(p.roundRect(0, h - 1.0f, w, 1.0f, 0), gold);
    }

    void paintSeparator(Piece& p)
    {
        const float w = p.w(), h = p.h();
        // The line is one pixel wide and centred: in the 4-wide piece it covers x 1.5 to 2.5. Its
        // alpha rises from 0.15 at the top to 0.7 at the bottom.
        p.draw(p.roundRect(w * 0.5f - 0.5f, 0, 1, h, 0), vertical(gold.withAlpha(0.15f), gold.withAlpha(0.7f), 0, h));
    }

    // Fills the whole piece. main uses these for flat colours and, through sampleInset, samples
    // only their inside.
    void paintBlock(Piece& p, Rgba colour) { p.draw(p.roundRect(0, 0, p.w(), p.h(), 0), colour); }

    /// A thin gold rule with a diamond in its middle: section dividers in panels.
    void paintRule(Piece& p)
    {
        const float w = p.w(), cy = p.h() * 0.5f;
        // The line is transparent at x 0 and reaches full gold at 45% of the width. The clamp
        // holds it at full gold from there to the right end.
        p.draw(p.segment(2, cy, w - 2, cy, 0.5f), horizontal(gold.withAlpha(0.0f), gold, 0, w * 0.45f));
        // The diamond has a half-diagonal of 3.5 about the centre. In the 64 by 9 piece it spans x
        // 28.5 to 35.5 and y 1 to 8.
        p.draw(p.polygon({{w / 2, cy - 3.5f}, {w / 2 + 3.5f, cy}, {w / 2, cy + 3.5f}, {w / 2 - 3.5f, cy}}), goldBright);
    }

    /// A pointer's figure: a soft shadow down and right, a dark outline one pixel out (grown from pixel
    /// centres, hence the half pixel more), and the gold body.
    void paintPointerFigure(Piece& p, const Mask& figure, float top, float bottom)
    {
        // The order matters: the outline is grown 1.5 pixels and covers the shadow, which is
        // offset 1.5 right and down. The body then covers the outline's inside.
        p.draw(figure.shifted(1.5f, 1.5f), hex(0x000000, 0.45f));
        p.draw(figure.grown(1.5f), ink);
        p.draw(figure, vertical(goldBright, gold, top, bottom));
    }

    void paintArrowPointer(Piece& p)
    {
        // The figure's top is at y 2 and its lowest point at y 26, the same values the gradient is
        // given.
        paintPointerFigure(p, p.polygon({{2, 2}, {2, 22}, {7, 17.5f}, {11, 26}, {14.5f, 24.5f}, {10.5f, 16.5f}, {17, 16.5f}}),
                           2, 26);
    }

    void paintBeamPointer(Piece& p)
    {
        const float cx = 16;
        // The same I-beam is drawn twice. The ink pass is 1.3 pixels wider on each side, and the
        // pale pass on top leaves that margin as an outline.
        for (const auto& [grow, colour] : {std::pair<float, Rgba>{1.3f, ink}, {0.0f, hex(0xf4ead2)}})
        {
            p.draw(p.segment(cx, 7, cx, 25, 0.8f + grow), colour);
            p.draw(p.segment(cx - 4, 6, cx + 4, 6, 0.8f + grow), colour);
            p.draw(p.segment(cx - 4, 26, cx + 4, 26, 0.8f + grow), colour);
        }
    }

    void paintHandPointer(Piece& p)
    {
        // A gloved hand pointing up with its index finger, the thumb tucked along the left of the fist.
        Path hand = Path::roundRect(7, 2, 5.5f, 17, 2.75f);
        // The finger (x 7 to 12.5, y 2 to 19), fist (x 7 to 23, y 13 to 28) and thumb (x 3 to 10,
        // y 15 to 23) overlap. They are joined into one path and filled as one figure.
        hand.add(Path::roundRect(7, 13, 16, 15, 4.5f)).add(Path::roundRect(3, 15, 7, 8, 3.5f));
        paintPointerFigure(p, p.shape(hand.orientPositive()), 2, 28);
        // Two short dark lines down the fist, at x 14.5 and 18.5 from y 16 to 21, are drawn over
        // the gold body.
        for (float x : {14.5f, 18.5f})
            p.draw(p.segment(x, 16, x, 21, 0.45f), ink.withAlpha(0.6f));
    }

    // ---- the skin resources ----------------------------------------------------------------------------

    const char* const texture = "Kestrion_Skins.png";

    // Formats the four numbers space-separated, which is how every offset and size in the XML
    // below is written.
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
        // Written as the state's shift attribute; buttonText uses 1 for the pushed states and 0
        // elsewhere.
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
                // Returns three (start, length) spans for a size. Size 96 with border 7 gives
                // (0,7), (7,82) and (89,7). Every size cut this way must be at least twice the
                // border, or the middle length goes negative.
                return std::array<std::pair<int, int>, 3>{{{0, b}, {b, size - 2 * b}, {size - b, b}}};
            };
            const char* const horizontalAlign[3] = {"Left", "HStretch", "Right"};
            const char* const verticalAlign[3] = {"Top", "VStretch", "Bottom"};
            // Nine SubSkins are written row by row. Each offset is the part's place in the skin,
            // and each state names the matching ninth of its own picture.
            for (int row = 0; row < 3; ++row)
            {
                for (int column = 0; column < 3; ++column)
                {
                    // In a 96 by 28 button skin cut at 7, the middle column covers x 7 to 89. It
                    // draws from the 18 middle columns of the 32-wide picture, stretched.
                    const auto [x, pw] = cuts(w)[column];
                    const auto [y, ph] = cuts(h)[row];
                    // Corners are pinned to their sides, edges stretch along one axis, and the
                    // middle stretches along both.
                    out << "\t\t<BasisSkin type=\"SubSkin\" offset=\"" << coords(x, y, pw, ph) << "\" align=\""
                        << horizontalAlign[column] << ' ' << verticalAlign[row] << "\">\n";
                    for (const State& state : states)
                    {
                        // The cut uses the state's own cell size, not the skin's. That is how a 16
                        // by 28 caption picture fills a 128-wide caption.
                        const auto [tx, tw] = cuts(state.cell.w)[column];
                        const auto [ty, th] = cuts(state.cell.h)[row];
                        out << "\t\t\t<State name=\"" << state.name << "\" offset=\""
                            << coords(state.cell.x + tx, state.cell.y + ty, tw, th) << "\"/>\n";
                    }
                    out << "\t\t</BasisSkin>\n";
                }
            }
            // A textRight of 0 means the same as textLeft. The plain button passes 6 and gets 6 on
            // both sides, while ButtonIcon passes 56 on the left and 6 on the right.
            writeText(w, h, text, textLeft, textRight == 0 ? textLeft : textRight);
            end();
        }

        /// A skin that stretches one picture (or, for single colours, the inside of a block) over the widget.
        void stretched(const std::string& name, int w, int h, const std::vector<State>& states,
                       const std::vector<TextState>& text = {}, int textInset = 0, int sampleInset = 0)
        {
            // One SubSkin covers the whole widget. Each state maps to its cell shrunk by
            // sampleInset on every side, so an 8 by 8 block with inset 2 is sampled only in its
            // inner 4 by 4.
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
            // A stretched skin's text is inset equally on the left and right.
            writeText(w, h, text, textInset, textInset);
            end();
        }

        // begin and end bracket each skin inside out. result adds the XML header and closes the
        // root tag, so it belongs after the last skin is added.
        std::string result() const { return header + out.str() + "</MyGUI>\n"; }

    private:
        void begin(const std::string& name, int w, int h)
        {
            out << "\t<Resource type=\"ResourceSkin\" name=\"" << name << "\" size=\"" << w << ' ' << h
                << "\" texture=\"" << texture << "\">\n";
        }

        // Without text states no text part is written, which is the case for panels and plain
        // colours.
        void writeText(int w, int h, const std::vector<TextState>& text, int left, int right)
        {
            if (text.empty())
                return;
            // The text spans from left to w - right across the widget's full height and stretches
            // with it.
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
        // These are the eight state names a button-like skin answers to. Unchecked states show
        // their own picture. Every checked state shows the pushed picture, except
        // disabled_checked, which reuses the disabled one.
        return {{"disabled", disabled},          {"normal", normal},           {"highlighted", highlighted},
                {"pushed", pushed},              {"disabled_checked", disabled}, {"normal_checked", pushed},
                {"highlighted_checked", pushed}, {"pushed_checked", pushed}};
    }

    // Each text colour is written as space-separated red, green and blue fractions.
    const std::string textColour = "0.95 0.91 0.82";
    const std::string goldColour = "0.97 0.85 0.56";
    const std::string dimColour = "0.55 0.55 0.58";

    std::vector<TextState> buttonText()
    {
        // Pushed states shift the text by 1. Highlighted and every checked state except
        // disabled_checked use gold; the two disabled states use the dim colour.
        return {{"disabled", dimColour, 0},         {"normal", textColour, 0},        {"highlighted", goldColour, 0},
                {"pushed", goldColour, 1},          {"disabled_checked", dimColour, 0}, {"normal_checked", goldColour, 0},
                {"highlighted_checked", goldColour, 0}, {"pushed_checked", goldColour, 1}};
    }

    struct Pointer
    {
        std::string name;
        Cell cell;
    };

    // Writes one image set per pointer, named with the pointer's name after the PointerImage
    // prefix. The group's size is the cell's size, and its single frame's point is the cell's
    // top-left corner in the atlas.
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

    // The file opens in binary mode so the text is written byte for byte. The stream's state after
    // writing gives the result, so a failed open or write returns false.
    bool writeText(const std::string& path, const std::string& text)
    {
        std::ofstream file(path, std::ios::binary);
        file << text;
        return static_cast<bool>(file);
    }
}

int main(int argc, char** argv)
{
    // Exit code 2 means bad usage; 1 means the atlas overflowed or a file could not be written.
    if (argc != 2)
    {
        std::cerr << "usage: skin_atlas <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];

    // The atlas is a fixed 256 by 256. The packer wraps rows at that width, and the height is
    // checked only once every piece is placed.
    Canvas atlas(256, 256);
    Packer packer(atlas.width());
    SkinWriter skins;

    // piece places a cell, paints a fresh canvas of that size, pastes it in and returns the cell.
    // The order of calls fixes the layout, and each skin takes the returned cells, so moving or
    // adding a piece needs no hand-edited coordinates.
    const auto piece = [&](int w, int h, auto&& paintPiece) {
        const Cell cell = packer.place(w, h);
        Piece painted(w, h);
        paintPiece(painted);
        atlas.paste(painted.canvas, cell.x, cell.y);
        return cell;
    };

    // Frames and panes.
    const Cell panel = piece(48, 48, [&](Piece& c) { paintPanel(c); });
    // The skin is the picture's own size, so the slices match one to one, and normal and disabled
    // share the picture.
    skins.sliced("Kestrion.Panel", 48, 48, 14, {{"normal", panel}, {"disabled", panel}});
    const Cell caption = piece(16, 28, [&](Piece& c) { paintCaption(c); });
    // The 16-wide picture is cut at 4 and stretched to 128. Its gold text is inset 8 on both
    // sides, since textRight falls back to the left value.
    skins.sliced("Kestrion.Caption", 128, 28, 4, {{"normal", caption}, {"disabled", caption}}, {{"normal", goldColour, 0}, {"disabled", dimColour, 0}}, 8);
    const Cell field = piece(24, 24, [&](Piece& c) { paintField(c); });
    skins.sliced("Kestrion.Field", 24, 24, 5, {{"normal", field}, {"disabled", field}});

    // Buttons.
    const Cell bNormal = piece(32, 28, [&](Piece& c) { paintButton(c, Look::Normal); });
    const Cell bHigh = piece(32, 28, [&](Piece& c) { paintButton(c, Look::Highlighted); });
    const Cell bPushed = piece(32, 28, [&](Piece& c) { paintButton(c, Look::Pushed); });
    const Cell bOff = piece(32, 28, [&](Piece& c) { paintButton(c, Look::Disabled); });
    // The border of 7 covers the radius of 4 and every line and glow, the furthest reaching 4.5
    // pixels in, so none of them stretches.
    skins.sliced("Kestrion.Button", 96, 28, 7, buttonStates(bNormal, bHigh, bPushed, bOff), buttonText(), 6);
    // The same frame with its text kept clear of a 44-pixel picture on its left (the "Image" child of the
    // ButtonImage template).
    skins.sliced("Kestrion.ButtonIcon", 160, 56, 7, buttonStates(bNormal, bHigh, bPushed, bOff), buttonText(), 56, 6);

    // Scroll bars.
    const Cell trackV = piece(14, 32, [&](Piece& c) { paintTrack(c); });
    // The border of 6 matches the track's end radius of 6, so only the straight middle stretches.
    skins.sliced("Kestrion.ScrollTrackV", 14, 32, 6, {{"normal", trackV}, {"disabled", trackV}});
    const Cell trackH = piece(32, 14, [&](Piece& c) { paintTrack(c); });
    skins.sliced("Kestrion.ScrollTrackH", 32, 14, 6, {{"normal", trackH}, {"disabled", trackH}});
    // Thumbs have no disabled picture; buttonStates is given the normal one for disabled.
    const Cell thumbV[3] = {piece(14, 32, [&](Piece& c) { paintThumb(c, Look::Normal, true); }),
                            piece(14, 32, [&](Piece& c) { paintThumb(c, Look::Highlighted, true); }),
                            piece(14, 32, [&](Piece& c) { paintThumb(c, Look::Pushed, true); })};
    skins.sliced("Kestrion.ScrollThumbV", 14, 32, 6, buttonStates(thumbV[0], thumbV[1], thumbV[2], thumbV[0]));
    const Cell thumbH[3] = {piece(32, 14, [&](Piece& c) { paintThumb(c, Look::Normal, false); }),
                            piece(32, 14, [&](Piece& c) { paintThumb(c, Look::Highlighted, false); }),
                            piece(32, 14, [&](Piece& c) { paintThumb(c, Look::Pushed, false); })};
    skins.sliced("Kestrion.ScrollThumbH", 32, 14, 6, buttonStates(thumbH[0], thumbH[1], thumbH[2], thumbH[0]));
    const struct
    {
        const char* name;
        Toward toward;
    } arrows[4] = {{"Kestrion.ArrowUp", Toward::Up}, {"Kestrion.ArrowDown", Toward::Down},
                   {"Kestrion.ArrowLeft", Toward::Left}, {"Kestrion.ArrowRight", Toward::Right}};
    for (const auto& arrow : arrows)
    {
        // Each direction places three 14 by 14 pictures. The disabled state reuses the normal one.
        const Cell n = piece(14, 14, [&](Piece& c) { paintArrowButton(c, Look::Normal, arrow.toward); });
        const Cell hl = piece(14, 14, [&](Piece& c) { paintArrowButton(c, Look::Highlighted, arrow.toward); });
        const Cell p = piece(14, 14, [&](Piece& c) { paintArrowButton(c, Look::Pushed, arrow.toward); });
        // stretched scales the whole picture with the widget, glyph included, rather than cutting
        // it into nine.
        skins.stretched(arrow.name, 14, 14, buttonStates(n, hl, p, n));
    }

    // Progress bar.
    const Cell fill = piece(16, 16, [&](Piece& c) { paintProgressFill(c); });
    // The fill shares one picture between normal and disabled.
    skins.sliced("Kestrion.ProgressFill", 16, 16, 4, {{"normal", fill}, {"disabled", fill}});

    // Lists: column headers, the line between them, and the rows.
    const Cell hNormal = piece(16, 24, [&](Piece& c) { paintHeader(c, Look::Normal); });
    // Headers have no disabled picture either; the normal one stands in.
    const Cell hHigh = piece(16, 24, [&](Piece& c) { paintHeader(c, Look::Highlighted); });
    const Cell hPushed = piece(16, 24, [&](Piece& c) { paintHeader(c, Look::Pushed); });
    // The gold bottom row lies inside the 3-pixel bottom slice. Text is inset 6 on each side.
    skins.sliced("Kestrion.ListHeader", 96, 24, 3, buttonStates(hNormal, hHigh, hPushed, hNormal), buttonText(), 6);
    const Cell separator = piece(4, 24, [&](Piece& c) { paintSeparator(c); });
    skins.stretched("Kestrion.ListSeparator", 4, 24, {{"normal", separator}, {"disabled", separator}});
    // A fully transparent block: normal and disabled rows show nothing behind their text.
    const Cell clear = piece(8, 8, [&](Piece& c) { paintBlock(c, hex(0x000000, 0.0f)); });
    const Cell hover = piece(8, 8, [&](Piece& c) { paintBlock(c, gold.withAlpha(0.16f)); });
    const Cell picked = piece(8, 8, [&](Piece& c) { paintBlock(c, gold.withAlpha(0.34f)); });
    // Highlighted shows the faint block. Pushed and every checked state show the stronger one.
    // Text is inset 4 and samples are taken 2 pixels inside each block.
    skins.stretched("Kestrion.ListLine", 96, 20,
                    {{"disabled", clear}, {"normal", clear}, {"highlighted", hover}, {"pushed", picked},
                     {"disabled_checked", picked}, {"normal_checked", picked}, {"highlighted_checked", picked},
                     {"pushed_checked", picked}},
                    buttonText(), 4, 2);

    // Plain colours and ornaments.
    const Cell white = piece(8, 8, [&](Piece& c) { paintBlock(c, hex(0xffffff)); });
    // With sampleInset 2, only the middle of the white block is read, and the skin carries no
    // text.
    skins.stretched("Kestrion.White", 8, 8, {{"normal", white}, {"disabled", white}}, {}, 0, 2);
    const Cell dim = piece(8, 8, [&](Piece& c) { paintBlock(c, hex(0x000000, 0.62f)); });
    skins.stretched("Kestrion.Dim", 8, 8, {{"normal", dim}, {"disabled", dim}}, {}, 0, 2);
    // The rule is stretched whole, so its diamond widens with the widget.
    const Cell rule = piece(64, 9, [&](Piece& c) { paintRule(c); });
    skins.stretched("Kestrion.Rule", 64, 9, {{"normal", rule}, {"disabled", rule}});

    // Pointers.
    const Cell arrowPointer = piece(32, 32, [&](Piece& c) { paintArrowPointer(c); });
    // The pointers get no skins, only cells that go into the pointer image sets below.
    const Cell beamPointer = piece(32, 32, [&](Piece& c) { paintBeamPointer(c); });
    const Cell handPointer = piece(32, 32, [&](Piece& c) { paintHandPointer(c); });

    // The atlas never grows. If the rows run past its height nothing is written and the program
    // returns 1.
    if (packer.usedHeight() > atlas.height())
    {
        std::cerr << "skin_atlas: the pieces need " << packer.usedHeight() << " rows, the atlas has " << atlas.height() << "\n";
        return 1;
    }

    // The files are written in order: PNG, skins, pointer images. The && chain stops at the first
    // failure, so later files are not written after an earlier one fails.
    const bool written = paint::savePng(atlas, folder + "/Kestrion_Skins.png") &&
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
