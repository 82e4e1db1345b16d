/*
 * Gives a test process a scratch folder through testpaths::makeScratchDir, after clearing this
 * name's folders whose owning processes have ended.
 */
#include "support/ScratchDir.h"

#include "support/TestPaths.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

std::string makeProcessScratchDir(const std::string& name)
{
    const fs::path root = fs::path(testpaths::testBinaryDir()) / "scratch";
    const std::string prefix = name + "-";
    std::error_code error;
    if (fs::exists(root))
    {
        for (const auto& entry : fs::directory_iterator(root, error))
        {
            const std::string folder = entry.path().filename().string();
            // Only "<name>-<digits>" entries are considered, such as "render-1234" giving 1234;
            // other names are left alone.
            if (folder.rfind(prefix, 0) != 0)
                continue;
            const std::string digits = folder.substr(prefix.size());
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t owner = static_cast<pid_t>(std::stol(digits));
            // Signal 0 only probes the process: ESRCH means it has ended, while EPERM means it
            // still runs under another user, so its folder is kept.
            if (::kill(owner, 0) != 0 && errno == ESRCH)
                fs::remove_all(entry.path(), error);
        }
    }
    return testpaths::makeScratchDir(prefix + std::to_string(::getpid()));
}
