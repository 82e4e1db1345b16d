/*
 * Drives the save/load window end to end through the GUI system and checks what it shows, what it
 * writes into the scratch save folder and what it tells the screen that opened it. A recording
 * opener scene, made by its own factory, keeps every message the window sends except FadeOver in
 * the fixture's vector, so the tests can check both the order and the timing of Return, LoadSelect
 * and LoadComplete. The fixture helpers open a window, wait for its fade-in, read slot captions
 * and pull a slot file's stored name straight from its XML text. Parameterised suites cover the
 * mode argument, the ways a load can fail and the ways a save can fail.
 */
#include "ScreensTest.h"

#include "states/AVGState.h"
#include "states/GameState.h"
#include "states/MenuState.h"
#include "gui/GUIMenu.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISceneFactory.h"
#include "gui/GUISystem.h"

#include <MyGUI.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
    // Scene type under which SetUp registers the recording factory, so createScene and
    // destroyScene can reach the opener by this number.
    constexpr int OpenerType = 50;

    /// A screen that opens the save/load window and records what the window tells it.
    class RecordingOpener : public GUIScene
    {
    public:
        // Built with no root widget at the 1280 by 720 size. It only records, so it needs no
        // layout of its own.
        explicit RecordingOpener(std::vector<std::string>& messages)
            : GUIScene(static_cast<MyGUI::Widget*>(nullptr), 1280, 720), messages(messages)
        {
        }
        void show(const std::string&) override {}
        void hide() override {}
        // FadeOver is dropped so that the checks see only what the window reports about the
        // outcome, not its fade bookkeeping.
        void notify(const std::string& message) override
        {
            if (message != "FadeOver")
                messages.push_back(message);
        }
        void update() override {}
        int getType() override { return OpenerType; }

    private:
        // Refers to the fixture's vector, so every opener the factory makes writes into the same
        // list that the tests read.
        std::vector<std::string>& messages;
    };

    class RecordingOpenerFactory : public GUISceneFactory
    {
    public:
        explicit RecordingOpenerFactory(std::vector<std::string>& messages) : messages(messages) {}
        // The width and height are ignored. Each call returns a fresh opener bound to the same
        // message list.
        GUIScene* create(int, int) override { return new RecordingOpener(messages); }

    private:
        std::vector<std::string>& messages;
    };

    /// Stands in for the battle, which this program does not build: a state with no screen, which keeps what
    /// it was entered with.
    class StandInBattle : public GameState
    {
    public:
        // Keeps the argument so the load test can check which file name the state was entered
        // with.
        void enter(const std::string& argument) override { entered = argument; }
        void exit() override {}
        void update(unsigned long) override {}

        std::string entered;
    };

    class GUISLWindowTest : public ScreensTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up runs first, because data and gui() are used below.
            ScreensTest::SetUp();
            // The game being played: a story in its first chapter, which a save can resume.
            data->setString("GameData/StoryData/GameState", std::string("AVG"), true);
            // Chapter1.lua is the chapter a save of this game can resume. The MissingChapter load
            // case names a different script and is refused.
            data->setString("GameData/StoryData/ScriptName", std::string("Chapter1.lua"), true);
            gui().registerFactory(OpenerType, new RecordingOpenerFactory(messages));
            // The opener exists before any window is opened, so open() can fall back to it when no
            // other opener is given.
            opener = gui().createScene(OpenerType);
        }

        /// The window opened by opener in mode, faded in (Yes and No usable).
        GUISLWindow* open(const std::string& mode, GUIScene* by = nullptr)
        {
            // The window is created through the GUI system by its scene type, as the game does,
            // and not constructed directly.
            auto* window = dynamic_cast<GUISLWindow*>(gui().createScene(GUISLWindow::SceneType));
            EXPECT_NE(window, nullptr);
            window->setOpener(by != nullptr ? by : opener);
            window->show(mode);
            // Waits out the fade-in in 5 ms frames. A negative count from runUntilIdle is taken as
            // a failure, so Yes and No are usable once this returns.
            EXPECT_GE(runUntilIdle(5), 0);
            return window;
        }

        static MyGUI::Button* button(GUISLWindow* window, const std::string& name)
        {
            return widgetOf<MyGUI::Button>(window, name);
        }

        // The edit box in which the player types a save's name.
        static MyGUI::EditBox* nameBox(GUISLWindow* window) { return widgetOf<MyGUI::EditBox>(window, "FileNameEdit"); }

        // True while the GUI system still holds a save/load scene. The closing tests use it to see
        // that the window has gone away.
        bool windowOpen() { return gui().findScene(GUISLWindow::SceneType) != nullptr; }

        std::vector<std::string> slotTitles(GUISLWindow* window)
        {
            std::vector<std::string> titles;
            // Slots are numbered from 1 to SlotCount inclusive. The tests below expect seven of
            // them.
            for (int slot = 1; slot <= GUISLWindow::SlotCount; ++slot)
                titles.push_back(window->getSlotText(slot)->getCaption().asUTF8());
            return titles;
        }

        /// Closes the window through its own fade, to its end.
        void finish() { ASSERT_GE(runUntilIdle(5), 0); }

        // Reads the slot file as raw text and returns the value of its first FileName attribute.
        // For `<FileName value="出征"` the result is 出征. It returns "<no name>" when the marker is
        // absent, which also covers a missing file, since the stream then reads nothing.
        std::string fileName(int slot)
        {
            std::ifstream in(slotPath(slot));
            std::stringstream text;
            text << in.rdbuf();
            const std::string all = text.str();
            const std::string marker = "<FileName value=\"";
            const size_t at = all.find(marker);
            if (at == std::string::npos)
                return "<no name>";
            const size_t from = at + marker.size();
            // The length runs from just after the marker up to the next double quote.
            return all.substr(from, all.find('"', from) - from);
        }

        // Filled by RecordingOpener::notify, in the order the window sent the messages.
        std::vector<std::string> messages;
        GUIScene* opener = nullptr;
    };
}

