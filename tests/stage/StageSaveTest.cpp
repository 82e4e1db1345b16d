/*
 * Drives the story stage through the StageTest fixture, which supplies frame stepping, clicks, key
 * presses, a data store, a script runner, a music call recorder and a log. StageSaveTest writes
 * three small Lua chapters into a scratch folder and registers it as an Ogre resource location.
 * Its helpers play a chapter to its page cursor, open the save/load window, pick a slot, confirm
 * and step frames until the window's closing fade ends. The tests check four things: the record
 * stored under GameData/StoryData when Save is clicked, the restore a load performs, how the
 * window's opener link survives stages being closed, and that animations, held Ctrl and clicks
 * stand still behind windows and go on after them. Parametrized suites repeat one check over
 * damaged slots, load paths, window openers, stage buttons and running animations.
 */
#include "StageTest.h"

#include "states/GameState.h"
#include "gui/GUIMenu.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUISLWindow.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISceneFactory.h"
#include "gui/GUISystem.h"
#include "platform/TextConverter.h"
#include "support/TestPaths.h"

#include <MyGUI.h>
#include <OgreResourceGroupManager.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

using ::testing::Contains;
using ::testing::Not;

// The story stage with the save/load window and the system menu: its buttons, the stage record it saves,
// the restore after a load, and the chapter going on after the window.
namespace
{
    // File name the story state is asked to play; the saved ScriptName must equal it.
    const char* const Chapter = "StageSaveTestChapter.lua";
    // Statement 4 is the page the tests save on; statement 5 marks that the chapter went on after it.
    const char* const ChapterText = "GUI.ShowImage('bg_castle_hall.jpg', 4, 0);\n"
                                    "GUI.ShowImage('char_knight.png', 1, 0);\n"
                                    "GUI.ShowRoleName('艾德温');\n"
                                    "GUI.Music('story_calm.mp3', 0);\n"
                                    "GUI.ShowText('城墙上的风很冷。', 2);\n"
                                    "DataLib.SetData('GameData/StoryData/TestMark', 'I', 5);\n"
                                    "GUI.ShowText('第二页。', 2)";
    // The text of statement 5; both the saved Text record and the text box are compared against
    // it.
    const char* const PageText = "城墙上的风很冷。";
    // A page that waits to be cleared, then the next page.
    const char* const ClearingChapter = "StageSaveTestClearing.lua";
    // Statement 2 is the ClearText wait, so playToCursor on this chapter stops with a statement
    // count of 2.
    const char* const ClearingChapterText = "GUI.ShowText('旧的一页。', 1);\n"
                                            "GUI.ClearText();\n"
                                            "GUI.ShowText('新的一页。', 1)";
    // A line that is cut off by a wait, as a chapter may write it; statement 3 marks that the chapter went on.
    const char* const CutOffChapter = "StageSaveTestCutOff.lua";
    // ShowText with wait mode 0 lets the chapter reach GUI.Wait while the line is still typing;
    // the test that opens the save window in that gap uses this.
    const char* const CutOffChapterText = "GUI.ShowText('在我亲眼看到烽烟之前——', 0);\n"
                                          "GUI.Wait(2500);\n"
                                          "DataLib.SetData('GameData/StoryData/TestMark', 'I', 3);\n"
                                          "GUI.ShowText('门开了。', 2)";

    // Fixture for every test below; the parametrized suites derive from it so they share its
    // chapter files and helpers.
    class StageSaveTest : public StageTest
    {
    protected:
        // The base SetUp runs first because the resource group manager and the rest of the fixture
        // must exist before the folder is registered.
        void SetUp() override
        {
            StageTest::SetUp();
            folder = testpaths::makeScratchDir("stage-chapter");
            // Each ofstream is a temporary destroyed at the end of its statement, so the file is
            // closed and its text flushed before the folder is added as a location.
            std::ofstream(folder + "/" + Chapter) << ChapterText;
            std::ofstream(folder + "/" + ClearingChapter) << ClearingChapterText;
            std::ofstream(folder + "/" + CutOffChapter) << CutOffChapterText;
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
        }

        void TearDown() override
        {
            // Undoes SetUp in reverse order: the location is removed before the base fixture tears
            // down what it set up.
            Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(folder, "General");
            StageTest::TearDown();
        }

        /// The story state with chapter, played until the stage shows its cursor.
        void playToCursor(const char* chapter)
        {
            // The state change creates a new stage, so the stage pointer is looked up again right
            // after it.
            states->changeState(chapter, GameState::Story);
            stage = GUIStage::find();
            ASSERT_NE(stage, nullptr);
            // Up to 400 frames of 50 ms, that is 20 seconds of game time; the loop ends as soon as
            // the page cursor shows.
            for (int i = 0; i < 400 && !widget("TextCursor")->getVisible(); ++i)
                frame(50);
            // An ASSERT here returns only from this helper, so a caller that must stop on failure
            // checks the state it needs itself.
            ASSERT_TRUE(widget("TextCursor")->getVisible());
        }

        /// Loads slot through the stage's Load button; `stage` is the new stage then, and the returned window
        /// is still closing.
        GUISLWindow* loadSlot(int slot) { return loadSlotThrough(widget("LoadButton"), slot); }

        /// The same through any button that opens the load window (the main menu's, the system menu's).
        GUISLWindow* loadSlotThrough(MyGUI::Widget* loadButton, int slot)
        {
            // The window starts its opening fade here; its slot rows and Yes button are clicked
            // only after fadedInWindow has stepped it to rest.
            click(loadButton);
            GUISLWindow* window = fadedInWindow();
            // fadedInWindow has already recorded the failure, so the caller only sees the null and
            // stops.
            if (window == nullptr)
                return nullptr;
            click(window->getSlotText(slot));
            click(widgetOf<MyGUI::Button>(window, "YesButton"));
            // A load replaces the stage, so the old pointer must not be used again; the fixture's
            // stage is refreshed to the new one.
            stage = GUIStage::find();
            EXPECT_NE(stage, nullptr);
            return window;
        }

        /// Saves into slot 1 from the stage, then loads slot 1 again; the load window is still closing.
        GUISLWindow* saveAndLoadAgain()
        {
            // Save writes the stage record and opens the window in save mode; confirmSlot then
            // writes slot 1 and waits until the window is gone before the load starts.
            click(widget("SaveButton"));
            confirmSlot(1);
            return loadSlot(1);
        }

