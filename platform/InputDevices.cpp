/*
 * Builds the input library's system on a window from a fixed parameter list, then makes a buffered
 * keyboard and mouse on it. Library exceptions become messages, so callers get null pointers and
 * text instead of throws. heldKeyNames reads the keyboard's own key table. destroy hands the
 * devices back before the system goes.
 */
#include "platform/InputDevices.h"

#include <OISException.h>

namespace platform
{
    namespace
    {
        // Both devices use this. A null manager, or an exception the library throws, gives null
        // and appends one line naming the device. So errors gains at most one line per device.
        OIS::Object* createDevice(OIS::InputManager* manager, OIS::Type type, const char* what,
                                  std::vector<std::string>& errors)
        {
            if (manager == nullptr)
            {
                errors.push_back(std::string("The ") + what + " cannot be created: there is no input system.");
                return nullptr;
            }
            try
            {
                // true asks for the buffered variant of the device.
                return manager->createInputObject(type, true);
            }
            catch (const OIS::Exception& e)
            {
                errors.push_back(std::string("The ") + what + " cannot be created: " + e.what());
            }
            return nullptr;
        }
    }

    OIS::ParamList InputDevices::parameters(std::size_t windowHandle)
    {
        OIS::ParamList list;
        // The library takes the window handle as decimal text under WINDOW.
        list.insert(std::make_pair(std::string("WINDOW"), std::to_string(windowHandle)));
        list.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
        list.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("false")));
        list.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
        list.insert(std::make_pair(std::string("XAutoRepeatOn"), std::string("true")));
        return list;
    }

    OIS::InputManager* InputDevices::createInputSystem(std::size_t windowHandle, std::string& error)
    {
        try
        {
            OIS::ParamList list = parameters(windowHandle);
            return OIS::InputManager::createInputSystem(list);
        }
        catch (const OIS::Exception& e)
        {
            error = std::string("The input system cannot be created: ") + e.what();
        }
        return nullptr;
    }

    InputDevices::Devices InputDevices::createDevices(OIS::InputManager* manager)
    {
        Devices devices;
        devices.keyboard =
            static_cast<OIS::Keyboard*>(createDevice(manager, OIS::OISKeyboard, "keyboard", devices.errors));
        devices.mouse = static_cast<OIS::Mouse*>(createDevice(manager, OIS::OISMouse, "mouse", devices.errors));
        return devices;
    }

    std::vector<std::string> InputDevices::heldKeyNames(OIS::Keyboard* keyboard)
    {
        std::vector<std::string> names;
        if (keyboard == nullptr)
            return names;
        // Zeroed first, so any entry the copy leaves alone reads as up. The loop below reads all
        // 256 entries.
        char held[256] = {};
        keyboard->copyKeyStates(held);
        for (int code = 0; code < 256; ++code)
        {
            if (held[code] != 0)
                names.push_back(keyboard->getAsString(static_cast<OIS::KeyCode>(code)));
        }
        return names;
    }

    void InputDevices::destroy(OIS::InputManager* manager, OIS::Keyboard* keyboard, OIS::Mouse* mouse)
    {
        if (manager == nullptr)
            return;
        if (keyboard != nullptr)
            manager->destroyInputObject(keyboard);
        if (mouse != nullptr)
            manager->destroyInputObject(mouse);
        // The system goes last, after both devices were handed back to it.
        OIS::InputManager::destroyInputSystem(manager);
    }
}
