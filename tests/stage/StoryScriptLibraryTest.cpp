/*
 * The Lua library "GUI" is tested here on its own: the functions it registers, their argument
 * errors, its sound calls, scene changes and its process-wide dialog record. Most tests run with
 * no stage open. This checks that every call still succeeds without one, that any wait it installs
 * ends at its first poll, and that setters only write the shared record that a stage's SetText
 * later applies. The start-up test re-runs the program in a child process. There the state is read
 * before anything touches it, and again after resetState undoes a chapter's changes.
 */
#include "StageTest.h"

#include "gui/StoryScriptLibrary.h"
#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using ::testing::Contains;
using ::testing::HasSubstr;

// The Lua library "GUI" itself: its twenty functions, their arguments and errors, the process-wide state it
// keeps, and what it does when no story stage is open.
namespace
{
    class StoryScriptLibraryTest : public StageTest
    {
    };

    struct Call
    {
        // The Lua statement run as one chapter statement.
        const char* statement;
        // Whether the call is expected to install a wait, with no stage open.
        bool waits;
    };

    // Lets gtest name each case by its statement in its output.
    void PrintTo(const Call& c, std::ostream* out) { *out << c.statement; }

    // Every function of the library, called as a chapter would call it.
    const Call everyFunction[] = {{"GUI.Music('story_calm.mp3', 500)", false},
                                  {"GUI.SE('sword.mp3')", false},
                                  {"GUI.Music('story_calm.mp3', 0) GUI.CM(800)", false},
                                  {"GUI.ShowImageSetting(1, 2, 3, 4, 5, 6)", false},
                                  {"GUI.ShowImage('char_knight.png', 1, 300)", true},
                                  {"GUI.ShowImage('', 5, 300)", true},
                                  {"GUI.ShowText('无人听见', 0)", false},
                                  {"GUI.ShowText('无人听见', 1)", true},
                                  {"GUI.ShowText('无人听见', 2)", true},
                                  {"GUI.SetText('Font.Normal', 1, 2, 3, 4, false)", false},
                                  {"GUI.ShowRoleName('无名')", true},
                                  {"GUI.ClearText()", true},
                                  {"GUI.SetTextBgImage('textbox.png')", false},
                                  {"GUI.SetTextBgRect(1, 2, 3, 4)", false},
                                  {"GUI.SetTextRect(1, 2, 3, 4)", false},
                                  {"GUI.SetRoleNameRect(1, 2, 3, 4)", false},
                                  {"GUI.SetUITextColor(0.5, 0.5, 0.5)", false},
                                  {"GUI.SetRoleNameColor(0.5, 0.5, 0.5)", false},
                                  {"GUI.SetFont('Font.Small', 'Font.Large')", false},
                                  {"GUI.SetDialogAttribute()", false},
                                  {"GUI.SetDialogVisible(1)", true},
                                  {"GUI.Wait(1000)", true}};

    class NoStageTest : public StoryScriptLibraryTest, public ::testing::WithParamInterface<Call>
    {
    };
}

