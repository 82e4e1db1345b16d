#pragma once

#include "tools/art/paint/Mask.h"

#include <string>

namespace paint
{
    /// A TrueType face drawn through FreeType into masks, with kerning and sub-pixel pen positions.
    class Font
    {
    public:
        /// Throws std::runtime_error when the file cannot be opened as a font.
        explicit Font(const std::string& path, int faceIndex = 0);
        ~Font();
        Font(const Font&) = delete;
        Font& operator=(const Font&) = delete;

        /// Advance width of a UTF-8 text; tracking is extra space after every character.
        float measure(const std::string& utf8, float pixelSize, float tracking = 0.0f) const;
        float ascender(float pixelSize) const;
        /// How far below the baseline the face reaches (a positive number).
        float descender(float pixelSize) const;

        /// Draws the text with its pen starting at x on the baseline y, uniting it with what the mask holds.
        void draw(Mask& mask, const std::string& utf8, float x, float baseline, float pixelSize, float tracking = 0.0f) const;
        void drawCentred(Mask& mask, const std::string& utf8, float centreX, float baseline, float pixelSize,
                         float tracking = 0.0f) const;

    private:
        float layout(const std::string& utf8, float pixelSize, float tracking, Mask* mask, float x, float baseline) const;

        void* library = nullptr;
        void* face = nullptr;
    };
}
