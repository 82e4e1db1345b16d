/*
 * Implements the non-template Canvas operations. Colours enter premultiplied through the
 * constructor and clear, so later steps can average and blend channels directly. sample,
 * downsampled, resized, cropped and blurred return new canvases, while composite blends into this
 * one through blendPixel and paste overwrites it.
 */
#include "tools/art/paint/Canvas.h"

#include <algorithm>
#include <cmath>

namespace paint
{
    Canvas::Canvas(int width, int height, const Rgba& fill)
        : w(width), h(height), pixels(static_cast<std::size_t>(width) * height, premultiplied(fill))
    {
    }

    Rgba Canvas::sample(float x, float y) const
    {
        // Shifting by half a pixel puts pixel centres on whole numbers: x = 0.5 lands on pixel 0,
        // and x = 1.0 lands halfway between pixels 0 and 1. Clamping repeats the edge colours
        // beyond the border.
        x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(w - 1));
        y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(h - 1));
        const int x0 = static_cast<int>(x);
        const int y0 = static_cast<int>(y);
        const int x1 = std::min(x0 + 1, w - 1);
        const int y1 = std::min(y0 + 1, h - 1);
        const float fx = x - x0;
        const float fy = y - y0;
        // Mixing premultiplied values keeps transparent neighbours from tinting the result.
        return mix(mix(pixel(x0, y0), pixel(x1, y0), fx), mix(pixel(x0, y1), pixel(x1, y1), fx), fy);
    }

    void Canvas::clear(const Rgba& colour)
    {
        std::fill(pixels.begin(), pixels.end(), premultiplied(colour));
    }

    void Canvas::paint(const Mask& mask, const Rgba& colour, float opacity, Blend mode)
    {
        paint(mask, [&colour](float, float) { return colour; }, opacity, mode);
    }

    void Canvas::composite(const Canvas& src, int dx, int dy, float opacity, Blend mode)
    {
        // Clips the placed source rectangle to this canvas; when they do not overlap, the loops
        // never run.
        const int x0 = std::max(0, dx);
        const int y0 = std::max(0, dy);
        const int x1 = std::min(w, dx + src.w);
        const int y1 = std::min(h, dy + src.h);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const Rgba& s = src.pixel(x - dx, y - dy);
                // Pixels with no alpha are skipped, except under Add, where a premultiplied colour
                // at zero alpha still adds light.
                if (s.a <= 0.0f && mode != Blend::Add)
                    continue;
                blendPixel(pixel(x, y), s * opacity, mode);
            }
    }

    Canvas Canvas::blurred(float radius, Edge edge) const
    {
        Canvas out(*this);
        // Reads each pixel as four floats, so boxBlur can treat them as four interleaved channels
        // of one flat array.
        std::vector<float> flat(reinterpret_cast<const float*>(pixels.data()),
                                reinterpret_cast<const float*>(pixels.data()) + pixels.size() * 4);
        boxBlur(flat, w, h, 4, radius, edge);
        std::copy(flat.begin(), flat.end(), reinterpret_cast<float*>(out.pixels.data()));
        return out;
    }

    Canvas Canvas::downsampled(int factor) const
    {
        if (factor <= 1)
            return *this;
        // Integer division drops leftover edges: 10 x 10 at factor 3 gives 3 x 3 from the first 9
        // rows and columns, each averaged with k = 1/9.
        Canvas out(w / factor, h / factor);
        const float k = 1.0f / (factor * factor);
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x)
            {
                Rgba sum;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i)
                        sum = sum + pixel(x * factor + i, y * factor + j);
                out.pixel(x, y) = sum * k;
            }
        return out;
    }

    Canvas Canvas::resized(int width, int height) const
    {
        Canvas out(width, height);
        const float sx = static_cast<float>(w) / width;
        const float sy = static_cast<float>(h) / height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Bilinear sampling is used only when neither axis shrinks: 4 to 8 wide gives sx =
                // 0.5, so output pixel 0 samples at 0.25. Otherwise both axes use the area
                // average.
                if (sx <= 1.0f && sy <= 1.0f)
                {
                    out.pixel(x, y) = sample((x + 0.5f) * sx, (y + 0.5f) * sy);
                    continue;
                }
                // Area average over the source footprint, weighting partly covered source pixels.
                const float fx0 = x * sx, fx1 = (x + 1) * sx;
                const float fy0 = y * sy, fy1 = (y + 1) * sy;
                Rgba sum;
                float total = 0.0f;
                for (int j = static_cast<int>(fy0); j < std::min(h, static_cast<int>(std::ceil(fy1))); ++j)
                {
                    // Overlap of the footprint with row j: with sy = 1.5, output row 1 spans 1.5
                    // to 3.0, so row 1 weighs 0.5 and row 2 weighs 1.
                    const float wy = std::min(fy1, j + 1.0f) - std::max(fy0, static_cast<float>(j));
                    for (int i = static_cast<int>(fx0); i < std::min(w, static_cast<int>(std::ceil(fx1))); ++i)
                    {
                        const float wx = std::min(fx1, i + 1.0f) - std::max(fx0, static_cast<float>(i));
                        sum = sum + pixel(i, j) * (wx * wy);
                        total += wx * wy;
                    }
                }
                // Dividing by the covered area keeps footprints that are cut short at the edge at
                // full strength; no coverage gives transparent.
                out.pixel(x, y) = total > 0.0f ? sum * (1.0f / total) : Rgba();
            }
        return out;
    }

    Canvas Canvas::cropped(int x, int y, int width, int height) const
    {
        Canvas out(width, height);
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (x + i >= 0 && y + j >= 0 && x + i < w && y + j < h)
                    out.pixel(i, j) = pixel(x + i, y + j);
        return out;
    }

    void Canvas::paste(const Canvas& src, int x, int y)
    {
        for (int j = 0; j < src.h; ++j)
            for (int i = 0; i < src.w; ++i)
                if (x + i >= 0 && y + j >= 0 && x + i < w && y + j < h)
                    pixel(x + i, y + j) = src.pixel(i, j);
    }

    // Premultiplied alpha equals straight alpha, so it copies across unchanged.
    Mask Canvas::alpha() const
    {
        Mask m(w, h);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            m.data()[i] = pixels[i].a;
        return m;
    }
}
