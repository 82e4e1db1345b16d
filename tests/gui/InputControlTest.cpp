/*
 * Tests how InputControl routes OIS keyboard and mouse events between the GUI system's open
 * screens, MyGUI and a stack of InputListeners. RecordingListener and ProbeScene append to one
 * EventLog, so each test checks which screens and listeners were reached and in what order. The
 * InputRouting fixture opens a "stage" screen over the showcase layout and a "menu" screen, then
 * pushes "lower" and "top". The cases show key presses reaching every screen first, then MyGUI,
 * and reaching the top listener only when MyGUI does not take them. They also cover pop rules for
 * the listener stack and routing with no GUI at all.
 */
#include "MouseEvents.h"
#include "ProbeScene.h"

#include "gui/InputControl.h"
#include "gui/InputListener.h"
#include "gui/GUISystem.h"
#include "support/GuiTest.h"

#include <MyGUI.h>

#include <OgreOverlay.h>
#include <OgreOverlayManager.h>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
    // Logs each callback as "listener-<kind>:<name>" and reports the event as handled. The event
    // arguments are ignored, because only the order of calls is checked.
    class RecordingListener : public InputListener
    {
    public:
        RecordingListener(std::string name, EventLog& log) : name(std::move(name)), log(log) {}

        bool keyPressed(const OIS::KeyEvent& event) override { return note("listener-key:"); }
        bool keyReleased(const OIS::KeyEvent& event) override { return note("listener-release:"); }
        bool mouseMoved(const OIS::MouseEvent& event) override { return note("listener-move:"); }
        bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override { return note("listener-press:"); }
        bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override
        {
            return note("listener-up:");
        }

    private:
        bool note(const std::string& what)
        {
            log.push_back(what + name);
            return true;
        }

        std::string name;
        // The listener holds a reference, so the log must outlive it; every test declares the log
        // before the listeners.
        EventLog& log;
    };

    // Makes a key event with no device. The text is the typed character, left at 0 for keys such
    // as F12 that type nothing.
    OIS::KeyEvent key(OIS::KeyCode code, unsigned int text = 0) { return OIS::KeyEvent(nullptr, code, text); }


    /// Two open screens over the showcase layout, the input router fed into the GUI, and two listeners on
    /// its stack ("lower" under "top").
    class InputRouting : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            // The lambdas capture the fixture, so the screens the factories make write into its
            // log. Stage (type 1) is created before menu (type 7), and the expected logs list
            // stage first.
            gui().registerFactory(1, new ProbeFactory([this](int, int) { return new ProbeScene("stage", 1, log, "SkinShowcase.layout"); }));
            gui().registerFactory(7, new ProbeFactory([this](int, int) { return new ProbeScene("menu", 7, log); }));
            stage = static_cast<ProbeScene*>(gui().createScene(1));
            gui().createScene(7);
            // Connecting the GUI system is what makes screens and MyGUI part of the routing.
            // Without it, everything goes to the top listener, as the last test shows.
            input.setGUISystem(&gui());
            input.pushListener(&lower);
            // "lower" is pushed first, so "top" sits above it. No expected log ever contains
            // "lower".
            input.pushListener(&top);
        }

        /// The centre of a widget of the stage's layout.
        std::pair<int, int> centreOf(const std::string& name)
        {
            MyGUI::Widget* widget = nullptr;
            stage->getWidget(widget, name);
            const MyGUI::IntCoord at = widget->getAbsoluteCoord();
            // A widget at (100, 50) that is 200 x 40 gives the centre (200, 70).
            return {at.left + at.width / 2, at.top + at.height / 2};
        }

        EventLog log;
        MouseEvents mouse;
        ProbeScene* stage = nullptr;
        InputControl input;
        RecordingListener lower{"lower", log};
        RecordingListener top{"top", log};
        // Outside every widget of the showcase.
        const int emptyX = 1270;
        const int emptyY = 710;
    };
}

