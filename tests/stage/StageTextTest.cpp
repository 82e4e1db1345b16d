/*
 * These tests check the stage's text behaviour through the same Lua calls a chapter makes. Each
 * test opens a stage in SetUp and issues GUI.ShowText, GUI.ClearText or GUI.SetText through run.
 * It then advances time with frames of chosen lengths, or sends clicks and keys, and reads the
 * text box back. Counts are taken in UTF-16 units, where each character of Line is one unit, so a
 * count equals the number of characters typed. Timing is traced exactly: at the default pace one
 * character appears per 100 ms, and typing ends one step after the last character.
 */
#include "StageTest.h"

#include "gui/GUISystem.h"
#include "gui/StoryScriptLibrary.h"
#include "platform/TextConverter.h"

#include <MyGUI.h>

#include <string>

// Text on the story stage: the typewriter, the three text waits, the click handshake, skipping, wrapping.
namespace
{
    // Twelve characters of the chapter's own kind.
    const char* const Line = "北境的风，带着雪的味道。";
    // Matches the UTF-16 length of Line, which is what shownLength reports.
    constexpr size_t LineLength = 12;

    class StageTextTest : public StageTest
    {
    protected:
        void SetUp() override
        {
            StageTest::SetUp();
            openStage();
            // A failed assertion here stops the test before any of its steps use a null stage.
            ASSERT_NE(stage, nullptr);
        }

        std::string showText(const std::string& text, int mode)
        {
            // The text is pasted between single quotes into Lua source, so it must hold no single
            // quote or backslash.
            return run("GUI.ShowText('" + text + "', " + std::to_string(mode) + ")");
        }

        // The box's UTF-8 text is converted back to UTF-16, so each character of Line counts as
        // one.
        size_t shownLength() { return platform::TextConverter::utf8ToUtf16(shownText()).size(); }

        // An edit box keeps its font and colour on its text client.
        static const MyGUI::ISubWidgetText& textOf(MyGUI::EditBox* box)
        {
            // Font and colour are read from the client's text sub-widget, not from the edit box
            // itself.
            return *box->getClientWidget()->getSubWidgetText();
        }
    };
}

TEST_F(StageTextTest, showTextShouldTypeOneCharacterEvery100Milliseconds)
{
    ASSERT_EQ(showText(Line, 1), "");

    EXPECT_TRUE(stage->isTyping());
    // 99 ms is just short of the first 100 ms step, and the next 1 ms reaches it. Each further 100
    // ms adds one character, so 12 characters take 1200 ms and the 13th step, at 1300 ms, ends the
    // typing.
    frame(99);
    EXPECT_EQ(shownLength(), 0u);
    frame(1);
    EXPECT_EQ(shownLength(), 1u);
    for (size_t typed = 2; typed <= LineLength; ++typed)
    {
        frame(100);
        EXPECT_EQ(shownLength(), typed);
    }
    EXPECT_TRUE(stage->isTyping()) << "the typing ends one step after the last character";
    frame(100);
    EXPECT_TRUE(stage->isIdle());
    EXPECT_EQ(shownText(), Line);
}

TEST_F(StageTextTest, modeOneShouldFlushOnClickAndLetTheChapterGoOn)
{
    ASSERT_EQ(showText(Line, 1), "");
    // Two 100 ms frames type two of the twelve characters, so the click lands mid-line.
    frame(100);
    frame(100);

    click(widget<MyGUI::Widget>("EffectLayer"));
    frame(1);

    EXPECT_EQ(shownText(), Line);
    EXPECT_TRUE(stage->isIdle());
    EXPECT_FALSE(script->isWaiting());
}

TEST_F(StageTextTest, modeOneShouldEndWithoutClickOnceTyped)
{
    ASSERT_EQ(showText(Line, 1), "");

    // Twelve 100 ms frames type the line, and the 13th ends the typing and with it the wait:
    // LineLength + 1 = 13.
    EXPECT_EQ(framesUntilNotWaiting(100), static_cast<int>(LineLength) + 1);
    EXPECT_EQ(shownText(), Line);
    EXPECT_FALSE(widget<MyGUI::Widget>("TextCursor")->getVisible());
}