        /// The story state with the test chapter, played up to its first page with the page cursor shown.
        void playToFirstPage()
        {
            playToCursor(Chapter);
            // Five statements have run: the two pictures, the name, the music and the first page,
            // which now waits for its click.
            ASSERT_EQ(script->getStatementCount(), 5);
        }

        GUISLWindow* openWindow()
        {
            // The dynamic_cast turns both "no such scene" and "a scene of another class" into
            // nullptr, which callers test for.
            return dynamic_cast<GUISLWindow*>(gui().findScene(GUISLWindow::SceneType));
        }

        /// The open window, faded in.
        GUISLWindow* fadedInWindow()
        {
            GUISLWindow* window = openWindow();
            EXPECT_NE(window, nullptr);
            // A negative count means the window never came to rest; EXPECT rather than ASSERT
            // still lets the window be returned.
            EXPECT_GE(screenFramesUntilIdle(5), 0);
            return window;
        }

        /// Screen frames of 5 ms until the window has closed itself.
        void untilWindowClosed()
        {
            // Up to 1000 screen frames of 5 ms; the window destroys itself at the end of its fade,
            // after which findScene no longer returns it.
            for (int i = 0; i < 1000 && openWindow() != nullptr; ++i)
                screenFrame(5);
            ASSERT_EQ(openWindow(), nullptr);
        }

        /// Picks slot and confirms with Yes, then lets the closing fade run to its end.
        void confirmSlot(int slot)
        {
            // The window must be at rest first: the slot rows and buttons are clicked only after
            // the opening fade.
            GUISLWindow* window = fadedInWindow();
            ASSERT_NE(window, nullptr);
            click(window->getSlotText(slot));
            click(widgetOf<MyGUI::Button>(window, "YesButton"));
            untilWindowClosed();
        }

        /// Frames of 1 ms until the clearing chapter shows its second page; 500 when it never does.
        int millisecondFramesUntilTheNextPage()
        {
            // At normal speed the five characters of the next page take far more than 30 frames of
            // 1 ms, so the tests read a count under 30 as skipping; 500 means the page never came.
            int frames = 0;
            for (; frames < 500 && shownText() != "新的一页。"; ++frames)
                frame(1);
            return frames;
        }

        // Closes the open window with No, so nothing is saved or loaded, then waits until it is
        // gone.
        void cancelWindow()
        {
            GUISLWindow* window = fadedInWindow();
            ASSERT_NE(window, nullptr);
            click(widgetOf<MyGUI::Button>(window, "NoButton"));
            untilWindowClosed();
        }

        // Scratch folder holding the chapters; set in SetUp and removed as a resource location in
        // TearDown.
        std::string folder;
    };
}

// The record is checked right after the click with no frame stepped, so it must be written by the
// click itself, before the window fades in.
TEST_F(StageSaveTest, saveButtonShouldWriteTheWholeStageRecordAndOpenTheSaveWindow)
{
    playToFirstPage();

    click(widget("SaveButton"));

    // The window exists at once; the stage and the window each point to the other.
    GUISLWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isSaveMode());
    EXPECT_EQ(window->getOpener(), stage);
    EXPECT_EQ(stage->getSLWindow(), window);
    // "AVG" is the game state the story resumes in; the unresumable-slot cases below change or
    // drop this value.
    EXPECT_EQ(stored("GameData/StoryData/GameState"), "AVG");
    EXPECT_EQ(stored("GameData/StoryData/BackGroundName"), "bg_castle_hall.jpg");
    EXPECT_EQ(stored("GameData/StoryData/LeftName"), "char_knight.png");
    // The chapter put nothing in the middle, so the middle slot is stored as an empty name.
    EXPECT_EQ(stored("GameData/StoryData/MidName"), "");
    Ogre::Vector3 position;
    Ogre::Vector3 size;
    ASSERT_TRUE(data->getVector3("GameData/StoryData/LeftPosition", position));
    ASSERT_TRUE(data->getVector3("GameData/StoryData/LeftSize", size));
    // The left picture's place and size are stored as vectors with z at 0; after a load they come
    // back as the widget coordinate (30, 80, 420, 640).
    EXPECT_EQ(position, Ogre::Vector3(30, 80, 0));
    EXPECT_EQ(size, Ogre::Vector3(420, 640, 0));
    EXPECT_EQ(stored("GameData/StoryData/Text"), PageText);
    EXPECT_EQ(stored("GameData/StoryData/RoleName"), "艾德温");
    int cursorType = -1;
    int line = -1;
    EXPECT_TRUE(data->getInt("GameData/StoryData/TextCursorType", cursorType));
    // Cursor type 1 is the page cursor this chapter's first page shows; a page that waits to be
    // cleared gives 0 (see the clear-wait test).
    EXPECT_EQ(cursorType, 1);
    EXPECT_EQ(stored("GameData/StoryData/ScriptName"), Chapter);
    EXPECT_TRUE(data->getInt("GameData/StoryData/ScriptLine", line));
    // The stored line is the statement count at the save, 5, so a load goes on with statement 6.
    EXPECT_EQ(line, 5);
    EXPECT_EQ(stored("GameData/StoryData/MusicName"), "story_calm.mp3");
}

// No is clicked after the Save click, so the record written by the click stays while nothing is
// written to a slot.
TEST_F(StageSaveTest, cancelledSaveWindowShouldKeepTheRecordAndLetThePageWait)
{
    playToFirstPage();
    click(widget("SaveButton"));

    cancelWindow();

    // Closing the window cuts the stage's link to it.
    EXPECT_EQ(stage->getSLWindow(), nullptr);
    EXPECT_EQ(stored("GameData/StoryData/Text"), PageText);
    EXPECT_TRUE(script->isWaiting()) << "the page still waits for its click";
    EXPECT_TRUE(widget("TextCursor")->getVisible());
}