TEST_F(InputRouting, keyMyGuiTakesShouldReachEveryOpenScreenButNotTheTopListener)
{
    MyGUI::EditBox* edit = nullptr;
    stage->getWidget(edit, "NameEdit");
    MyGUI::InputManager::getInstance().setKeyFocusWidget(edit);
    // Emptying the caption makes "a" the whole expected text after one typed key.
    edit->setCaption("");

    EXPECT_TRUE(input.keyPressed(key(OIS::KC_A, 'a')));

    // With an edit holding key focus, MyGUI takes the key, so no listener appears in the log.
    EXPECT_THAT(log, ElementsAre("key:stage", "key:menu"));
    EXPECT_EQ(edit->getCaption(), "a") << "MyGUI got the key after the screens";
}

TEST_F(InputRouting, keyMyGuiDoesNotTakeShouldReachTheScreensAndThenOnlyTheTopListener)
{
    EXPECT_TRUE(input.keyPressed(key(OIS::KC_SPACE, ' ')));

    // Nothing has key focus, so MyGUI leaves the space key alone and it goes on to "top" alone,
    // never to "lower".
    EXPECT_THAT(log, ElementsAre("key:stage", "key:menu", "listener-key:top"));
}

TEST_F(InputRouting, keyReleaseShouldReachTheScreensButNeverAListener)
{
    EXPECT_TRUE(input.keyReleased(key(OIS::KC_SPACE)));

    EXPECT_THAT(log, ElementsAre("release:stage", "release:menu"));
}

TEST_F(InputRouting, mouseMoveShouldReachTheTopListenerOverAWidgetAndOverNothing)
{
    const auto [x, y] = centreOf("StartButton");

    EXPECT_TRUE(input.mouseMoved(mouse.at(x, y)));
    EXPECT_TRUE(input.mouseMoved(mouse.at(emptyX, emptyY)));

    // Mouse moves reach the top listener both over a widget and over empty space.
    EXPECT_THAT(log, ElementsAre("listener-move:top", "listener-move:top"));
}

TEST_F(InputRouting, buttonEventsOverAWidgetShouldStayInTheGuiAndOthersGoToTheTopListener)
{
    const auto [x, y] = centreOf("StartButton");
    int clicks = 0;
    MyGUI::Button* start = nullptr;
    stage->getWidget(start, "StartButton");
    start->eventMouseButtonClick += MyGUI::newDelegate(std::function<void(MyGUI::Widget*)>([&](MyGUI::Widget*) { ++clicks; }), 1);

    // The pointer is moved before each press so MyGUI knows what lies under it when the button
    // goes down.
    input.mouseMoved(mouse.at(x, y));
    EXPECT_TRUE(input.mousePressed(mouse.at(x, y), OIS::MB_Left));
    EXPECT_TRUE(input.mouseReleased(mouse.at(x, y), OIS::MB_Left));
    input.mouseMoved(mouse.at(emptyX, emptyY));
    EXPECT_TRUE(input.mousePressed(mouse.at(emptyX, emptyY), OIS::MB_Right));
    EXPECT_TRUE(input.mouseReleased(mouse.at(emptyX, emptyY), OIS::MB_Right));

    EXPECT_EQ(clicks, 1);
    // The left click over the button stays in the GUI and counts once. Only the right-button press
    // and release over empty space reach "top".
    EXPECT_THAT(log, ElementsAre("listener-move:top", "listener-move:top", "listener-press:top", "listener-up:top"));
}

TEST_F(InputRouting, emptyListenerStackShouldTakeEveryEventSafely)
{
    input.popListener(&top);
    input.popListener(&lower);
    // Every call below must still return true with no listener on the stack. Only the screens log
    // anything.
    ASSERT_THAT(input.getListeners(), IsEmpty());

    EXPECT_TRUE(input.keyPressed(key(OIS::KC_SPACE, ' ')));
    EXPECT_TRUE(input.keyReleased(key(OIS::KC_SPACE)));
    EXPECT_TRUE(input.mouseMoved(mouse.at(emptyX, emptyY)));
    EXPECT_TRUE(input.mousePressed(mouse.at(emptyX, emptyY), OIS::MB_Left));
    EXPECT_TRUE(input.mouseReleased(mouse.at(emptyX, emptyY), OIS::MB_Left));

    EXPECT_THAT(log, ElementsAre("key:stage", "key:menu", "release:stage", "release:menu"));
}