TEST_F(StageTextTest, modeTwoShouldCompleteOnFirstClickShowPageCursorAndGoOnAfterSecondClick)
{
    ASSERT_EQ(showText(Line, 2), "");
    frame(100);

    // In mode 2 the first key only completes the text; the chapter still waits. The page cursor
    // appears one frame later.
    press(OIS::KC_RETURN);
    frame(1);
    EXPECT_EQ(shownText(), Line);
    EXPECT_TRUE(script->isWaiting());
    frame(1);
    MyGUI::ImageBox* cursor = widget<MyGUI::ImageBox>("TextCursor");
    EXPECT_TRUE(cursor->getVisible());
    EXPECT_EQ(stage->getCursorType(), 1);
    for (int i = 0; i < 10; ++i)
        frame(100);
    EXPECT_TRUE(script->isWaiting()) << "a typed page waits for its click";

    press(OIS::KC_SPACE);
    frame(1);
    EXPECT_FALSE(cursor->getVisible());
    EXPECT_FALSE(script->isWaiting());
}

TEST_F(StageTextTest, modeTwoCursorShouldStandAfterTheLastCharacterInsideTheDialog)
{
    ASSERT_EQ(showText(Line, 2), "");
    // Thirty frames of 100 ms are three seconds, far past the 1.3 s the line needs. The wait
    // outlasting them shows that mode 2 ends only on a click.
    ASSERT_EQ(framesUntilNotWaiting(100, 30), -1);

    MyGUI::Widget* cursor = widget<MyGUI::Widget>("TextCursor");
    MyGUI::Widget* text = widget<MyGUI::Widget>("TextBox");
    ASSERT_TRUE(cursor->getVisible());
    // The cursor stands right of the box's left edge and within the first line's height, as a
    // one-line text needs.
    EXPECT_GT(cursor->getAbsoluteLeft(), text->getAbsoluteLeft() + 100);
    EXPECT_GE(cursor->getAbsoluteTop(), text->getAbsoluteTop() - 4);
    EXPECT_LT(cursor->getAbsoluteTop(), text->getAbsoluteTop() + 40);
    EXPECT_EQ(cursor->getParent(), widget<MyGUI::Widget>("TextBoxBG"));
}

TEST_F(StageTextTest, modeZeroShouldWaitForNothingAndIgnoreClicks)
{
    ASSERT_EQ(showText(Line, 0), "");

    EXPECT_FALSE(script->isWaiting());
    // One 100 ms frame types one character. The click and the Return key between the frames are
    // ignored, so the second frame gives exactly 2.
    frame(100);
    click(widget<MyGUI::Widget>("EffectLayer"));
    press(OIS::KC_RETURN);
    frame(100);

    EXPECT_EQ(shownLength(), 2u) << "a click does not flush text that nobody waits for";
    EXPECT_TRUE(stage->isTyping());
}

TEST_F(StageTextTest, secondShowTextWhileTypingShouldReplaceWhatIsNotTypedYet)
{
    ASSERT_EQ(showText(Line, 0), "");
    frame(100);
    frame(100);
    // Mode 0 installs no wait, so a second ShowText can come while the first is still typing.
    ASSERT_EQ(shownText(), "北境");

    ASSERT_EQ(showText("火光", 1), "");
    framesUntilNotWaiting(100);

    // The two characters already typed stay, and the rest of the first line is dropped in favour
    // of the new text.
    EXPECT_EQ(shownText(), "北境火光");
}

TEST_F(StageTextTest, clicksShouldCountOnlyWhileArmed)
{
    // The key arrives before anything armed the stage, so it is not counted.
    press(OIS::KC_RETURN);
    EXPECT_FALSE(stage->isClicked()) << "nothing asked for a click";

    ASSERT_EQ(run("GUI.ClearText()"), "");
    EXPECT_TRUE(stage->isWaitingForClick());
    // Only some keys count as a click: A is ignored, Space counts and disarms the stage.
    press(OIS::KC_A);
    EXPECT_FALSE(stage->isClicked());
    press(OIS::KC_SPACE);
    EXPECT_TRUE(stage->isClicked());
    EXPECT_FALSE(stage->isWaitingForClick());
}