TEST_F(StageSaveTest, loadShouldRestoreTheStageAndGoOnWithTheStatementAfterTheSavedOne)
{
    playToFirstPage();
    click(widget("SaveButton"));
    confirmSlot(1);
    // The story moves on before the saved game is loaded again.
    click(widget("EffectLayer"));
    for (int i = 0; i < 40; ++i)
        frame(100);
    // No ClearText comes between the pages, so the second page is appended to the first.
    ASSERT_EQ(shownText(), std::string(PageText) + "第二页。");
    // Statement 6 has run, so the data now differs from the saved game.
    ASSERT_EQ(stored("GameData/StoryData/TestMark"), "5");
    // Cleared so that only the calls made by the load are checked.
    music->calls.clear();

    GUISLWindow* window = loadSlot(1);

    // The old stage is gone; the new one shows the saved page at once and owns the window now.
    ASSERT_NE(window, nullptr);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(window->getOpener(), stage);
    EXPECT_EQ(stage->getSLWindow(), window);
    // The saved page shows at once, without typing, while the cursor stays hidden until the
    // chapter goes on.
    EXPECT_EQ(shownText(), PageText);
    EXPECT_EQ(widget<MyGUI::EditBox>("RoleName")->getOnlyText().asUTF8(), "艾德温");
    EXPECT_EQ(widget<MyGUI::ImageBox>("BackGround")->_getTextureName(), "bg_castle_hall.jpg");
    EXPECT_EQ(widget<MyGUI::ImageBox>("LeftLayer")->_getTextureName(), "char_knight.png");
    EXPECT_EQ(widget("LeftLayer")->getCoord(), MyGUI::IntCoord(30, 80, 420, 640));
    EXPECT_EQ(widget<MyGUI::ImageBox>("MidLayer")->_getTextureName(), "");
    EXPECT_FALSE(widget("TextCursor")->getVisible());
    EXPECT_EQ(widget("TextBoxBG")->getCoord(), MyGUI::IntCoord(40, 506, 1200, 200)) << "\"AVGInit\" ran again";
    EXPECT_THAT(music->calls, Contains("open ../media/bgm/story_calm.mp3"));
    EXPECT_THAT(music->calls, Contains("slide 0 0 0 1000 100 100")) << "the music fades in over a second";
    EXPECT_EQ(stored("GameData/StoryData/TestMark"), "<none>") << "the loaded game does not have it";

    // Nothing runs until the window has faded out.
    frame(0);
    EXPECT_EQ(stored("GameData/StoryData/TestMark"), "<none>");
    untilWindowClosed();
    EXPECT_EQ(stage->getSLWindow(), nullptr);
    // The load put the script back to statement 5, the line it was saved on.
    EXPECT_EQ(script->getStatementCount(), 5);

    // The first frame after the window has gone runs statement 6, which sets the mark again.
    frame(0);
    EXPECT_EQ(stored("GameData/StoryData/TestMark"), "5") << "the statement after the saved one ran first";
    for (int i = 0; i < 40; ++i)
        frame(100);
    // The saved page is followed only by the second page, so statement 5 did not run again after
    // the load.
    EXPECT_EQ(shownText(), std::string(PageText) + "第二页。") << "the saved page was not shown again";
}

// Faults mended: loading a damaged slot on the story stage closed the window as if nothing had been chosen, only
// the log saying why; and a well-formed save naming no state this game resumes (or a story whose chapter is
// gone) replaced the story's data and left the running chapter on an empty stage, reported as loaded.
struct StageUnresumableCase
{
    // Used as the suffix of the test name and by PrintTo in failure messages.
    const char* name;
    // Written byte for byte into slot 2; each case is read by the load as damaged or not
    // resumable.
    const char* content;
};

// gtest finds this PrintTo by argument-dependent lookup and prints only the case's name instead of
// its raw content.
void PrintTo(const StageUnresumableCase& c, std::ostream* out) { *out << c.name; }

// Empty: the fixture comes from StageSaveTest and the parameter from WithParamInterface.
class StageLoadOfAnUnresumableSlot : public StageSaveTest, public ::testing::WithParamInterface<StageUnresumableCase>
{
};

TEST_P(StageLoadOfAnUnresumableSlot, shouldTellThePlayerAndLeaveTheStoryAsItWas)
{
    playToFirstPage();
    // Slot 2 under the fixture's scratch folder; slot 1 stays untouched.
    const std::string slot = scratch + "/save/save2.xml";
    std::filesystem::create_directories(scratch + "/save");
    const std::string content(GetParam().content);
    // Binary mode keeps the bytes exactly as given, so the comparison at the end can ask for the
    // very same file.
    std::ofstream(slot, std::ios::binary) << content;
    // A value only the running story has; if the load replaced the data, it would be gone.
    data->setString("GameData/StoryData/Marker", std::string("this story's"), true);
    // Kept to check that the load did not replace the stage.
    GUIStage* before = stage;

    click(widget("LoadButton"));
    GUISLWindow* window = fadedInWindow();
    ASSERT_NE(window, nullptr);
    // The load window reads each slot when it opens, and for each case here it shows the BadFile
    // string in slot 2's row.
    EXPECT_EQ(window->getSlotText(2)->getCaption().asUTF8(), strings->getString("BadFile")) << "the row is marked";
    click(window->getSlotText(2));
    click(widgetOf<MyGUI::Button>(window, "YesButton"));
    // 20 screen frames of 5 ms give the load its attempt and the notice time to appear.
    for (int i = 0; i < 20; ++i)
        screenFrame(5);
    auto* notice = dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType));
    ASSERT_NE(notice, nullptr) << "the player is told";
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(notice, "Caption")->getCaption().asUTF8(), strings->getString("LoadFailed"));
    // The notice opens over the load window, which stays open until the notice is answered.
    EXPECT_EQ(openWindow(), window) << "the window waits behind the notice";
    // Answering the notice lets the load window close; untilWindowClosed then waits for its fade.
    click(widgetOf(notice, "Yes"));
    untilWindowClosed();

    EXPECT_EQ(GUIStage::find(), before) << "the same stage";
    EXPECT_EQ(stored("GameData/StoryData/Marker"), "this story's") << "the story's own data";
    EXPECT_EQ(shownText(), PageText);
    EXPECT_EQ(script->getStatementCount(), 5);
    EXPECT_TRUE(script->isWaiting()) << "the page still waits for its click";
    EXPECT_TRUE(log->hasCritical("Cannot load the saved game"));
    std::ifstream kept(slot, std::ios::binary);
    // Reading the whole file with stream iterators compares every byte with what was written.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), content) << "the slot file stays";

    // Answering the page's wait shows that the chapter still runs after the failed load.
    click(widget("EffectLayer"));
    ASSERT_GE(framesUntilNotWaiting(100), 0);
    frame(0);
    EXPECT_EQ(stored("GameData/StoryData/TestMark"), "5") << "the chapter goes on";
}

