#include "StageTest.h"

#include "gui/GUISystem.h"
#include "states/GameState.h"
#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>
#include <lua.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

using ::testing::IsEmpty;

// The game's own chapter scripts, played through the real statement runner on the real stage: one statement
// a frame, each wait polled once a frame, and a player who answers the stage as a player does.
namespace
{
    enum class Player
    {
        /// Clicks once the page stands whole and asks for the click.
        Patient,
        /// Clicks in every frame in which a click is asked for, typing or not.
        Impatient,
        /// Holds left Ctrl from the start and never clicks.
        HoldingCtrl
    };

    struct PlayerCase
    {
        const char* name;
        Player player;
    };

    void PrintTo(const PlayerCase& c, std::ostream* out) { *out << c.name; }

    std::string withoutLineBreaks(std::string text)
    {
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        return text;
    }

    class ChapterScriptTest : public StageTest
    {
    protected:
        static std::string chapterText(const std::string& name)
        {
            Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(name, "General");
            return stream->getAsString();
        }

        static int callsIn(const std::string& chapter, const std::string& call)
        {
            const std::string text = chapterText(chapter);
            int count = 0;
            for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1))
                ++count;
            return count;
        }

        /// Starts chapter as "New" starts the first one, with every text the chapter gives "ShowText" noted
        /// on the way to the stage.
        void startChapter(const std::string& chapter)
        {
            ASSERT_EQ(script->runStatement("local show = GUI.ShowText\n"
                                           "shownTexts = {}\n"
                                           "GUI.ShowText = function(text, mode)\n"
                                           "  shownTexts[#shownTexts + 1] = text\n"
                                           "  return show(text, mode)\n"
                                           "end"),
                      "");
            states->changeState(chapter, GameState::Story);
            stage = GUIStage::find();
            ASSERT_NE(stage, nullptr);
        }

        /// Frames of 20 ms until done() (at most maxFrames), the player answering the stage before each.
        /// Texts given to "ShowText" that never stood whole in the dialog box are left in `unseen`.
        void play(Player player, const std::function<bool()>& done, int maxFrames = 60000)
        {
            if (player == Player::HoldingCtrl)
                press(OIS::KC_LCONTROL);
            int frames = 0;
            for (; frames < maxFrames && !done(); ++frames)
            {
                if (stage->isWaitingForClick() && (player == Player::Impatient || stage->isIdle()))
                {
                    if (player == Player::Patient)
                    {
                        const std::string text = shownText();
                        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 3)
                            << "a page fills more than the four lines of the box:\n" << text;
                    }
                    press(OIS::KC_RETURN);
                }
                frame(20);
                noteShownTexts();
            }
            EXPECT_LT(frames, maxFrames) << "the chapter never came to its end; it stands at statement "
                                         << script->getStatementCount();
            if (player == Player::HoldingCtrl)
                release(OIS::KC_LCONTROL);
        }

        /// Takes the texts "ShowText" was given since the last frame, then crosses out every text that the
        /// dialog box now shows whole (the box's own line breaks aside).
        void noteShownTexts()
        {
            lua_State* state = script->getLuaState();
            lua_getglobal(state, "shownTexts");
            const int count = static_cast<int>(lua_objlen(state, -1));
            for (; texts < count; ++texts)
            {
                lua_rawgeti(state, -1, texts + 1);
                unseen.push_back(lua_tostring(state, -1));
                lua_pop(state, 1);
            }
            lua_pop(state, 1);
            const std::string box = withoutLineBreaks(shownText());
            unseen.erase(std::remove_if(unseen.begin(), unseen.end(),
                                        [&box](const std::string& text) {
                                            return box.find(withoutLineBreaks(text)) != std::string::npos;
                                        }),
                         unseen.end());
        }

        int texts = 0;
        std::vector<std::string> unseen;
    };

    class ChapterPlayedThrough : public ChapterScriptTest, public ::testing::WithParamInterface<PlayerCase>
    {
    };
}

TEST_P(ChapterPlayedThrough, firstChapterShouldShowEveryLineWholeAndLeadIntoTheSecond)
{
    startChapter("Chapter1.lua");

    play(GetParam().player, [this] { return script->getScriptName() == "Chapter2.lua"; });

    EXPECT_THAT(unseen, IsEmpty()) << "lines the player never saw whole";
    EXPECT_EQ(texts, callsIn("Chapter1.lua", "GUI.ShowText(")) << "every line of the chapter was given";
    EXPECT_FALSE(script->getPendingStatements().empty());
    EXPECT_EQ(stored("GameData/StoryData/Chapter1/Scene"), "5");
    EXPECT_THAT(log->critical(), IsEmpty()) << "every statement ran, and every picture and font it names exists";
    EXPECT_EQ(stage->getLayer(GUIStage::BackGroundPosition).imageName, "bg_black.jpg");
    EXPECT_EQ(widgetOf<MyGUI::ImageBox>(stage, "TextBoxBG")->_getTextureName(), "textbox.png")
        << "the chapter leaves the dialog box as it found it";
}