// ---- Opening and the fades --------------------------------------------------------------------------------

struct ModeCase
{
    // The text passed to show().
    const char* argument;
    // String table key whose text the caption must show.
    const char* captionKey;
    bool saveMode;
};

// Lets gtest print a case as its quoted argument in failure output.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << '"' << c.argument << '"'; }

class GUISLWindowModes : public GUISLWindowTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(GUISLWindowModes, showShouldPickTheModeAndCaptionFromItsArgument)
{
    GUISLWindow* window = open(GetParam().argument);

    EXPECT_EQ(widgetOf<MyGUI::TextBox>(window, "SLCaption")->getCaption().asUTF8(), text(GetParam().captionKey));
    EXPECT_EQ(window->isSaveMode(), GetParam().saveMode);
}

// Only the exact lower-case "save" selects save mode. An empty argument and "Save" both fall back
// to load mode with the load caption.
INSTANTIATE_TEST_SUITE_P(Arguments, GUISLWindowModes,
                         ::testing::Values(ModeCase{"save", "SaveCaption", true}, ModeCase{"load", "LoadCaption", false},
                                           ModeCase{"", "LoadCaption", false}, ModeCase{"Save", "LoadCaption", false}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             const std::string argument = info.param.argument;
                             // An empty string cannot be a test name, so the empty argument is
                             // named "empty".
                             return argument.empty() ? std::string("empty") : argument;
                         });

TEST_F(GUISLWindowTest, showShouldFadeInOverHalfASecondBeforeYesAndNoWork)
{
    // The window is opened by hand rather than with open(), so its first fade steps can be watched
    // one frame at a time.
    auto* window = dynamic_cast<GUISLWindow*>(gui().createScene(GUISLWindow::SceneType));
    window->setOpener(opener);
    window->show("load");
    MyGUI::ImageBox* background = widgetOf<MyGUI::ImageBox>(window, "SLBG");

    // While the window fades in, it is the GUI's active scene.
    EXPECT_EQ(gui().getActiveScene(), window);
    EXPECT_TRUE(background->getVisible());
    EXPECT_FLOAT_EQ(background->getAlpha(), 0.0f);
    // After 4 ms the alpha has not moved. One more millisecond makes 5 ms, and the first step adds
    // 0.01.
    frame(4);
    EXPECT_FLOAT_EQ(window->getAlpha(), 0.0f) << "no step before 5 ms have passed";
    frame(1);
    EXPECT_FLOAT_EQ(window->getAlpha(), 0.01f);

    // One step of 0.01 has already been taken. The remaining 100 frames of 5 ms take the alpha
    // from 0.01 past 1.0, so 101 steps and 505 ms in all, about half a second.
    const int frames = runUntilIdle(5);

    EXPECT_EQ(frames, 100) << "a fade from 0 past 1 takes 101 steps";
    EXPECT_TRUE(button(window, "YesButton")->getEnabled());
    EXPECT_TRUE(button(window, "NoButton")->getEnabled());
    // Opening sends the opener nothing.
    EXPECT_TRUE(messages.empty());
}

TEST_F(GUISLWindowTest, yesAndNoShouldStayDisabledWhileTheWindowFadesIn)
{
    auto* window = dynamic_cast<GUISLWindow*>(gui().createScene(GUISLWindow::SceneType));
    window->setOpener(opener);
    window->show("save");
    // 100 frames of 5 ms bring the alpha to exactly 1.0. The buttons are still disabled there,
    // because they are enabled only once the fade steps past 1.
    for (int i = 0; i < 100; ++i)
        frame(5);

    EXPECT_FALSE(button(window, "YesButton")->getEnabled());
    EXPECT_FALSE(button(window, "NoButton")->getEnabled());
    frame(5);
    EXPECT_TRUE(button(window, "YesButton")->getEnabled());
}

// ---- Slot titles ------------------------------------------------------------------------------------------

TEST_F(GUISLWindowTest, slotTitlesShouldAllReadNoFileWhenThereAreNoSaves)
{
    GUISLWindow* window = open("load");

    const std::vector<std::string> titles = slotTitles(window);

    // With no save folder at all, every slot reads the NoFile text. Each slot still carries its
    // number as the Num user string and has an empty FileName.
    EXPECT_EQ(titles, std::vector<std::string>(7, text("NoFile")));
    for (int slot = 1; slot <= 7; ++slot)
    {
        EXPECT_EQ(window->getSlotText(slot)->getUserString("Num"), std::to_string(slot));
        EXPECT_EQ(window->getSlotText(slot)->getUserString("FileName"), "");
    }
}

