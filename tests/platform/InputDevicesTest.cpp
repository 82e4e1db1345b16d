#include "platform/InputDevices.h"
#include "platform/X11Window.h"
#include "support/X11TestWindow.h"

#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
    std::string valueOf(const OIS::ParamList& list, const std::string& key)
    {
        const auto range = list.equal_range(key);
        if (range.first == range.second)
            return "(missing)";
        if (std::next(range.first) != range.second)
            return "(repeated)";
        return range.first->second;
    }

    struct Parameter
    {
        const char* key;
        const char* value;
    };

    class InputParameters : public ::testing::TestWithParam<Parameter>
    {
    };

    /// The keys a keyboard reports to its listener.
    class KeyRecorder : public OIS::KeyListener
    {
    public:
        bool keyPressed(const OIS::KeyEvent& event) override
        {
            pressed.push_back(event.key);
            return true;
        }
        bool keyReleased(const OIS::KeyEvent& event) override
        {
            released.push_back(event.key);
            return true;
        }

        std::vector<OIS::KeyCode> pressed;
        std::vector<OIS::KeyCode> released;
    };

    /// Captures the keyboard's events as they arrive until `done` holds; false when it does not within ten
    /// seconds.
    template <typename Condition>
    bool captureUntil(OIS::Keyboard* keyboard, Condition done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;)
        {
            keyboard->capture();
            if (done() || std::chrono::steady_clock::now() >= deadline)
                return done();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// The input library's defaults would grab the desktop's pointer and keyboard and switch key auto-repeat off
// for the whole X server; each of these entries keeps it from doing so.
TEST_P(InputParameters, parametersShouldCarryEntryForWindowHandle)
{
    const OIS::ParamList list = platform::InputDevices::parameters(4242);
    EXPECT_EQ(valueOf(list, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(InputDevices, InputParameters,
                         ::testing::Values(Parameter{"WINDOW", "4242"}, Parameter{"x11_mouse_grab", "false"},
                                           Parameter{"x11_mouse_hide", "false"},
                                           Parameter{"x11_keyboard_grab", "false"},
                                           Parameter{"XAutoRepeatOn", "true"}));

TEST(InputDevices, createDevicesShouldMakeBufferedKeyboardAndMouseOnWindow)
{
    X11TestWindow window;
    std::string error;
    OIS::InputManager* manager = platform::InputDevices::createInputSystem(window.window, error);
    ASSERT_NE(manager, nullptr) << error;
    platform::InputDevices::Devices devices = platform::InputDevices::createDevices(manager);
    EXPECT_TRUE(devices.errors.empty());
    ASSERT_NE(devices.keyboard, nullptr);
    ASSERT_NE(devices.mouse, nullptr);
    EXPECT_TRUE(devices.keyboard->buffered());
    EXPECT_TRUE(devices.mouse->buffered());
    devices.keyboard->capture();
    devices.mouse->capture();
    platform::InputDevices::destroy(manager, devices.keyboard, devices.mouse);
    EXPECT_EQ(window.errorCount(), 0);
}

TEST(InputDevices, createDevicesShouldSkipKeyboardThatCannotBeMadeAndStillMakeMouse)
{
    X11TestWindow window;
    std::string error;
    OIS::InputManager* manager = platform::InputDevices::createInputSystem(window.window, error);
    ASSERT_NE(manager, nullptr) << error;
    // The input library has one keyboard per window; taking it first makes the next one fail.
    OIS::Object* taken = manager->createInputObject(OIS::OISKeyboard, true);

    platform::InputDevices::Devices devices = platform::InputDevices::createDevices(manager);
    EXPECT_EQ(devices.keyboard, nullptr);
    EXPECT_NE(devices.mouse, nullptr);
    ASSERT_EQ(devices.errors.size(), 1u);
    EXPECT_NE(devices.errors[0].find("keyboard"), std::string::npos) << devices.errors[0];

    manager->destroyInputObject(taken);
    platform::InputDevices::destroy(manager, devices.keyboard, devices.mouse);
}

TEST(InputDevices, createDevicesShouldReportBothDevicesWithoutInputSystem)
{
    platform::InputDevices::Devices devices = platform::InputDevices::createDevices(nullptr);
    EXPECT_EQ(devices.keyboard, nullptr);
    EXPECT_EQ(devices.mouse, nullptr);
    ASSERT_EQ(devices.errors.size(), 2u);
    EXPECT_NE(devices.errors[0].find("keyboard"), std::string::npos);
    EXPECT_NE(devices.errors[1].find("mouse"), std::string::npos);
    platform::InputDevices::destroy(nullptr, nullptr, nullptr);
}

// The keyboard hears a key's release only in the window: one let go while another window has the focus stays
// down for it. So the window sends itself the releases of the keys the keyboard names as held, and the
// keyboard takes each like any release: it forgets the key and tells its listener.
TEST(InputDevices, keysHeldByKeyboardShouldBeLetGoByReleasesTheWindowSendsByTheirNames)
{
    struct Key
    {
        unsigned long keysym;
        OIS::KeyCode code;
        const char* name;
    };
    // In the order of their codes, as the keyboard lists them.
    const Key keys[] = {
        {XK_Escape, OIS::KC_ESCAPE, "Escape"},
        {XK_1, OIS::KC_1, "1"},
        {XK_Return, OIS::KC_RETURN, "Return"},
        {XK_Control_L, OIS::KC_LCONTROL, "Control_L"},
        {XK_a, OIS::KC_A, "a"},
        {XK_Shift_L, OIS::KC_LSHIFT, "Shift_L"},
        {XK_Alt_L, OIS::KC_LMENU, "Alt_L"},
        {XK_space, OIS::KC_SPACE, "space"},
        {XK_F12, OIS::KC_F12, "F12"},
        {XK_KP_Enter, OIS::KC_NUMPADENTER, "KP_Enter"},
        {XK_Control_R, OIS::KC_RCONTROL, "Control_R"},
        {XK_Left, OIS::KC_LEFT, "Left"},
    };
    X11TestWindow window;
    std::string error;
    OIS::InputManager* manager = platform::InputDevices::createInputSystem(window.window, error);
    ASSERT_NE(manager, nullptr) << error;
    platform::InputDevices::Devices devices = platform::InputDevices::createDevices(manager);
    OIS::Keyboard* keyboard = devices.keyboard;
    ASSERT_NE(keyboard, nullptr);
    KeyRecorder recorder;
    keyboard->setEventCallback(&recorder);
    keyboard->capture(); // as each frame does; from then on it hears the window's keys
    std::vector<std::string> names;
    for (const Key& key : keys)
    {
        X11TestWindow::sendKeyEvent(window.window, true, key.keysym);
        names.push_back(key.name);
    }
    ASSERT_TRUE(captureUntil(keyboard, [&] { return recorder.pressed.size() == std::size(keys); }));
    ASSERT_TRUE(keyboard->isModifierDown(OIS::Keyboard::Ctrl));

    EXPECT_EQ(platform::InputDevices::heldKeyNames(keyboard), names);

    platform::X11Window(window.display, window.window)
        .releaseKeys(platform::InputDevices::heldKeyNames(keyboard));
    EXPECT_TRUE(captureUntil(keyboard, [&] { return recorder.released.size() >= std::size(keys); }));
    for (const Key& key : keys)
    {
        EXPECT_FALSE(keyboard->isKeyDown(key.code)) << key.name;
        EXPECT_EQ(std::count(recorder.released.begin(), recorder.released.end(), key.code), 1) << key.name;
    }
    EXPECT_FALSE(keyboard->isModifierDown(OIS::Keyboard::Ctrl));
    EXPECT_FALSE(keyboard->isModifierDown(OIS::Keyboard::Shift));
    EXPECT_FALSE(keyboard->isModifierDown(OIS::Keyboard::Alt));
    EXPECT_TRUE(platform::InputDevices::heldKeyNames(keyboard).empty());

    platform::InputDevices::destroy(manager, keyboard, devices.mouse);
    EXPECT_EQ(window.errorCount(), 0);
}

TEST(InputDevices, heldKeyNamesShouldBeEmptyWithoutKeyboard)
{
    EXPECT_TRUE(platform::InputDevices::heldKeyNames(nullptr).empty());
}