// Four cases: unreadable bytes, a record with no GameState, a GameState of "Camp", and an "AVG"
// save naming a chapter that was never written to the folder. The lambda makes each case's name
// the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Slots, StageLoadOfAnUnresumableSlot,
    ::testing::Values(
        StageUnresumableCase{"Binary", "\x89PNG binary\xff"},
        StageUnresumableCase{"NoState", "<GameData><StoryData><ScriptName value=\"StageSaveTestChapter.lua\" "
                                        "type=\"String\"/></StoryData></GameData>"},
        StageUnresumableCase{"UnknownState", "<GameData><StoryData><GameState value=\"Camp\" type=\"String\"/>"
                                             "</StoryData></GameData>"},
        StageUnresumableCase{"MissingChapter", "<GameData><StoryData><GameState value=\"AVG\" type=\"String\"/>"
                                               "<ScriptName value=\"Chapter9.lua\" type=\"String\"/></StoryData></GameData>"}),
    [](const ::testing::TestParamInfo<StageUnresumableCase>& info) { return std::string(info.param.name); });

// The page is ten copies of one sentence, long enough that 20 frames of 100 ms show only part of
// it.
TEST_F(StageSaveTest, savingWhileTypingShouldStoreTheWholeTextAndTypingShouldGoOnAfterTheWindow)
{
    openStage();
    std::string page;
    for (int i = 0; i < 10; ++i)
        page += "远处的烽火一座接一座地燃起，";
    ASSERT_EQ(run("GUI.ShowText('" + page + "', 1)"), "");
    for (int i = 0; i < 20; ++i)
        frame(100);
    const std::string typedSoFar = shownText();

    click(widget("SaveButton"));
    // Read right after the click, before any frame, so the record holds what was written at the
    // click.
    const std::string saved = stored("GameData/StoryData/Text");
    // Saving does not jump the box to the end of the line; the stage keeps typing.
    EXPECT_EQ(shownText(), typedSoFar) << "the box shows what it showed";
    EXPECT_EQ(stage->getAnimState(), GUIStage::Typing);
    // The saved text carries line breaks the page itself lacks; with them removed it must equal
    // the whole page, not just the typed part.
    std::u16string savedWithoutBreaks;
    for (char16_t c : platform::TextConverter::utf8ToUtf16(saved))
        if (c != u'\n')
            savedWithoutBreaks += c;
    EXPECT_EQ(savedWithoutBreaks, platform::TextConverter::utf8ToUtf16(page));
    // At least one line break was stored.
    EXPECT_NE(saved.find('\n'), std::string::npos);

    GUISLWindow* window = fadedInWindow();
    for (int i = 0; i < 10; ++i)
        frame(100);
    // 10 frames of 100 ms with the window open show not one more character.
    EXPECT_EQ(shownText(), typedSoFar) << "typing stands still while the window is open";
    click(widgetOf<MyGUI::Button>(window, "NoButton"));
    untilWindowClosed();
    // After the window is gone the stage is the active scene again, which lets typing resume.
    EXPECT_EQ(gui().getActiveScene(), stage) << "typing goes on after the window";
    ASSERT_GE(framesUntilNotWaiting(100), 0);
    // The finished page, with its line breaks, equals the saved text.
    EXPECT_EQ(shownText(), saved) << "typed to the end, the page is what was saved";
}

TEST_F(StageSaveTest, crossFadeRunningWhenTheSaveWindowOpenedShouldStayWhereItStoodAndTheChapterGoOn)
{
    openStage();
    // A middle picture with a 1000 ms cross-fade; 30 frames of 10 ms bring it about 300 ms in.
    ASSERT_EQ(run("GUI.ShowImage('char_mage.png', 2, 1000)"), "");
    for (int i = 0; i < 30; ++i)
        frame(10);
    const float partnerAlpha = widget("MidLayerUniversal")->getAlpha();
    // The new picture is clearly part-way in, so a frozen alpha can be told from one reset to 0.
    ASSERT_GT(partnerAlpha, 0.2f);

    click(widget("SaveButton"));
    cancelWindow();

    // After the window the stage is at rest, and the cross-fade keeps the alpha it had when the
    // window opened.
    EXPECT_TRUE(stage->isIdle());
    EXPECT_EQ(widget("MidLayerUniversal")->getAlpha(), partnerAlpha);
    EXPECT_TRUE(widget("MidLayerUniversal")->getVisible());
    // Another frame changes neither the alpha nor the chapter's progress, which is no longer held
    // by the cross-fade.
    frame(10);
    EXPECT_FALSE(script->isWaiting());
    EXPECT_EQ(widget("MidLayerUniversal")->getAlpha(), partnerAlpha);

    // A picture shown at once over it is whole.
    ASSERT_EQ(run("GUI.ShowImage('char_captain.png', 2, 0)"), "");
    EXPECT_EQ(widget("MidLayer")->getAlpha(), 1.0f);
    // A picture shown with no fade hides the layer that held the stopped cross-fade.
    EXPECT_FALSE(widget("MidLayerUniversal")->getVisible());
}

TEST_F(StageSaveTest, stageClosedDuringTheWindowsClosingFadeShouldNotStayItsOpener)
{
    openStage();
    click(widget("SaveButton"));
    // No starts the closing fade; one screen frame later the window still exists.
    GUISLWindow* window = fadedInWindow();
    click(widgetOf<MyGUI::Button>(window, "NoButton"));
    screenFrame(5);
    ASSERT_EQ(openWindow(), window) << "the window is fading out";

    // The stage is closed while its window fades out.
    gui().destroyScene(GUIStage::Type);

    // The window then names itself as its opener, so nothing points to the closed stage.
    EXPECT_EQ(window->getOpener(), window);
    // The window still finishes its fade and closes with no stage.
    untilWindowClosed();
}

TEST_F(StageSaveTest, stageThatTookTheWindowOverAfterALoadShouldLetItGoWhenClosed)
{
    playToFirstPage();
    // After the load the new stage owns the still-closing window.
    GUISLWindow* window = saveAndLoadAgain();
    ASSERT_NE(window, nullptr);
    // The opener is the stage found now, not the one that opened the window.
    ASSERT_EQ(window->getOpener(), GUIStage::find());

    gui().destroyScene(GUIStage::Type);

    // Closing that new stage also leaves the window as its own opener.
    EXPECT_EQ(window->getOpener(), window);
    untilWindowClosed();
}

TEST_F(StageSaveTest, closingTheStageShouldFadeTheMusicOutOverASecond)
{
    openStage();
    // Music is started with no fade, and the recorder is cleared so only the closing's calls
    // remain.
    ASSERT_EQ(run("GUI.Music('story_tension.mp3', 0)"), "");
    music->calls.clear();

    gui().destroyScene(GUIStage::Type);

    // Closing the stage asks the music to slide out; the test name gives the length as one second.
    EXPECT_THAT(music->calls, Contains("slide 0 100 100 1000 0 0"));
}

