#pragma once

#include <OISInputManager.h>
#include <OISKeyboard.h>
#include <OISMouse.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform
{
    /// Creation of the input library's system and its buffered keyboard and mouse on the game window.
    /// Nothing here throws: a part that cannot be made is left null and the reason is returned, so the game
    /// can go on without that device.
    class InputDevices
    {
    public:
        /// The keyboard and mouse that could be made, and one line for each that could not.
        struct Devices
        {
            OIS::Keyboard* keyboard = nullptr;
            OIS::Mouse* mouse = nullptr;
            std::vector<std::string> errors;
        };

        /// The input library's parameters for the window: it neither grabs the pointer or the keyboard nor
        /// switches the X server's key auto-repeat off (its defaults would, for the whole desktop), and it
        /// leaves the cursor to the game.
        static OIS::ParamList parameters(std::size_t windowHandle);

        /// The input system on the window, or null with `error` set.
        static OIS::InputManager* createInputSystem(std::size_t windowHandle, std::string& error);

        /// A buffered keyboard, then a buffered mouse; each that fails is skipped.
        static Devices createDevices(OIS::InputManager* manager);

        /// The names of the keys the keyboard holds down, by its own account: on X11 the input library names a
        /// key by its X keysym ("Control_L", "a"), the name X11Window::releaseKeys takes. It hears of a
        /// release only in the window, so a key let go while another window had the focus stays down for it
        /// (isKeyDown, isModifierDown) until the window itself sends a release.
        static std::vector<std::string> heldKeyNames(OIS::Keyboard* keyboard);

        /// Destroys what createDevices and createInputSystem made; null pointers are skipped.
        static void destroy(OIS::InputManager* manager, OIS::Keyboard* keyboard, OIS::Mouse* mouse);
    };
}
