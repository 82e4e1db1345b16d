/*
 * Wraps text by hand in a MyGUI edit box that does not wrap by itself. Each character is appended;
 * when the box starts scrolling sideways the character did not fit, so it is taken back and put on
 * a new line. appendText feeds every UTF-16 unit through appendCharacter in order.
 */
#include "gui/TextWrap.h"

#include <MyGUI_EditBox.h>
#include <MyGUI_UString.h>

namespace
{
    MyGUI::UString asText(char16_t character)
    {
        // The edit box reads "#" as the start of a colour code; doubled it stands for itself.
        if (character == u'#')
            return MyGUI::UString(2, static_cast<MyGUI::UString::code_point>(u'#'));
        return MyGUI::UString(1, static_cast<MyGUI::UString::code_point>(character));
    }
}

void TextWrap::appendCharacter(MyGUI::EditBox* box, char16_t character)
{
    const MyGUI::UString text = asText(character);
    box->addText(text);
    // A scroll position of 0 means the line still fits; any other means the new character
    // overflowed it.
    if (box->getHScrollPosition() == 0)
        return;
    box->eraseText(box->getTextLength() - 1, 1);
    // In a box 10 characters wide, the 11th character scrolls it, so it is erased and written
    // again after a line break.
    box->addText(MyGUI::UString(1, static_cast<MyGUI::UString::code_point>(u'\n')));
    box->addText(text);
}

void TextWrap::appendText(MyGUI::EditBox* box, const std::u16string& text)
{
    for (char16_t character : text)
        appendCharacter(box, character);
}