TEST_F(StageSaveTest, restoreShouldStartNoMusicForNone)
{
    openStage();
    // "none" in the record names no music.
    data->setString("GameData/StoryData/MusicName", std::string("none"), true);
    music->calls.clear();

    // Called directly, with no window or load around it.
    stage->restoreFromSaveData();

    EXPECT_THAT(music->calls, Not(Contains(::testing::StartsWith("open"))));
}

TEST_F(StageSaveTest, hideButtonShouldFadeTheDialogOutAndInWithButtonsDisabledMeanwhile)
{
    openStage();
    // Hide starts the dialog fade at once; the stage buttons stay disabled until it ends.
    click(widget("HideButton"));

    EXPECT_FALSE(stage->isDialogVisible());
    EXPECT_EQ(stage->getAnimState(), GUIStage::DialogFade);
    EXPECT_FALSE(stage->areButtonsEnabled());
    // 101 or 102 screen frames of 5 ms, that is 505 to 510 ms, with one frame allowed for where
    // the fade ends.
    const int steps = screenFramesUntilIdle(5);
    EXPECT_GE(steps, 101);
    EXPECT_LE(steps, 102);
    // Once faded out, the dialog box is hidden and the buttons answer again.
    EXPECT_FALSE(widget("TextBoxBG")->getVisible());
    EXPECT_TRUE(stage->areButtonsEnabled());

    click(widget("HideButton"));
    // The second click shows the box at once and fades it in over the same number of frames,
    // ending fully opaque.
    EXPECT_TRUE(widget("TextBoxBG")->getVisible());
    EXPECT_GE(screenFramesUntilIdle(5), 101);
    EXPECT_TRUE(stage->isDialogVisible());
    EXPECT_EQ(widget("TextBoxBG")->getAlpha(), 1.0f);
}

TEST_F(StageSaveTest, systemButtonShouldShowTheSystemMenu)
{
    openStage();

    // The stage button only has to bring the system menu up; no frame is stepped.
    click(widget("SystemButton"));

    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isShown());
}

TEST_F(StageSaveTest, keysShouldNotTurnPagesBehindTheSystemMenu)
{
    openStage();
    // ClearText makes the stage wait for a click or a key.
    ASSERT_EQ(run("GUI.ClearText()"), "");
    click(widget("SystemButton"));

    // Return would answer the wait, and Ctrl would skip; both are pressed while the menu is open.
    press(OIS::KC_RETURN);
    press(OIS::KC_LCONTROL);
    frame();

    // The stage recorded no click and the wait is still on.
    EXPECT_FALSE(stage->isClicked());
    EXPECT_TRUE(script->isWaiting());
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr);
    // Restart closes the menu and returns to the game; then Space answers the wait.
    click(widgetOf<MyGUI::Button>(menu, "MenuRestartButton"));
    press(OIS::KC_SPACE);
    frame();
    EXPECT_FALSE(script->isWaiting()) << "back in the game, keys answer again";
}

TEST_F(StageSaveTest, stageAnimationLeftStandingByTheSystemMenusWindowShouldGoOnAfterIt)
{
    openStage();
    // A background cross-fade of 1000 ms is started and stepped 10 ms before the menu opens.
    ASSERT_EQ(run("GUI.ShowImage('bg_black.jpg', 4, 1000)"), "");
    frame(10);
    click(widget("SystemButton"));
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr);
    // The menu's Save opens the window over the menu; cancelling it returns to the menu, and
    // Restart then closes the menu.
    click(widgetOf<MyGUI::Button>(menu, "MenuSaveButton"));
    cancelWindow();
    click(widgetOf<MyGUI::Button>(menu, "MenuRestartButton"));

    // At least 100 frames of 10 ms pass before the chapter stops waiting, so the cross-fade went
    // on after the menu.
    EXPECT_GE(framesUntilNotWaiting(10), 100) << "the cross-fade runs to its end";
    EXPECT_EQ(widget<MyGUI::ImageBox>("BackGround")->_getTextureName(), "bg_black.jpg");
}

// Fault mended: a page saved while it waited for the click that clears it cleared itself about a second after
// the load, and the next line typed on, instead of waiting for that click again.
struct ClearWaitLoadCase
{
    // Used as the suffix of the test name and by PrintTo.
    const char* name;
    bool fromMainMenu; // else from the stage's own Load button
};

// Prints the case as its name in gtest messages.
void PrintTo(const ClearWaitLoadCase& c, std::ostream* out) { *out << c.name; }

// Empty: the parameter selects which load button is used.
class StageLoadedAtAClearWait : public StageSaveTest, public ::testing::WithParamInterface<ClearWaitLoadCase>
{
};

TEST_P(StageLoadedAtAClearWait, pageShouldWaitForItsClickAgainAndGoWithIt)
{
    playToCursor(ClearingChapter);
    // Statement 2 is the ClearText the page waits on; the game is saved here.
    ASSERT_EQ(script->getStatementCount(), 2);
    click(widget("SaveButton"));
    confirmSlot(1);
    if (GetParam().fromMainMenu)
    {
        // An empty chapter name with the Menu state leaves the story for the main menu; 20 ms
        // screen frames let it come to rest.
        states->changeState("", GameState::Menu);
        ASSERT_GE(screenFramesUntilIdle(20), 0);
        // The main menu's "Load" opens the same window; loadSlotThrough then picks slot 1 as the
        // stage's button does.
        ASSERT_NE(loadSlotThrough(widgetOf(gui().findScene(GUIMenu::SceneType), "Load"), 1), nullptr);
    }
    else
        ASSERT_NE(loadSlot(1), nullptr);
    EXPECT_EQ(shownText(), "旧的一页。") << "the saved page shows while the window closes";
    untilWindowClosed();

    // 50 frames of 100 ms, five seconds, must not clear the page by themselves.
    for (int i = 0; i < 50; ++i)
        frame(100);
    EXPECT_EQ(shownText(), "旧的一页。") << "five seconds on, the page still waits";
    EXPECT_TRUE(script->isWaiting());
    EXPECT_TRUE(widget("TextCursor")->getVisible()) << "with its mark";
    // Cursor type 0 is what a page waiting to be cleared shows, as against 1 for a page cursor.
    EXPECT_EQ(stage->getCursorType(), 0) << "the mark of a page that waits to be cleared";

    // The click answers the wait; ten more frames of 100 ms let the new page type out.
    click(widget("EffectLayer"));
    ASSERT_GE(framesUntilNotWaiting(100), 0);
    for (int i = 0; i < 10; ++i)
        frame(100);
    EXPECT_EQ(shownText(), "新的一页。") << "the click cleared the page and the chapter went on";
}

