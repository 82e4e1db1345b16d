/*
 * Blurs and distance transforms on float grids stored row by row. boxBlur runs three running-sum
 * box passes along rows and then three down columns, so its cost does not grow with the radius;
 * the Edge value decides whether samples outside the grid count as zero or repeat the border.
 * distanceToSet and distanceToUnset turn a 0.5 threshold into seeds of 0 and non-seeds of float
 * max. They then run a separable squared distance transform, first down every column and then
 * along every row, and finish with a square root. Scratch buffers sized to the longer side are
 * reused by every line.
 */
#include "tools/art/paint/Filters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace paint
{
    namespace
    {
        // One box pass along rows (stride 1 between neighbours within a row of `count` pixels).
        void boxRows(std::vector<float>& data, int width, int height, int channels, int r, Edge edge)
        {
            // Each output is the mean of a window of 2r + 1 samples, e.g. r = 2 gives a weight of
            // 1/5.
            const float norm = 1.0f / (2 * r + 1);
            // The window reads samples on both sides of x, and the row is overwritten as it goes,
            // so the original row is read from this copy; without it the outgoing sample would
            // already be blurred.
            std::vector<float> line(static_cast<std::size_t>(width) * channels);
            std::vector<float> sum(channels);
            for (int y = 0; y < height; ++y)
            {
                float* row = data.data() + static_cast<std::size_t>(y) * width * channels;
                std::copy(row, row + static_cast<std::size_t>(width) * channels, line.begin());
                // Out-of-range x reads 0 under Edge::Zero and the nearest border pixel under
                // Edge::Clamp.
                auto at = [&](int x, int c) -> float {
                    if (x < 0 || x >= width)
                    {
                        if (edge == Edge::Zero)
                            return 0.0f;
                        x = std::clamp(x, 0, width - 1);
                    }
                    return line[static_cast<std::size_t>(x) * channels + c];
                };
                // Primes each channel's sum with the window centred on x = 0, that is samples
                // -r..r.
                for (int c = 0; c < channels; ++c)
                {
                    float s = 0.0f;
                    for (int k = -r; k <= r; ++k)
                        s += at(k, c);
                    sum[c] = s;
                }
                for (int x = 0; x < width; ++x)
                {
                    for (int c = 0; c < channels; ++c)
                    {
                        row[static_cast<std::size_t>(x) * channels + c] = sum[c] * norm;
                        // Slides the window one pixel right by adding sample x + r + 1 and
                        // dropping sample x - r. For example, with r = 1, the sum for x = 0 covers
                        // -1..1 and becomes 0..2 for x = 1.
                        sum[c] += at(x + r + 1, c) - at(x - r, c);
                    }
                }
            }
        }

        void boxColumns(std::vector<float>& data, int width, int height, int channels, int r, Edge edge)
        {
            const float norm = 1.0f / (2 * r + 1);
            const std::size_t stride = static_cast<std::size_t>(width) * channels;
            // Reads come from this copy for the same reason as in boxRows. sum keeps one running
            // total per float of a row, so every column slides together and memory is walked in
            // row order.
            std::vector<float> source(data);
            std::vector<float> sum(stride, 0.0f);
            // Under Edge::Zero, rows outside the grid come back null and their adds are skipped,
            // which counts them as zeros.
            auto row = [&](int y) -> const float* {
                if (y < 0 || y >= height)
                {
                    if (edge == Edge::Zero)
                        return nullptr;
                    y = std::clamp(y, 0, height - 1);
                }
                return source.data() + static_cast<std::size_t>(y) * stride;
            };
            for (int k = -r; k <= r; ++k)
                if (const float* s = row(k))
                    for (std::size_t i = 0; i < stride; ++i)
                        sum[i] += s[i];
            for (int y = 0; y < height; ++y)
            {
                float* out = data.data() + static_cast<std::size_t>(y) * stride;
                for (std::size_t i = 0; i < stride; ++i)
                    out[i] = sum[i] * norm;
                // After row y is written, the window moves down by adding row y + r + 1 and
                // removing row y - r.
                const float* incoming = row(y + r + 1);
                const float* outgoing = row(y - r);
                if (incoming)
                    for (std::size_t i = 0; i < stride; ++i)
                        sum[i] += incoming[i];
                if (outgoing)
                    for (std::size_t i = 0; i < stride; ++i)
                        sum[i] -= outgoing[i];
            }
        }

        // Squared distance transform of one line (Felzenszwalb and Huttenlocher), in place.
        void distanceLine(float* f, int n, int step, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z,
                          std::vector<float>& line)
        {
            // Float max marks a sample with no seed, and it is treated as infinite throughout.
            const float inf = std::numeric_limits<float>::max();
            // The line is copied out first because the results are written back into f with the
            // same stride at the end.
            for (int i = 0; i < n; ++i)
                line[i] = f[static_cast<std::size_t>(i) * step];
            int k = 0;
            v[0] = 0;
            z[0] = -inf;
            z[1] = inf;
            // Builds the lower envelope of the parabolas (x - q)^2 + line[q]. v holds the vertices
            // of the visible parabolas and z holds the borders between them. Infinite samples are
            // skipped because their parabola never lowers the envelope.
            for (int q = 1; q < n; ++q)
            {
                if (line[q] >= inf)
                    continue;
                while (true)
                {
                    const int p = v[k];
                    // Only v[0] can still be the infinite sample 0 here, since every later vertex
                    // is finite.
                    if (line[p] >= inf)
                    {
                        // An empty start: the first finite sample takes the whole line.
                        v[k] = q;
                        z[k + 1] = inf;
                        break;
                    }
                    // s is where the parabolas of q and p meet. For example, p = 0 and q = 4, both
                    // with value 0, meet at 16 / 8 = 2, the midpoint.
                    const float s = ((line[q] + static_cast<float>(q) * q) - (line[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
                    // If they meet at or left of where p's parabola starts, p is hidden and is
                    // popped. At the bottom of the stack, q takes the whole line instead.
                    if (s <= z[k])
                    {
                        if (k == 0)
                        {
                            v[0] = q;
                            z[1] = inf;
                            break;
                        }
                        --k;
                        continue;
                    }
                    ++k;
                    v[k] = q;
                    z[k] = s;
                    z[k + 1] = inf;
                    break;
                }
            }
            k = 0;
            for (int q = 0; q < n; ++q)
            {
                // Moves to the parabola whose range holds q, so v[k] is the nearest seed along
                // this line.
                while (z[k + 1] < q)
                    ++k;
                const int p = v[k];
                // If the line had no finite sample, v[0] stays on an infinite value and every
                // output stays infinite.
                const float value = line[p] >= inf ? inf : (static_cast<float>(q - p) * (q - p) + line[p]);
                d[q] = value;
            }
            for (int i = 0; i < n; ++i)
                f[static_cast<std::size_t>(i) * step] = d[i];
        }

        std::vector<float> distanceTransform(std::vector<float> f, int width, int height)
        {
            // One set of scratch buffers serves both columns (length height) and rows (length
            // width). z needs one extra slot because z[k + 1] is read.
            const int n = std::max(width, height);
            std::vector<float> d(n), z(n + 1), line(n);
            std::vector<int> v(n);
            // The column pass gives each pixel its vertical squared distance. The row pass then
            // adds the horizontal term, which yields the full Euclidean squared distance.
            for (int x = 0; x < width; ++x)
                distanceLine(f.data() + x, height, width, d, v, z, line);
            for (int y = 0; y < height; ++y)
                distanceLine(f.data() + static_cast<std::size_t>(y) * width, width, 1, d, v, z, line);
            const float inf = std::numeric_limits<float>::max();
            // After both passes a value can only still be infinite when the grid holds no seed at
            // all. Such values become 1e9, so callers that subtract a radius still get a large
            // finite number.
            for (float& value : f)
                value = value >= inf ? 1e9f : std::sqrt(value);
            return f;
        }
    }

    void boxBlur(std::vector<float>& data, int width, int height, int channels, float radius, Edge edge)
    {
        // The radius is rounded to whole pixels, and anything under 0.5 leaves the data unchanged.
        // For example, 2.4 gives r = 2, a 5-pixel window, and three passes together span 13
        // pixels.
        const int r = static_cast<int>(std::lround(radius));
        if (r < 1 || width <= 0 || height <= 0)
            return;
        for (int pass = 0; pass < 3; ++pass)
            boxRows(data, width, height, channels, r, edge);
        for (int pass = 0; pass < 3; ++pass)
            boxColumns(data, width, height, channels, r, edge);
    }

    std::vector<float> distanceToSet(const std::vector<float>& values, int width, int height)
    {
        std::vector<float> f(values.size());
        // Set pixels are seeds at distance 0, and every other pixel starts infinitely far away.
        for (std::size_t i = 0; i < values.size(); ++i)
            f[i] = values[i] >= 0.5f ? 0.0f : std::numeric_limits<float>::max();
        return distanceTransform(std::move(f), width, height);
    }

    std::vector<float> distanceToUnset(const std::vector<float>& values, int width, int height)
    {
        std::vector<float> f(values.size());
        // The seeds are reversed here, so unset pixels measure 0 and set pixels get their distance
        // to the nearest unset one.
        for (std::size_t i = 0; i < values.size(); ++i)
            f[i] = values[i] >= 0.5f ? std::numeric_limits<float>::max() : 0.0f;
        return distanceTransform(std::move(f), width, height);
    }
}
