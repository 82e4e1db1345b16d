#include "StageTest.h"

#include "gui/GUISystem.h"
#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using ::testing::IsEmpty;

// The game's own chapter scripts, played on the real stage statement by statement as the runner cuts them,
// with a player who clicks whenever the stage asks for it.
namespace
{
    class ChapterScriptTest : public StageTest
    {
    protected:
        void SetUp() override
        {
            StageTest::SetUp();
            openStage();
            ASSERT_NE(stage, nullptr);
        }

        static std::string chapterText(const std::string& name)
        {
            Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(name, "General");
            return stream->getAsString();
        }

        /// The statements of the chapter, cut as the runner cuts them.
        std::vector<std::string> statementsOf(const std::string& name)
        {
            script->splitStatements(chapterText(name));
            const auto& pending = script->getPendingStatements();
            return std::vector<std::string>(pending.begin(), pending.end());
        }

        /// Runs statements as the runner does, a player clicking at every click wait. Each failing statement,
        /// and each page that does not fit the dialog box, is reported by its number.
        void play(const std::vector<std::string>& statements)
        {
            for (size_t i = 0; i < statements.size(); ++i)
            {
                const std::string& statement = statements[i];
                EXPECT_EQ(run(statement), "") << "statement " << i << ":" << statement;
                if (statement.find("NextScene") != std::string::npos)
                    return;
                int frames = 0;
                for (; frames < 2000 && script->isWaiting(); ++frames)
                {
                    if (stage->isWaitingForClick() && stage->isIdle())
                    {
                        const std::string text = shownText();
                        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 3)
                            << "statement " << i << " fills more than four lines:\n" << text;
                        press(OIS::KC_RETURN);
                    }
                    frame(20);
                }
                EXPECT_LT(frames, 2000) << "statement " << i << " never stopped waiting:" << statement;
            }
        }
    };
}

TEST_F(ChapterScriptTest, firstChapterShouldPlayThroughWithoutErrorIntoTheSecond)
{
    const std::vector<std::string> statements = statementsOf("Chapter1.lua");
    ASSERT_GT(statements.size(), 100u);
    EXPECT_NE(statements.back().find("GUI.NextScene('Chapter2.lua')"), std::string::npos);

    play(statements);

    EXPECT_EQ(script->getScriptName(), "Chapter2.lua");
    EXPECT_FALSE(script->getPendingStatements().empty());
    EXPECT_EQ(stored("GameData/StoryData/Chapter1/Scene"), "5");
    EXPECT_THAT(log->critical(), IsEmpty()) << "every picture and font the chapter names exists";
    EXPECT_EQ(stage->getLayer(GUIStage::BackGroundPosition).imageName, "bg_black.jpg");
    EXPECT_EQ(widgetOf<MyGUI::ImageBox>(stage, "TextBoxBG")->_getTextureName(), "textbox.png")
        << "the chapter leaves the dialog box as it found it";
}

TEST_F(ChapterScriptTest, secondChapterShouldPlayThroughWithoutError)
{
    play(statementsOf("Chapter2.lua"));

    EXPECT_EQ(stored("GameData/StoryData/Chapter2/Scene"), "1");
    EXPECT_THAT(log->critical(), IsEmpty());
}

// The beacon hill battle leads into the third chapter, which tells how it was won.
TEST_F(ChapterScriptTest, thirdChapterShouldPlayThroughWithoutErrorAfterEitherVictory)
{
    for (const char* result : {"held", "routed"})
    {
        SCOPED_TRACE(result);
        ASSERT_EQ(run(std::string("DataLib.SetData('GameData/StoryData/Chapter2/BattleResult', 'S', '") + result +
                      "')"),
                  "");
        play(statementsOf("Chapter3.lua"));

        EXPECT_EQ(stored("GameData/StoryData/Chapter3/Scene"), "1");
        EXPECT_THAT(log->critical(), IsEmpty());
    }
}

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
