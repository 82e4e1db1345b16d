/*
 * Checks GUIScene through ProbeScene over the showcase layout: typed widget lookups for each
 * widget type the screens use, the exact MyGUI exceptions and log lines for a wrong type or a
 * missing name, loading and unloading of a layout, and a panel rooted at one window. The fade
 * animation is checked both stepped by hand in each direction and driven by the GUI system's
 * update under the fixture's clock, where a step happens only once its interval is due.
 */
#include "ProbeScene.h"

#include "gui/GUISystem.h"
#include "support/GuiTest.h"
#include "support/MyGuiLogCapture.h"

#include <MyGUI.h>

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
    const char* const showcaseLayout = "SkinShowcase.layout";

    class GUISceneLookup : public GuiTest
    {
    protected:
        EventLog log;
    };

    /// The MyGUI exception a call raised (a failure when there was none).
    MyGUI::Exception raisedBy(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const MyGUI::Exception& e)
        {
            return e;
        }
        // Reached only when the call returned without raising; the empty exception lets the
        // caller's comparisons fail instead of crashing.
        ADD_FAILURE() << "no MyGUI exception";
        return MyGUI::Exception("", "", "", 0);
    }

    // One row of the lookup table: the widget's name, the type MyGUI reports for it, the C++ type
    // asked for, and a lookup of that type.
    struct TypedLookup
    {
        const char* widget;
        const char* type;
        const char* asType;
        std::function<MyGUI::Widget*(const GUIScene&, const std::string&)> lookUp;
    };

    // googletest prints a parameter through PrintTo, so a failing row is named by widget and asked
    // type.
    void PrintTo(const TypedLookup& lookup, std::ostream* out) { *out << lookup.widget << " as " << lookup.asType; }

    // Returns the result as a plain Widget so lookups of different types fit one table column.
    template <class T>
    MyGUI::Widget* lookUp(const GUIScene& scene, const std::string& name)
    {
        T* widget = nullptr;
        scene.getWidget(widget, name);
        return widget;
    }

    const TypedLookup typedLookups[] = {
        {"Portrait", "ImageBox", "ImageBox", lookUp<MyGUI::ImageBox>},
        {"StartButton", "Button", "Button", lookUp<MyGUI::Button>},
        {"NameEdit", "EditBox", "EditBox", lookUp<MyGUI::EditBox>},
        {"Body", "TextBox", "TextBox", lookUp<MyGUI::TextBox>},
        {"ShowcaseWindow", "Window", "Window", lookUp<MyGUI::Window>},
        {"LoadProgress", "ProgressBar", "ProgressBar", lookUp<MyGUI::ProgressBar>},
        {"DeployList", "MultiListBox", "MultiListBox", lookUp<MyGUI::MultiListBox>},
        // A subclass passes MyGUI's type test: a button is a text box.
        {"StartButton", "Button", "TextBox", lookUp<MyGUI::TextBox>},
    };

    class GUISceneTypedLookup : public GuiTest, public ::testing::WithParamInterface<TypedLookup>
    {
    protected:
        EventLog log;
    };
}

TEST_P(GUISceneTypedLookup, getWidgetShouldFindTheNamedWidgetOfItsType)
{
    ProbeScene scene("showcase", 99, log, showcaseLayout);

    MyGUI::Widget* found = GetParam().lookUp(scene, GetParam().widget);

    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getName(), GetParam().widget);
    EXPECT_EQ(found->getTypeName(), GetParam().type);
}

// Test names join widget and asked type, e.g. StartButtonAsTextBox, which keeps the two
// StartButton rows apart.
INSTANTIATE_TEST_SUITE_P(EveryWidgetTypeOfTheScreens, GUISceneTypedLookup, ::testing::ValuesIn(typedLookups),
                         [](const auto& info) { return std::string(info.param.widget) + "As" + info.param.asType; });

