/*
 * Converts between UTF-8 and UTF-16 by decoding each input sequence to one code point and encoding
 * it again. Malformed input never stops the conversion. A bad lead byte, a truncated or overlong
 * sequence, a value above 0x10FFFF, an encoded surrogate or a lone UTF-16 surrogate each yield
 * U+FFFD. The first zero unit ends the conversion.
 */
#include "platform/TextConverter.h"

namespace platform
{
    namespace
    {
        constexpr char32_t kReplacement = 0xFFFD;

        void appendUtf16(std::u16string& out, char32_t cp)
        {
            // A code point above the basic plane becomes a pair: U+1F600 minus 0x10000 is 0xF600,
            // which gives 0xD83D and then 0xDE00.
            if (cp >= 0x10000)
            {
                cp -= 0x10000;
                out += static_cast<char16_t>(0xD800 + (cp >> 10));
                out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            }
            else
                out += static_cast<char16_t>(cp);
        }

        void appendUtf8(std::string& out, char32_t cp)
        {
            // The branch is chosen by range and writes 1 to 4 bytes; for example, U+00E9 becomes
            // 0xC3 0xA9.
            if (cp < 0x80)
                out += static_cast<char>(cp);
            else if (cp < 0x800)
            {
                out += static_cast<char>(0xC0 | (cp >> 6));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
            else if (cp < 0x10000)
            {
                out += static_cast<char>(0xE0 | (cp >> 12));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
            else
            {
                out += static_cast<char>(0xF0 | (cp >> 18));
                out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
    }

    std::u16string TextConverter::utf8ToUtf16(const std::string& text)
    {
        std::u16string out;
        // Each input byte yields at most one unit, so the input size is an upper bound.
        out.reserve(text.size());
        const size_t n = text.size();
        size_t i = 0;
        while (i < n)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == 0)
                break; // a terminator inside the text ends it, as the system conversion does
            int extra = 0;
            char32_t cp = 0;
            // The smallest value that needs this many bytes; anything below it is overlong, so C0
            // 80 decodes to 0, falls under 0x80 and is replaced.
            char32_t minimum = 0;
            if (c < 0x80)
            {
                cp = c;
            }
            else if ((c & 0xE0) == 0xC0)
            {
                extra = 1;
                cp = c & 0x1F;
                minimum = 0x80;
            }
            else if ((c & 0xF0) == 0xE0)
            {
                extra = 2;
                cp = c & 0x0F;
                minimum = 0x800;
            }
            else if ((c & 0xF8) == 0xF0)
            {
                extra = 3;
                cp = c & 0x07;
                minimum = 0x10000;
            }
            else
            {
                // A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a
                // sequence.
                out += static_cast<char16_t>(kReplacement);
                ++i;
                continue;
            }

            // The whole sequence must lie within the text; a truncated one fails here.
            bool valid = i + extra < n;
            for (int k = 1; valid && k <= extra; ++k)
            {
                const unsigned char cc = static_cast<unsigned char>(text[i + k]);
                if ((cc & 0xC0) != 0x80)
                    valid = false;
                else
                    cp = (cp << 6) | (cc & 0x3F);
            }
            // On failure only the lead byte is used up, so each following byte is tried again as a
            // lead. E2 82 followed by A gives U+FFFD, U+FFFD, A.
            if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            {
                out += static_cast<char16_t>(kReplacement);
                ++i;
                continue;
            }
            appendUtf16(out, cp);
            i += extra + 1;
        }
        return out;
    }

    std::string TextConverter::utf16ToUtf8(const std::u16string& text)
    {
        std::string out;
        // One unit makes at most 3 bytes, and a pair of units makes 4 bytes, so 3 per unit is
        // enough.
        out.reserve(text.size() * 3);
        const size_t n = text.size();
        for (size_t i = 0; i < n; ++i)
        {
            char32_t cp = text[i];
            if (cp == 0)
                break;
            if (cp >= 0xD800 && cp <= 0xDBFF)
            {
                if (i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                {
                    // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200,
                    // which is 0x1F600; the low unit is then skipped.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                    ++i;
                }
                else
                    cp = kReplacement;
            }
            else if (cp >= 0xDC00 && cp <= 0xDFFF)
                cp = kReplacement;
            appendUtf8(out, cp);
        }
        return out;
    }
}
