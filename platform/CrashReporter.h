#pragma once

#include <exception>
#include <string>

namespace platform
{
    /// The crash reporter installed for the whole run of the game. When an exception escapes (anything that
    /// ends in std::terminate) or a fatal signal arrives (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL), it writes
    /// a report folder <game folder>/crashreports/<UTC time>-<process id>/ with "reason.txt", "backtrace.txt"
    /// and copies of the added files, prints one line on standard error naming that folder, and ends the
    /// program with the signal (non-zero). Nothing is sent anywhere: the recipient is only written into the
    /// report for whoever passes it on.
    class CrashReporter
    {
    public:
        struct Info
        {
            std::string applicationName;
            std::string version;
            std::string subject;
            std::string recipient;
        };

        /// Turns an escaped exception into the report's text; the default knows the standard library's and
        /// the engine's exceptions.
        using ExceptionDescriber = std::string (*)(std::exception_ptr);

        /// Installs the handlers. The report folder is placed beside the working directory (the game runs in
        /// bin/, so reports land in the game folder). False when already installed.
        static bool install(const Info& info, ExceptionDescriber describe = nullptr);

        /// Adds a file to every report, copied under `name`. A relative path is taken from the working
        /// directory of this call. False when not installed.
        static bool addFile(const std::string& path, const std::string& name, const std::string& description);

        /// Puts the previous handlers back. False when not installed.
        static bool uninstall();

        static bool isInstalled();

        /// The folder that receives the report folders (empty when not installed).
        static std::string reportRoot();

        /// The report recipient setting: the environment variable KESTRION_REPORT_RECIPIENT, empty when unset.
        static std::string recipientSetting();

        /// The text of an exception: std::exception::what (the engine's exceptions give their full
        /// description through it), or a note that its type is unknown.
        static std::string describe(std::exception_ptr error);
    };
}