TEST_P(ChapterPlayedThrough, secondChapterShouldShowEveryLineWholeToItsLastStatement)
{
    startChapter("Chapter2.lua");

    play(GetParam().player, [this] { return script->getPendingStatements().empty() && stage->isIdle(); });

    EXPECT_THAT(unseen, IsEmpty()) << "lines the player never saw whole";
    EXPECT_EQ(texts, callsIn("Chapter2.lua", "GUI.ShowText(")) << "every line of the chapter was given";
    EXPECT_EQ(stored("GameData/StoryData/Chapter2/Scene"), "1");
    EXPECT_THAT(log->critical(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Players, ChapterPlayedThrough,
                         ::testing::Values(PlayerCase{"Patient", Player::Patient},
                                           PlayerCase{"Impatient", Player::Impatient},
                                           PlayerCase{"HoldingCtrl", Player::HoldingCtrl}),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });

TEST_F(ChapterScriptTest, aLineCutOffByTheNextStatementShouldBeFoundUnseen)
{
    // The check itself: a line typed without a wait and followed at once by another animation never stands
    // whole, and the player is caught never seeing it.
    const std::string folder = testpaths::makeScratchDir("chapter-cut-off");
    std::ofstream(folder + "/CutOffLine.lua") << "GUI.ShowText('这句话还没说完，等待就开始了。', 0);\nGUI.Wait(500)";
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    startChapter("CutOffLine.lua");

    play(Player::Patient, [this] { return script->getPendingStatements().empty() && stage->isIdle(); });

    Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(folder, "General");
    EXPECT_THAT(unseen, ::testing::ElementsAre("这句话还没说完，等待就开始了。"));
}

// The beacon hill battle leads into the third chapter, which tells how it was won either way.
class ThirdChapterAfterVictory : public ChapterScriptTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ThirdChapterAfterVictory, thirdChapterShouldShowEveryLineWholeToItsLastStatement)
{
    ASSERT_EQ(run(std::string("DataLib.SetData('GameData/StoryData/Chapter2/BattleResult', 'S', '") + GetParam() +
                  "')"),
              "");
    startChapter("Chapter3.lua");

    play(Player::Patient, [this] { return script->getPendingStatements().empty() && stage->isIdle(); });

    EXPECT_THAT(unseen, IsEmpty()) << "lines the player never saw whole";
    EXPECT_EQ(stored("GameData/StoryData/Chapter3/Scene"), "1");
    EXPECT_THAT(log->critical(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Results, ThirdChapterAfterVictory, ::testing::Values("held", "routed"));

TEST_F(ChapterScriptTest, firstChapterShouldUseEveryFunctionTextModeAndPicturePosition)
{
    const std::string text = chapterText("Chapter1.lua");
    for (const char* function : {"Music", "SE", "CM", "ShowImageSetting", "ShowImage", "ShowText", "SetText",
                                 "ShowRoleName", "ClearText", "SetTextBgImage", "SetTextBgRect", "SetTextRect",
                                 "SetRoleNameRect", "SetUITextColor", "SetRoleNameColor", "SetFont",
                                 "SetDialogAttribute", "SetDialogVisible", "Wait", "NextScene"})
        EXPECT_NE(text.find(std::string("GUI.") + function + "("), std::string::npos) << function;

    std::set<std::string> modes;
    const std::regex showText(R"(GUI\.ShowText\('[^']*',\s*(\d+)\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), showText); it != std::sregex_iterator(); ++it)
        modes.insert((*it)[1]);
    EXPECT_EQ(modes, (std::set<std::string>{"0", "1", "2"}));

    std::set<std::string> positions;
    const std::regex showImage(R"(GUI\.ShowImage\('[^']*',\s*(\d+),)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), showImage); it != std::sregex_iterator(); ++it)
        positions.insert((*it)[1]);
    EXPECT_EQ(positions, (std::set<std::string>{"0", "1", "2", "3", "4", "5"}));
}

TEST_F(ChapterScriptTest, everySoundTheChaptersPlayShouldBeInTheGameFolder)
{
    const std::regex sound(R"(GUI\.(Music|SE)\('([^']+)')");
    for (const char* chapter : {"Chapter1.lua", "Chapter2.lua", "Chapter3.lua"})
    {
        const std::string text = chapterText(chapter);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), sound); it != std::sregex_iterator(); ++it)
        {
            const std::string folder = (*it)[1] == "Music" ? "/media/bgm/" : "/media/sound/";
            EXPECT_TRUE(std::filesystem::exists(testpaths::gameDir() + folder + (*it)[2].str()))
                << chapter << ": " << (*it)[2];
        }
    }
}
