/*
 * Checks the crash reporter end to end by crashing forked child processes and reading what they
 * leave behind. runChild forks; the child moves into a scratch game/bin folder, sends stderr to a
 * file, writes a log and installs the reporter with two attachments before running a crash body,
 * while the parent only waits and returns the wait status. The parameterized test then expects the
 * child to end by the expected signal and exactly one folder under game/crashreports holding
 * reason.txt, a copy of the log and a non-empty backtrace. The remaining tests cover the exception
 * describer, uninstalling, the install-once rule and the recipient setting.
 */
#include "core/Core.h"
#include "core/VxException.h"
#include "platform/CrashReporter.h"
#include "support/GameFolderCopy.h"
#include "support/TestPaths.h"

#include <OgreException.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
    // Written into log.txt by each child and compared byte for byte with the copy in the report,
    // so the trailing newline is part of the expected text.
    const char* const kLogLine = "the last line before the crash\n";

    // An exception leaving a noexcept function ends in std::terminate, like one escaping main or a
    // destructor; gtest cannot catch it on the way.
    void escape(void (*thrower)()) noexcept { thrower(); }

    // Each thrower reaches std::terminate through escape; the crash table expects its message in
    // reason.txt, and for the thrown int, which has no message, the words "unknown type".
    void throwFramework() { throw velkai::VxException("VxSingleton error : getSingleton"); }
    void throwStandard() { throw std::runtime_error("the map file cannot be read"); }
    void throwEngine() { OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "no such mesh", "TestLoader"); }
    void throwUnknown() { throw 42; }

    // Plain void() functions so each fits both Crash::crash and runChild's body pointer.
    void crashFramework() { escape(throwFramework); }
    void crashStandard() { escape(throwStandard); }
    void crashEngine() { escape(throwEngine); }
    void crashUnknown() { escape(throwUnknown); }
    void crashSegfault()
    {
        // A page the process may not touch: a real fault that no sanitizer check stands in front of.
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    }
    // std::abort raises SIGABRT directly, so this case reaches the reporter with no exception
    // involved.
    void crashAbort() { std::abort(); }
    // raise delivers SIGFPE to the process itself, so the case needs no real arithmetic fault.
    void crashFloatingPoint() { ::raise(SIGFPE); }

    // One row of the crash table: the suffix of the test name, the function run in the child, the
    // signal the child must die of, and text that reason.txt must contain.
    struct Crash
    {
        const char* name;
        void (*crash)();
        int signal;
        const char* reason;
    };

    // gtest uses this to name the parameter in failure output instead of dumping the struct's
    // bytes.
    void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.name; }

    // The test expects the name, version and subject to appear in reason.txt; the subject holds
    // non-ASCII characters, which must come through unchanged.
    platform::CrashReporter::Info gameInfo()
    {
        platform::CrashReporter::Info info;
        info.applicationName = "Kestrion";
        info.version = "1.0.1";
        info.subject = "Kestrion 1.0.1 错误报告";
        info.recipient = "reports@example.invalid";
        return info;
    }

    /// Runs `body` in a child process whose working directory is <scratch>/game/bin with a log written,
    /// the reporter installed as the game installs it and stderr in stderr.txt; returns the wait status.
    int runChild(const std::string& binDir, void (*body)(), bool uninstallFirst = false)
    {
        // The crash, the installed handlers and the chdir all happen in the child's copy of the
        // process, so the test runner itself keeps running.
        const pid_t child = ::fork();
        if (child == 0)
        {
            // Exit code 120 marks a failed setup; the parent then sees a normal exit, not a
            // signal, and the WIFSIGNALED assertion fails. stderr.txt is opened relative to the
            // new working directory.
            if (::chdir(binDir.c_str()) != 0 || !std::freopen("stderr.txt", "w", stderr))
                ::_exit(120);
            FILE* log = std::fopen("log.txt", "w");
            std::fputs(kLogLine, log);
            std::fclose(log);
            // The log is written before install and MyGUI.log never exists, so the report must
            // hold the first attachment and skip the second.
            platform::CrashReporter::install(gameInfo(), &Core::describeException);
            platform::CrashReporter::addFile("log.txt", "log.txt", "Ogre");
            platform::CrashReporter::addFile("MyGUI.log", "MyGUI.log", "Mygui");
            // With uninstallFirst the reporter is removed again after setup, so body crashes with
            // no reporter in place.
            if (uninstallFirst)
                platform::CrashReporter::uninstall();
            // body should end the process by a signal; _exit(0) runs only if it returns, and skips
            // atexit handlers and static destructors inherited from the test runner.
            body();
            ::_exit(0);
        }
        // waitpid stores the raw wait status, which the callers decode with WIFSIGNALED and
        // WTERMSIG.
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // Lists every entry of gameDir/crashreports, empty when the folder does not exist; reports
    // land there, one level above the child's working directory bin.
    std::vector<fs::path> reportsIn(const fs::path& gameDir)
    {
        std::vector<fs::path> reports;
        if (fs::exists(gameDir / "crashreports"))
            for (const auto& entry : fs::directory_iterator(gameDir / "crashreports"))
                reports.push_back(entry.path());
        return reports;
    }

    class CrashReportOwnProcess : public ::testing::TestWithParam<Crash>
    {
    };
}

