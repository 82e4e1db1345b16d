#pragma once

#include <string>

namespace platform
{
    /// The text conversions the game asks of the system. On this platform the "ANSI code page" that scripts
    /// and window titles use is UTF-8, so ANSI texts are UTF-8 byte strings. Results never carry a
    /// terminating character. Bytes that are not valid UTF-8 become U+FFFD; unpaired surrogates too.
    class TextConverter
    {
    public:
        static std::u16string utf8ToUtf16(const std::string& text);
        static std::string utf16ToUtf8(const std::u16string& text);

        static std::string utf16ToAnsi(const std::u16string& text) { return utf16ToUtf8(text); }
        static std::u16string ansiToUtf16(const std::string& text) { return utf8ToUtf16(text); }
    };
}
