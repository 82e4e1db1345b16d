#include "support/XDisplayKeeper.h"

#include <X11/Xlib.h>

#include <unistd.h>

bool holdXDisplay()
{
    static Display* held = nullptr;
    for (int attempt = 0; held == nullptr && attempt < 50; ++attempt)
    {
        held = ::XOpenDisplay(nullptr);
        if (held == nullptr)
            ::usleep(100000);
    }
    return held != nullptr;
}
