/*
 * Scan-converts polygon paths into coverage and keeps single-channel masks built from it.
 * rasterize collects the non-horizontal edges of every contour and samples each pixel row at five
 * sub-rows. It fills spans between crossings where the nonzero winding count is not zero,
 * measuring exact horizontal coverage. It then hands each row's covered range to a callback. Mask
 * stores w * h floats row by row, and fill merges rasterized coverage into it by the chosen
 * Combine mode. Blur, grow and shrink copy the mask and reshape it through boxBlur and the
 * distance transforms.
 */
#include "tools/art/paint/Mask.h"

#include <algorithm>
#include <cmath>

namespace paint
{
    namespace
    {
        // Vertical anti-aliasing uses five sub-rows per pixel, each weighing 1/5.
        const int kSubRows = 5;

        struct Edge2
        {
            float x0, y0, x1, y1;
            float yMin, yMax;
            // direction is +1 for an edge running toward larger y and -1 for the other way;
            // winding is the sum of these.
            int direction;
        };

        struct Crossing
        {
            float x;
            int direction;
        };

        // Adds the exact horizontal coverage of the span [xa, xb) with the given weight; the interior of long
        // spans goes through a running-sum array so a wide shape costs the same as a narrow one.
        void addSpan(std::vector<float>& cover, std::vector<float>& run, float xa, float xb, float weight, int width)
        {
            // The span is clipped to [0, width), and an empty or reversed span adds nothing.
            xa = std::max(xa, 0.0f);
            xb = std::min(xb, static_cast<float>(width));
            if (xb <= xa)
                return;
            const int ia = static_cast<int>(xa);
            const int ib = static_cast<int>(xb);
            // When both ends fall in one pixel, that pixel gets only the covered fraction.
            if (ia == ib)
            {
                cover[ia] += weight * (xb - xa);
                return;
            }
            // For example, the span 1.25..4.5 gives pixel 1 a weight of 0.75, marks pixels 2 and 3
            // as full through run, and gives pixel 4 a weight of 0.5.
            cover[ia] += weight * (ia + 1 - xa);
            if (ib > ia + 1)
            {
                run[ia + 1] += weight;
                run[ib] -= weight;
            }
            // When xb equals width exactly, no partial last pixel remains inside the row.
            if (ib < width)
                cover[ib] += weight * (xb - ib);
        }
    }

