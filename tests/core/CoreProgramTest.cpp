#include "support/GameFolderCopy.h"
#include "support/XDisplayKeeper.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
    struct FailedStart
    {
        const char* name;
        bool withRenderSystem;
        std::vector<std::string> environment;
        const char* logged;
    };

    void PrintTo(const FailedStart& c, std::ostream* out) { *out << c.name; }

    class ProgramStartOwnProcess : public ::testing::TestWithParam<FailedStart>
    {
    };
}

// The real program, run as the game runs (working directory bin/ of a game folder), must end with -1 and
// without a crash when the game cannot run on this machine.
TEST_P(ProgramStartOwnProcess, programShouldEndWithMinusOneAndNoCrashWhenGameCannotRun)
{
    const FailedStart& c = GetParam();
    holdXDisplay(); // keeps the virtual display from resetting between its clients
    const bool keep = c.withRenderSystem;
    const std::string game = gamefolder::makeCopy(std::string("program_") + c.name, [keep](const std::string& line) {
        return keep || line.find("RenderSystem") == std::string::npos;
    });
    const std::string bin = game + "/bin";

    const int status = gamefolder::runProgram(bin, c.environment);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 255) << "exit code -1 is 255 to the parent";
    EXPECT_FALSE(fs::exists(fs::path(game) / "crashreports"));
    const std::string log = gamefolder::readFile(bin + "/log.txt");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(gamefolder::readFile(bin + "/stderr.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Core, ProgramStartOwnProcess,
    ::testing::Values(FailedStart{"no_render_system", false, {}, "OpenGL Rendering Subsystem"},
                      FailedStart{"no_display", true, {"DISPLAY"}, "no X display"},
                      FailedStart{"unreachable_display", true, {"DISPLAY=:4711"}, "cannot be opened"}),
    [](const ::testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });
