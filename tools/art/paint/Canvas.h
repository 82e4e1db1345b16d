#pragma once

#include "tools/art/paint/Color.h"
#include "tools/art/paint/Mask.h"

#include <string>
#include <vector>

namespace paint
{
    enum class Blend
    {
        Normal,    ///< paint over
        Add,       ///< light: adds colour, for glows and fire
        Screen,    ///< softer light that never burns out past white
        Multiply,  ///< shade and tint
        Atop,      ///< paint only where the canvas already has something, keeping its alpha
        Erase      ///< cut away by the source's alpha
    };

    /// s and d premultiplied; s already scaled by coverage and opacity.
    inline void blendPixel(Rgba& d, const Rgba& s, Blend mode)
    {
        switch (mode)
        {
        case Blend::Normal:
            d = s + d * (1.0f - s.a);
            break;
        case Blend::Add:
            d = Rgba(d.r + s.r, d.g + s.g, d.b + s.b, s.a + d.a * (1.0f - s.a));
            break;
        case Blend::Screen:
            d = Rgba(s.r + d.r - s.r * d.r, s.g + d.g - s.g * d.g, s.b + d.b - s.b * d.b, s.a + d.a * (1.0f - s.a));
            break;
        case Blend::Multiply:
        {
            const float is = 1.0f - s.a;
            const float id = 1.0f - d.a;
            d = Rgba(s.r * d.r + s.r * id + d.r * is, s.g * d.g + s.g * id + d.g * is, s.b * d.b + s.b * id + d.b * is,
                     s.a + d.a * is);
            break;
        }
        case Blend::Atop:
        {
            const float is = 1.0f - s.a;
            d = Rgba(s.r * d.a + d.r * is, s.g * d.a + d.g * is, s.b * d.a + d.b * is, d.a);
            break;
        }
        case Blend::Erase:
            d = d * (1.0f - s.a);
            break;
        }
    }

    /// An RGBA float picture. Pixels are stored premultiplied, so blurring, scaling and compositing need no
    /// special care at transparent edges; every colour going in or out is straight.
    class Canvas
    {
    public:
        Canvas() = default;
        Canvas(int width, int height, const Rgba& fill = Rgba());

        int width() const { return w; }
        int height() const { return h; }
        Rgba& pixel(int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; }
        const Rgba& pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
        /// The straight colour at a pixel.
        Rgba colour(int x, int y) const { return unpremultiplied(pixel(x, y)); }
        /// Bilinear, premultiplied, edges clamped.
        Rgba sample(float x, float y) const;
        std::vector<Rgba>& data() { return pixels; }
        const std::vector<Rgba>& data() const { return pixels; }

        void clear(const Rgba& colour);

        /// Replaces every pixel with f(x, y) (straight colour; x and y at pixel centres).
        template <class F>
        void fillWith(F f)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixel(x, y) = premultiplied(f(x + 0.5f, y + 0.5f));
        }

        /// Paints f(x, y) through the mask: the paint's alpha times the coverage times opacity.
        template <class F>
        void paint(const Mask& mask, F f, float opacity = 1.0f, Blend mode = Blend::Normal)
        {
            const int mw = std::min(w, mask.width());
            const int mh = std::min(h, mask.height());
            for (int y = 0; y < mh; ++y)
                for (int x = 0; x < mw; ++x)
                {
                    const float m = mask.at(x, y) * opacity;
                    if (m <= 0.0f)
                        continue;
                    Rgba c = f(x + 0.5f, y + 0.5f);
                    c.a *= std::min(m, 1.0f);
                    blendPixel(pixel(x, y), premultiplied(c), mode);
                }
        }

        void paint(const Mask& mask, const Rgba& colour, float opacity = 1.0f, Blend mode = Blend::Normal);

        /// Paints f(x, y) over the whole canvas; the paint's own alpha is its coverage.
        template <class F>
        void paintAll(F f, Blend mode = Blend::Normal)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const Rgba c = f(x + 0.5f, y + 0.5f);
                    if (c.a > 0.0f)
                        blendPixel(pixel(x, y), premultiplied(c), mode);
                }
        }

        /// Rewrites every pixel's straight colour through f(colour, x, y), alpha kept unless f changes it.
        template <class F>
        void adjust(F f)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    Rgba& p = pixel(x, y);
                    if (p.a <= 0.0f)
                        continue;
                    p = premultiplied(f(unpremultiplied(p), x + 0.5f, y + 0.5f));
                }
        }

        /// Draws src with its top-left corner at (dx, dy).
        void composite(const Canvas& src, int dx, int dy, float opacity = 1.0f, Blend mode = Blend::Normal);

        Canvas blurred(float radius, Edge edge = Edge::Zero) const;
        /// Averages factor x factor blocks: supersampled drawing comes back to its real size this way.
        Canvas downsampled(int factor) const;
        /// Any size, by area averaging when shrinking and bilinear sampling when growing.
        Canvas resized(int width, int height) const;
        Mask alpha() const;
        /// A copy of the rectangle at (x, y); parts outside the canvas come out transparent.
        Canvas cropped(int x, int y, int width, int height) const;
        /// Replaces the pixels under src (placed at x, y) with src's.
        void paste(const Canvas& src, int x, int y);

    private:
        int w = 0;
        int h = 0;
        std::vector<Rgba> pixels;
    };
}