TEST_F(GUISLWindowTest, savingIntoSlotThreeWithAnEmptyNameShouldStoreNoNameAndShowItNextTime)
{
    GUISLWindow* window = open("save");
    click(window->getSlotText(3));
    // The name box is left empty, so the window stores NoName both in the game data and in the
    // slot file.
    click(button(window, "YesButton"));
    finish();

    EXPECT_EQ(stored("GameData/StoryData/FileName"), "NoName");
    EXPECT_EQ(fileName(3), "NoName");
    GUISLWindow* again = open("load");
    // Only slot 3 changes, and its title is the stored NoName itself, not a string table text.
    EXPECT_THAT(slotTitles(again), ElementsAre(text("NoFile"), text("NoFile"), "NoName", text("NoFile"),
                                               text("NoFile"), text("NoFile"), text("NoFile")));
    EXPECT_EQ(again->getSlotText(3)->getUserString("FileName"), "NoName");
}

TEST_F(GUISLWindowTest, savingShouldStoreTheTypedNameShownAsTypedInTheSlot)
{
    GUISLWindow* window = open("save");
    click(window->getSlotText(6));
    // A name mixing CJK, a space and punctuation must come back byte for byte in the user string
    // and in the caption's plain text.
    nameBox(window)->setOnlyText("雁门关 #2");
    click(button(window, "YesButton"));
    finish();

    GUISLWindow* again = open("load");
    EXPECT_EQ(again->getSlotText(6)->getUserString("FileName"), "雁门关 #2");
    // getOnlyText strips any colour tags from the caption, so only the visible characters are
    // compared.
    EXPECT_EQ(MyGUI::TextIterator::getOnlyText(again->getSlotText(6)->getCaption()).asUTF8(), "雁门关 #2");
}

// The fonts draw the characters a player can meet (GB2312 and the game's own texts); anything else a player
// types shows the fonts' substitute glyph, and is kept as typed.
TEST_F(GUISLWindowTest, typedNameWithCharactersNoFontDrawsShouldShowSubstituteGlyphAndBeSavedAsTyped)
{
    // 丂 and 한 are outside the fonts' set, 😀 outside the basic plane; 关 is in it.
    const MyGUI::UString typed("丂한😀关");
    GUISLWindow* window = open("save");
    click(window->getSlotText(5));
    MyGUI::EditBox* box = nameBox(window);
    box->setOnlyText("");
    // The characters are fed through the input manager as key presses into the focused box, the
    // way a player types them, rather than set directly.
    MyGUI::InputManager::getInstance().setKeyFocusWidget(box);
    // moveNext steps by whole code points, so the character outside the basic plane arrives as one
    // character and not as two halves.
    for (MyGUI::UString::const_iterator code = typed.begin(); code != typed.end(); code.moveNext())
        MyGUI::InputManager::getInstance().injectKeyPress(MyGUI::KeyCode::None, code.getCharacter());
    // A frame is rendered so the typed text is laid out before it is read back.
    env().renderFrames();
    EXPECT_EQ(box->getOnlyText(), typed);

    auto* font = MyGUI::FontManager::getInstance().getByName(box->getFontName());
    ASSERT_NE(font, nullptr);
    // The substitute glyph is looked up by the code point the code comment names.
    const MyGUI::GlyphInfo* substitute = font->getGlyphInfo(9633); // □
    ASSERT_NE(substitute, nullptr);
    EXPECT_EQ(substitute->codePoint, 9633u);
    // The two code points outside the font set resolve to the very same glyph record as the
    // substitute, while the one inside it resolves to its own glyph.
    EXPECT_EQ(font->getGlyphInfo(0x4E02), substitute);
    EXPECT_EQ(font->getGlyphInfo(0xD55C), substitute);
    EXPECT_EQ(font->getGlyphInfo(0x5173)->codePoint, 0x5173u);

    click(button(window, "YesButton"));
    finish();
    GUISLWindow* again = open("load");
    env().renderFrames();
    // The saved name keeps the characters the font cannot draw, unchanged, as UTF-8.
    EXPECT_EQ(again->getSlotText(5)->getUserString("FileName"), typed.asUTF8());
    EXPECT_EQ(MyGUI::TextIterator::getOnlyText(again->getSlotText(5)->getCaption()), typed);
}

TEST_F(GUISLWindowTest, readingSlotTitlesShouldLeaveTheSystemConfigDocumentAlone)
{
    // A SystemConfig value is set first, so the test can see that reading the save files leaves it
    // untouched.
    data->setString("SystemConfig/Chapter/Flag", std::string("kept"), true);
    writeSave(2, "第二章");
    writeSave(5, "第五章");

    GUISLWindow* window = open("load");

    EXPECT_EQ(stored("SystemConfig/Chapter/Flag"), "kept");
    EXPECT_EQ(window->getSlotText(2)->getCaption().asUTF8(), "第二章");
    EXPECT_EQ(window->getSlotText(5)->getCaption().asUTF8(), "第五章");
}

