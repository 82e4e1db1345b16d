/*
 * Checks TextWrap's appendText and appendCharacter on MyGUI edit boxes set up as multi-line,
 * read-only and without word wrap of their own. The parameterised test appends a text, then checks
 * that every line break TextWrap inserted sits where the line still fits and one more character
 * would not, and that removing those breaks gives the text back unchanged. Fit is judged by
 * overflows, which puts a line alone into a fresh box and reads whether the box scrolled sideways.
 * Each box made is kept in boxes and destroyed in TearDown.
 */
#include "gui/TextWrap.h"
#include "platform/TextConverter.h"
#include "support/GuiTest.h"

#include <MyGUI.h>

#include <string>
#include <vector>

namespace
{
    // A box like the story text and the map description: multi-line, read-only, no word wrap of its own.
    class TextWrapTest : public GuiTest
    {
    protected:
        void TearDown() override
        {
            // Destroyed before GuiTest::TearDown, while the MyGUI instance still exists.
            for (MyGUI::EditBox* box : boxes)
                MyGUI::Gui::getInstance().destroyWidget(box);
            GuiTest::TearDown();
        }

        MyGUI::EditBox* makeBox(int width, int height = 400)
        {
            MyGUI::EditBox* box = MyGUI::Gui::getInstance().createWidget<MyGUI::EditBox>(
                "EditBoxEmpty", 100, 100, width, height, MyGUI::Align::Default, "Main");
            box->setEditMultiLine(true);
            box->setEditReadOnly(true);
            box->setEditWordWrap(false);
            box->setMaxTextLength(65536);
            boxes.push_back(box);
            return box;
        }

        /// Whether text, alone in a box of width, makes the box scroll sideways (it does not fit).
        bool overflows(const std::u16string& text, int width)
        {
            MyGUI::EditBox* box = makeBox(width);
            // toTagsString escapes '#' so MyGUI does not read part of the line as a colour tag and
            // measure it shorter.
            box->addText(MyGUI::TextIterator::toTagsString(platform::TextConverter::utf16ToUtf8(text)));
            // A nonzero horizontal scroll position after adding means the text is wider than the
            // box.
            return box->getHScrollPosition() != 0;
        }

        // Splits on '\n' and keeps empty pieces: "" gives one empty line, "a\n" gives "a" and "".
        static std::vector<std::u16string> lines(const std::u16string& text)
        {
            std::vector<std::u16string> result(1);
            for (char16_t c : text)
            {
                if (c == u'\n')
                    result.emplace_back();
                else
                    result.back() += c;
            }
            return result;
        }

        static std::u16string shownText(MyGUI::EditBox* box)
        {
            // getOnlyText leaves out tags, so the result compares directly with the plain text
            // that was appended.
            return platform::TextConverter::utf8ToUtf16(box->getOnlyText().asUTF8());
        }

        std::vector<MyGUI::EditBox*> boxes;
    };

    struct WrapCase
    {
        const char* name;
        const char* text;
        int width;
    };

    void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

    class TextWrapCases : public TextWrapTest, public ::testing::WithParamInterface<WrapCase>
    {
    };
}

TEST_P(TextWrapCases, appendTextShouldBreakLinesExactlyWhereTheNextCharacterWouldOverflow)
{
    const std::u16string text = platform::TextConverter::utf8ToUtf16(GetParam().text);
    const int width = GetParam().width;
    MyGUI::EditBox* box = makeBox(width);

    TextWrap::appendText(box, text);

    const std::u16string shown = shownText(box);
    const std::vector<std::u16string> wrapped = lines(shown);
    const std::vector<std::u16string> original = lines(text);
    // Every case's width must force at least one inserted break; otherwise the loop below would
    // check nothing.
    ASSERT_GT(wrapped.size(), original.size()) << "the text should need wrapping";
    EXPECT_EQ(box->getHScrollPosition(), 0u);

    // Nothing lost or reordered: taking the inserted breaks out gives the text back.
    std::u16string joined;
    size_t originalLine = 0;
    std::u16string current;
    // Wrapped lines are added to current until it equals the next original line. For the original
    // "ABCD" wrapped as "AB" and "CD": at i=0, "AB" is not "ABCD", so that break is checked; at
    // i=1, "ABCD" matches and is added to joined.
    for (size_t i = 0; i < wrapped.size(); ++i)
    {
        current += wrapped[i];
        if (current == original[originalLine])
        {
            // A newline goes only between original lines, so joined ends as text does, with no
            // trailing newline.
            joined += current + (originalLine + 1 < original.size() ? u"\n" : u"");
            current.clear();
            ++originalLine;
            continue;
        }
        // A break the wrap rule put in: the line fits, one more character would not.
        ASSERT_LT(i + 1, wrapped.size());
        ASSERT_FALSE(wrapped[i + 1].empty());
        EXPECT_FALSE(overflows(wrapped[i], width)) << "line " << i;
        // The next line's first character is the one that the wrap rule decided no longer fits.
        EXPECT_TRUE(overflows(wrapped[i] + wrapped[i + 1].substr(0, 1), width)) << "line " << i;
    }
    EXPECT_EQ(joined, text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextWrapCases,
    ::testing::Values(
        WrapCase{"chinese", "北风卷地白草折，胡天八月即飞雪。忽如一夜春风来，千树万树梨花开。散入珠帘湿罗幕，狐裘不暖锦衾薄。", 300},
        WrapCase{"mixed", "Scouts report 3 squads of cavalry near the river ford; 斥候回报：敌骑三队已近河滩，请将军速作决断。", 260},
        WrapCase{"with own breaks", "第一行很短\n第二行却长得多，一直写到装不下为止，然后还要继续写下去。\n末行", 220},
        WrapCase{"narrow", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 60}),
    [](const ::testing::TestParamInfo<WrapCase>& info) {
        // GoogleTest test names allow no spaces: "with own breaks" becomes "with_own_breaks".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(TextWrapTest, appendCharacterShouldShowHashSignsAsThemselves)
{
    MyGUI::EditBox* box = makeBox(400);

    // Both '#' signs must show literally: neither may start a colour tag or disappear.
    TextWrap::appendText(box, u"#FF0000红#");

    EXPECT_EQ(shownText(box), u"#FF0000红#");
}

TEST_F(TextWrapTest, appendCharacterShouldKeepWhatTheBoxAlreadyShows)
{
    MyGUI::EditBox* box = makeBox(400);
    // Text set before the append must stay in front of the appended character.
    box->setOnlyText("军报：");

    TextWrap::appendCharacter(box, u'急');

    EXPECT_EQ(shownText(box), u"军报：急");
}
