#include "StageTest.h"

#include "battle/scripts/AVGScriptLibrary.h"
#include "battle/squads/SquadDataManager.h"
#include "gui/GUIMenu.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUISystem.h"
#include "states/GameState.h"
#include "states/MenuState.h"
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

    /// The battle a chapter starts, standing in for the real one: it notes the map it was started on.
    class NotedBattle : public GameState
    {
    public:
        explicit NotedBattle(std::vector<std::string>& startedMaps) : maps(startedMaps) {}
        void enter(const std::string& argument) override { maps.push_back(argument); }
        void exit() override {}
        void update(unsigned long) override {}

    private:
        std::vector<std::string>& maps;
    };

    class ChapterScriptTest : public StageTest
    {
    protected:
        /// What the story needs of the battle's side: the squad templates and their skills, the library that
        /// gives the player squads, and a battle that only notes where it was started.
        void SetUp() override
        {
            StageTest::SetUp();
            const std::string media = testpaths::gameDir() + "/media/";
            ASSERT_TRUE(data->load(DataLib::StaticData, media + "data/datafile.xml", true));
            ASSERT_TRUE(data->load(DataLib::StaticData, media + "lang/chinese/datafile.xml", true));
            squads = std::make_unique<SquadDataManager>();
            AVGScriptLibrary::registerLibrary(script->getLuaState());
            states->registerFactory(GameState::Battle, [this] { return new NotedBattle(battleMaps); });
        }

        void TearDown() override
        {
            StageTest::TearDown();
            squads.reset();
        }

        bool inMainMenu() const { return dynamic_cast<MenuState*>(states->currentState()) != nullptr; }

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
            // A chapter that starts a battle or goes back to the main menu leaves the story, stage and all.
            for (; frames < maxFrames && !done() && stage != nullptr; ++frames)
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
                stage = GUIStage::find();
                noteShownTexts();
            }
            EXPECT_TRUE(done()) << "the chapter left the story before its end";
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
            if (stage == nullptr)
                return;
            const std::string box = withoutLineBreaks(shownText());
            unseen.erase(std::remove_if(unseen.begin(), unseen.end(),
                                        [&box](const std::string& text) {
                                            return box.find(withoutLineBreaks(text)) != std::string::npos;
                                        }),
                         unseen.end());
        }

        int texts = 0;
        std::vector<std::string> unseen;
        std::unique_ptr<SquadDataManager> squads;
        std::vector<std::string> battleMaps;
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

TEST_P(ChapterPlayedThrough, secondChapterShouldShowEveryLineWholeAndStartTheBattleOnTheBeaconHill)
{
    startChapter("Chapter2.lua");

    play(GetParam().player, [this] { return !battleMaps.empty(); });

    EXPECT_THAT(unseen, IsEmpty()) << "lines the player never saw whole";
    EXPECT_EQ(texts, callsIn("Chapter2.lua", "GUI.ShowText(")) << "every line of the chapter was given";
    EXPECT_EQ(stored("GameData/StoryData/Chapter2/Scene"), "2");
    EXPECT_EQ(battleMaps, std::vector<std::string>{"BeaconHill.map"});
    EXPECT_TRUE(script->getPendingStatements().empty()) << "the battle is the chapter's last statement";
    // The faction and the squads the map's script counts as the player's, besides the garrison on the hill.
    EXPECT_EQ(stored("GameData/StoryData/Faction"), "Kestrion");
    EXPECT_EQ(data->childNames("GameData/StoryData/SquadData/EnableSquad"),
              (std::vector<std::string>{"Allen", "Lia", "GreyrockArchers"}));
    EXPECT_THAT(log->critical(), IsEmpty());
}

