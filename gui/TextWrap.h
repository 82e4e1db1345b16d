#pragma once

#include <string>

namespace MyGUI
{
    class EditBox;
}

/// Text wrapped by hand into a MyGUI edit box that does not wrap by itself: characters are appended one
/// UTF-16 unit at a time, and a character that makes the box scroll sideways (it does not fit on the line)
/// is taken back and put at the start of a new line. There is no word rule: a line breaks wherever the
/// next character would overflow, so the line width is the box's client width.
///
/// The box must be multi-line and must not word-wrap; its text cursor follows what is appended.
class TextWrap
{
public:
    /// Appends character; when the box then scrolls sideways, the character is erased again and "\n" plus
    /// the character are appended. A "#" is shown as itself (never read as the start of a colour).
    static void appendCharacter(MyGUI::EditBox* box, char16_t character);

    /// appendCharacter for every UTF-16 unit of text, in order.
    static void appendText(MyGUI::EditBox* box, const std::u16string& text);
};
