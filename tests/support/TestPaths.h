#pragma once

#include <string>

/// Where the tests find the laid-out game folder and the repository.
namespace testpaths
{
    inline std::string gameDir() { return KESTRION_GAME_DIR; }
    inline std::string binDir() { return std::string(KESTRION_GAME_DIR) + "/bin"; }
    inline std::string sourceDir() { return KESTRION_SOURCE_DIR; }
    inline std::string testBinaryDir() { return KESTRION_TEST_BINARY_DIR; }

    /// A fresh, empty scratch folder of this test process alone: <test build folder>/scratch/<name>-<pid>.
    std::string makeScratchDir(const std::string& name);

    /// Removes the folders <parent>/<prefix><pid> of processes that have ended (they removed nothing: a crash,
    /// a kill), so that runs of many processes at once leave no folders behind.
    void removeFoldersOfEndedProcesses(const std::string& parent, const std::string& prefix);
}