// Fault mended: a damaged slot was listed as a blank row, like a good save whose name is only spaces.
TEST_F(GUISLWindowTest, aBrokenSlotFileShouldBeMarkedAsDamagedAndBeLogged)
{
    data->setString("SystemConfig/Chapter/Flag", std::string("kept"), true);
    writeSave(2, "第二章");
    // Slot 4 holds XML cut off inside an attribute, slot 5 an empty file, and slot 6 a short run
    // of binary bytes that is not XML.
    std::ofstream(slotPath(4)) << "<GameData><StoryData><FileName value=\"half";
    std::ofstream(slotPath(5));
    std::ofstream(slotPath(6), std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Slot 7 is a well-formed save whose name is one space. It must show that space and not the
    // damaged text.
    writeSave(7, " ");

    GUISLWindow* window = open("load");

    for (int slot : {4, 5, 6})
        EXPECT_EQ(window->getSlotText(slot)->getCaption().asUTF8(), text("BadFile")) << "slot " << slot;
    // Makes sure the BadFile caption compared above is a real table entry and not just the key
    // itself.
    EXPECT_NE(text("BadFile"), "BadFile") << "the string table has the text";
    EXPECT_EQ(window->getSlotText(7)->getCaption().asUTF8(), " ") << "a good save named with a blank";
    // A damaged slot has no FileName user string, so choosing it gives the name box nothing to
    // copy.
    EXPECT_EQ(window->getSlotText(4)->getUserString("FileName"), "");
    EXPECT_EQ(window->getSlotText(2)->getCaption().asUTF8(), "第二章");
    EXPECT_EQ(window->getSlotText(3)->getCaption().asUTF8(), text("NoFile"));
    // The critical log line names the damaged file.
    EXPECT_TRUE(log->hasCritical("save4.xml"));
    EXPECT_EQ(stored("SystemConfig/Chapter/Flag"), "kept");
}

TEST_F(GUISLWindowTest, aSaveWithoutAStoredNameShouldShowAnEmptyTitle)
{
    // The folder is made by hand because the file is written directly rather than through
    // writeSave.
    std::filesystem::create_directories(scratch + "/save");
    // A resumable save in this game's state and chapter, but with no FileName element. Its title
    // must be empty rather than damaged.
    std::ofstream(slotPath(1)) << "<GameData><StoryData><GameState value=\"AVG\" type=\"String\"/>"
                                  "<ScriptName value=\"Chapter1.lua\" type=\"String\"/></StoryData></GameData>";

    GUISLWindow* window = open("load");

    EXPECT_EQ(window->getSlotText(1)->getCaption().asUTF8(), "");
}

// ---- Choosing a slot --------------------------------------------------------------------------------------

TEST_F(GUISLWindowTest, choosingASlotShouldMarkItRedAndPutItsNameInTheBox)
{
    writeSave(2, "初战");
    writeSave(4, "夜袭");
    GUISLWindow* window = open("save");

    // Clicking a slot makes it the selected slot, colours it red and copies its stored name into
    // the name box.
    click(window->getSlotText(2));

    EXPECT_EQ(window->getSelectedSlot(), window->getSlotText(2));
    EXPECT_EQ(window->getSlotText(2)->getTextColour(), MyGUI::Colour::Red);
    EXPECT_EQ(nameBox(window)->getOnlyText().asUTF8(), "初战");
}

TEST_F(GUISLWindowTest, choosingTheSameSlotAgainShouldKeepItRedAndKeepTheEditedName)
{
    writeSave(2, "初战");
    GUISLWindow* window = open("save");
    click(window->getSlotText(2));
    nameBox(window)->setOnlyText("改过的名字");

    // Clicking the slot that is already selected does nothing, so the edited name survives.
    click(window->getSlotText(2));

    EXPECT_EQ(window->getSlotText(2)->getTextColour(), MyGUI::Colour::Red);
    EXPECT_EQ(nameBox(window)->getOnlyText().asUTF8(), "改过的名字");
}

TEST_F(GUISLWindowTest, choosingAnotherSlotShouldTurnTheFirstWhite)
{
    writeSave(2, "初战");
    GUISLWindow* window = open("save");
    click(window->getSlotText(2));

    // Slot 7 has no save, so choosing it clears the box to an empty name.
    click(window->getSlotText(7));

    EXPECT_EQ(window->getSlotText(2)->getTextColour(), MyGUI::Colour::White);
    EXPECT_EQ(window->getSlotText(7)->getTextColour(), MyGUI::Colour::Red);
    EXPECT_EQ(window->getSelectedSlot(), window->getSlotText(7));
    EXPECT_EQ(nameBox(window)->getOnlyText().asUTF8(), "");
}

TEST_F(GUISLWindowTest, yesWithoutAChosenSlotShouldDoNothing)
{
    GUISLWindow* window = open("save");

    click(button(window, "YesButton"));

    // Yes with no slot chosen starts no closing fade and leaves the GUI without an active scene.
    // The button stays enabled, no save folder is made and the window stays open.
    EXPECT_EQ(window->getAnimState(), 0);
    EXPECT_EQ(gui().getActiveScene(), nullptr);
    EXPECT_TRUE(button(window, "YesButton")->getEnabled());
    EXPECT_FALSE(std::filesystem::exists(scratch + "/save"));
    EXPECT_TRUE(windowOpen());
}

// ---- What the opener hears --------------------------------------------------------------------------------

TEST_F(GUISLWindowTest, cancelShouldSendOnlyReturnOnceTheWindowHasFadedOut)
{
    GUISLWindow* window = open("load");

    // Clicking No sends nothing yet and disables the buttons while the window fades out.
    click(button(window, "NoButton"));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(button(window, "YesButton")->getEnabled());
    // The fade-out goes from 1.0 down past 0 in steps of 0.01, so 101 frames of 5 ms.
    const int frames = runUntilIdle(5);

    EXPECT_EQ(frames, 101) << "a fade from 1 below 0 takes 101 steps";
    EXPECT_THAT(messages, ElementsAre("Return"));
    EXPECT_FALSE(windowOpen());
    // The window is released only after its own update has returned, so nothing is left waiting on
    // the deferred list once the fade is over.
    EXPECT_EQ(gui().getDeferredCount(), 0u) << "the window is freed once its own update has returned";
}

TEST_F(GUISLWindowTest, saveShouldSendOnlyReturnOnceTheWindowHasFadedOut)
{
    GUISLWindow* window = open("save");
    click(window->getSlotText(1));

    // During the closing fade the opener still hears nothing. Return comes only after the fade.
    click(button(window, "YesButton"));
    EXPECT_TRUE(messages.empty());
    finish();

    EXPECT_THAT(messages, ElementsAre("Return"));
    EXPECT_TRUE(std::filesystem::exists(slotPath(1)));
    EXPECT_FALSE(windowOpen());
}

TEST_F(GUISLWindowTest, loadShouldSendLoadSelectAtOnceAndLoadCompleteAfterTheFade)
{
    // A battle's save, resumed in a battle without a screen: the opener stays in place.
    states->registerFactory(GameState::Battle, [] { return new StandInBattle(); });
    // The third argument saves slot 5 in the Battle state.
    writeSave(5, "残局", "Battle");
    GUISLWindow* window = open("load");
    click(window->getSlotText(5));

    click(button(window, "YesButton"));

    // LoadSelect is sent at the moment of the click, and the slot's name is already in the game
    // data by then.
    EXPECT_THAT(messages, ElementsAre("LoadSelect"));
    EXPECT_EQ(stored("GameData/StoryData/FileName"), "残局");
    auto* battle = dynamic_cast<StandInBattle*>(states->currentState());
    ASSERT_NE(battle, nullptr);
    // The new state is entered with the working save's file name and not with the slot's own file.
    EXPECT_EQ(battle->entered, "save.xml");
    EXPECT_FLOAT_EQ(window->getAlpha(), 1.0f) << "the closing fade has not stepped yet";
    finish();
    // LoadComplete follows only after the closing fade has run to its end.
    EXPECT_THAT(messages, ElementsAre("LoadSelect", "LoadComplete"));
    EXPECT_FALSE(windowOpen());
}

struct FailedLoadCase
{
    // Becomes the test name as well.
    const char* name;
    // When this is null, slot 3 is left without a file.
    const char* content; // null: no file
};

void PrintTo(const FailedLoadCase& c, std::ostream* out) { *out << c.name; }

class GUISLWindowFailedLoad : public GUISLWindowTest, public ::testing::WithParamInterface<FailedLoadCase>
{
};

// Fault mended: a failed load closed the window and only the log said why.
TEST_P(GUISLWindowFailedLoad, loadingShouldTellThePlayerLeaveTheGameAsItWasAndCloseAsCancelled)
{
    // A state is set up and kept, so the test can show that a refused load leaves the running game
    // as it was.
    states->changeState("", 1);
    GameState* before = states->currentState();
    // Marker is a value no save holds. It must still be there afterwards, which shows the failed
    // load replaced no game data.
    data->setString("GameData/StoryData/Marker", std::string("still here"), true);
    if (GetParam().content != nullptr)
    {
        std::filesystem::create_directories(scratch + "/save");
        std::ofstream(slotPath(3)) << GetParam().content;
    }
    GUISLWindow* window = open("load");
    // Any file that is present is refused, including the well-formed ones this game cannot resume,
    // so the slot list marks it BadFile by the same rule. Only a missing file reads NoFile.
    EXPECT_EQ(window->getSlotText(3)->getCaption().asUTF8(), text(GetParam().content != nullptr ? "BadFile" : "NoFile"))
        << "the slot list marks it by the rule the load follows";
    click(window->getSlotText(3));

    click(button(window, "YesButton"));
    // 500 ms, long enough for any fade the refusal starts.
    for (int i = 0; i < 100; ++i)
        frame(5);

    EXPECT_TRUE(messages.empty()) << "no LoadSelect";
    auto* box = dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType));
    ASSERT_NE(box, nullptr) << "the player is told";
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(box, "Caption")->getCaption().asUTF8(), text("LoadFailed"));
    EXPECT_NE(text("LoadFailed"), "LoadFailed");
    EXPECT_TRUE(windowOpen()) << "the window waits behind the notice";
    EXPECT_TRUE(messages.empty());
    // The notice's one button dismisses it. The window then closes as after No and sends only
    // Return.
    click(widgetOf(box, "Yes"));
    finish();
    EXPECT_EQ(gui().findScene(GUIMessageBox::SceneType), nullptr);
    EXPECT_THAT(messages, ElementsAre("Return"));
    EXPECT_EQ(stored("GameData/StoryData/Marker"), "still here");
    EXPECT_EQ(states->currentState(), before);
    EXPECT_FALSE(windowOpen());
    if (GetParam().content != nullptr)
    {
        std::ifstream in(slotPath(3), std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        // The slot file is read back as bytes to show that refusing the load changed nothing in
        // it.
        EXPECT_EQ(kept.str(), GetParam().content) << "the slot file is as it was";
    }
}