TEST_P(CrashReportOwnProcess, crashShouldWriteReportFolderWithReasonBacktraceAndLogAndEndBySignal)
{
    const Crash& crash = GetParam();
    // Named after the case so the runs of the crash table do not share one crashreports folder.
    const fs::path game = fs::path(testpaths::makeScratchDir(std::string("crash_") + crash.name)) / "game";
    fs::create_directories(game / "bin");

    const int status = runChild((game / "bin").string(), crash.crash);
    // Stops here when the child exited normally, for example with 120 from a failed setup, since
    // there would be no report to read.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), crash.signal);

    const std::vector<fs::path> reports = reportsIn(game);
    // Exactly one folder: a crash that starts as an uncaught exception and ends in SIGABRT must
    // still give a single report.
    ASSERT_EQ(reports.size(), 1u);
    const fs::path report = reports[0];
    const std::string reason = gamefolder::readFile((report / "reason.txt").string());
    EXPECT_NE(reason.find(crash.reason), std::string::npos) << reason;
    EXPECT_NE(reason.find("Application: Kestrion\n"), std::string::npos) << reason;
    EXPECT_NE(reason.find("Version: 1.0.1\n"), std::string::npos) << reason;
    EXPECT_NE(reason.find("Subject: Kestrion 1.0.1 错误报告\n"), std::string::npos) << reason;
    EXPECT_NE(reason.find("Attached: log.txt (Ogre)"), std::string::npos) << reason;
    EXPECT_EQ(gamefolder::readFile((report / "log.txt").string()), kLogLine);
    EXPECT_FALSE(fs::exists(report / "MyGUI.log")) << "a missing file is skipped";
    EXPECT_GT(fs::file_size(report / "backtrace.txt"), 0u);

    const std::string stderrText = gamefolder::readFile((game / "bin" / "stderr.txt").string());
    // The report's path must appear on stderr.
    EXPECT_NE(stderrText.find(report.string()), std::string::npos) << stderrText;
    // Exactly one newline: the reporter's stderr output is a single line and nothing else in the
    // child writes there.
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    CrashReporter, CrashReportOwnProcess,
    ::testing::Values(Crash{"framework_exception", crashFramework, SIGABRT, "VxSingleton error : getSingleton"},
                      Crash{"standard_exception", crashStandard, SIGABRT, "the map file cannot be read"},
                      Crash{"engine_exception", crashEngine, SIGABRT, "no such mesh"},
                      Crash{"unknown_exception", crashUnknown, SIGABRT, "unknown type"},
                      Crash{"segfault", crashSegfault, SIGSEGV, "SIGSEGV"},
                      Crash{"abort", crashAbort, SIGABRT, "SIGABRT"},
                      Crash{"floating_point", crashFloatingPoint, SIGFPE, "SIGFPE"}),
    [](const ::testing::TestParamInfo<Crash>& info) { return std::string(info.param.name); });

// Runs in the test process: Core::describeException is the describer handed to install, and for an
// engine exception its text must hold both the description and the source passed to OGRE_EXCEPT.
TEST(CrashReporterOwnProcess, engineExceptionReasonShouldBeFullDescription)
{
    try
    {
        throwEngine();
    }
    catch (...)
    {
        const std::string text = Core::describeException(std::current_exception());
        EXPECT_NE(text.find("no such mesh"), std::string::npos) << text;
        EXPECT_NE(text.find("TestLoader"), std::string::npos) << text;
    }
}

TEST(CrashReporterOwnProcess, uninstalledReporterShouldWriteNothing)
{
    const fs::path game = fs::path(testpaths::makeScratchDir("crash_uninstalled")) / "game";
    fs::create_directories(game / "bin");
    // true uninstalls after setup; the child must still die of SIGABRT yet leave no report
    // entries.
    const int status = runChild((game / "bin").string(), crashAbort, true);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    EXPECT_TRUE(reportsIn(game).empty());
}

// Runs without a fork, in the runner itself: addFile and uninstall fail before install, a second
// install fails, and the final uninstall leaves the reporter as it was found.
TEST(CrashReporterOwnProcess, installShouldHappenOnceAndFilesNeedInstalledReporter)
{
    EXPECT_FALSE(platform::CrashReporter::addFile("log.txt", "log.txt", "Ogre"));
    EXPECT_FALSE(platform::CrashReporter::uninstall());
    ASSERT_TRUE(platform::CrashReporter::install(gameInfo()));
    EXPECT_TRUE(platform::CrashReporter::isInstalled());
    EXPECT_FALSE(platform::CrashReporter::install(gameInfo()));
    EXPECT_TRUE(platform::CrashReporter::addFile("log.txt", "log.txt", "Ogre"));
    EXPECT_NE(platform::CrashReporter::reportRoot().find("/crashreports"), std::string::npos);
    EXPECT_TRUE(platform::CrashReporter::uninstall());
    EXPECT_FALSE(platform::CrashReporter::isInstalled());
}

// The recipient comes from the environment variable, empty when it is unset, not from the
// recipient in Info; the variable is unset again at the end.
TEST(CrashReporterOwnProcess, recipientShouldComeFromSettingNotFromProgram)
{
    ::unsetenv("KESTRION_REPORT_RECIPIENT");
    EXPECT_EQ(platform::CrashReporter::recipientSetting(), "");
    ::setenv("KESTRION_REPORT_RECIPIENT", "qa@example.invalid", 1);
    EXPECT_EQ(platform::CrashReporter::recipientSetting(), "qa@example.invalid");
    ::unsetenv("KESTRION_REPORT_RECIPIENT");
}