TEST_P(ChapterPlayedThrough, defeatOnTheBeaconHillShouldShowEveryLineWholeAndStartTheBattleAgain)
{
    ASSERT_EQ(run("AVGLib.SetPlayerFaction('Kestrion')"), "");
    ASSERT_EQ(run("assert(AVGLib.AddSquad('Allen', 'GreyrockKnight'))"), "");
    startChapter("Chapter2Defeat.lua");

    play(GetParam().player, [this] { return !battleMaps.empty(); });

    EXPECT_THAT(unseen, IsEmpty()) << "lines the player never saw whole";
    EXPECT_EQ(texts, callsIn("Chapter2Defeat.lua", "GUI.ShowText(")) << "every line of the chapter was given";
    EXPECT_EQ(battleMaps, std::vector<std::string>{"BeaconHill.map"});
    EXPECT_TRUE(script->getPendingStatements().empty());
    // The squads the player had are kept for the battle again; none is given twice.
    EXPECT_EQ(data->childNames("GameData/StoryData/SquadData/EnableSquad"), std::vector<std::string>{"Allen"});
    EXPECT_THAT(log->critical(), IsEmpty());
}

TEST_P(ChapterPlayedThrough, thirdChapterShouldShowEveryLineWholeAndGoBackToTheMainMenu)
{
    ASSERT_EQ(run("DataLib.SetData('GameData/StoryData/Chapter2/BattleResult', 'S', 'held')"), "");
    ASSERT_EQ(run("DataLib.SetData('GameData/StoryData/Chronicle/KnightVow', 'I', 1)"), "");
    startChapter("Chapter3.lua");

    play(GetParam().player, [this] { return inMainMenu(); });

    EXPECT_THAT(unseen, IsEmpty()) << "lines the player never saw whole";
    EXPECT_EQ(stored("GameData/StoryData/Chapter3/Scene"), "3");
    EXPECT_TRUE(script->getPendingStatements().empty()) << "the main menu is the chapter's last statement";
    EXPECT_THAT(log->critical(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Players, ChapterPlayedThrough,
                         ::testing::Values(PlayerCase{"Patient", Player::Patient},
                                           PlayerCase{"Impatient", Player::Impatient},
                                           PlayerCase{"HoldingCtrl", Player::HoldingCtrl}),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) { return std::string(info.param.name); });

// Fault mended: New after a game in the same run started the first chapter with the last game's data: its
// squads (so "AddSquad" refused the same ids again), its faction, battle result and scene counters.
TEST_F(ChapterScriptTest, newAfterAGameShouldStartFromTheDataOfAFreshStartWhileASaveStillLoadsWhole)
{
    startChapter("Chapter2.lua");
    play(Player::HoldingCtrl, [this] { return !battleMaps.empty(); });
    ASSERT_EQ(run("DataLib.SetData('GameData/StoryData/Chapter2/BattleResult', 'S', 'held')"), "");
    const std::vector<std::string> squadsOfTheGame{"Allen", "Lia", "GreyrockArchers"};
    ASSERT_EQ(data->childNames("GameData/StoryData/SquadData/EnableSquad"), squadsOfTheGame);
    const std::string slot = testpaths::makeScratchDir("ChapterScriptTest_new") + "/save1.xml";
    // Where the chapter stands, as the stage's save records it: a story save names the chapter it resumes.
    script->saveScriptPosition();
    ASSERT_TRUE(states->save(slot));

    // Out to the main menu through the system menu, and New.
    auto* systemMenu = dynamic_cast<GUIMenuWindow*>(gui().createScene(GUIMenuWindow::SceneType));
    ASSERT_NE(systemMenu, nullptr);
    systemMenu->onExitClicked(nullptr);
    ASSERT_TRUE(inMainMenu());
    auto* menu = dynamic_cast<GUIMenu*>(gui().findScene(GUIMenu::SceneType));
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(screenFramesUntilIdle(16), 0);
    ASSERT_TRUE(menu->areButtonsEnabled());
    click(widgetOf(menu, "New"));
    for (int i = 0; i < 500 && GUIStage::find() == nullptr; ++i)
        screenFrame(16);
    ASSERT_NE(GUIStage::find(), nullptr) << "the first chapter began";
    EXPECT_EQ(script->getScriptName(), "Chapter1.lua");

    for (const char* gone : {"GameData/StoryData/SquadData", "GameData/StoryData/Faction",
                             "GameData/StoryData/Chapter2", "GameData/StoryData/MusicName"})
        EXPECT_EQ(data->getElement(gone, false), nullptr) << gone << " is the last game's";
    EXPECT_NE(data->getElement("StaticData/SquadData", false), nullptr) << "the tables stay";
    log->clear();
    EXPECT_EQ(run("assert(AVGLib.AddSquad('Allen', 'GreyrockKnight'))"), "");
    EXPECT_THAT(log->critical(), IsEmpty());

    ASSERT_TRUE(states->load(slot));
    EXPECT_EQ(data->childNames("GameData/StoryData/SquadData/EnableSquad"), squadsOfTheGame);
    EXPECT_EQ(stored("GameData/StoryData/Chapter2/BattleResult"), "held");
    EXPECT_EQ(stored("GameData/StoryData/Chapter2/Scene"), "2");
    EXPECT_EQ(stored("GameData/StoryData/Faction"), "Kestrion");
}

TEST_F(ChapterScriptTest, lettingGoOfCtrlOnTheSecondChaptersLastPageShouldWaitForAClickBeforeTheBattle)
{
    startChapter("Chapter2.lua");
    press(OIS::KC_LCONTROL);
    int frames = 0;
    for (; frames < 60000 && shownText().find("列阵") == std::string::npos; ++frames)
        frame(20);
    release(OIS::KC_LCONTROL);

    for (int i = 0; i < 500; ++i)
        frame(20);

    EXPECT_TRUE(battleMaps.empty()) << "the battle began without the click on the last page";
    ASSERT_TRUE(stage->isWaitingForClick());
    press(OIS::KC_RETURN);
    for (int i = 0; i < 10 && battleMaps.empty(); ++i)
        frame(20);
    EXPECT_EQ(battleMaps, std::vector<std::string>{"BeaconHill.map"});
}

TEST_F(ChapterScriptTest, everyChapterThatStartsABattleShouldEndWithAClickWaitAndTheBattle)
{
    for (const char* chapter : {"Chapter2.lua", "Chapter2Defeat.lua"})
    {
        const std::string text = chapterText(chapter);
        const std::string battle = "StateLib.BattleState('BeaconHill.map')";
        ASSERT_GE(text.size(), battle.size()) << chapter;
        const size_t at = text.rfind(battle);
        ASSERT_NE(at, std::string::npos) << chapter;
        EXPECT_EQ(text.find_first_not_of(" \n", at + battle.size()), std::string::npos) << chapter << ": not last";
        const size_t wait = text.rfind("GUI.ClearText();", at);
        ASSERT_NE(wait, std::string::npos) << chapter;
        EXPECT_EQ(text.find_first_not_of(" \n", wait + 16), at) << chapter << ": no click right before the battle";
    }
}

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

// The beacon hill battle leads into the third chapter, which tells how it was won either way, and how the
// knights kept their vow when the chronicle remembers it.
struct VictoryCase
{
    const char* result;
    const char* knightVow;
};

void PrintTo(const VictoryCase& c, std::ostream* out) { *out << c.result << " vow " << c.knightVow; }

class ThirdChapterAfterVictory : public ChapterScriptTest, public ::testing::WithParamInterface<VictoryCase>
{
};

TEST_P(ThirdChapterAfterVictory, thirdChapterShouldShowEveryLineWholeToTheMainMenu)
{
    ASSERT_EQ(run(std::string("DataLib.SetData('GameData/StoryData/Chapter2/BattleResult', 'S', '") +
                  GetParam().result + "')"),
              "");
    ASSERT_EQ(run(std::string("DataLib.SetData('GameData/StoryData/Chronicle/KnightVow', 'I', ") +
                  GetParam().knightVow + ")"),
              "");
    startChapter("Chapter3.lua");

    play(Player::Patient, [this] { return inMainMenu(); });

    EXPECT_THAT(unseen, IsEmpty()) << "lines the player never saw whole";
    EXPECT_EQ(stored("GameData/StoryData/Chapter3/Scene"), "3");
    EXPECT_THAT(log->critical(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Results, ThirdChapterAfterVictory,
                         ::testing::Values(VictoryCase{"held", "1"}, VictoryCase{"routed", "1"},
                                           VictoryCase{"held", "0"}));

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
    for (const char* chapter : {"Chapter1.lua", "Chapter2.lua", "Chapter2Defeat.lua", "Chapter3.lua"})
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
