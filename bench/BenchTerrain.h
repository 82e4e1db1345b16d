#pragma once

// The terrain types of a large battlefield for the benchmarks: rolling plateaus with ramps, ponds, and open
// ground between, so that heights and picking meet every kind of ground, slopes included.
#include <cmath>

namespace benchterrain
{
    inline float plateau(int x, int y)
    {
        return std::sin(x * 0.21f) * std::cos(y * 0.17f) + 0.4f * std::sin((x + y) * 0.11f);
    }

    inline int terrainTypeAt(int x, int y)
    {
        const float pond = std::sin(x * 0.13f + 1.7f) * std::sin(y * 0.19f + 0.4f);
        if (plateau(x, y) > 0.75f)
            return 2;
        if (pond > 0.8f)
            return 0;
        // Beside a plateau: ramps every few cells, low ground beside high ground otherwise.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (plateau(x + dx, y + dy) > 0.75f)
                    return (x + 2 * y) % 9 == 0 ? 4 : 3;
        return 1;
    }
}