// Each case starts with no stage, so every call below takes the library's no-stage path.
TEST_P(NoStageTest, functionShouldRunWithoutAStageAndItsWaitEndAtItsFirstPoll)
{
    ASSERT_EQ(GUIStage::find(), nullptr);

    EXPECT_EQ(run(GetParam().statement), "");

    EXPECT_EQ(script->isWaiting(), GetParam().waits);
    // A call that waits lets go at the first frame (1). A call that does not wait needs no frame
    // (0).
    EXPECT_EQ(framesUntilNotWaiting(0), GetParam().waits ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Functions, NoStageTest, ::testing::ValuesIn(everyFunction));

TEST_F(StoryScriptLibraryTest, registeredFunctionsShouldBeTheTwentyOfTheLibrary)
{
    // The key count of the GUI table must be exactly 20. The count is the assert's message, so a
    // mismatch returns the real count in run's error text.
    ASSERT_EQ(run("local n = 0 for _ in pairs(GUI) do n = n + 1 end assert(n == 20, n)"), "");
    for (const char* name : {"Music", "SE", "CM", "ShowImageSetting", "ShowImage", "ShowText", "SetText",
                             "ShowRoleName", "ClearText", "SetTextBgImage", "SetTextBgRect", "SetTextRect",
                             "SetRoleNameRect", "SetUITextColor", "SetRoleNameColor", "SetFont", "SetDialogAttribute",
                             "SetDialogVisible", "Wait", "NextScene"})
        EXPECT_EQ(run(std::string("assert(type(GUI.") + name + ") == 'function')"), "") << name;
}

TEST_F(StoryScriptLibraryTest, settersShouldOnlyChangeTheRecordWithoutAStage)
{
    // With no stage open, each setter's values can be checked only in the library's shared record.
    ASSERT_EQ(run("GUI.SetTextBgImage('textbox.png')"), "");
    ASSERT_EQ(run("GUI.SetTextBgRect(40, 506, 1200, 200)"), "");
    ASSERT_EQ(run("GUI.SetTextRect(10, 20, 30, 40)"), "");
    ASSERT_EQ(run("GUI.SetRoleNameRect(5, 6, 7, 8)"), "");
    ASSERT_EQ(run("GUI.SetUITextColor(0.25, 0.5, 0.75)"), "");
    ASSERT_EQ(run("GUI.SetRoleNameColor(1, 0, 0.5)"), "");
    ASSERT_EQ(run("GUI.SetFont('Font.Small', 'Font.Title')"), "");
    ASSERT_EQ(run("GUI.ShowImageSetting(11, 12, 21, 22, 31, 32)"), "");

    const DialogAttribute& look = StoryScriptLibrary::dialogAttribute;
    EXPECT_EQ(look.textBgImage, "textbox.png");
    EXPECT_EQ(look.textBgRect.x, 40);
    EXPECT_EQ(look.textBgRect.h, 200);
    EXPECT_EQ(look.textRect.x, 10);
    EXPECT_EQ(look.textRect.y, 20);
    EXPECT_EQ(look.textRect.w, 30);
    EXPECT_EQ(look.textRect.h, 40);
    EXPECT_EQ(look.roleNameRect.w, 7);
    EXPECT_FLOAT_EQ(look.textColour.b, 0.75f);
    EXPECT_FLOAT_EQ(look.roleNameColour.r, 1.0f);
    EXPECT_EQ(look.textFont, "Font.Small");
    EXPECT_EQ(look.roleNameFont, "Font.Title");
    // ShowImageSetting's six arguments fill three slots of two: 11 and 12 go to slot 0, and 31 and
    // 32 to slot 2, so [2][1] is 32.
    EXPECT_EQ(StoryScriptLibrary::imagePositions[0][0], 11);
    EXPECT_EQ(StoryScriptLibrary::imagePositions[2][1], 32);

    // Without a stage, SetText also updates only the record: the text font, the text rectangle and
    // the typewriter flag.
    ASSERT_EQ(run("GUI.SetText('Font.Normal', 1, 2, 3, 4, false)"), "");
    EXPECT_EQ(look.textFont, "Font.Normal");
    EXPECT_EQ(look.textRect.w, 3);
    EXPECT_FALSE(StoryScriptLibrary::typewriterEnabled);
}

namespace
{
    /// What differs in the library's process-wide state from a program that has just started: every number
    /// 0, every text empty, the typewriter on, no page cursor pending. Empty when nothing does.
    std::string differencesFromProgramStart()
    {
        std::string found;
        // Each failed check adds its name and "; ", so one string lists every difference and stays
        // empty when none occur.
        const auto expect = [&found](bool holds, const char* what) {
            if (!holds)
                found += std::string(what) + "; ";
        };
        const auto zero = [](const DialogAttribute::Rect& r) { return r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0; };
        // Only r, g and b are compared, since the start values checked here carry no alpha.
        const auto black = [](const DialogAttribute::Colour& c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f; };
        const DialogAttribute& look = StoryScriptLibrary::dialogAttribute;
        expect(zero(look.textRect), "text rectangle");
        expect(zero(look.textBgRect), "dialog box rectangle");
        expect(zero(look.roleNameRect), "speaker rectangle");
        expect(black(look.textColour), "text colour");
        expect(black(look.roleNameColour), "speaker colour");
        expect(look.textBgImage.empty(), "dialog box picture");
        expect(look.textFont.empty(), "text font");
        expect(look.roleNameFont.empty(), "speaker font");
        expect(StoryScriptLibrary::typewriterEnabled, "typewriter");
        expect(!StoryScriptLibrary::pageCursorPending, "page cursor");
        for (const auto& position : StoryScriptLibrary::imagePositions)
            expect(position[0] == 0 && position[1] == 0, "picture position");
        return found;
    }

    /// Runs in a program of its own: the state as the program's start left it, and resetState bringing it
    /// back after a chapter changed all of it. Ends that program with 0 when both hold.
    [[noreturn]] void checkInAFreshProgram()
    {
        // The state is read before this process changes anything, which gives its true start-up
        // values.
        std::string found = differencesFromProgramStart();
        // Every field is moved away from its start value, so a field that resetState skips shows
        // up in the second reading.
        StoryScriptLibrary::dialogAttribute.textRect = {1, 2, 3, 4};
        StoryScriptLibrary::dialogAttribute.textBgRect = {1, 2, 3, 4};
        StoryScriptLibrary::dialogAttribute.roleNameRect = {1, 2, 3, 4};
        StoryScriptLibrary::dialogAttribute.textColour = {0.5f, 0.5f, 0.5f};
        StoryScriptLibrary::dialogAttribute.roleNameColour = {0.5f, 0.5f, 0.5f};
        StoryScriptLibrary::dialogAttribute.textBgImage = "textbox.png";
        StoryScriptLibrary::dialogAttribute.textFont = "Font.Large";
        StoryScriptLibrary::dialogAttribute.roleNameFont = "Font.Large";
        StoryScriptLibrary::typewriterEnabled = false;
        StoryScriptLibrary::pageCursorPending = true;
        StoryScriptLibrary::imagePositions[2][1] = 80;
        StoryScriptLibrary::resetState();
        const std::string afterReset = differencesFromProgramStart();
        if (!afterReset.empty())
            found += "after resetState: " + afterReset;
        // The child's stderr carries the list of differences into the death-test output.
        std::fputs(found.c_str(), stderr);
        // std::_Exit ends the child at once, without destructors or exit handlers. The exit code
        // alone then reports the result.
        std::_Exit(found.empty() ? 0 : 1);
    }
}

// No fixture: the test program is started anew for the check, and nothing of the stage tests runs before it.
TEST(StoryScriptLibraryAtStart, stateShouldHoldItsProgramStartValuesInAFreshProgramAndAfterReset)
{
    // The "threadsafe" style starts the test binary again for the child and runs only this test.
    // The static state is therefore untouched by the fixture tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts any stderr, so the exit code alone decides the result.
    EXPECT_EXIT(checkInAFreshProgram(), ::testing::ExitedWithCode(0), "");
}

TEST_F(StoryScriptLibraryTest, musicShouldPlayLoopingWithItsFadeIn)
{
    // The 2000 ms fade-in given to Music appears in the recorded slide call.
    ASSERT_EQ(run("GUI.Music('story_tension.mp3', 2000)"), "");

    EXPECT_EQ(sound->currentMusic(), "story_tension.mp3");
    // Music files are opened under ../media/bgm/.
    EXPECT_THAT(music->calls, Contains("open ../media/bgm/story_tension.mp3"));
    EXPECT_THAT(music->calls, Contains(::testing::StartsWith("playLoop 0 30000 9999")));
    EXPECT_THAT(music->calls, Contains("slide 0 0 0 2000 100 100"));
}

TEST_F(StoryScriptLibraryTest, soundEffectShouldPlayOnce)
{
    ASSERT_EQ(run("GUI.SE('door.mp3')"), "");

    // Effects are opened under ../media/sound/ and played once, unlike music's looping play.
    EXPECT_THAT(effects->calls, Contains("open ../media/sound/door.mp3"));
    EXPECT_THAT(effects->calls, Contains("play"));
}

TEST_F(StoryScriptLibraryTest, soundFailuresShouldRaiseTheirLuaErrors)
{
    music->missing.insert("../media/bgm/lost.mp3");
    effects->missing.insert("../media/sound/lost.wav");

    EXPECT_THAT(run("GUI.Music('lost.mp3', 0)"), HasSubstr("play music fail:lost.mp3,error:"));
    // The name is recorded as the current music even though opening the file failed.
    EXPECT_EQ(sound->currentMusic(), "lost.mp3");
    EXPECT_THAT(run("GUI.SE('lost.wav')"), HasSubstr("play se fail:lost.wav,error:"));
    // With slides made to fail, CM reports its error instead of fading.
    music->slideWorks = false;
    EXPECT_THAT(run("GUI.CM(1000)"), HasSubstr("No Music Playing!"));
}

TEST_F(StoryScriptLibraryTest, changeMusicShouldFadeTheMusicOut)
{
    ASSERT_EQ(run("GUI.Music('story_calm.mp3', 0)"), "");

    ASSERT_EQ(run("GUI.CM(1500)"), "");

    // CM's 1500 ms appears in the recorded slide, applied to the music Music started.
    EXPECT_THAT(music->calls, Contains("slide 0 100 100 1500 0 0"));
}

TEST_F(StoryScriptLibraryTest, nextSceneShouldReplaceTheChapterFromItsFirstStatement)
{
    // A scratch folder is added as a resource location so that NextScene can find the new chapter
    // by name.
    const std::string folder = testpaths::makeScratchDir("library-chapter");
    std::ofstream(folder + "/NextOne.lua") << "GUI.Wait(1);GUI.Wait(2)";
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    script->loadScript("NextOne.lua", 0);
    // Pending statements are replaced, so the next step runs NextScene first. Wait(99) would
    // follow if NextScene did not replace the chapter.
    script->splitStatements("GUI.NextScene('NextOne.lua');GUI.Wait(99)");

    script->step();

    EXPECT_EQ(script->getScriptName(), "NextOne.lua");
    // After the switch, the new chapter's two statements are pending and none has run yet;
    // Wait(99) is gone.
    EXPECT_EQ(script->getStatementCount(), 0);
    ASSERT_EQ(script->getPendingStatements().size(), 2u);
    EXPECT_EQ(script->getPendingStatements().front(), "GUI.Wait(1)");
    Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(folder, "General");
}

struct BadCall
{
    // Lua source of one call with a wrong or missing argument.
    const char* statement;
    // Text the Lua error must contain.
    const char* error;
};

void PrintTo(const BadCall& c, std::ostream* out) { *out << c.statement; }

class BadArgumentTest : public StoryScriptLibraryTest, public ::testing::WithParamInterface<BadCall>
{
};

TEST_P(BadArgumentTest, wrongArgumentShouldRaiseLuasArgumentError)
{
    // A stage is opened, so the errors come from argument checks and not from the no-stage path.
    openStage();

    EXPECT_THAT(run(GetParam().statement), HasSubstr(GetParam().error));
    // A call that fails its argument check installs no wait.
    EXPECT_FALSE(script->isWaiting());
}

// Each error gives the position of the first bad argument in Lua's standard wording. For example,
// ShowImageSetting with five numbers fails on #6, the one that is missing.
INSTANTIATE_TEST_SUITE_P(
    Functions, BadArgumentTest,
    ::testing::Values(BadCall{"GUI.Music({}, 0)", "bad argument #1 to 'Music'"},
                      BadCall{"GUI.Music('a.mp3')", "bad argument #2 to 'Music'"},
                      BadCall{"GUI.SE()", "bad argument #1 to 'SE'"},
                      BadCall{"GUI.CM('soon')", "bad argument #1 to 'CM'"},
                      BadCall{"GUI.ShowImageSetting(1, 2, 3, 4, 5)", "bad argument #6 to 'ShowImageSetting'"},
                      BadCall{"GUI.ShowImage('a.png', 'left', 0)", "bad argument #2 to 'ShowImage'"},
                      BadCall{"GUI.ShowImage('a.png', 1)", "bad argument #3 to 'ShowImage'"},
                      BadCall{"GUI.ShowText(nil, 1)", "bad argument #1 to 'ShowText'"},
                      BadCall{"GUI.ShowText('a')", "bad argument #2 to 'ShowText'"},
                      BadCall{"GUI.SetText('Font.Normal', 1, 2, 3)", "bad argument #5 to 'SetText'"},
                      BadCall{"GUI.ShowRoleName({})", "bad argument #1 to 'ShowRoleName'"},
                      BadCall{"GUI.SetTextBgImage()", "bad argument #1 to 'SetTextBgImage'"},
                      BadCall{"GUI.SetTextBgRect(1, 2, 3)", "bad argument #4 to 'SetTextBgRect'"},
                      BadCall{"GUI.SetTextRect('x', 2, 3, 4)", "bad argument #1 to 'SetTextRect'"},
                      BadCall{"GUI.SetRoleNameRect(1, 2, {}, 4)", "bad argument #3 to 'SetRoleNameRect'"},
                      BadCall{"GUI.SetUITextColor(1, 2)", "bad argument #3 to 'SetUITextColor'"},
                      BadCall{"GUI.SetRoleNameColor('red', 0, 0)", "bad argument #1 to 'SetRoleNameColor'"},
                      BadCall{"GUI.SetFont('Font.Small')", "bad argument #2 to 'SetFont'"},
                      BadCall{"GUI.SetDialogVisible(true)", "bad argument #1 to 'SetDialogVisible'"},
                      BadCall{"GUI.Wait()", "bad argument #1 to 'Wait'"},
                      BadCall{"GUI.NextScene(nil)", "bad argument #1 to 'NextScene'"}));

TEST_F(StoryScriptLibraryTest, textFromScriptsShouldReachTheStageAsUnicode)
{
    openStage();

    // A false sixth argument turns the typewriter off, so the whole text appears at once.
    ASSERT_EQ(run("GUI.SetText('Font.Large', 40, 56, 1120, 128, false)"), "");
    ASSERT_EQ(run("GUI.ShowText('“守住北门！”——凯', 0)"), "");
    ASSERT_EQ(run("GUI.ShowRoleName('老队长·格伦')"), "");
    // ShowRoleName installs a wait, and these frames let it end before the widgets are read.
    framesUntilNotWaiting(1);

    // Typographic quotes, dashes and the middle dot come back unchanged after passing from Lua's
    // UTF-8 through the stage.
    EXPECT_EQ(shownText(), "“守住北门！”——凯");
    EXPECT_EQ(widget<MyGUI::EditBox>("RoleName")->getOnlyText().asUTF8(), "老队长·格伦");
}

TEST_F(StoryScriptLibraryTest, resetShouldRunAVGInitWhichSetsTheDialogLook)
{
    // Opening the stage resets it, and the reset runs AVGInit, which fills the record read below.
    openStage();

    const DialogAttribute& look = StoryScriptLibrary::dialogAttribute;
    EXPECT_EQ(look.textBgImage, "textbox.png");
    EXPECT_EQ(look.textFont, "Font.Large");
    // The dialog box takes its coordinates from the record AVGInit filled, not from fixed values.
    EXPECT_EQ(widget("TextBoxBG")->getCoord(), MyGUI::IntCoord(look.textBgRect.x, look.textBgRect.y,
                                                               look.textBgRect.w, look.textBgRect.h));
    EXPECT_EQ(widget<MyGUI::ImageBox>("TextBoxBG")->_getTextureName(), "textbox.png");
    EXPECT_EQ(widget("EffectLayer")->getSize(), MyGUI::IntSize(1280, 720));
    EXPECT_EQ(widget("BackGroundGroup")->getSize(), MyGUI::IntSize(1280, 720));
    EXPECT_FALSE(widget("TextCursor")->getVisible());
    // No critical log line mentions AVGInit, so the reset script ran without reported errors.
    EXPECT_FALSE(log->hasCritical("AVGInit"));
}
