#pragma once

#include "tools/art/paint/Vec2.h"

#include <vector>

namespace paint
{
    /// x' = a x + c y + e, y' = b x + d y + f.
    struct Affine
    {
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, e = 0.0f, f = 0.0f;

        Vec2 apply(Vec2 p) const { return Vec2(a * p.x + c * p.y + e, b * p.x + d * p.y + f); }
        /// This transform applied after other.
        Affine then(const Affine& next) const;
        bool flipsOrientation() const { return a * d - b * c < 0.0f; }

        static Affine translation(float dx, float dy);
        static Affine scaling(float sx, float sy, Vec2 about = Vec2());
        static Affine rotation(float radians, Vec2 about = Vec2());
    };

    /// Closed polygons (contours) filled with the non-zero winding rule. Curves are flattened as they are
    /// added, so a Path is only ever a list of polygons. Shapes meant to be unioned in one Path must wind the
    /// same way; the helpers here all wind positively (clockwise on screen) for that reason.
    class Path
    {
    public:
        using Contour = std::vector<Vec2>;

        Path& moveTo(Vec2 p);
        Path& lineTo(Vec2 p);
        Path& quadTo(Vec2 control, Vec2 p);
        Path& cubicTo(Vec2 control1, Vec2 control2, Vec2 p);
        /// Ends the current contour; the rasteriser closes every contour anyway.
        Path& close();

        Path& add(const Path& other);
        Path& addContour(const Contour& points);

        /// Makes every contour wind positively, so that overlapping pieces unite instead of cancelling.
        Path& orientPositive();
        Path transformed(const Affine& t) const;
        /// The mirror image across the vertical line x = axis, wound like the original.
        Path mirroredX(float axis) const;

        const std::vector<Contour>& contours() const { return contourList; }
        bool empty() const;
        void bounds(float& minX, float& minY, float& maxX, float& maxY) const;

        static float signedArea(const Contour& points);

        static Path ellipse(Vec2 centre, float rx, float ry, float rotation = 0.0f);
        static Path circle(Vec2 centre, float r) { return ellipse(centre, r, r); }
        static Path rect(float x, float y, float w, float h);
        static Path roundRect(float x, float y, float w, float h, float radius);
        static Path polygon(const std::vector<Vec2>& points);
        /// A smooth closed outline through every point (Catmull-Rom), for organic shapes.
        static Path smoothClosed(const std::vector<Vec2>& points, float tension = 1.0f);
        /// The points of a smooth open curve through every point (Catmull-Rom), flattened.
        static std::vector<Vec2> smoothCurve(const std::vector<Vec2>& points, int stepsPerSegment = 12);
        /// The outline between two sides that run the same way: along sideA, through the tip points, and back
        /// along sideB (ribbons, flags, strokes).
        static Path band(const std::vector<Vec2>& sideA, const std::vector<Vec2>& sideB, const std::vector<Vec2>& tip = {});
        /// A stroke along a polyline whose width changes linearly from startWidth to endWidth, with round
        /// ends when roundCaps is set.
        static Path stroke(const std::vector<Vec2>& points, float startWidth, float endWidth, bool roundCaps = true);

    private:
        Contour& current();

        std::vector<Contour> contourList;
        bool open = false;
    };
}
