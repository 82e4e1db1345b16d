#include "platform/InputDevices.h"
#include "support/X11TestWindow.h"

#include <gtest/gtest.h>

#include <string>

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