// Well-formed saves this game cannot resume are refused like damaged ones (fault mended: they replaced the
// running game's data and counted as loaded).
INSTANTIATE_TEST_SUITE_P(
    Slots, GUISLWindowFailedLoad,
    ::testing::Values(
        FailedLoadCase{"NoFile", nullptr}, FailedLoadCase{"NotXml", "this is not a saved game"},
        FailedLoadCase{"CutShort", "<GameData><StoryData><GameState value=\"AVG\""}, FailedLoadCase{"Empty", ""},
        FailedLoadCase{"NoState", "<GameData><StoryData><FileName value=\"无状态\" type=\"String\"/></StoryData></GameData>"},
        FailedLoadCase{"UnknownState", "<GameData><StoryData><GameState value=\"Supply\" type=\"String\"/></StoryData></GameData>"},
        FailedLoadCase{"MissingChapter", "<GameData><StoryData><GameState value=\"AVG\" type=\"String\"/>"
                                         "<ScriptName value=\"Chapter9.lua\" type=\"String\"/></StoryData></GameData>"}),
                         [](const ::testing::TestParamInfo<FailedLoadCase>& info) { return info.param.name; });

TEST_F(GUISLWindowTest, anOpenerClosedWhileTheWindowIsOpenShouldNotBeTold)
{
    GUISLWindow* window = open("load");
    // The opener is destroyed while the window is still open, so the window must not send it
    // Return when it closes.
    gui().destroyScene(OpenerType);

    click(button(window, "NoButton"));
    finish();

    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(windowOpen());
}