// One case loads through the stage's own Load button, the other through the main menu after
// leaving the story.
INSTANTIATE_TEST_SUITE_P(Loads, StageLoadedAtAClearWait,
                         ::testing::Values(ClearWaitLoadCase{"FromTheStage", false},
                                           ClearWaitLoadCase{"FromTheMainMenu", true}),
                         [](const ::testing::TestParamInfo<ClearWaitLoadCase>& info) { return std::string(info.param.name); });

TEST_F(StageSaveTest, gameSavedAtAPageCursorShouldKeepThePageWhenTheChapterGoesOn)
{
    // Saved while the first page waits at its cursor; after the load and the closing fade, the box
    // still holds that page.
    playToCursor(Chapter);

    saveAndLoadAgain();
    untilWindowClosed();

    EXPECT_EQ(shownText(), PageText);
}

TEST_F(StageSaveTest, saveWindowOpenedBetweenALineAndTheWaitAfterItShouldOpenAnswerAndClose)
{
    // Played directly instead of by playToCursor, because the window must open before any cursor
    // shows.
    states->changeState(CutOffChapter, GameState::Story);
    stage = GUIStage::find();
    ASSERT_NE(stage, nullptr);
    frame(); // the line starts typing and waits for nothing
    // The line is still typing when Save is clicked.
    ASSERT_EQ(stage->getAnimState(), GUIStage::Typing);

    click(widget("SaveButton"));
    frame(); // the wait starts on the stage while the window begins to fade in
    GUISLWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    MyGUI::Button* yes = widgetOf<MyGUI::Button>(window, "YesButton");
    // The Yes button becomes enabled when the opening fade ends; up to 400 frames of 5 ms are
    // allowed for that.
    for (int i = 0; i < 400 && !yes->getEnabled(); ++i)
        frame(5);

    ASSERT_TRUE(yes->getEnabled()) << "the window has faded in";
    // Slot 4 is saved; the file must exist after the window has closed.
    click(window->getSlotText(4));
    click(yes);
    for (int i = 0; i < 400 && openWindow() != nullptr; ++i)
        frame(5);
    ASSERT_EQ(openWindow(), nullptr) << "the window has closed";
    EXPECT_TRUE(std::filesystem::exists(slotPath(4)));
    // The loop ends once statement 3 has set the mark, so the Wait that began during the fade-in
    // has run out.
    for (int i = 0; i < 100 && stored("GameData/StoryData/TestMark") == "<none>"; ++i)
        frame(20);
    EXPECT_EQ(stored("GameData/StoryData/TestMark"), "3") << "the chapter goes on";
}

// ---- A window whose opening or closing fade loses the active slot -----------------------------------------

namespace
{
    // The factory is registered under this type in SetUp, and the tests create and activate the
    // slot taker by it.
    constexpr int HudType = 5;

    /// Stands in for the battle HUD: a screen that takes the active slot and has nothing to do in its update.
    class SlotTaker : public GUIScene
    {
    public:
        // Built with no parent widget; every override does nothing, so the only effect of the
        // scene is taking the active slot.
        SlotTaker() : GUIScene(static_cast<MyGUI::Widget*>(nullptr), 1280, 720) {}
        void show(const std::string&) override {}
        void hide() override {}
        void update() override {}
        int getType() override { return HudType; }
    };

    class SlotTakerFactory : public GUISceneFactory
    {
    public:
        // Each call makes a new SlotTaker; both size arguments are ignored.
        GUIScene* create(int, int) override { return new SlotTaker(); }
    };

    // The three places from which the player can open the save/load window.
    enum class WindowOpener
    {
        MainMenu,
        SystemMenu,
        Stage
    };

    // Names a parametrized case and the opener it uses.
    struct OpenerCase
    {
        const char* name;
        WindowOpener opener;
    };

    // Prints the case as its name in gtest messages.
    void PrintTo(const OpenerCase& c, std::ostream* out) { *out << c.name; }

    // Registers the slot taker's factory and opens the window from each opener.
    class SaveWindowLosingTheSlot : public StageSaveTest, public ::testing::WithParamInterface<OpenerCase>
    {
    protected:
        void SetUp() override
        {
            StageSaveTest::SetUp();
            // Registered after the base SetUp, so the GUI system the fixture provides exists.
            gui().registerFactory(HudType, new SlotTakerFactory());
        }

        /// The window, opened as the player opens it from opener; it has not stepped its fade yet.
        GUISLWindow* openFrom(WindowOpener opener)
        {
            switch (opener)
            {
            // The main menu opens the window in load mode; the other two open it in save mode.
            case WindowOpener::MainMenu:
                states->changeState("", GameState::Menu);
                EXPECT_GE(screenFramesUntilIdle(20), 0);
                click(widgetOf(gui().findScene(GUIMenu::SceneType), "Load"));
                break;
            case WindowOpener::SystemMenu:
                openStage();
                click(widget("SystemButton"));
                click(widgetOf(gui().findScene(GUIMenuWindow::SceneType), "MenuSaveButton"));
                break;
            case WindowOpener::Stage:
                openStage();
                click(widget("SaveButton"));
                break;
            }
            // No screen frame has run, so the window has not yet begun to fade in.
            return openWindow();
        }

        /// Frames of 5 ms until done(), another screen taking the active slot before each; false if done()
        /// never comes.
        bool framesWithTheSlotTaken(const std::function<bool()>& done)
        {
            // The slot taker is created once; the loop then makes it active again before every
            // frame, so the window never holds the active slot while it fades.
            gui().createScene(HudType);
            for (int i = 0; i < 500 && !done(); ++i)
            {
                gui().setActiveScene(HudType);
                frame(5);
            }
            // done() is checked once more, so a loop that ran out of its 500 frames returns false.
            return done();
        }

        /// Whether the opener heard that the window closed.
        bool openerWasTold(WindowOpener opener)
        {
            // Each opener shows in its own way that it heard of the close: the main menu drops its
            // window pointer, the system menu shows itself again and the stage drops its window
            // link.
            switch (opener)
            {
            case WindowOpener::MainMenu:
                return dynamic_cast<GUIMenu*>(gui().findScene(GUIMenu::SceneType))->getSaveLoadWindow() == nullptr;
            case WindowOpener::SystemMenu:
                return dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType))->isShown();
            case WindowOpener::Stage:
                return stage->getSLWindow() == nullptr;
            }
            return false;
        }
    };
}

