#pragma once

#include "tools/art/paint/Filters.h"
#include "tools/art/paint/Path.h"

#include <functional>
#include <vector>

namespace paint
{
    /// How new coverage meets what a mask already holds.
    enum class Combine
    {
        Union,     ///< the larger of the two
        Add,       ///< the sum, at most 1
        Subtract,  ///< cut away
        Intersect  ///< keep only where both are
    };

    /// One channel of coverage (0..1) the size of a picture: the shape that a paint is poured through.
    class Mask
    {
    public:
        Mask() = default;
        Mask(int width, int height, float value = 0.0f);

        int width() const { return w; }
        int height() const { return h; }
        float at(int x, int y) const { return values[static_cast<std::size_t>(y) * w + x]; }
        float& at(int x, int y) { return values[static_cast<std::size_t>(y) * w + x]; }
        /// Bilinear sample at a pixel-space position (pixel centres at +0.5); 0 outside.
        float sample(float x, float y) const;
        std::vector<float>& data() { return values; }
        const std::vector<float>& data() const { return values; }

        /// Anti-aliased fill: exact coverage across each row, five samples down each pixel.
        Mask& fill(const Path& path, Combine mode = Combine::Union, float value = 1.0f);
        Mask& combine(const Mask& other, Combine mode, float value = 1.0f);

        template <class F>
        Mask& apply(F f)
        {
            for (float& v : values)
                v = f(v);
            return *this;
        }
        /// Like apply, with the pixel centre given too: f(value, x, y).
        template <class F>
        Mask& applyAt(F f)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    float& v = values[static_cast<std::size_t>(y) * w + x];
                    v = f(v, x + 0.5f, y + 0.5f);
                }
            return *this;
        }
        Mask& invert();
        Mask& scale(float k);

        Mask blurred(float radius, Edge edge = Edge::Zero) const;
        /// Grown outward by radius pixels (rounded corners), keeping the anti-aliased original inside.
        Mask grown(float radius) const;
        /// Shrunk inward by radius pixels.
        Mask shrunk(float radius) const;
        /// Moved by a whole or fractional number of pixels.
        Mask shifted(float dx, float dy) const;
        /// Distance of every pixel inside the shape to its edge (0 outside): the basis of bevels.
        std::vector<float> insideDistance() const;

        double sum() const;
        /// The smallest rectangle [x0, x1) x [y0, y1) holding every covered pixel; false when nothing is.
        bool bounds(int& x0, int& y0, int& x1, int& y1) const;
        Mask cropped(int x, int y, int width, int height) const;

    private:
        int w = 0;
        int h = 0;
        std::vector<float> values;
    };

    /// Calls row(y, coverage) for every pixel row the path touches, with coverage holding width values
    /// (0 where the path is absent). The callback owns nothing; the buffer is reused for the next row.
    void rasterize(const Path& path, int width, int height, const std::function<void(int, const float*, int, int)>& row);
}