TEST_F(GUISLWindowTest, forgetOpenerShouldMakeTheWindowItsOwnOpenerOnlyForThatOpener)
{
    GUISLWindow* window = open("load");
    // Another screen that opens save/load windows, open at the same time: the system menu.
    GUIScene* otherOpener = gui().createScene(GUIMenuWindow::SceneType);
    ASSERT_NE(otherOpener, nullptr);

    GUISLWindow::forgetOpener(otherOpener);
    EXPECT_EQ(window->getOpener(), opener);
    gui().destroyScene(GUIMenuWindow::SceneType);
    EXPECT_EQ(window->getOpener(), opener) << "closing the other opener forgets only itself";

    // Forgetting the window's real opener makes the window its own opener, so later messages go to
    // no scene that is gone.
    GUISLWindow::forgetOpener(opener);
    EXPECT_EQ(window->getOpener(), window);
}

// ---- Saving into the save folder --------------------------------------------------------------------------

TEST_F(GUISLWindowTest, savingShouldCreateTheMissingSaveFolder)
{
    // The test starts with no save folder, so the save has to create it.
    ASSERT_FALSE(std::filesystem::exists(scratch + "/save"));
    GUISLWindow* window = open("save");
    click(window->getSlotText(2));
    nameBox(window)->setOnlyText("出征");

    click(button(window, "YesButton"));
    finish();

    EXPECT_EQ(fileName(2), "出征");
}

// A save that cannot be written: the cause is set up in the scratch folder before the window saves into slot 3,
// which held "旧档" where it could.
struct FailedSaveCase
{
    const char* name;
    // Prepares the cause of the failure before the window opens. Captureless lambdas convert to
    // this plain function pointer.
    void (*block)(const std::string& saveFolder, const std::string& slotFile);
    /// What the log names.
    const char* logged;
};

void PrintTo(const FailedSaveCase& c, std::ostream* out) { *out << c.name; }

class GUISLWindowFailedSave : public GUISLWindowTest, public ::testing::WithParamInterface<FailedSaveCase>
{
protected:
    // The message box scene if one is open, otherwise null.
    GUIMessageBox* notice() { return dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType)); }
};

