/*
 * The shared entry point of the picture generators. It looks up the named painter in the table,
 * runs it on the output path and times it. Exit codes are 0 on success, 2 for bad arguments or an
 * unknown name, and 1 when the painter returns false or throws. Font paths come from macros that
 * the build can override.
 */
#include "tools/art/scenery/Generator.h"

#include <chrono>
#include <cstdio>
#include <exception>

#ifndef ART_FONT_DIR
// These defaults apply only when the build does not define the font locations.
#define ART_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif
#ifndef ART_CJK_FONT
#define ART_CJK_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace scenery
{
    int runGenerator(int argc, char** argv, const PictureTable& pictures)
    {
        if (argc == 2 && std::string(argv[1]) == "--list")
        {
            for (const auto& entry : pictures)
                std::printf("%s\n", entry.first.c_str());
            return 0;
        }
        if (argc != 3)
        {
            std::fprintf(stderr, "usage: %s <picture> <output path>  (or --list)\n", argv[0]);
            return 2;
        }
        const auto found = pictures.find(argv[1]);
        if (found == pictures.end())
        {
            std::fprintf(stderr, "%s: no picture named '%s' (try --list)\n", argv[0], argv[1]);
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        try
        {
            // A painter that returns false gets no message here, only exit code 1.
            if (!found->second(argv[2]))
                return 1;
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "%s: painting %s failed: %s\n", argv[0], argv[1], e.what());
            return 1;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("painted %s in %.2f s\n", argv[1], seconds);
        return 0;
    }

    std::string cjkFontPath() { return ART_CJK_FONT; }
    std::string serifBoldFontPath() { return std::string(ART_FONT_DIR) + "/DejaVuSerif-Bold.ttf"; }
    std::string sansBoldFontPath() { return std::string(ART_FONT_DIR) + "/DejaVuSans-Bold.ttf"; }
}