TEST_F(GUISceneLookup, getWidgetOfAnotherTypeShouldRaiseTheCastErrorNamingBothTypesAndClearThePointer)
{
    ProbeScene scene("showcase", 99, log, showcaseLayout);
    // A non-null value that is never dereferenced; it lets the test see that a failed lookup sets
    // the pointer back to null.
    MyGUI::Button* button = reinterpret_cast<MyGUI::Button*>(&scene);
    MyGuiLogCapture myguiLog;

    const MyGUI::Exception error = raisedBy([&] { scene.getWidget(button, "Portrait"); });

    const std::string text = "Error cast : dest type = 'Button' source name = 'Portrait' source type = 'ImageBox' in "
                             "layout 'SkinShowcase.layout'";
    EXPECT_EQ(error.getDescription(), text + "\n");
    EXPECT_EQ(error.getSource(), "MyGUI");
    EXPECT_EQ(error.getFile(), "GUIScene.h");
    EXPECT_EQ(error.getLine(), 91);
    EXPECT_EQ(button, nullptr);
    // Besides raising, the failure is logged as a critical Core entry with the same text.
    EXPECT_THAT(myguiLog.problems(), ElementsAre("Critical | Core | " + text));
}

TEST_F(GUISceneLookup, getWidgetOfAMissingNameShouldRaiseTheNotFoundError)
{
    ProbeScene scene("showcase", 99, log, showcaseLayout);
    MyGUI::EditBox* edit = nullptr;
    MyGuiLogCapture myguiLog;

    const MyGUI::Exception error = raisedBy([&] { scene.getWidget(edit, "Nowhere"); });

    const std::string text = "widget name 'Nowhere' in layout 'SkinShowcase.layout' not found.";
    EXPECT_EQ(error.getDescription(), text + "\n");
    EXPECT_EQ(error.getLine(), 96);
    EXPECT_EQ(edit, nullptr);
    EXPECT_THAT(myguiLog.problems(), ElementsAre("Critical | Core | " + text));
}

TEST_F(GUISceneLookup, layoutConstructorShouldLoadTheLayoutWithoutProblemsAndDestructorShouldUnloadIt)
{
    MyGuiLogCapture myguiLog;
    auto* scene = new ProbeScene("showcase", 99, log, showcaseLayout);

    // A fresh screen takes the 1280 by 720 size and starts with no main widget and no animation
    // running.
    EXPECT_EQ(scene->getLayoutName(), showcaseLayout);
    EXPECT_EQ(scene->getWidth(), 1280);
    EXPECT_EQ(scene->getHeight(), 720);
    EXPECT_EQ(scene->getMainWidget(), nullptr);
    EXPECT_EQ(scene->getAnimState(), 0);
    EXPECT_EQ(scene->getInterval(), 0.0f);
    std::vector<std::string> roots;
    for (MyGUI::Widget* root : scene->getRootWidgets())
        roots.push_back(root->getName());
    EXPECT_THAT(roots, ElementsAre("ShowcaseWindow", "ListWindow", "DialogPanel", "PlainPanel", "PreviewPanel"));
    // StartButton is found through MyGUI itself, so the layout's widgets are really in the GUI;
    // after delete the same search fails.
    EXPECT_NE(MyGUI::Gui::getInstance().findWidgetT("StartButton", false), nullptr);
    // Every skin, template, font and property the showcase names exists.
    EXPECT_THAT(myguiLog.problems(), IsEmpty());

    delete scene;
    EXPECT_EQ(MyGUI::Gui::getInstance().findWidgetT("StartButton", false), nullptr);
}

TEST_F(GUISceneLookup, panelShouldLookUpOnlyBelowItsWindowAndLeaveTheLayoutLoaded)
{
    ProbeScene screen("battle", 5, log, showcaseLayout);
    MyGUI::Window* window = nullptr;
    screen.getWidget(window, "ShowcaseWindow");
    // This panel is built on an existing window instead of a layout, so its lookups start at that
    // window and its layout name is empty.
    auto* panel = new ProbeScene("panel", 5, log, window);

    MyGUI::Button* start = nullptr;
    panel->getWidget(start, "StartButton");
    EXPECT_NE(start, nullptr);
    MyGUI::Window* itself = nullptr;
    panel->getWidget(itself, "ShowcaseWindow");
    EXPECT_EQ(itself, window);
    MyGUI::MultiListBox* elsewhere = nullptr;
    // DeployList lives under another root window of the layout, so the panel cannot see it.
    const MyGUI::Exception error = raisedBy([&] { panel->getWidget(elsewhere, "DeployList"); });
    EXPECT_EQ(error.getDescription(), "widget name 'DeployList' in layout '' not found.\n");

    // The panel loaded no layout, so deleting it leaves the screen's widgets in place.
    delete panel;
    EXPECT_NE(MyGUI::Gui::getInstance().findWidgetT("StartButton", false), nullptr);
}