TEST_P(GUISLWindowFailedSave, failedSaveShouldBeToldInAMessageBoxAndThenCloseAsCancelled)
{
    // The cause is set up before the window opens, so the slot list is read with it already in
    // place.
    GetParam().block(scratch + "/save", slotPath(3));
    GUISLWindow* window = open("save");
    click(window->getSlotText(3));
    nameBox(window)->setOnlyText("新档");

    click(button(window, "YesButton"));
    // 300 frames of 5 ms, 1.5 s, enough for any fade that follows the failed save.
    for (int i = 0; i < 300; ++i)
        frame(5);

    EXPECT_TRUE(log->hasCritical("could not be saved"));
    EXPECT_TRUE(log->hasCritical(GetParam().logged));
    GUIMessageBox* box = notice();
    ASSERT_NE(box, nullptr) << "the player is told";
    EXPECT_TRUE(widgetOf(box, "BG")->getVisible());
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(box, "Caption")->getCaption().asUTF8(), text("SaveFailed"));
    // A notice hides No and relabels Yes with the YesButton text, so there is one way to answer
    // it.
    EXPECT_FALSE(widgetOf(box, "No")->getVisible()) << "a notice has one answer";
    EXPECT_EQ(widgetOf<MyGUI::Button>(box, "Yes")->getCaption().asUTF8(), text("YesButton"));
    EXPECT_TRUE(windowOpen()) << "the window waits behind the notice";
    // The window's own buttons stay disabled while the notice is up.
    EXPECT_FALSE(button(window, "YesButton")->getEnabled());
    EXPECT_FALSE(button(window, "NoButton")->getEnabled());
    EXPECT_TRUE(messages.empty());

    click(widgetOf(box, "Yes"));
    finish();

    EXPECT_EQ(notice(), nullptr);
    EXPECT_FALSE(windowOpen());
    EXPECT_THAT(messages, ElementsAre("Return")) << "as after No";
    // Passes when slot 3 is not a regular file at all, as when a folder blocks it, or when it does
    // not hold the new name.
    EXPECT_FALSE(std::filesystem::is_regular_file(slotPath(3)) && fileName(3) == "新档");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, GUISLWindowFailedSave,
    ::testing::Values(
        FailedSaveCase{"SaveFolderIsAFile",
                       [](const std::string& folder, const std::string&) {
                           // A plain file at the save folder's path keeps the folder from being
                           // made.
                           std::ofstream(folder) << "a file where the folder should be";
                       },
                       "save folder"},
        FailedSaveCase{"SlotFileIsAFolder",
                       [](const std::string&, const std::string& slot) {
                           // A folder at the slot's path, with something inside it, so the file
                           // cannot be written there.
                           std::filesystem::create_directories(slot + "/blocked");
                       },
                       "save3.xml"},
        FailedSaveCase{"NewTextCannotBeWrittenBesideTheSlot",
                       [](const std::string&, const std::string& slot) {
                           // A non-empty folder at the slot path plus .tmp blocks the temporary
                           // file beside the slot.
                           std::filesystem::create_directories(slot + ".tmp/blocked");
                       },
                       "save3.xml"}),
    [](const ::testing::TestParamInfo<FailedSaveCase>& info) { return info.param.name; });

TEST_F(GUISLWindowTest, aSaveThatFailsShouldKeepTheSlotsPreviousFile)
{
    writeSave(3, "旧档");
    // The new text cannot be written beside the slot file.
    std::filesystem::create_directories(slotPath(3) + ".tmp/blocked");
    GUISLWindow* window = open("save");
    click(window->getSlotText(3));
    nameBox(window)->setOnlyText("新档");

    click(button(window, "YesButton"));
    auto* box = dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType));
    ASSERT_NE(box, nullptr);
    click(widgetOf(box, "Yes"));
    finish();

    // The slot still holds the old name, both in the file and in a freshly opened list.
    EXPECT_EQ(fileName(3), "旧档");
    GUISLWindow* again = open("load");
    EXPECT_EQ(again->getSlotText(3)->getCaption().asUTF8(), "旧档");
}

// Fault mended: a save or a load that failed while a question was open (the battle's, whether to go on with a
// walk) was told only in the log. The notice goes over the question; the question then comes back, unanswered.
TEST_F(GUISLWindowTest, aFailedSaveUnderAQuestionShouldBeToldOverItAndGiveTheQuestionBack)
{
    std::ofstream(scratch + "/save") << "a file where the folder should be";
    // The question is shown before the window opens, so it is already up when the save fails.
    auto* question = dynamic_cast<GUIMessageBox*>(gui().createScene(GUIMessageBox::SceneType));
    ASSERT_NE(question, nullptr);
    question->show("撤退吗？");
    GUISLWindow* window = open("save");
    click(window->getSlotText(1));

    click(button(window, "YesButton"));

    // The notice reuses the one message box and takes over its caption rather than opening a
    // second box.
    EXPECT_EQ(gui().findScene(GUIMessageBox::SceneType), question) << "one box, the question's";
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(question, "Caption")->getCaption().asUTF8(), text("SaveFailed"));
    EXPECT_FALSE(widgetOf(question, "No")->getVisible()) << "a notice, answered by its one button";
    EXPECT_TRUE(windowOpen()) << "the window waits behind the notice";
    // 100 ms pass with the notice up, and the opener still hears nothing.
    for (int i = 0; i < 20; ++i)
        frame(5);
    EXPECT_TRUE(messages.empty());
    click(widgetOf(question, "Yes"));
    // Dismissing the notice leaves the question unanswered.
    EXPECT_FALSE(question->answered) << "the notice's button does not answer the question";
    finish();

    EXPECT_EQ(gui().findScene(GUIMessageBox::SceneType), question) << "the question stays";
    // Once the notice is gone, the question's caption, its No button and its background are all
    // back.
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(question, "Caption")->getCaption().asUTF8(), "撤退吗？");
    EXPECT_TRUE(widgetOf(question, "No")->getVisible());
    EXPECT_TRUE(widgetOf(question, "BG")->getVisible());
    EXPECT_FALSE(question->answered);
    EXPECT_TRUE(log->hasCritical("could not be saved"));
    EXPECT_THAT(messages, ElementsAre("Return"));
    click(widgetOf(question, "No"));
    EXPECT_TRUE(question->answered) << "the question answers as before";
    // Answering No afterwards gives a false result, as the question would have given without the
    // notice.
    EXPECT_FALSE(question->result);
}

