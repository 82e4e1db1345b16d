/*
 * Builds polygon paths and the transforms applied to them. Curves are flattened into points at
 * once, with a segment count from segmentsFor. The open flag decides whether lineTo, quadTo and
 * cubicTo extend the last contour or start a new one; close, add and addContour clear it. The
 * shape factories each build their contours and end with orientPositive, and transformed reverses
 * any contour a mirroring Affine would turn around, so all pieces of a Path wind the same way.
 */
#include "tools/art/paint/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace paint
{
    namespace
    {
        const float kPi = 3.14159265358979f;

        int segmentsFor(float length)
        {
            // About one segment per 3 units of control-polygon length, kept between 4 and 96: a
            // length of 30 gives 10 segments, and one of 600 gives 96.
            return std::clamp(static_cast<int>(length / 3.0f), 4, 96);
        }
    }

    Affine Affine::then(const Affine& n) const
    {
        Affine r;
        // The result applies this transform first and n second: substituting x' = a x + c y + e
        // into n gives n.a a + n.c b as the new x coefficient.
        r.a = n.a * a + n.c * b;
        r.b = n.b * a + n.d * b;
        r.c = n.a * c + n.c * d;
        r.d = n.b * c + n.d * d;
        r.e = n.a * e + n.c * f + n.e;
        r.f = n.b * e + n.d * f + n.f;
        return r;
    }

    Affine Affine::translation(float dx, float dy)
    {
        Affine t;
        t.e = dx;
        t.f = dy;
        return t;
    }

    Affine Affine::scaling(float sx, float sy, Vec2 about)
    {
        Affine t;
        t.a = sx;
        t.d = sy;
        // The offset keeps the about point fixed: sx = 2 with about.x = 10 gives e = -10, so x =
        // 10 maps to 10.
        t.e = about.x - sx * about.x;
        t.f = about.y - sy * about.y;
        return t;
    }

    Affine Affine::rotation(float radians, Vec2 about)
    {
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        Affine t;
        t.a = cs;
        t.b = sn;
        t.c = -sn;
        t.d = cs;
        // As with scaling, the offset puts the about point back where it was. With y pointing
        // down, a positive angle turns points clockwise on screen.
        t.e = about.x - (cs * about.x - sn * about.y);
        t.f = about.y - (sn * about.x + cs * about.y);
        return t;
    }

    Path::Contour& Path::current()
    {
        // A closed contour is never extended, so lineTo after close begins a fresh contour.
        if (!open || contourList.empty())
        {
            contourList.emplace_back();
            open = true;
        }
        return contourList.back();
    }

    Path& Path::moveTo(Vec2 p)
    {
        // Starts a contour even when the current one is still open, so a moveTo right after
        // another leaves a one-point contour behind.
        contourList.emplace_back();
        contourList.back().push_back(p);
        open = true;
        return *this;
    }

    Path& Path::lineTo(Vec2 p)
    {
        current().push_back(p);
        return *this;
    }

    Path& Path::quadTo(Vec2 control, Vec2 p)
    {
        Contour& c = current();
        // On an empty contour the curve starts at its control point. Only t in (0, 1] is emitted,
        // so the start point is not repeated.
        const Vec2 start = c.empty() ? control : c.back();
        const int n = segmentsFor((control - start).length() + (p - control).length());
        for (int i = 1; i <= n; ++i)
        {
            const float t = static_cast<float>(i) / n;
            const float u = 1.0f - t;
            c.push_back(start * (u * u) + control * (2.0f * u * t) + p * (t * t));
        }
        return *this;
    }

    Path& Path::cubicTo(Vec2 control1, Vec2 control2, Vec2 p)
    {
        Contour& c = current();
        const Vec2 start = c.empty() ? control1 : c.back();
        // The control polygon is at least as long as the curve, so the segment count never
        // undershoots its length.
        const int n = segmentsFor((control1 - start).length() + (control2 - control1).length() + (p - control2).length());
        for (int i = 1; i <= n; ++i)
        {
            const float t = static_cast<float>(i) / n;
            const float u = 1.0f - t;
            c.push_back(start * (u * u * u) + control1 * (3.0f * u * u * t) + control2 * (3.0f * u * t * t) + p * (t * t * t));
        }
        return *this;
    }

    Path& Path::close()
    {
        // Nothing is appended to close the loop; only later drawing commands are affected, by
        // starting a new contour.
        open = false;
        return *this;
    }

    Path& Path::add(const Path& other)
    {
        contourList.insert(contourList.end(), other.contourList.begin(), other.contourList.end());
        // Clearing the flag makes a later lineTo start its own contour instead of extending one
        // copied from elsewhere.
        open = false;
        return *this;
    }

    Path& Path::addContour(const Contour& points)
    {
        contourList.push_back(points);
        open = false;
        return *this;
    }

    float Path::signedArea(const Contour& points)
    {
        // Shoelace sum in double precision. For the square (0,0), (1,0), (1,1), (0,1) it gives +1;
        // fewer than three points give 0.
        double area = 0.0;
        for (std::size_t i = 0, n = points.size(); i < n; ++i)
        {
            const Vec2& p = points[i];
            const Vec2& q = points[(i + 1) % n];
            area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        return static_cast<float>(area * 0.5);
    }

    Path& Path::orientPositive()
    {
        for (Contour& c : contourList)
            if (signedArea(c) < 0.0f)
                std::reverse(c.begin(), c.end());
        return *this;
    }

    Path Path::transformed(const Affine& t) const
    {
        Path out;
        out.contourList.reserve(contourList.size());
        for (const Contour& c : contourList)
        {
            Contour moved;
            moved.reserve(c.size());
            for (const Vec2& p : c)
                moved.push_back(t.apply(p));
            // A mirroring transform would turn every winding around and make holes of overlaps.
            if (t.flipsOrientation())
                std::reverse(moved.begin(), moved.end());
            out.contourList.push_back(std::move(moved));
        }
        return out;
    }

    Path Path::mirroredX(float axis) const
    {
        // Scaling by -1 about axis maps x to 2 axis - x; its negative determinant makes
        // transformed reverse every contour.
        return transformed(Affine::scaling(-1.0f, 1.0f, Vec2(axis, 0.0f)));
    }

    bool Path::empty() const
    {
        // A contour of fewer than three points encloses no area, so it does not count as content.
        for (const Contour& c : contourList)
            if (c.size() >= 3)
                return false;
        return true;
    }

    void Path::bounds(float& minX, float& minY, float& maxX, float& maxY) const
    {
        // With no points the minimum stays above the maximum, which a caller can test to detect
        // the empty case.
        minX = minY = std::numeric_limits<float>::max();
        maxX = maxY = std::numeric_limits<float>::lowest();
        for (const Contour& c : contourList)
            for (const Vec2& p : c)
            {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
    }

    Path Path::ellipse(Vec2 centre, float rx, float ry, float rotation)
    {
        // About 1.2 vertices per unit of rx + ry, kept between 12 and 240: rx = ry = 10 gives 24.
        const int n = std::clamp(static_cast<int>((rx + ry) * 1.2f), 12, 240);
        const float cs = std::cos(rotation);
        const float sn = std::sin(rotation);
        Contour c;
        c.reserve(n);
        for (int i = 0; i < n; ++i)
        {
            const float t = 2.0f * kPi * i / n;
            const float x = rx * std::cos(t);
            const float y = ry * std::sin(t);
            c.emplace_back(centre.x + x * cs - y * sn, centre.y + x * sn + y * cs);
        }
        Path p;
        p.addContour(c);
        // A negative rx or ry would trace the ellipse backwards; reorienting brings it back to
        // positive winding.
        return p.orientPositive();
    }

    Path Path::rect(float x, float y, float w, float h)
    {
        return polygon({Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)});
    }

    Path Path::roundRect(float x, float y, float w, float h, float radius)
    {
        // The radius is limited to half the shorter side so that corners on opposite sides cannot
        // overlap; a radius of zero or less yields a plain rectangle.
        const float r = std::min(radius, std::min(w, h) * 0.5f);
        if (r <= 0.0f)
            return rect(x, y, w, h);
        Contour c;
        const int n = std::clamp(static_cast<int>(r * 0.8f), 3, 24);
        const Vec2 centres[4] = {Vec2(x + w - r, y + r), Vec2(x + w - r, y + h - r), Vec2(x + r, y + h - r), Vec2(x + r, y + r)};
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= n; ++i)
            {
                // Corner k sweeps from (k - 1) x 90° to k x 90°. Corner 0, at top right, runs from
                // straight up to straight right, so with y down the outline goes clockwise. The
                // straight sides are the gaps between one corner's last point and the next
                // corner's first.
                const float t = kPi * 0.5f * (corner - 1) + kPi * 0.5f * i / n;
                c.emplace_back(centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t));
            }
        Path p;
        p.addContour(c);
        return p.orientPositive();
    }

    Path Path::polygon(const std::vector<Vec2>& points)
    {
        Path p;
        p.addContour(points);
        return p.orientPositive();
    }

    std::vector<Vec2> Path::smoothCurve(const std::vector<Vec2>& pts, int steps)
    {
        std::vector<Vec2> out;
        // Two points or fewer come back unchanged.
        if (pts.size() < 3)
            return pts;
        const int n = static_cast<int>(pts.size());
        out.push_back(pts[0]);
        for (int i = 0; i + 1 < n; ++i)
        {
            // Clamped indices repeat the end points as their own neighbours, so the curve starts
            // and ends exactly on the first and last input points.
            const Vec2 p0 = pts[std::max(i - 1, 0)];
            const Vec2 p1 = pts[i];
            const Vec2 p2 = pts[i + 1];
            const Vec2 p3 = pts[std::min(i + 2, n - 1)];
            for (int s = 1; s <= steps; ++s)
            {
                const float t = static_cast<float>(s) / steps;
                const float t2 = t * t;
                const float t3 = t2 * t;
                // Uniform Catmull-Rom. At t = 1 the weights collapse to p2, so each segment ends
                // on the next input point. The output holds 1 + (n - 1) x steps points: 4 points
                // at 12 steps give 37.
                out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2
                               + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) * 0.5f);
            }
        }
        return out;
    }

    Path Path::smoothClosed(const std::vector<Vec2>& pts, float tension)
    {
        Path p;
        const int n = static_cast<int>(pts.size());
        if (n < 3)
            return p;
        p.moveTo(pts[0]);
        for (int i = 0; i < n; ++i)
        {
            // Indices wrap, so the first and last points get real neighbours and the loop has no
            // ends.
            const Vec2 p0 = pts[(i + n - 1) % n];
            const Vec2 p1 = pts[i];
            const Vec2 p2 = pts[(i + 1) % n];
            const Vec2 p3 = pts[(i + 2) % n];
            // Catmull-Rom converted to Bezier: each control point lies a sixth of the neighbour
            // chord from its end point, times tension. At tension 0 the controls fall on the end
            // points and the edges come out straight.
            p.cubicTo(p1 + (p2 - p0) * (tension / 6.0f), p2 - (p3 - p1) * (tension / 6.0f), p2);
        }
        p.close();
        return p.orientPositive();
    }

    Path Path::band(const std::vector<Vec2>& sideA, const std::vector<Vec2>& sideB, const std::vector<Vec2>& tip)
    {
        Contour outline(sideA);
        outline.insert(outline.end(), tip.begin(), tip.end());
        // sideB is walked backwards, so the outline goes out along one side and returns along the
        // other as a single loop; this is why both sides must run the same way.
        outline.insert(outline.end(), sideB.rbegin(), sideB.rend());
        return polygon(outline);
    }

    Path Path::stroke(const std::vector<Vec2>& points, float startWidth, float endWidth, bool roundCaps)
    {
        Path p;
        const std::size_t n = points.size();
        if (n < 2)
            return p;
        // Cumulative length gives the taper an even pace however unevenly the points lie.
        std::vector<float> along(n, 0.0f);
        for (std::size_t i = 1; i < n; ++i)
            along[i] = along[i - 1] + (points[i] - points[i - 1]).length();
        // When every point coincides, the length falls back to 1 so the taper's division stays
        // finite.
        const float total = along.back() > 0.0f ? along.back() : 1.0f;

        Contour left;
        Contour right;
        for (std::size_t i = 0; i < n; ++i)
        {
            // End points use their one neighbour. Inner points use the chord between both
            // neighbours, which averages the directions of the two adjoining segments.
            const Vec2 before = points[i > 0 ? i - 1 : i];
            const Vec2 after = points[i + 1 < n ? i + 1 : i];
            const Vec2 normal = (after - before).normalized().perpendicular();
            // Width follows arc length: from 4 to 0, the point halfway along is 2 wide, giving
            // half = 1.
            const float half = 0.5f * (startWidth + (endWidth - startWidth) * (along[i] / total));
            left.push_back(points[i] + normal * half);
            right.push_back(points[i] - normal * half);
        }
        p = band(left, right);
        if (roundCaps)
        {
            // Caps 0.5 wide or less are skipped. The circles are separate positively wound
            // contours, so under non-zero filling they unite with the band.
            if (startWidth > 0.5f)
                p.add(circle(points.front(), startWidth * 0.5f));
            if (endWidth > 0.5f)
                p.add(circle(points.back(), endWidth * 0.5f));
        }
        return p.orientPositive();
    }
}
