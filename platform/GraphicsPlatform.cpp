/*
 * Checks that DISPLAY is set, then tries to open the default X display. `reason` names the step
 * that failed. A display that opens is closed again at once.
 */
#include "platform/GraphicsPlatform.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace platform
{
    bool GraphicsPlatform::displayAvailable(std::string& reason)
    {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
        {
            reason = "no X display is set (DISPLAY is empty)";
            return false;
        }
        Display* display = ::XOpenDisplay(nullptr);
        if (display == nullptr)
        {
            reason = std::string("the X display \"") + name + "\" cannot be opened";
            return false;
        }
        ::XCloseDisplay(display);
        return true;
    }
}