    void rasterize(const Path& path, int width, int height, const std::function<void(int, const float*, int, int)>& row)
    {
        if (width <= 0 || height <= 0)
            return;
        std::vector<Edge2> edges;
        for (const Path::Contour& c : path.contours())
        {
            const std::size_t n = c.size();
            // A contour needs at least three points to enclose any area.
            if (n < 3)
                continue;
            for (std::size_t i = 0; i < n; ++i)
            {
                const Vec2 a = c[i];
                // The index wraps around, so each contour closes back onto its first point.
                const Vec2 b = c[(i + 1) % n];
                // Horizontal edges never cross a sub-row and would divide by zero below; edges
                // with non-finite ends are dropped.
                if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
                    continue;
                Edge2 e{a.x, a.y, b.x, b.y, std::min(a.y, b.y), std::max(a.y, b.y), b.y > a.y ? 1 : -1};
                edges.push_back(e);
            }
        }
        if (edges.empty())
            return;
        // Edges are sorted by their top so they can join the active list in order as rows advance.
        std::sort(edges.begin(), edges.end(), [](const Edge2& a, const Edge2& b) { return a.yMin < b.yMin; });
        float top = edges.front().yMin;
        float bottom = top;
        for (const Edge2& e : edges)
            bottom = std::max(bottom, e.yMax);
        const int yStart = std::max(0, static_cast<int>(std::floor(top)));
        const int yEnd = std::min(height, static_cast<int>(std::ceil(bottom)));

        // The extra slot lets a span that ends exactly at width leave its closing run mark in
        // range.
        std::vector<float> cover(width + 1, 0.0f);
        std::vector<float> run(width + 1, 0.0f);
        std::vector<const Edge2*> active;
        std::vector<Crossing> crossings;
        std::size_t next = 0;
        const float weight = 1.0f / kSubRows;
        for (int y = yStart; y < yEnd; ++y)
        {
            // An edge becomes active once its top lies above this row's bottom, and it leaves once
            // its bottom is at or above this row's top.
            while (next < edges.size() && edges[next].yMin < y + 1)
                active.push_back(&edges[next++]);
            active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge2* e) { return e->yMax <= y; }), active.end());
            if (active.empty())
                continue;
            float minX = static_cast<float>(width);
            float maxX = 0.0f;
            for (int s = 0; s < kSubRows; ++s)
            {
                // Sub-rows sit at the centres of five equal bands, e.g. y + 0.1, y + 0.3 and so
                // on.
                const float sy = y + (s + 0.5f) / kSubRows;
                crossings.clear();
                for (const Edge2* e : active)
                {
                    // Edges are tested over [yMin, yMax), so a vertex shared by two edges counts
                    // only once.
                    if (sy < e->yMin || sy >= e->yMax)
                        continue;
                    const float x = e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
                    crossings.push_back({x, e->direction});
                }
                // Fewer than two crossings bound no span.
                if (crossings.size() < 2)
                    continue;
                std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
                int winding = 0;
                // Nonzero rule: a span between neighbouring crossings is filled while the running
                // winding count is not zero. For example, a nested contour drawn in the opposite
                // direction brings the count back to 0 and cuts a hole.
                for (std::size_t i = 0; i + 1 < crossings.size(); ++i)
                {
                    winding += crossings[i].direction;
                    if (winding != 0)
                    {
                        addSpan(cover, run, crossings[i].x, crossings[i + 1].x, weight, width);
                        minX = std::min(minX, crossings[i].x);
                        maxX = std::max(maxX, crossings[i + 1].x);
                    }
                }
            }
            // Nothing on this row was covered.
            if (maxX <= minX)
                continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
            // The + 1 keeps the partly covered last pixel in the range.
            const int x1 = std::min(width, static_cast<int>(std::ceil(maxX)) + 1);
            if (x0 >= x1)
                continue;
            float running = 0.0f;
            // A prefix sum of run turns its start and end marks into full-pixel coverage. run is
            // zeroed as it is read, so the next row starts clean.
            for (int x = x0; x < x1; ++x)
            {
                running += run[x];
                cover[x] = std::min(1.0f, cover[x] + running);
                run[x] = 0.0f;
            }
            // Clears the closing mark at x1, which the loop above does not reach.
            if (x1 <= width)
                run[std::min(x1, width)] = 0.0f;
            row(y, cover.data(), x0, x1);
            // Only the range handed to the callback is cleared; it holds every pixel touched on
            // this row.
            std::fill(cover.begin() + x0, cover.begin() + x1, 0.0f);
        }
    }

    // Values are stored row by row, w * h of them, all starting at value.
    Mask::Mask(int width, int height, float value)
        : w(width), h(height), values(static_cast<std::size_t>(width) * height, value)
    {
    }

    float Mask::sample(float x, float y) const
    {
        // Pixel centres sit at half-integers, so (1.5, 0.5) reads pixel (1, 0) exactly. Points
        // between centres blend the four neighbours, and pixels outside the mask read as 0.
        x -= 0.5f;
        y -= 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0;
        const float fy = y - y0;
        auto get = [&](int px, int py) { return (px < 0 || py < 0 || px >= w || py >= h) ? 0.0f : at(px, py); };
        return (get(x0, y0) * (1 - fx) + get(x0 + 1, y0) * fx) * (1 - fy) + (get(x0, y0 + 1) * (1 - fx) + get(x0 + 1, y0 + 1) * fx) * fy;
    }

    Mask& Mask::fill(const Path& path, Combine mode, float value)
    {
        // Intersect must also clear pixels the path never touches, which the rasterize callback
        // never visits. The path is therefore drawn into an empty mask first and then combined.
        if (mode == Combine::Intersect)
        {
            Mask shape(w, h);
            shape.fill(path, Combine::Union, value);
            return combine(shape, Combine::Intersect);
        }
        // The other modes only change pixels that the callback reports.
        rasterize(path, w, h, [&](int y, const float* cover, int x0, int x1) {
            float* out = values.data() + static_cast<std::size_t>(y) * w;
            for (int x = x0; x < x1; ++x)
            {
                const float c = cover[x] * value;
                switch (mode)
                {
                case Combine::Union:
                    out[x] = std::max(out[x], c);
                    break;
                case Combine::Add:
                    out[x] = std::min(1.0f, out[x] + c);
                    break;
                case Combine::Subtract:
                    // Subtract scales the existing value down by the coverage, so full coverage
                    // clears it and half coverage halves it.
                    out[x] = out[x] * (1.0f - c);
                    break;
                case Combine::Intersect:
                    break;
                }
            }
        });
        return *this;
    }

    Mask& Mask::combine(const Mask& other, Combine mode, float value)
    {
        // Masks of different sizes are combined over the shared prefix of their storage, not by
        // matching coordinates.
        const std::size_t n = std::min(values.size(), other.values.size());
        for (std::size_t i = 0; i < n; ++i)
        {
            const float c = other.values[i] * value;
            float& out = values[i];
            switch (mode)
            {
            case Combine::Union:
                out = std::max(out, c);
                break;
            case Combine::Add:
                out = std::min(1.0f, out + c);
                break;
            case Combine::Subtract:
                out = out * (1.0f - c);
                break;
            case Combine::Intersect:
                out = out * c;
                break;
            }
        }
        return *this;
    }

    Mask& Mask::invert()
    {
        return apply([](float v) { return 1.0f - v; });
    }

    Mask& Mask::scale(float k)
    {
        return apply([k](float v) { return v * k; });
    }

    Mask Mask::blurred(float radius, Edge edge) const
    {
        Mask out(*this);
        boxBlur(out.values, w, h, 1, radius, edge);
        return out;
    }

    Mask Mask::grown(float radius) const
    {
        Mask out(*this);
        const std::vector<float> d = distanceToSet(values, w, h);
        for (std::size_t i = 0; i < values.size(); ++i)
            out.values[i] = std::max(values[i], std::clamp(radius + 0.5f - d[i], 0.0f, 1.0f));
        return out;
    }

    Mask Mask::shrunk(float radius) const
    {
        Mask out(*this);
        const std::vector<float> d = distanceToUnset(values, w, h);
        // This mirrors grown using the distance to the nearest unset pixel. For example, with
        // radius 1, d = 2 gives 0.5 and d = 3 gives 1. Taking the minimum never raises a value.
        for (std::size_t i = 0; i < values.size(); ++i)
            out.values[i] = std::min(values[i], std::clamp(d[i] - radius - 0.5f, 0.0f, 1.0f));
        return out;
    }

    Mask Mask::shifted(float dx, float dy) const
    {
        Mask out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.at(x, y) = sample(x + 0.5f - dx, y + 0.5f - dy);
        return out;
    }

    std::vector<float> Mask::insideDistance() const
    {
        return distanceToUnset(values, w, h);
    }

    bool Mask::bounds(int& x0, int& y0, int& x1, int& y1) const
    {
        // The bounds start inverted so that any set pixel narrows them. An empty mask returns
        // false, with x0 = w and y0 = h.
        x0 = w;
        y0 = h;
        x1 = 0;
        y1 = 0;
        for (int y = 0; y < h; ++y)
        {
            const float* row = values.data() + static_cast<std::size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                if (row[x] > 0.0f)
                {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    // x1 and y1 are exclusive ends. Rows are scanned in rising order, so the
                    // latest hit row is always the lowest one.
                    y1 = y + 1;
                }
        }
        return x1 > x0 && y1 > y0;
    }

    Mask Mask::cropped(int x, int y, int width, int height) const
    {
        Mask out(width, height);
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
            {
                const int sx = x + i;
                const int sy = y + j;
                // Parts of the crop that lie outside the source stay 0.
                if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                    out.at(i, j) = at(sx, sy);
            }
        return out;
    }

    double Mask::sum() const
    {
        // Summing in double limits rounding drift across many pixels.
        double s = 0.0;
        for (float v : values)
            s += v;
        return s;
    }
}