TEST_P(SaveWindowLosingTheSlot, windowShouldOpenAnswerAndCloseWhenAnotherScreenTakesTheSlotInEveryFrame)
{
    GUISLWindow* window = openFrom(GetParam().opener);
    ASSERT_NE(window, nullptr);
    MyGUI::Button* yes = widgetOf<MyGUI::Button>(window, "YesButton");
    MyGUI::Button* no = widgetOf<MyGUI::Button>(window, "NoButton");
    // A main menu window is in load mode, so No is used to close it; save windows pick slot 2 and
    // confirm with Yes.
    const bool saving = window->isSaveMode();

    ASSERT_TRUE(framesWithTheSlotTaken([&] { return yes->getEnabled() && no->getEnabled(); }))
        << "the window fades in";
    if (saving)
        click(window->getSlotText(2));
    click(saving ? yes : no);
    // Right after the answer, Yes is disabled while the window fades out.
    EXPECT_FALSE(yes->getEnabled()) << "the window answered and is closing";
    ASSERT_TRUE(framesWithTheSlotTaken([&] { return openWindow() == nullptr; })) << "the window fades out";

    EXPECT_TRUE(openerWasTold(GetParam().opener));
    // Slot 2 exists only when the window was saving.
    EXPECT_EQ(std::filesystem::exists(slotPath(2)), saving);
    // The window's closing does not take the active slot back from the slot taker.
    EXPECT_EQ(gui().getActiveScene(), gui().findScene(HudType)) << "the other screen keeps its turn";
}

INSTANTIATE_TEST_SUITE_P(Openers, SaveWindowLosingTheSlot,
                         ::testing::Values(OpenerCase{"MainMenu", WindowOpener::MainMenu},
                                           OpenerCase{"SystemMenu", WindowOpener::SystemMenu},
                                           OpenerCase{"Stage", WindowOpener::Stage}),
                         [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

// ---- Held Ctrl and windows over the stage -----------------------------------------------------------------

struct OverButtonCase
{
    // Used as the suffix of the test name and by PrintTo.
    const char* name;
    /// The stage's button that opens the window.
    const char* button;
};

// Prints the case as its name in gtest messages.
void PrintTo(const OverButtonCase& c, std::ostream* out) { *out << c.name; }

// Holds Ctrl over the clear wait, opens a window with the case's stage button and checks that
// nothing skips behind it.
class StageHeldCtrlBehindAWindow : public StageSaveTest, public ::testing::WithParamInterface<OverButtonCase>
{
protected:
    // The system menu, when open, is left with Restart; otherwise the open window is the save/load
    // window, which is cancelled.
    void closeTheWindow()
    {
        if (auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType)))
        {
            click(widgetOf(menu, "MenuRestartButton"));
            return;
        }
        cancelWindow();
    }
};

TEST_P(StageHeldCtrlBehindAWindow, heldCtrlShouldNotRunTheChapterOnBehindTheWindowAndSkipAgainAfterIt)
{
    playToCursor(ClearingChapter); // the page waits for the click that clears it
    // Ctrl is held down before the window opens and stays down until the end of the test.
    press(OIS::KC_LCONTROL);
    click(widget(GetParam().button));

    // A second of frames with Ctrl held must not clear the page behind the window.
    for (int i = 0; i < 50; ++i)
        frame(20);

    EXPECT_EQ(shownText(), "旧的一页。") << "the page is not cleared behind the window";
    EXPECT_EQ(script->getStatementCount(), 2);
    EXPECT_TRUE(script->isWaiting());

    closeTheWindow();

    // Once the window is gone the still-held key skips again, so the next page comes within 30
    // frames of 1 ms.
    EXPECT_LT(millisecondFramesUntilTheNextPage(), 30)
        << "Ctrl, still held, skips again: a character a frame, not one every 100 ms";
    release(OIS::KC_LCONTROL);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StageHeldCtrlBehindAWindow,
    ::testing::Values(OverButtonCase{"SaveWindow", "SaveButton"}, OverButtonCase{"LoadWindow", "LoadButton"},
                      OverButtonCase{"SystemMenu", "SystemButton"}),
    [](const ::testing::TestParamInfo<OverButtonCase>& info) { return std::string(info.param.name); });

TEST_F(StageSaveTest, ctrlPressedWhileTheWindowClosesAndHeldOnShouldSkipOnceItHasClosed)
{
    playToCursor(ClearingChapter);
    click(widget("SaveButton"));
    GUISLWindow* window = fadedInWindow();
    ASSERT_NE(window, nullptr);
    click(widgetOf<MyGUI::Button>(window, "NoButton"));
    // One screen frame starts the closing fade, so Ctrl is pressed while the window is still
    // there.
    screenFrame(5);

    press(OIS::KC_LCONTROL); // the window is still fading out
    // One frame of 1 ms with the window fading out leaves the page as it was.
    frame(1);
    EXPECT_EQ(shownText(), "旧的一页。") << "no skipping while the window is there";
    untilWindowClosed();

    EXPECT_LT(millisecondFramesUntilTheNextPage(), 30) << "Ctrl, held on, skips once the window has gone";
    release(OIS::KC_LCONTROL);
}

TEST_F(StageSaveTest, aClickMadeBehindTheSystemMenuShouldNotTurnThePageUntilTheMenuCloses)
{
    playToCursor(Chapter); // the page waits for its click with the page cursor
    // A click answered in the same frame in which the menu opens.
    stage->answerClick();  // the click of the same frame in which the menu opens
    click(widget("SystemButton"));

    // Ten frames of 20 ms with the menu open must not pass the click on to the chapter.
    for (int i = 0; i < 10; ++i)
        frame(20);
    EXPECT_TRUE(script->isWaiting()) << "no answer reaches the chapter behind the menu";
    EXPECT_EQ(stored("GameData/StoryData/TestMark"), "<none>");

    // After Restart closes the menu, the held-back click answers the wait and statement 6 runs.
    click(widgetOf(gui().findScene(GUIMenuWindow::SceneType), "MenuRestartButton"));
    for (int i = 0; i < 10; ++i)
        frame(20);
    EXPECT_EQ(stored("GameData/StoryData/TestMark"), "5") << "the click counts once the menu has closed";
}

// ---- Hide while something runs ----------------------------------------------------------------------------

