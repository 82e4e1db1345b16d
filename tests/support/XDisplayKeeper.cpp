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

// Every test that opens a window holds the display through this file, so the address sanitizer's
// defaults for such programs live here too (ASAN_OPTIONS still has the last word): OGRE's PNG codec frees
// with delete[] what it allocated with malloc, and the GL driver keeps memory until exit; neither is ours.
// Weak, so a program that links another definition of these defaults keeps that one.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0:detect_leaks=0";
}
