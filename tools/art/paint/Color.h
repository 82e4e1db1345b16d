#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace paint
{
    inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

    inline float smoothstep(float edge0, float edge1, float x)
    {
        if (edge0 == edge1)
            return x < edge0 ? 0.0f : 1.0f;
        const float t = clamp01((x - edge0) / (edge1 - edge0));
        return t * t * (3.0f - 2.0f * t);
    }

    /// A colour with straight (not premultiplied) alpha, channels nominally 0..1. Everything the painter is
    /// given is straight; only Canvas stores premultiplied values.
    struct Rgba
    {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;

        constexpr Rgba() = default;
        constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

        Rgba withAlpha(float alpha) const { return Rgba(r, g, b, alpha); }
        Rgba scaled(float k) const { return Rgba(r * k, g * k, b * k, a); }
        float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    };

    inline Rgba operator+(const Rgba& x, const Rgba& y) { return Rgba(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
    inline Rgba operator-(const Rgba& x, const Rgba& y) { return Rgba(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
    inline Rgba operator*(const Rgba& x, float k) { return Rgba(x.r * k, x.g * k, x.b * k, x.a * k); }
    inline Rgba operator*(const Rgba& x, const Rgba& y) { return Rgba(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }

    /// 0xRRGGBB, as colours are usually written down.
    inline Rgba hex(std::uint32_t rgb, float alpha = 1.0f)
    {
        return Rgba(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha);
    }

    /// Interpolates all four channels, alpha included.
    inline Rgba mix(const Rgba& x, const Rgba& y, float t)
    {
        return Rgba(lerp(x.r, y.r, t), lerp(x.g, y.g, t), lerp(x.b, y.b, t), lerp(x.a, y.a, t));
    }

    /// Interpolates colour only and keeps the alpha of x.
    inline Rgba mixRgb(const Rgba& x, const Rgba& y, float t)
    {
        return Rgba(lerp(x.r, y.r, t), lerp(x.g, y.g, t), lerp(x.b, y.b, t), x.a);
    }

    inline Rgba premultiplied(const Rgba& c) { return Rgba(c.r * c.a, c.g * c.a, c.b * c.a, c.a); }

    inline Rgba unpremultiplied(const Rgba& c)
    {
        if (c.a <= 1e-6f)
            return Rgba(0.0f, 0.0f, 0.0f, 0.0f);
        return Rgba(c.r / c.a, c.g / c.a, c.b / c.a, c.a);
    }

    /// Scales saturation around the colour's own luminance (0 grey, 1 unchanged, >1 richer).
    inline Rgba saturated(const Rgba& c, float amount)
    {
        const float l = c.luminance();
        return Rgba(lerp(l, c.r, amount), lerp(l, c.g, amount), lerp(l, c.b, amount), c.a);
    }
}