TEST_F(StageTextTest, clearTextShouldShowLineCursorAndEmptyTheBoxAfterClick)
{
    // The text is placed directly on the stage, so ClearText has something to keep on screen while
    // it waits.
    stage->showText(u"一页旧事", 0.0f);
    ASSERT_EQ(run("GUI.ClearText()"), "");
    MyGUI::Widget* cursor = widget<MyGUI::Widget>("TextCursor");
    EXPECT_TRUE(cursor->getVisible());
    EXPECT_EQ(stage->getCursorType(), 0);
    // Half a second of frames leaves the text untouched; only the click clears it.
    for (int i = 0; i < 5; ++i)
        frame(100);
    EXPECT_EQ(shownText(), "一页旧事");

    click(widget<MyGUI::Widget>("TextBoxBG"));
    frame();

    EXPECT_EQ(shownText(), "");
    EXPECT_FALSE(cursor->getVisible());
    EXPECT_FALSE(script->isWaiting());
}

TEST_F(StageTextTest, typewriterOffShouldAppendTheWholeTextWithoutWrapping)
{
    // A false sixth argument turns the typewriter off. The 200-pixel width would wrap a typed line
    // of this length, so an unbroken result shows the text bypassed the typewriter.
    ASSERT_EQ(run("GUI.SetText('Font.Large', 40, 56, 200, 128, false)"), "");
    ASSERT_FALSE(StoryScriptLibrary::typewriterEnabled);
    const std::string longLine = std::string(Line) + Line + Line;

    ASSERT_EQ(showText(longLine, 1), "");

    EXPECT_EQ(shownText(), longLine) << "all at once, and no line break put in";
    // With nothing to type, the mode-1 wait ends at its first poll.
    EXPECT_EQ(framesUntilNotWaiting(), 1);
}

struct TypewriterCase
{
    // Source text that follows the fifth argument, leading comma included, so an empty string
    // leaves the sixth argument out.
    const char* argument;
    bool enabled;
};

class SetTextTypewriterTest : public StageTextTest, public ::testing::WithParamInterface<TypewriterCase>
{
};

TEST_P(SetTextTypewriterTest, setTextShouldTakeLuasTruthOfItsSixthArgument)
{
    // The flag starts at the opposite value, so the assertion below can only pass if SetText wrote
    // it.
    StoryScriptLibrary::typewriterEnabled = !GetParam().enabled;

    ASSERT_EQ(run(std::string("GUI.SetText('Font.Normal', 10, 20, 300, 100") + GetParam().argument + ")"), "");

    EXPECT_EQ(StoryScriptLibrary::typewriterEnabled, GetParam().enabled);
}

// Lua treats only false and nil as false, so 0 and 'no' turn the typewriter on. A missing argument
// reads as nil and turns it off.
INSTANTIATE_TEST_SUITE_P(Arguments, SetTextTypewriterTest,
                         ::testing::Values(TypewriterCase{", 0", true}, TypewriterCase{", 1", true},
                                           TypewriterCase{", true", true}, TypewriterCase{", 'no'", true},
                                           TypewriterCase{", false", false}, TypewriterCase{", nil", false},
                                           TypewriterCase{"", false}));

