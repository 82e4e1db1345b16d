#pragma once

#include "tools/art/paint/Effects.h"

#include <functional>
#include <vector>

namespace scenery
{
    /// How one painted part of a figure looks: its colour, how it takes the light, and what it does to the
    /// parts already painted beneath it.
    struct PartStyle
    {
        std::function<paint::Rgba(float x, float y)> colour;
        paint::Material material;
        float rim = 0.35f;         ///< cool back light along the edge away from the key light
        float occlusion = 0.45f;   ///< shadow cast onto what lies beneath
        float occlusionSoftness = 7.0f;
        float folds = 0.0f;        ///< strength of cloth folds
        float foldScale = 1.0f;    ///< their spacing
        float foldAngle = 1.5708f; ///< their direction (radians; pi/2 hangs straight down)
        float line = 0.55f;        ///< darkness of the part's painted contour
        float texture = 0.0f;      ///< fine surface noise (leather, wool)
        float textureScale = 1.0f;
    };

    PartStyle solid(const paint::Rgba& colour);
    /// A colour that darkens from top to bottom between y0 and y1 (design units).
    PartStyle vertical(const paint::Rgba& top, const paint::Rgba& bottom, float y0, float y1);

    /// Paints a figure from back to front out of shaded parts. Coordinates are design units; the picture is
    /// painted `scale` times larger and brought down at the end for smooth edges.
    class Figure
    {
    public:
        Figure(int width, int height, int scale = 2);

        /// Paints a part over the figure so far.
        void add(const paint::Path& shape, const PartStyle& style);
        /// Paints a flat detail (a line, a highlight) with no relief, optionally kept within the figure.
        void detail(const paint::Path& shape, const paint::Rgba& colour, float opacity = 1.0f, float blur = 0.0f,
                    paint::Blend mode = paint::Blend::Normal, bool clip = true);
        /// A flat detail kept within another shape (an iris within the eye).
        void detailWithin(const paint::Path& shape, const paint::Path& within, const paint::Rgba& colour, float opacity = 1.0f);
        /// A soft glow of light (a crystal, an ember) that spills over everything.
        void light(paint::Vec2 centre, float radius, const paint::Rgba& colour, float strength);

        paint::Canvas finish() const;

        /// Every shape given from now on is first moved by this transform (design units); identity to reset.
        void setTransform(const paint::Affine& transform) { placement = transform; }

        const paint::Light& keyLight() const { return key; }
        paint::Canvas& canvas() { return picture; }

        /// A closed, smooth, left-right symmetric outline from the points of its left half, listed from the top
        /// of the centre line down the left side to the bottom of the centre line.
        static paint::Path symmetric(const std::vector<paint::Vec2>& leftHalf, float centreX);

    private:
        paint::Path scaled(const paint::Path& p) const;

        int w;
        int h;
        int s;
        paint::Canvas picture;
        paint::Light key;
        paint::Affine placement;
    };
}
