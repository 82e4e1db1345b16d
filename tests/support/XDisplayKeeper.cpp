#include "support/XDisplayKeeper.h"

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    /// Loads the driver once more, never to be unloaded: LIBGL_DRIVERS_PATH's folders first, then the dri/
    /// folder beside the X library, where Mesa looks by default. Nothing happens when it is not found.
    void pinGraphicsDriver()
    {
        static bool pinned = false;
        if (pinned)
            return;
        pinned = true;
        std::vector<std::string> folders;
        if (const char* configured = std::getenv("LIBGL_DRIVERS_PATH"))
        {
            std::istringstream list(configured);
            for (std::string folder; std::getline(list, folder, ':');)
                folders.push_back(folder);
        }
        Dl_info library;
        if (::dladdr(reinterpret_cast<void*>(&::XOpenDisplay), &library) != 0 && library.dli_fname != nullptr)
        {
            const std::string path = library.dli_fname;
            folders.push_back(path.substr(0, path.find_last_of('/')) + "/dri");
        }
        for (const std::string& folder : folders)
            if (::dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr)
                return;
    }
}

bool holdXDisplay()
{
    pinGraphicsDriver();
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
// with delete[] what it allocated with malloc, which is not ours; leak checking is left to the ASAN_OPTIONS
// of the test registration (tests/CMakeLists.txt). Weak, so a program that links another definition of
// these defaults keeps that one.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "alloc_dealloc_mismatch=0:detect_leaks=0";
}