namespace
{
    // lastAlpha is the exact float the step sequence stops at, compared with EXPECT_EQ, so it
    // carries the rounding of many 0.01 steps rather than a round 1 or 0.
    struct FadeCase
    {
        const char* name;
        bool fadingIn;
        float startAlpha;
        bool visibleAfter;
        float lastAlpha;
    };

    void PrintTo(const FadeCase& fade, std::ostream* out) { *out << "fade " << fade.name; }

    const FadeCase fadeCases[] = {
        {"In", true, 0.0f, true, 0.999999344f},
        {"Out", false, 1.0f, false, 6.70552254e-07f},
    };

    class GUISceneFade : public GuiTest, public ::testing::WithParamInterface<FadeCase>
    {
    protected:
        EventLog log;
    };

    int fadeOverCount(const EventLog& log)
    {
        return static_cast<int>(std::count(log.begin(), log.end(), "notify:probe:FadeOver"));
    }
}

TEST_P(GUISceneFade, fadeShouldTakeOneHundredAndOneStepsAndSayFadeOverOnce)
{
    const FadeCase& fade = GetParam();
    ProbeScene scene("probe", 99, log, showcaseLayout);
    MyGUI::ImageBox* portrait = nullptr;
    scene.getWidget(portrait, "Portrait");
    scene.setFade(portrait, fade.startAlpha, fade.fadingIn);

    int steps = 0;
    // The 1000 bound stops a fade that never ends; until FadeOver the portrait's alpha must follow
    // the scene's after every step.
    while (fadeOverCount(log) == 0 && steps < 1000)
    {
        scene.fadeStep();
        ++steps;
        if (fadeOverCount(log) == 0)
            EXPECT_FLOAT_EQ(portrait->getAlpha(), scene.getAlpha());
    }

    // Both directions take 101 steps, after which the animation state and interval are reset and
    // the portrait is shown after fading in and hidden after fading out.
    EXPECT_EQ(steps, 101);
    EXPECT_EQ(fadeOverCount(log), 1);
    EXPECT_EQ(scene.getAnimState(), 0);
    EXPECT_EQ(scene.getInterval(), 0.0f);
    EXPECT_EQ(scene.getAlpha(), fade.lastAlpha);
    EXPECT_EQ(portrait->getVisible(), fade.visibleAfter);
}

INSTANTIATE_TEST_SUITE_P(BothDirections, GUISceneFade, ::testing::ValuesIn(fadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GUISceneLookup, timedFadeShouldStepOncePerDueUpdateAndEndWithNoActiveScreen)
{
    ProbeScene* scene = nullptr;
    // The factory stores the screen it makes so the test can reach it after createScene.
    gui().registerFactory(2, new ProbeFactory([&](int, int) { return scene = new ProbeScene("probe", 2, log, showcaseLayout); }));
    gui().createScene(2);
    scene->onUpdate = [&] { scene->runFade(); };
    MyGUI::ImageBox* portrait = nullptr;
    scene->getWidget(portrait, "Portrait");

    // startFade with a 20 ms interval makes the screen active and sets animation state 3 while the
    // fade runs.
    scene->startFade(portrait, 1.0f, false, 20.0f);
    EXPECT_EQ(gui().getActiveScene(), scene);
    EXPECT_EQ(scene->getAnimState(), 3);

    clock.advance(19);
    gui().updateActiveScene();
    EXPECT_EQ(scene->getAlpha(), 1.0f) << "no step before 20 ms";
    clock.advance(1);
    gui().updateActiveScene();
    EXPECT_FLOAT_EQ(scene->getAlpha(), 0.99f);
    // Arriving 100 ms late still gives one step of 0.01: missed intervals are not caught up.
    clock.advance(100);
    gui().updateActiveScene();
    EXPECT_FLOAT_EQ(scene->getAlpha(), 0.98f) << "one step per update, however late";

    // The count starts at the three updates above, of which the first made no step, so updates
    // minus one is the number of fade steps.
    int updates = 3;
    while (gui().getActiveScene() == scene && updates < 1000)
    {
        clock.advance(20);
        gui().updateActiveScene();
        ++updates;
    }
    EXPECT_EQ(updates - 1, 101) << "fade steps";
    EXPECT_EQ(fadeOverCount(log), 1);
    EXPECT_FALSE(portrait->getVisible());
    // After the last step no screen is active and the faded-out portrait is hidden.
    EXPECT_EQ(gui().getActiveScene(), nullptr);

    clock.advance(1000);
    EXPECT_FALSE(scene->stepDue()) << "no timed animation once the fade has ended";
}
