/*
 * Turns the canvas's float pixels into dithered 8-bit rows and writes them as PNG or JPEG through
 * stb_image_write, creating the target's parent folders first. toBytes chooses stored
 * premultiplied colour or straight colour, adds a fixed per-pixel, per-channel dither before
 * rounding, and blanks the colour of fully transparent RGBA pixels. Folder and write failures
 * print a message to stderr and return false.
 */
#include "tools/art/paint/ImageIO.h"

#include "tools/art/paint/Noise.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace paint
{
    namespace
    {
        // Triangular dither in [-1, 1) of a level, fixed per pixel and channel.
        float dither(int x, int y, int channel)
        {
            // Two hashes with different salts give two independent uniform values. The top 24 bits
            // of each, scaled by 2^-24, lie in [0, 1), so their sum minus 1 is triangular in [-1,
            // 1).
            const std::uint32_t a = Noise::hash(x, y, 977u + channel);
            const std::uint32_t b = Noise::hash(x, y, 3571u + channel);
            return ((a >> 8) + (b >> 8)) * (1.0f / 16777216.0f) - 1.0f;
        }

        std::uint8_t toByte(float v, int x, int y, int channel)
        {
            // Adding 0.5 rounds to nearest, and half the dither moves a value by up to half a
            // level. For example, 0.5 lands in [127.5, 128.5) and becomes 127 or 128.
            const float level = clamp01(v) * 255.0f + 0.5f + 0.5f * dither(x, y, channel);
            // The level is clamped before the cast, since values up to 256 can arise before
            // truncation.
            return static_cast<std::uint8_t>(level < 0.0f ? 0.0f : (level > 255.0f ? 255.0f : level));
        }

        bool prepareFolder(const std::string& path)
        {
            std::error_code error;
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            // A bare file name has no parent folder, so nothing is created. A folder that already
            // exists is not an error.
            if (!folder.empty())
                std::filesystem::create_directories(folder, error);
            if (error)
            {
                std::fprintf(stderr, "cannot create the folder of %s: %s\n", path.c_str(), error.message().c_str());
                return false;
            }
            return true;
        }
    }

    namespace
    {
        /// 8-bit rows of 3 (colour over black) or 4 (colour and alpha) channels.
        std::vector<std::uint8_t> toBytes(const Canvas& canvas, int channels, AlphaOutput alpha)
        {
            const int w = canvas.width();
            const int h = canvas.height();
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) * h * channels);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const Rgba& p = canvas.pixel(x, y);
                    // Premultiplied colour is exactly the colour laid over black.
                    const Rgba c = (channels == 3 || alpha == AlphaOutput::Premultiplied) ? p : unpremultiplied(p);
                    std::uint8_t* out = &bytes[(static_cast<std::size_t>(y) * w + x) * channels];
                    if (channels == 4)
                    {
                        // Alpha is converted first so that a zero byte can skip the colour
                        // channels.
                        out[3] = toByte(c.a, x, y, 3);
                        // Fully transparent pixels keep no stray colour: smaller files, no fringes when filtered.
                        if (out[3] == 0)
                        {
                            out[0] = out[1] = out[2] = 0;
                            continue;
                        }
                    }
                    out[0] = toByte(c.r, x, y, 0);
                    out[1] = toByte(c.g, x, y, 1);
                    out[2] = toByte(c.b, x, y, 2);
                }
            return bytes;
        }

        bool reportWrite(int result, const std::string& path)
        {
            // stb_image_write returns 0 on failure.
            if (result == 0)
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return result != 0;
        }
    }

    bool savePng(const Canvas& canvas, const std::string& path, AlphaOutput alpha)
    {
        if (!prepareFolder(path))
            return false;
        const std::vector<std::uint8_t> bytes = toBytes(canvas, 4, alpha);
        // Rows are tightly packed, so the stride is width * 4 bytes.
        return reportWrite(stbi_write_png(path.c_str(), canvas.width(), canvas.height(), 4, bytes.data(), canvas.width() * 4), path);
    }

    bool saveJpeg(const Canvas& canvas, const std::string& path, int quality)
    {
        if (!prepareFolder(path))
            return false;
        const std::vector<std::uint8_t> bytes = toBytes(canvas, 3, AlphaOutput::Premultiplied);
        // quality is handed to stb_image_write unchanged.
        return reportWrite(stbi_write_jpg(path.c_str(), canvas.width(), canvas.height(), 3, bytes.data(), quality), path);
    }
}