TEST_F(StageTextTest, setTextShouldApplyTheWholeDialogLook)
{
    ASSERT_EQ(run("GUI.SetTextBgRect(100, 400, 800, 250)"), "");
    ASSERT_EQ(run("GUI.SetRoleNameRect(10, 5, 300, 30)"), "");
    ASSERT_EQ(run("GUI.SetRoleNameColor(1, 0.5, 0)"), "");
    ASSERT_EQ(run("GUI.SetUITextColor(0, 0.25, 1)"), "");
    ASSERT_EQ(run("GUI.SetFont('Font.Small', 'Font.Title')"), "");
    MyGUI::Widget* background = widget<MyGUI::Widget>("TextBoxBG");
    // These coordinates are the ones AVGInit gave the box at reset. The setters above only
    // recorded their values.
    EXPECT_EQ(background->getCoord(), MyGUI::IntCoord(40, 506, 1200, 200)) << "setters alone change nothing";

    ASSERT_EQ(run("GUI.SetText('Font.Normal', 20, 40, 700, 160, true)"), "");

    EXPECT_EQ(background->getCoord(), MyGUI::IntCoord(100, 400, 800, 250));
    MyGUI::EditBox* text = widget<MyGUI::EditBox>("TextBox");
    EXPECT_EQ(text->getCoord(), MyGUI::IntCoord(20, 40, 700, 160));
    // The text font comes from SetText's first argument; the 'Font.Small' given to SetFont for the
    // text is overwritten. The speaker font comes from SetFont's second argument.
    EXPECT_EQ(textOf(text).getFontName(), "Font.Normal");
    EXPECT_EQ(textOf(text).getTextColour(), MyGUI::Colour(0, 0.25f, 1, 1));
    for (const char* name : {"RoleName", "RoleNameUniversal"})
    {
        MyGUI::EditBox* speaker = widget<MyGUI::EditBox>(name);
        EXPECT_EQ(speaker->getCoord(), MyGUI::IntCoord(10, 5, 300, 30)) << name;
        EXPECT_EQ(textOf(speaker).getFontName(), "Font.Title") << name;
        EXPECT_EQ(textOf(speaker).getTextColour(), MyGUI::Colour(1, 0.5f, 0, 1)) << name;
    }
}

TEST_F(StageTextTest, unknownFontShouldBeLoggedAndLeaveTheFontAsItWas)
{
    // An unknown font raises no Lua error; run still returns "".
    ASSERT_EQ(run("GUI.SetText('Font.Missing', 40, 56, 1120, 128, true)"), "");

    // 'Font.Large' is the font AVGInit set at reset, and it is kept.
    EXPECT_EQ(textOf(widget<MyGUI::EditBox>("TextBox")).getFontName(), "Font.Large");
    EXPECT_TRUE(log->hasCritical("Font.Missing"));
}

TEST_F(StageTextTest, longTextShouldWrapWhereTheBoxWouldScrollSideways)
{
    std::string page;
    // Eight copies of Line make 96 characters, more than one line of the box holds.
    for (int i = 0; i < 8; ++i)
        page += Line;
    ASSERT_EQ(showText(page, 1), "");
    ASSERT_GE(framesUntilNotWaiting(100), 0);

    const std::u16string shown = platform::TextConverter::utf8ToUtf16(shownText());
    const size_t firstBreak = shown.find(u'\n');
    ASSERT_NE(firstBreak, std::u16string::npos);
    // A horizontal scroll position of 0 shows the wrapped text never pushed the view sideways.
    EXPECT_EQ(widget<MyGUI::EditBox>("TextBox")->getHScrollPosition(), 0u);
    std::u16string withoutBreaks;
    for (char16_t c : shown)
        if (c != u'\n')
            withoutBreaks += c;
    EXPECT_EQ(withoutBreaks, platform::TextConverter::utf8ToUtf16(page)) << "no character lost or added";

    // The first line fills the box: the character that starts the next line would not fit on it.
    stage->writeSaveRecord();
    MyGUI::EditBox* text = widget<MyGUI::EditBox>("TextBox");
    // Replaying the first line alone keeps the scroll at 0. Adding the character that follows the
    // break then scrolls, which shows the break sits exactly where the line would overflow.
    text->setOnlyText("");
    text->addText(MyGUI::UString(platform::TextConverter::utf16ToUtf8(shown.substr(0, firstBreak))));
    EXPECT_EQ(text->getHScrollPosition(), 0u);
    text->addText(MyGUI::UString(platform::TextConverter::utf16ToUtf8(shown.substr(firstBreak + 1, 1))));
    EXPECT_NE(text->getHScrollPosition(), 0u);

    EXPECT_EQ(stored("GameData/StoryData/Text"), platform::TextConverter::utf16ToUtf8(shown))
        << "the saved text keeps the line breaks";
}

