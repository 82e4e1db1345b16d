// The two screens that serve the battle: the yes/no message box and the loading screen.
#include "ScreensTest.h"

#include "gui/GUIMessageBox.h"
#include "gui/GUISystem.h"
#include "gui/LoadScene.h"
#include "platform/TextConverter.h"
#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>

#include <gmock/gmock.h>

#include <fstream>

namespace
{
    // Fixture for the battle screens: each helper creates its scene through the GUI system by
    // scene type and downcasts it, so a scene of any other class comes back as null.
    class BattleScreensTest : public ScreensTest
    {
    protected:
        // Creates the message box and shows the question at once, so each test starts from a
        // visible box that has no answer yet.
        GUIMessageBox* ask(const std::string& question)
        {
            auto* box = dynamic_cast<GUIMessageBox*>(gui().createScene(GUIMessageBox::SceneType));
            box->show(question);
            return box;
        }

        // Creates the loading screen and calls nothing else on it, so tests see exactly the state
        // the screen has right after creation.
        LoadScene* loadingScreen() { return dynamic_cast<LoadScene*>(gui().createScene(LoadScene::SceneType)); }
    };

    // One button name and the value the box must hold in result after that button is clicked.
    struct AnswerCase
    {
        const char* button;
        bool result;
    };

    // Lets gtest print a case by its button name in failure messages instead of dumping the
    // struct's bytes.
    void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.button; }

    // Runs the answer test once for each AnswerCase listed in the Buttons instantiation below.
    class MessageBoxAnswers : public BattleScreensTest, public ::testing::WithParamInterface<AnswerCase>
    {
    };
}

// ---- Message box ------------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, messageBoxShouldShowItsQuestionAndWaitForAnAnswer)
{
    // The question goes through MyGUI's caption and back out as UTF-8, and the bytes must match,
    // so non-ASCII text has to reach the caption unchanged.
    GUIMessageBox* box = ask("部队尚有行动点数，是否继续移动？");

    EXPECT_EQ(widgetOf<MyGUI::TextBox>(box, "Caption")->getCaption().asUTF8(), "部队尚有行动点数，是否继续移动？");
    EXPECT_TRUE(widgetOf(box, "BG")->getVisible());
    EXPECT_FALSE(box->answered);
    // The button captions are compared with what text() returns, not with literal words, so the
    // test follows that lookup.
    EXPECT_EQ(widgetOf<MyGUI::Button>(box, "Yes")->getCaption().asUTF8(), text("Yes"));
    EXPECT_EQ(widgetOf<MyGUI::Button>(box, "No")->getCaption().asUTF8(), text("No"));
}

// After a click the box is hidden but still registered, so the caller can read answered and result
// after the screen is gone.
TEST_P(MessageBoxAnswers, answerShouldBeReadableAfterTheBoxHides)
{
    GUIMessageBox* box = ask("是否撤退？");

    click(widgetOf(box, GetParam().button));

    EXPECT_TRUE(box->answered);
    EXPECT_EQ(box->result, GetParam().result);
    EXPECT_FALSE(widgetOf(box, "BG")->getVisible());
    // findScene still returns the same box, because clicking only hides it and leaves closing it
    // to the caller.
    EXPECT_EQ(gui().findScene(GUIMessageBox::SceneType), box) << "the asker closes it";
}

// Yes must give true and No must give false; the name generator uses the button, so the tests are
// named Buttons/.../Yes and .../No.
INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxAnswers,
                         ::testing::Values(AnswerCase{"Yes", true}, AnswerCase{"No", false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.button); });

// Showing the same box again must clear answered and make the background visible, so the Yes given
// to the first question cannot stand as the answer to the second.
TEST_F(BattleScreensTest, askingAgainShouldForgetTheLastAnswer)
{
    GUIMessageBox* box = ask("第一问");
    click(widgetOf(box, "Yes"));

    box->show("第二问");

    EXPECT_FALSE(box->answered);
    EXPECT_TRUE(widgetOf(box, "BG")->getVisible());
}

// ---- Loading screen ---------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, loadingScreenShouldStartOnTheFortressPictureWithTheLoadingText)
{
    LoadScene* screen = loadingScreen();

    EXPECT_EQ(screen->getType(), 4);
    // Right after creation the loading text is text("Loading"), the picture is 1280 by 720, and
    // neither flag is set.
    EXPECT_EQ(screen->getLoadText()->getCaption().asUTF8(), text("Loading"));
    EXPECT_EQ(screen->getBackgroundImage()->getWidth(), 1280);
    EXPECT_EQ(screen->getBackgroundImage()->getHeight(), 720);
    EXPECT_FALSE(screen->loadFinished);
    EXPECT_FALSE(screen->continueRequested);
}

