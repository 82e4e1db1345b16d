#pragma once

#include <vector>

namespace paint
{
    /// How a filter treats the pixels outside the picture: as transparent (right for shapes and sprites) or
    /// as copies of the border (right for full-frame scenes, whose edges must not darken).
    enum class Edge
    {
        Zero,
        Clamp
    };

    /// Three passes of a box filter per axis, which is close to a Gaussian of about the given radius and costs
    /// the same for any radius. Works on interleaved float channels in place.
    void boxBlur(std::vector<float>& data, int width, int height, int channels, float radius, Edge edge);

    /// Euclidean distance, in pixels, from every pixel to the nearest pixel whose value is set (>= 0.5).
    std::vector<float> distanceToSet(const std::vector<float>& values, int width, int height);

    /// Distance from every set pixel to the nearest unset one (0 outside).
    std::vector<float> distanceToUnset(const std::vector<float>& values, int width, int height);
}