TEST_F(StageTextTest, textLongerThanTheEditBoxDefaultLimitShouldBeTypedWhole)
{
    std::u16string page;
    const std::u16string line = platform::TextConverter::utf8ToUtf16(Line);
    // Whole lines are added until 2500 units are reached: 209 lines of 12 give 2508.
    while (page.size() < 2500)
        page += line;
    stage->showText(page, 0.1f);
    // flushText completes the page at once. The stage's own text is compared, with any wrap breaks
    // taken out.
    stage->flushText();

    std::u16string withoutBreaks;
    for (char16_t c : stage->getText())
        if (c != u'\n')
            withoutBreaks += c;
    EXPECT_EQ(withoutBreaks, page);
}

// ---- skipping with left Ctrl --------------------------------------------------------------------------------

TEST_F(StageTextTest, heldCtrlShouldTypeOneCharacterPerFrameWithoutAskingForClicks)
{
    press(OIS::KC_LCONTROL);
    // Left Ctrl must register as held skipping before the text is shown.
    ASSERT_TRUE(stage->isSkipHeld());

    ASSERT_EQ(showText(Line, 2), "");
    // Under skipping, mode 2 arms no click at all.
    EXPECT_FALSE(stage->isWaitingForClick());
    // Frames of 0 ms still type one character each. Twelve frames plus the one that ends the
    // typing give 13, the same count as at 100 ms, so skipping is paced by frames and not by time.
    const int frames = framesUntilNotWaiting(0);

    EXPECT_EQ(frames, static_cast<int>(LineLength) + 1);
    EXPECT_EQ(shownText(), Line);
    EXPECT_FALSE(widget<MyGUI::Widget>("TextCursor")->getVisible()) << "no page wait while skipping";

    release(OIS::KC_LCONTROL);
    EXPECT_FALSE(stage->isSkipHeld());
}

TEST_F(StageTextTest, heldCtrlShouldPassClearTextAndEndWaitsAtOnce)
{
    stage->showText(u"一页旧事", 0.0f);
    press(OIS::KC_LCONTROL);

    ASSERT_EQ(run("GUI.ClearText()"), "");
    // A single 0 ms frame ends the ClearText wait and empties the box.
    frame(0);
    EXPECT_FALSE(script->isWaiting());
    EXPECT_EQ(shownText(), "");

    ASSERT_EQ(run("GUI.Wait(5000)"), "");
    // A 5000 ms wait ends at its first poll while Ctrl is held.
    EXPECT_EQ(framesUntilNotWaiting(0), 1);
}

TEST_F(StageTextTest, heldCtrlShouldNotSpeedUpTheDialogFade)
{
    press(OIS::KC_LCONTROL);
    ASSERT_EQ(run("GUI.SetDialogVisible(0)"), "");

    // After 4 ms the alpha is still 1; after 5 ms it is 0.99. That timing is the same as without
    // Ctrl.
    frame(4);
    EXPECT_EQ(stage->getAlpha(), 1.0f);
    frame(1);
    EXPECT_FLOAT_EQ(stage->getAlpha(), 0.99f);
}

TEST_F(StageTextTest, keysShouldNotTurnPagesBehindAnOpenSaveWindow)
{
    ASSERT_EQ(showText(Line, 1), "");
    // Clicking the save button opens the save/load window on top of the stage.
    click(widget<MyGUI::Widget>("SaveButton"));
    ASSERT_NE(stage->getSLWindow(), nullptr);

    // The keys go to the open window, not the stage. The mode-1 wait therefore keeps running, with
    // no click registered and no skipping.
    press(OIS::KC_RETURN);
    press(OIS::KC_LCONTROL);
    frame(1);

    EXPECT_FALSE(stage->isClicked());
    EXPECT_FALSE(stage->isSkipping());
    EXPECT_TRUE(script->isWaiting());
    EXPECT_EQ(gui().getActiveScene(), gui().findScene(6)) << "the window keeps its turn";
}
