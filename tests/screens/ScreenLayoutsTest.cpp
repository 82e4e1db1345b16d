// Every screen of this part builds on the game's own layouts, skins, fonts and pictures without a complaint
// from MyGUI, and is drawn into a picture (screens_<name>.png beside the test program) to be looked at.
#include "ScreensTest.h"

#include "gui/GUIMenu.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISystem.h"
#include "gui/LoadScene.h"
#include "support/MyGuiLogCapture.h"
#include "support/TestPaths.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::IsEmpty;

// Declared ahead because ScreenCase's open takes a ScreenLayouts& before the class is defined.
class ScreenLayouts;

namespace
{
    // One case of the suite; name labels the test and names its picture, screens_<name>.png.
    struct ScreenCase
    {
        const char* name;
        /// Opens the screen as the game does and brings it to rest; the screen the picture is about.
        std::function<void(ScreenLayouts&)> open;
    };

    // Lets GoogleTest print a case by its name rather than as the raw bytes of the struct.
    void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }
}

// The using-declarations make click, frame and writeSave public, so the cases' lambdas can call
// them through t.
class ScreenLayouts : public ScreensTest, public ::testing::WithParamInterface<ScreenCase>
{
public:
    using ScreensTest::click;
    using ScreensTest::frame;
    using ScreensTest::writeSave;

    // The scene comes from the factory ScreensTest::SetUp registered for type; callers
    // dynamic_cast it to reach its own methods.
    GUIScene* openScene(int type, const std::string& argument)
    {
        GUIScene* scene = gui().createScene(type);
        scene->show(argument);
        return scene;
    }

    // Up to 20000 frames of stepMs; with 20 ms that is 400000 ms, or 400 s of game time. A
    // negative result fails the test but lets it go on.
    void settle(unsigned long stepMs) { EXPECT_GE(runUntilIdle(stepMs, 20000), 0); }

    void fillLoadScreen()
    {
        auto* loading = dynamic_cast<LoadScene*>(openScene(LoadScene::SceneType, ""));
        // Stored before setMapInfo is called with this key's last part, "TestMapInfo".
        data->setString("StaticData/StringTable/TestMapInfo",
                        std::string("北境的群山之间，敌军依托关隘扎下营寨，粮道沿河谷蜿蜒而来。"
                                    "斥候回报：敌将性情急躁，若以轻骑袭扰其粮道，必然出关追击。"
                                    "我军当趁其空虚，自山道奇袭关隘，一举夺下北境门户。"),
                        true);
        loading->setMapName("第三章　雁门关");
        loading->setMapInfo("TestMapInfo");
        loading->setLoadText("正在布置地形……");
        loading->getLoadProgress()->setProgressPosition(60);
    }
};

TEST_P(ScreenLayouts, screenShouldBuildWithoutProblemsAndBeDrawn)
{
    // Made before the screen opens, so complaints raised while its layouts and skins are built are
    // caught.
    MyGuiLogCapture myguiLog;

    GetParam().open(*this);
    // Taken only after open returns, so the picture shows the state each case brings its screen
    // to.
    env().screenshot(testpaths::testBinaryDir() + "/screens_" + GetParam().name + ".png");

    EXPECT_THAT(myguiLog.problems(), IsEmpty());
    // A case whose scenes had all closed again fails here even with no MyGUI complaint.
    EXPECT_FALSE(gui().getOpenScenes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayouts,
    ::testing::Values(
        ScreenCase{"Logo",
                   [](ScreenLayouts& t) {
                       // 101 frames of 20 ms are 2020 ms of game time, not settle.
                       t.openScene(GUIMenu::SceneType, "logo");
                       // Faded in, holding.
                       for (int i = 0; i < 101; ++i)
                           t.frame(20);
                   }},
        ScreenCase{"MainMenu",
                   [](ScreenLayouts& t) {
                       t.openScene(GUIMenu::SceneType, "");
                       t.settle(20);
                   }},
        ScreenCase{"LoadWindow",
                   [](ScreenLayouts& t) {
                       // Two story saves (the state defaults to "AVG") give the load window filled
                       // slots, 2 and 5, among empty ones.
                       t.writeSave(2, "第一章　北境烽烟");
                       t.writeSave(5, "雁门关前");
                       t.openScene(GUIMenu::SceneType, "");
                       t.settle(20);
                       auto* window = dynamic_cast<GUISLWindow*>(t.openScene(GUISLWindow::SceneType, "load"));
                       window->setOpener(window);
                       t.settle(5);
                       // The picture follows a click on the text of slot 5, one of the two filled
                       // slots.
                       t.click(window->getSlotText(5));
                   }},
        ScreenCase{"SaveWindow",
                   [](ScreenLayouts& t) {
                       t.openScene(GUIMenu::SceneType, "");
                       t.settle(20);
                       auto* window = dynamic_cast<GUISLWindow*>(t.openScene(GUISLWindow::SceneType, "save"));
                       window->setOpener(window);
                       t.settle(5);
                   }},
        ScreenCase{"SystemMenu",
                   [](ScreenLayouts& t) {
                       t.openScene(GUIMenu::SceneType, "");
                       t.settle(20);
                       // No settle follows, so the picture is taken right after this scene is
                       // shown.
                       t.openScene(GUIMenuWindow::SceneType, "");
                   }},
        ScreenCase{"MessageBox",
                   [](ScreenLayouts& t) {
                       t.openScene(GUIMenu::SceneType, "");
                       t.settle(20);
                       t.openScene(GUIMessageBox::SceneType, "部队尚有行动点数，是否继续移动？");
                   }},
        ScreenCase{"LoadingScreen", [](ScreenLayouts& t) { t.fillLoadScreen(); }}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });
