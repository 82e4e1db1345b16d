/*
 * Measures and draws UTF-8 text with a FreeType library and face that are held as opaque pointers.
 * measure, draw and drawCentred all end in layout. layout sets the pixel size on the face, decodes
 * the text, applies kerning and moves the pen glyph by glyph. When a mask is given, it renders
 * each glyph at its sub-pixel offset and merges it in by maximum. Every call resizes and
 * transforms the one shared face, even through const methods, so the face keeps only the state of
 * the latest call.
 */
#include "tools/art/paint/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace paint
{
    namespace
    {
        // The lead byte sets how many continuation bytes follow: 0xF0 and above take 3, 0xE0 take
        // 2, 0xC0 take 1, and any other byte stands as a code point of its own value. For example,
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        std::vector<char32_t> decodeUtf8(const std::string& text)
        {
            std::vector<char32_t> out;
            for (std::size_t i = 0; i < text.size();)
            {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                int extra = 0;
                char32_t cp = c;
                if (c >= 0xF0)
                {
                    extra = 3;
                    cp = c & 0x07;
                }
                else if (c >= 0xE0)
                {
                    extra = 2;
                    cp = c & 0x0F;
                }
                else if (c >= 0xC0)
                {
                    extra = 1;
                    cp = c & 0x1F;
                }
                ++i;
                // Each continuation byte adds 6 bits. A sequence cut short by the end of the
                // string keeps the bits read so far.
                for (int k = 0; k < extra && i < text.size(); ++k, ++i)
                    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
                out.push_back(cp);
            }
            return out;
        }

        FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

        void setSize(FT_Face face, float pixelSize)
        {
            // The size is given in 26.6 fixed point at 72 dpi, so one point equals one pixel. For
            // example, 18.5 px becomes 1184.
            FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72, 72);
        }
    }

    Font::Font(const std::string& path, int faceIndex)
    {
        // Each Font owns its own FreeType library. If the face fails to open, the library is
        // released before throwing, so a failed construction holds nothing.
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            throw std::runtime_error("FreeType cannot start");
        FT_Face f = nullptr;
        if (FT_New_Face(lib, path.c_str(), faceIndex, &f) != 0)
        {
            FT_Done_FreeType(lib);
            throw std::runtime_error("cannot open the font " + path);
        }
        // The members are set only once both calls have succeeded, so the destructor runs only on
        // a fully built Font.
        library = lib;
        face = f;
    }

    Font::~Font()
    {
        // The face is released before the library it was created in.
        FT_Done_Face(asFace(face));
        FT_Done_FreeType(static_cast<FT_Library>(library));
    }

    float Font::ascender(float pixelSize) const
    {
        setSize(asFace(face), pixelSize);
        // The metrics are in 26.6 fixed point, hence the division by 64.
        return asFace(face)->size->metrics.ascender / 64.0f;
    }

    float Font::descender(float pixelSize) const
    {
        setSize(asFace(face), pixelSize);
        // FreeType gives the descender as a negative value below the baseline; the sign is flipped
        // to return a positive depth.
        return -asFace(face)->size->metrics.descender / 64.0f;
    }

    float Font::measure(const std::string& utf8, float pixelSize, float tracking) const
    {
        // A null mask makes layout load glyphs without rendering them. The result includes
        // tracking after every character, the last one included.
        return layout(utf8, pixelSize, tracking, nullptr, 0.0f, 0.0f);
    }

    void Font::draw(Mask& mask, const std::string& utf8, float x, float baseline, float pixelSize, float tracking) const
    {
        layout(utf8, pixelSize, tracking, &mask, x, baseline);
    }

    void Font::drawCentred(Mask& mask, const std::string& utf8, float centreX, float baseline, float pixelSize,
                           float tracking) const
    {
        // The last character's tracking is not part of the text's look, so it does not count for centring.
        const float width = measure(utf8, pixelSize, tracking) - tracking;
        // For example, a measured 100 with tracking 2 gives a width of 98, so the pen starts 49
        // left of the centre.
        draw(mask, utf8, centreX - width * 0.5f, baseline, pixelSize, tracking);
    }

    float Font::layout(const std::string& utf8, float pixelSize, float tracking, Mask* mask, float x, float baseline) const
    {
        FT_Face f = asFace(face);
        setSize(f, pixelSize);
        float pen = x;
        FT_UInt previous = 0;
        // The baseline is split into a whole pixel, used to place bitmaps, and a fraction, fed to
        // the glyph transform so the outline renders at its true sub-pixel height.
        const float baseFloor = std::floor(baseline);
        const float baseFraction = baseline - baseFloor;
        for (char32_t cp : decodeUtf8(utf8))
        {
            const FT_UInt index = FT_Get_Char_Index(f, cp);
            // Glyph index 0 means the character is missing. Kerning is looked up only between two
            // found glyphs, and only when the face carries kerning.
            if (previous != 0 && index != 0 && FT_HAS_KERNING(f))
            {
                FT_Vector kern;
                if (FT_Get_Kerning(f, previous, index, FT_KERNING_UNFITTED, &kern) == 0)
                    pen += kern.x / 64.0f;
            }
            // The pen is split in the same way. For example, pen 10.3 places the bitmap from
            // column 10 and shifts the outline by round(0.3 * 64) = 19.
            const float penFloor = std::floor(pen);
            FT_Vector delta;
            delta.x = static_cast<FT_Pos>(std::lround((pen - penFloor) * 64.0f));
            // The shift is negative because FreeType's y points up, while a lower baseline in the
            // picture means a larger y.
            delta.y = static_cast<FT_Pos>(-std::lround(baseFraction * 64.0f));
            FT_Set_Transform(f, nullptr, &delta);
            // Hinting and embedded bitmaps are turned off so the sub-pixel shift is not snapped
            // away. Glyphs are rendered only when drawing.
            const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | (mask ? FT_LOAD_RENDER : 0);
            if (FT_Load_Glyph(f, index, flags) == 0)
            {
                const FT_GlyphSlot slot = f->glyph;
                // Only 8-bit grey coverage bitmaps are copied into the mask.
                if (mask && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                {
                    const FT_Bitmap& bm = slot->bitmap;
                    const int left = static_cast<int>(penFloor) + slot->bitmap_left;
                    // bitmap_top counts upward from the baseline, so it is subtracted to reach the
                    // picture's top row.
                    const int top = static_cast<int>(baseFloor) - slot->bitmap_top;
                    for (unsigned row = 0; row < bm.rows; ++row)
                    {
                        const int y = top + static_cast<int>(row);
                        if (y < 0 || y >= mask->height())
                            continue;
                        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                        for (unsigned col = 0; col < bm.width; ++col)
                        {
                            const int px = left + static_cast<int>(col);
                            if (px < 0 || px >= mask->width())
                                continue;
                            float& v = mask->at(px, y);
                            // Taking the maximum unites overlapping glyphs with each other and
                            // with what the mask already held, without brightening the overlaps.
                            v = std::max(v, src[col] / 255.0f);
                        }
                    }
                }
                // A glyph that fails to load adds no advance and no tracking.
                pen += slot->advance.x / 64.0f + tracking;
            }
            // previous is updated even for a missing or failed glyph, which blocks kerning across
            // it.
            previous = index;
        }
        // The transform is cleared so that later loads on this face are not shifted.
        FT_Set_Transform(f, nullptr, nullptr);
        // The result is how far the pen moved, counted from the starting x.
        return pen - x;
    }
}