// While loadFinished is false a click is ignored. After the test sets the flag, a click on the map
// info box also sets continueRequested, so child widgets over the picture pass the click on.
TEST_F(BattleScreensTest, aClickBeforeLoadingHasFinishedShouldBeIgnored)
{
    LoadScene* screen = loadingScreen();

    click(screen->getBackgroundImage());
    EXPECT_FALSE(screen->continueRequested);

    screen->loadFinished = true;
    // Anywhere on the picture, the texts over it included.
    click(screen->getMapInfo());
    EXPECT_TRUE(screen->continueRequested);
}

TEST_F(BattleScreensTest, loadingScreenSettersShouldShowTheirTextsUnchanged)
{
    LoadScene* screen = loadingScreen();

    // The setters must put their argument into the caption as it is, with nothing added or
    // changed.
    screen->setLoadText("正在读取地图");
    screen->setMapName("雁门关");

    EXPECT_EQ(screen->getLoadText()->getCaption().asUTF8(), "正在读取地图");
    EXPECT_EQ(screen->getMapName()->getCaption().asUTF8(), "雁门关");
}

// Texts that reach a caption as they are: what the player reads is the text itself, "#" and all, not a
// colour code.
struct PlainCaptionCase
{
    // Used both for the test name suffix and by PrintTo.
    const char* name;
    /// Shows text on a screen and gives the caption that shows it.
    MyGUI::UString (*show)(const std::string& text);
};

// Lets gtest print a caption case by its name.
void PrintTo(const PlainCaptionCase& c, std::ostream* out) { *out << c.name; }

class PlainCaptionTest : public BattleScreensTest, public ::testing::WithParamInterface<PlainCaptionCase>
{
};

// getOnlyText drops MyGUI's colour tags, so it equals the input only if every '#' reached the
// caption as literal text and none of them started a colour code.
TEST_P(PlainCaptionTest, captionShouldShowHashSignsAsThemselves)
{
    // The strings cover a colour-like code inside the text, a doubled '#', a lone '#', and a '#'
    // after a percent sign.
    for (const std::string text : {"第#FF0000三#号要塞", "##", "#", "进度 100%#"})
    {
        const MyGUI::UString caption = GetParam().show(text);

        EXPECT_EQ(MyGUI::TextIterator::getOnlyText(caption).asUTF8(), text);
    }
}

namespace
{
    // The lambdas in the instantiation cannot reach the fixture, so this helper goes to the
    // GUISystem singleton directly; it gives null if the scene is not of type Screen.
    template <class Screen>
    Screen* openScreen(int type)
    {
        return dynamic_cast<Screen*>(GUISystem::getSingleton().createScene(type));
    }
}

// Four ways text reaches a caption: the two loading-screen setters, and the message box's question
// and its notice. Each lambda builds its screen fresh inside the running test.
INSTANTIATE_TEST_SUITE_P(
    Captions, PlainCaptionTest,
    ::testing::Values(PlainCaptionCase{"LoadText",
                                       [](const std::string& text) {
                                           LoadScene* screen = openScreen<LoadScene>(LoadScene::SceneType);
                                           screen->setLoadText(text);
                                           return screen->getLoadText()->getCaption();
                                       }},
                      PlainCaptionCase{"MapName",
                                       [](const std::string& text) {
                                           LoadScene* screen = openScreen<LoadScene>(LoadScene::SceneType);
                                           screen->setMapName(text);
                                           return screen->getMapName()->getCaption();
                                       }},
                      PlainCaptionCase{"MessageBoxQuestion",
                                       [](const std::string& text) {
                                           auto* box = openScreen<GUIMessageBox>(GUIMessageBox::SceneType);
                                           box->show(text);
                                           MyGUI::TextBox* caption = nullptr;
                                           // getWidget fills the pointer by widget name, and the
                                           // pointer starts out null.
                                           box->getWidget(caption, "Caption");
                                           return caption->getCaption();
                                       }},
                      PlainCaptionCase{"MessageBoxNotice",
                                       [](const std::string& text) {
                                           auto* box = openScreen<GUIMessageBox>(GUIMessageBox::SceneType);
                                           box->showNotice(text);
                                           MyGUI::TextBox* caption = nullptr;
                                           box->getWidget(caption, "Caption");
                                           return caption->getCaption();
                                       }}),
    [](const ::testing::TestParamInfo<PlainCaptionCase>& info) { return std::string(info.param.name); });

// Pictures a map names for its loading screen that the engine cannot show.
struct BadPictureCase
{
    // Name for the test suffix and for PrintTo.
    const char* name;
    // File name handed to setBackgroundImage and also written into the scratch folder.
    const char* file;
    /// Written into the file in a resource folder; null: no such file anywhere.
    const char* content;
};

