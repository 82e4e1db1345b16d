#include "support/XDisplayKeeper.h"

#include "support/TestPaths.h"

#include <X11/Xlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    void keepLoaded(const std::string& path) { ::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE); }

    /// Loads each library once more, never to be unloaded: Mesa's software driver (from LIBGL_DRIVERS_PATH's
    /// folders, else the dri/ folder beside the X library, where Mesa looks by default) and the engine's
    /// plug-ins that the game's Plugins.cfg names. A library that is not found is skipped.
    void keepGraphicsLibrariesLoaded()
    {
        static bool kept = false;
        if (kept)
            return;
        kept = true;

        std::vector<std::string> driverFolders;
        if (const char* configured = std::getenv("LIBGL_DRIVERS_PATH"))
        {
            std::istringstream list(configured);
            for (std::string folder; std::getline(list, folder, ':');)
                driverFolders.push_back(folder);
        }
        Dl_info library;
        if (::dladdr(reinterpret_cast<void*>(&::XOpenDisplay), &library) != 0 && library.dli_fname != nullptr)
        {
            const std::string path = library.dli_fname;
            driverFolders.push_back(path.substr(0, path.find_last_of('/')) + "/dri");
        }
        for (const std::string& folder : driverFolders)
            keepLoaded(folder + "/swrast_dri.so");

        std::ifstream plugins(testpaths::binDir() + "/Plugins.cfg");
        std::string pluginFolder;
        for (std::string line; std::getline(plugins, line);)
        {
            const std::string::size_type equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string key = line.substr(0, equals);
            const std::string value = line.substr(equals + 1);
            if (key == "PluginFolder")
                pluginFolder = value;
            else if (key == "Plugin")
                keepLoaded(pluginFolder + "/" + value + ".so");
        }
    }
}

bool holdXDisplay()
{
    keepGraphicsLibrariesLoaded();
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