struct RunningCase
{
    // Used as the suffix of the test name, by PrintTo, and to skip checks that the case itself
    // changes.
    const char* name;
    /// Starts the animation on a stage that shows the knight on the left.
    const char* statement;
    /// A widget and what it shows once the animation has ended (texture for pictures, text otherwise).
    const char* widget;
    // Compared with what shownBy returns for the case's widget.
    const char* shownAtTheEnd;
};

// Prints the case as its name in gtest messages.
void PrintTo(const RunningCase& c, std::ostream* out) { *out << c.name; }

// Six animations: typing, a middle picture's cross-fade, a background cross-fade, a speaker name
// fade, clearing the characters, which leaves the left layer empty, and a plain wait, after which
// the knight still shows.
const RunningCase runningCases[] = {
    {"Typing", "GUI.ShowText('一句没有说完的话，不能被隐藏打断。', 1)", "TextBox", "一句没有说完的话，不能被隐藏打断。"},
    {"PictureCrossFade", "GUI.ShowImage('char_mage.png', 2, 1000)", "MidLayer", "char_mage.png"},
    {"BackgroundCrossFade", "GUI.ShowImage('bg_forest_night.jpg', 4, 1000)", "BackGround", "bg_forest_night.jpg"},
    {"SpeakerNameFade", "GUI.ShowRoleName('信使')", "RoleName", "信使"},
    {"ClearingCharacters", "GUI.ShowImage('', 5, 1000)", "LeftLayer", ""},
    {"Wait", "GUI.Wait(1000)", "LeftLayer", "char_knight.png"}};

// Starts one running animation on a set stage, then checks the Hide button and a save during it.
class StageAnimationRunning : public StageSaveTest, public ::testing::WithParamInterface<RunningCase>
{
protected:
    /// A stage showing the knight on the left and the captain as the speaker, with the case's animation under
    /// way (some steps done).
    void startTheAnimation()
    {
        // The statements below stand for a chapter's, which a story save names (all of it done).
        script->loadScript(Chapter, 1000);
        // The stage is opened after the script is loaded, and the set-up statements run one by one
        // through the fixture's run.
        openStage();
        ASSERT_EQ(run("GUI.ShowImage('bg_castle_hall.jpg', 4, 0)"), "");
        ASSERT_EQ(run("GUI.ShowImage('char_knight.png', 1, 0)"), "");
        ASSERT_EQ(run("GUI.ShowRoleName('格伦队长')"), "");
        // Frames of 1 ms until the speaker's name has finished, so only the case's animation runs
        // afterwards.
        ASSERT_GE(framesUntilNotWaiting(1), 0);
        ASSERT_EQ(run(GetParam().statement), "");
        // 300 ms into the case's animation, which must still be running.
        for (int i = 0; i < 3; ++i)
            frame(100);
        ASSERT_FALSE(stage->isIdle());
    }

    // Pictures report their texture name; any other widget is read as an edit box's text without
    // markup.
    std::string shownBy(const std::string& name)
    {
        MyGUI::Widget* shown = widget(name);
        if (auto* picture = shown->castType<MyGUI::ImageBox>(false))
            return picture->_getTextureName();
        return shown->castType<MyGUI::EditBox>()->getOnlyText().asUTF8();
    }
};

TEST_P(StageAnimationRunning, hideShouldDoNothingUntilTheAnimationHasEnded)
{
    startTheAnimation();
    // Kept to show that Hide does not change the running state.
    const int running = stage->getAnimState();

    click(widget("HideButton"));

    EXPECT_EQ(stage->getAnimState(), running);
    EXPECT_TRUE(stage->isDialogVisible());
    EXPECT_TRUE(stage->areButtonsEnabled());
    // Frames of 10 ms until the animation ends; its last step must still have been carried out.
    ASSERT_GE(framesUntilNotWaiting(10), 0);
    EXPECT_EQ(shownBy(GetParam().widget), GetParam().shownAtTheEnd) << "what ran was carried through";

    // With the stage at rest, Hide starts the dialog fade.
    click(widget("HideButton"));
    EXPECT_EQ(stage->getAnimState(), GUIStage::DialogFade) << "at rest the button hides the dialog";
}

TEST_P(StageAnimationRunning, gameSavedDuringTheAnimationShouldLoadAsItWillStandWhenItEnds)
{
    startTheAnimation();

    click(widget("SaveButton"));
    confirmSlot(1);
    // The load brings in a new stage; once the window has closed, the case's widget must show what
    // the animation would have left.
    loadSlot(1);
    untilWindowClosed();

    EXPECT_EQ(shownBy(GetParam().widget), GetParam().shownAtTheEnd);
    // The name fade sets a new speaker, and clearing the characters empties the left layer, so
    // those two cases skip the check they change.
    if (std::string(GetParam().name) != "SpeakerNameFade")
        EXPECT_EQ(shownBy("RoleName"), "格伦队长");
    if (std::string(GetParam().name) != "ClearingCharacters")
        EXPECT_EQ(shownBy("LeftLayer"), "char_knight.png");
}

// ValuesIn takes the array of cases; the lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Animations, StageAnimationRunning, ::testing::ValuesIn(runningCases),
    [](const ::testing::TestParamInfo<RunningCase>& info) { return std::string(info.param.name); });

// ---- The system menu's Save in the story ------------------------------------------------------------------

TEST_F(StageSaveTest, systemMenuShouldOfferSaveInTheStoryWhateverAnotherStateLeftOnIt)
{
    // A game is saved in slot 1 so the menu's Load has something to load.
    playToFirstPage();
    click(widget("SaveButton"));
    confirmSlot(1);
    click(widget("SystemButton"));
    auto* menu = dynamic_cast<GUIMenuWindow*>(gui().findScene(GUIMenuWindow::SceneType));
    ASSERT_NE(menu, nullptr);
    // As a battle's deployment leaves it.
    menu->setSaveEnabled(false);

    // Loading through the menu's Load replaces the stage; when the window is gone the menu is
    // hidden too.
    ASSERT_NE(loadSlotThrough(widgetOf(menu, "MenuLoadButton"), 1), nullptr);
    untilWindowClosed();
    ASSERT_FALSE(menu->isShown());

    // The new stage's System button shows the same menu object again.
    click(widget("SystemButton"));

    EXPECT_TRUE(menu->isShown());
    // Showing the menu in the story enables Save again, even though it was disabled before the
    // load.
    EXPECT_TRUE(menu->getSaveButton()->getEnabled());
    click(menu->getSaveButton());
    EXPECT_NE(openWindow(), nullptr);
}