// Fault mended: a question asked in the message box while the notice of a failed load was up in it (a box the
// window had opened for the notice) lost its box to the window, which closed it once the notice was no longer
// shown, and the question read as answered No. The question puts the notice out; the window closes as after No
// and leaves the box to the question.
TEST_F(GUISLWindowTest, aQuestionAskedInTheBoxOfAFailedLoadsNoticeShouldKeepTheBox)
{
    GUISLWindow* window = open("load");
    // Slot 3 has no file, so the load fails and the window opens a box for its notice.
    click(window->getSlotText(3));
    click(button(window, "YesButton"));
    auto* box = dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isNoticeShown());

    // As a battle asks: in the box that is open, if there is one.
    auto* question = dynamic_cast<GUIMessageBox*>(gui().createScene(GUIMessageBox::SceneType));
    // Asking for a message box while one is open returns the open one, so the question replaces
    // the notice in the same box.
    ASSERT_EQ(question, box);
    question->show("撤退吗？");
    // The window ends as after No and must not close the box the question now owns.
    finish();

    ASSERT_EQ(gui().findScene(GUIMessageBox::SceneType), question) << "the question keeps its box";
    EXPECT_TRUE(question->isAsking());
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(question, "Caption")->getCaption().asUTF8(), "撤退吗？");
    EXPECT_TRUE(widgetOf(question, "BG")->getVisible());
    EXPECT_THAT(messages, ElementsAre("Return")) << "the window closes as after No";
    EXPECT_FALSE(windowOpen());
    click(widgetOf(question, "Yes"));
    EXPECT_TRUE(question->answered) << "the question answers as it would have";
    // Yes sets the answer to true. The question did not lose its box and was not read as answered
    // No.
    EXPECT_TRUE(question->result);
}

// Fault mended: a save window left open while the game state changed (a battle returned to the story under it)
// saved the new state as if it were the old one, without what the new state writes before a save.
TEST_F(GUISLWindowTest, aSaveWindowLeftOpenAcrossAChangeOfGameStateShouldWriteNothing)
{
    // The state the window is opened in.
    states->changeState("", 1);
    GUISLWindow* window = open("save");
    click(window->getSlotText(3));
    // What a battle's return to the story does under the window; any change of state is as good.
    states->changeState("", 1);

    click(button(window, "YesButton"));
    auto* box = dynamic_cast<GUIMessageBox*>(gui().findScene(GUIMessageBox::SceneType));
    ASSERT_NE(box, nullptr) << "the player is told";
    EXPECT_EQ(widgetOf<MyGUI::TextBox>(box, "Caption")->getCaption().asUTF8(), text("SaveFailed"));
    click(widgetOf(box, "Yes"));
    finish();

    // Nothing is written for the changed state, and the log says the window has been left since
    // that change.
    EXPECT_FALSE(std::filesystem::exists(slotPath(3)));
    EXPECT_TRUE(log->hasCritical("has been left since"));
    EXPECT_THAT(messages, ElementsAre("Return"));
    EXPECT_FALSE(windowOpen());

    // Opened again in the state it is now in, it saves.
    GUISLWindow* again = open("save");
    click(again->getSlotText(3));
    click(button(again, "YesButton"));
    finish();
    EXPECT_TRUE(std::filesystem::is_regular_file(slotPath(3)));
}

// ---- Opened from the main menu ----------------------------------------------------------------------------

TEST_F(GUISLWindowTest, cancellingTheWindowOfTheMainMenuShouldLeaveTheMenuAsItWas)
{
    states->changeState("", 1);
    auto* menu = dynamic_cast<GUIMenu*>(gui().findScene(GUIMenu::SceneType));
    // The menu's own fade is run out before its Load button is clicked.
    ASSERT_GE(runUntilIdle(20), 0);
    click(widgetOf(menu, "Load"));
    // The menu opens the window itself and records it as the window's opener.
    GUISLWindow* window = menu->getSaveLoadWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getOpener(), menu);
    ASSERT_GE(runUntilIdle(5), 0);

    click(button(window, "NoButton"));
    finish();

    EXPECT_EQ(menu->getSaveLoadWindow(), nullptr);
    EXPECT_EQ(gui().findScene(GUIMenu::SceneType), menu);
    // After the cancelled window has gone, the menu is fading back in, its buttons are enabled and
    // it no longer points to the window.
    EXPECT_EQ(menu->getPhase(), MenuFadeIn);
    EXPECT_TRUE(menu->areButtonsEnabled());
}
