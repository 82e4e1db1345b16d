/*
 * Gradient keeps (position, colour) stops in the order they were added, and at() walks them in
 * that order, so positions must be added in rising order. Below the first stop it returns the
 * first colour, past the last stop the last colour, and with no stops a default Rgba.
 */
#pragma once

#include "tools/art/paint/Color.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace paint
{
    /// Colour stops along 0..1, smoothly interpolated (the ease hides the kinks a linear ramp shows in skies).
    class Gradient
    {
    public:
        Gradient() = default;
        Gradient(std::initializer_list<std::pair<float, Rgba>> list) : stops(list) {}

        Gradient& add(float t, const Rgba& c)
        {
            stops.emplace_back(t, c);
            return *this;
        }

        Rgba at(float t) const
        {
            if (stops.empty())
                return Rgba();
            if (t <= stops.front().first)
                return stops.front().second;
            for (std::size_t i = 1; i < stops.size(); ++i)
            {
                if (t <= stops[i].first)
                {
                    const float span = stops[i].first - stops[i - 1].first;
                    // Two stops at the same position give a zero span, which jumps straight to the
                    // later colour.
                    float u = span > 0.0f ? (t - stops[i - 1].first) / span : 1.0f;
                    // Averages smoothstep with the linear ramp, which matches linear at 0, 0.5 and
                    // 1 and keeps half the slope at the ends. For example, u = 0.25 gives 0.078 +
                    // 0.125 = 0.203.
                    u = u * u * (3.0f - 2.0f * u) * 0.5f + u * 0.5f;
                    return mix(stops[i - 1].second, stops[i].second, u);
                }
            }
            return stops.back().second;
        }

    private:
        std::vector<std::pair<float, Rgba>> stops;
    };
}
