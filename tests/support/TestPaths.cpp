#include "support/TestPaths.h"

#include <filesystem>

namespace testpaths
{
    std::string makeScratchDir(const std::string& name)
    {
        const std::filesystem::path dir = std::filesystem::path(KESTRION_TEST_BINARY_DIR) / "scratch" / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string();
    }
}
