#include "support/TestPaths.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace testpaths
{
    void removeFoldersOfEndedProcesses(const std::string& parent, const std::string& prefix)
    {
        std::error_code error;
        if (!fs::exists(parent))
            return;
        for (const auto& entry : fs::directory_iterator(parent, error))
        {
            const std::string folder = entry.path().filename().string();
            if (folder.rfind(prefix, 0) != 0)
                continue;
            const std::string digits = folder.substr(prefix.size());
            if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t owner = static_cast<pid_t>(std::stol(digits));
            if (::kill(owner, 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), error);
        }
    }

    std::string makeScratchDir(const std::string& name)
    {
        // ctest runs one process per test, many at once: a folder shared by name would let one process wipe
        // another's files, so each process gets its own, and folders left by ended processes are removed.
        const fs::path wanted = fs::path(KESTRION_TEST_BINARY_DIR) / "scratch" / name;
        const fs::path parent = wanted.parent_path();
        const std::string prefix = wanted.filename().string() + "-";
        removeFoldersOfEndedProcesses(parent.string(), prefix);
        const fs::path dir = parent / (prefix + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir.string();
    }
}