TEST_F(InputRouting, f12ShouldShowThenHideTheOverlayAndGoOnLikeAnyKey)
{
    Ogre::Overlay* overlay = Ogre::OverlayManager::getSingleton().create("Test/F12Overlay");
    input.setDebugOverlay(overlay);
    // A newly created overlay is hidden, and F12 is expected to toggle it.
    ASSERT_FALSE(overlay->isVisible());

    input.keyPressed(key(OIS::KC_F12));
    EXPECT_TRUE(overlay->isVisible());
    input.keyPressed(key(OIS::KC_F12));
    EXPECT_FALSE(overlay->isVisible());
    input.keyPressed(key(OIS::KC_F11));
    // F11 does not touch the overlay. Each of the three keys is still routed like any key, as the
    // log shows.
    EXPECT_FALSE(overlay->isVisible());

    EXPECT_THAT(log, ElementsAre("key:stage", "key:menu", "listener-key:top", "key:stage", "key:menu",
                                 "listener-key:top", "key:stage", "key:menu", "listener-key:top"));
    // The overlay is destroyed because the overlay manager singleton outlives the test.
    Ogre::OverlayManager::getSingleton().destroy(overlay);
}

TEST_F(InputRouting, f12WithoutAnOverlayShouldStillReachTheGuiAndTheListener)
{
    input.keyPressed(key(OIS::KC_F12));

    EXPECT_THAT(log, ElementsAre("key:stage", "key:menu", "listener-key:top"));
}

namespace
{
    /// A push-and-pop sequence on a fresh stack of listeners a, b, c and what is left, bottom first.
    struct PopCase
    {
        const char* name;
        // Entries are indices into the test's listener array: 0 is "a", 1 is "b", 2 is "c".
        std::vector<int> pushes;
        std::vector<int> pops;
        std::vector<int> left;
    };

    // Lets gtest print a case by its name in failure messages.
    void PrintTo(const PopCase& sequence, std::ostream* out) { *out << sequence.name; }

    // Trace of "PushedTwiceRemovesItsLastEntry": pushes give [a, b, a] bottom first. Popping a
    // removes only the topmost a, leaving [a, b].
    const PopCase popCases[] = {
        {"LastInFirstOut", {0, 1, 2}, {2, 1}, {0}},
        {"OutOfOrderRemovesItsOwnEntry", {0, 1, 2}, {0}, {1, 2}},
        {"MiddleLeavesTheTopOnTop", {0, 1, 2}, {1}, {0, 2}},
        {"PushedTwiceRemovesItsLastEntry", {0, 1, 0}, {0}, {0, 1}},
        {"NotOnTheStackChangesNothing", {0, 1}, {2}, {0, 1}},
        {"EverythingLeavesAnEmptyStack", {2, 0, 1}, {0, 2, 1}, {}},
    };

    class InputListenerStack : public ::testing::TestWithParam<PopCase>
    {
    };
}

TEST_P(InputListenerStack, popListenerShouldRemoveOnlyThatListenersLastEntry)
{
    EventLog log;
    RecordingListener listeners[3] = {{"a", log}, {"b", log}, {"c", log}};
    InputControl input;
    for (int index : GetParam().pushes)
        input.pushListener(&listeners[index]);

    for (int index : GetParam().pops)
        input.popListener(&listeners[index]);

    std::vector<InputListener*> expected;
    for (int index : GetParam().left)
        expected.push_back(&listeners[index]);
    // getListeners gives the stack bottom first, the same order as the "left" lists.
    EXPECT_EQ(input.getListeners(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sequences, InputListenerStack, ::testing::ValuesIn(popCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a GUI (before start-up has made one) nothing is taken, so everything reaches the top listener.
TEST(InputControlWithoutGui, eventsShouldGoStraightToTheTopListener)
{
    EventLog log;
    MouseEvents mouse;
    RecordingListener listener("top", log);
    InputControl input;
    input.pushListener(&listener);

    input.keyPressed(key(OIS::KC_A, 'a'));
    input.keyReleased(key(OIS::KC_A));
    input.mouseMoved(mouse.at(1, 1));
    input.mousePressed(mouse.at(1, 1), OIS::MB_Left);
    input.mouseReleased(mouse.at(1, 1), OIS::MB_Left);

    // The key release leaves no entry: releases never reach a listener, even with no GUI
    // connected.
    EXPECT_THAT(log, ElementsAre("listener-key:top", "listener-move:top", "listener-press:top", "listener-up:top"));
}
