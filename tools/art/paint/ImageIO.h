#pragma once

#include "tools/art/paint/Canvas.h"

#include <string>

namespace paint
{
    enum class AlphaOutput
    {
        Straight,      ///< ordinary PNG alpha
        Premultiplied  ///< colour already multiplied by alpha, for additive blending that ignores alpha
    };

    /// Writes an 8-bit RGBA PNG, creating missing folders. Dithered, so smooth gradients do not band.
    bool savePng(const Canvas& canvas, const std::string& path, AlphaOutput alpha = AlphaOutput::Straight);
    /// Writes an opaque JPEG (the canvas laid over black), creating missing folders.
    bool saveJpeg(const Canvas& canvas, const std::string& path, int quality = 92);
}