void PrintTo(const BadPictureCase& c, std::ostream* out) { *out << c.name; }

// Registers a scratch folder with Ogre's "General" group before each case and removes it
// afterwards, so the bad files never leak into other tests.
class LoadingScreenBadPicture : public BattleScreensTest, public ::testing::WithParamInterface<BadPictureCase>
{
protected:
    void SetUp() override
    {
        BattleScreensTest::SetUp();
        folder = testpaths::makeScratchDir("bad-pictures");
        // In the Missing case nothing is written, but the folder is still registered, so the
        // lookup runs through a location that lacks the file.
        if (GetParam().content != nullptr)
            std::ofstream(folder + "/" + GetParam().file) << GetParam().content;
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    }

    void TearDown() override
    {
        // The folder is removed before the base TearDown, which undoes SetUp in reverse order.
        Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(folder, "General");
        BattleScreensTest::TearDown();
    }

    std::string folder;
};

// A picture that cannot be shown must leave the background without a texture and log a critical
// line that names the file. The screen must also keep working: a text setter still works, and a
// readable picture set afterwards takes effect.
TEST_P(LoadingScreenBadPicture, pictureThatCannotBeShownShouldBeLoggedAndLeftOut)
{
    LoadScene* screen = loadingScreen();

    screen->setBackgroundImage(GetParam().file);

    EXPECT_EQ(screen->getBackgroundImage()->_getTextureName(), "");
    EXPECT_TRUE(log->hasCritical(GetParam().file));
    screen->setLoadText("正在读取地图");
    EXPECT_EQ(screen->getLoadText()->getCaption().asUTF8(), "正在读取地图") << "the screen goes on";
    screen->setBackgroundImage("menubg.jpg");
    EXPECT_EQ(screen->getBackgroundImage()->_getTextureName(), "menubg.jpg");
}

// Three cases: a file whose content is plain text, a file of only a few bytes, and a name for
// which no file exists.
INSTANTIATE_TEST_SUITE_P(
    Pictures, LoadingScreenBadPicture,
    ::testing::Values(BadPictureCase{"NotDecodable", "loadbg_broken.png", "this is no picture"},
                      BadPictureCase{"Truncated", "loadbg_cut.jpg", "\xFF\xD8\xFF\xE0\x00\x10JFIF"},
                      BadPictureCase{"Missing", "loadbg_missing.jpg", nullptr}),
    [](const ::testing::TestParamInfo<BadPictureCase>& info) { return std::string(info.param.name); });

// 400 copies of a four-character string give 1600 characters. In UTF-8 each of these characters
// takes three bytes, so the text is 4800 bytes, well past 2048.
TEST_F(BattleScreensTest, mapInfoShouldWrapALongDescriptionAtTheBoxWidthAndKeepAllOfIt)
{
    LoadScene* screen = loadingScreen();
    std::string description;
    for (int i = 0; i < 400; ++i)
        description += "北境群山";
    // The text is stored in the string table under TestMapInfo; setMapInfo takes that key, not the
    // text itself.
    data->setString("StaticData/StringTable/TestMapInfo", description, true);
    screen->setMapInfo("TestMapInfo");
    // If the second call appended instead of replacing, the doubled text would fail the equality
    // check below.
    screen->setMapInfo("TestMapInfo"); // a second call replaces the first text

    MyGUI::EditBox* box = screen->getMapInfo();
    // The text is converted to UTF-16 so that line breaks are found and removed per character
    // rather than per byte.
    const std::u16string shown = platform::TextConverter::utf8ToUtf16(box->getOnlyText().asUTF8());
    std::u16string withoutBreaks;
    size_t lines = 1;
    // Each '\n' added by wrapping counts one more line and is left out, so what remains must equal
    // the description exactly.
    for (char16_t c : shown)
    {
        if (c == u'\n')
            ++lines;
        else
            withoutBreaks += c;
    }
    EXPECT_EQ(withoutBreaks, platform::TextConverter::utf8ToUtf16(description)) << "nothing cut off past 2048";
    // More than one line shows that the text wrapped, and a horizontal scroll of 0 shows it did
    // not spread sideways.
    EXPECT_GT(lines, 1u);
    EXPECT_EQ(box->getHScrollPosition(), 0u);
}

TEST_F(BattleScreensTest, mapInfoOfAMissingKeyShouldShowTheKey)
{
    LoadScene* screen = loadingScreen();

    screen->setMapInfo("NoSuchMapInfo");

    // A key that the string table does not hold is shown as the key itself.
    EXPECT_EQ(screen->getMapInfo()->getOnlyText().asUTF8(), "NoSuchMapInfo");
}
