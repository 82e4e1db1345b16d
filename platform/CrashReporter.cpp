/*
 * Turns fatal signals and uncaught exceptions into report folders. install fixes the report root,
 * warms up backtrace, moves the signal path onto its own stack, and saves the previous signal
 * actions and terminate handler in one shared State. addFile appends files to copy, and uninstall
 * puts the saved handlers back. onSignal and onTerminate both call writeReport, guarded by
 * gReporting so that one crash writes one report, and then end the process through the default
 * action. writeReport builds its paths and lines in fixed Text buffers and only reads State.
 */
#include "platform/CrashReporter.h"

#include <OgreException.h>

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform
{
    namespace
    {
        // install and restoreSignals index State::previous in the same order as this list.
        const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
        constexpr int kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);

        struct AddedFile
        {
            std::string source; // absolute
            std::string name;
            std::string description;
        };

        // Everything the handlers read is prepared at install and addFile time, so the signal path only
        // reads it: no allocation, no locks.
        struct State
        {
            bool installed = false;
            CrashReporter::Info info;
            CrashReporter::ExceptionDescriber describer = nullptr;
            std::string root;
            std::vector<AddedFile> files;
            // One saved action per entry of kFatalSignals, at the same index.
            struct sigaction previous[kSignalCount];
            std::terminate_handler previousTerminate = nullptr;
            stack_t previousStack{};
            // True only when sigaltstack accepted gAltStack, so uninstall restores the previous
            // stack only in that case.
            bool ownStack = false;
        };

        State gState;
        // Set by the first crash; a later signal or terminate skips writing a report and only ends
        // the process.
        volatile sig_atomic_t gReporting = 0;

        // Room for the signal path's own stack, so a stack overflow can still be reported.
        alignas(16) char gAltStack[64 * 1024];

        /// A fixed buffer that builds a text without allocating; it cuts what does not fit.
        struct Text
        {
            // Room for PATH_MAX plus the folder and file suffixes; longer text is cut, never
            // written past the end.
            char data[PATH_MAX + 512];
            size_t length = 0;

            Text() { data[0] = '\0'; }

            Text& add(const char* s)
            {
                // The loop stops one byte short, so the terminating zero always fits; a null s
                // adds nothing.
                while (s != nullptr && *s != '\0' && length + 1 < sizeof(data))
                    data[length++] = *s++;
                data[length] = '\0';
                return *this;
            }

            Text& add(const std::string& s) { return add(s.c_str()); }

            Text& addNumber(long long value, int minDigits = 1)
            {
                char digits[24];
                int n = 0;
                const bool negative = value < 0;
                // Negating through unsigned arithmetic also works for the smallest long long,
                // whose negation does not fit in a long long.
                unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
                // Digits come out lowest first and are added in reverse; the do-while makes 0
                // print as "0". For example, 7 with minDigits 2 gives "07".
                do
                {
                    digits[n++] = static_cast<char>('0' + v % 10);
                    v /= 10;
                } while (v != 0 && n < 23);
                // A 64-bit value has at most 20 digits, so the limit of 23 only protects the
                // buffer.
                while (n < minDigits && n < 23)
                    digits[n++] = '0';
                if (negative)
                    add("-");
                char out[2] = {0, 0};
                while (n > 0)
                {
                    out[0] = digits[--n];
                    add(out);
                }
                return *this;
            }
        };

        void writeAll(int fd, const char* data, size_t length)
        {
            while (length > 0)
            {
                const ssize_t n = ::write(fd, data, length);
                // A write interrupted by a signal is retried, and a partial write continues from
                // where it stopped; an error or a zero-byte write ends the loop silently.
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return;
                data += n;
                length -= static_cast<size_t>(n);
            }
        }

        void writeText(int fd, const Text& text) { writeAll(fd, text.data, text.length); }

        // UTC date and time as YYYYMMDD-HHMMSS, from the days-from-civil inverse (pure arithmetic, so it is
        // safe inside a signal handler where localtime is not).
        void addTimestamp(Text& text)
        {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const long long seconds = now.tv_sec;
            // For example, seconds 90061 give days 1 and rest 3661, so the time part is 010101.
            long long days = seconds / 86400;
            long long rest = seconds % 86400;
            // Division truncates toward zero, so a negative time leaves a negative remainder: -1
            // second becomes rest 86399 on day -1, the last second of the previous day.
            if (rest < 0)
            {
                rest += 86400;
                --days;
            }
            // Adding 719468 moves day 0 to the start of a 400-year era that begins in March.
            days += 719468;
            // Floor division, so days before era 0 still get the correct era.
            const long long era = (days >= 0 ? days : days - 146096) / 146097;
            const long long dayOfEra = days - era * 146097;
            const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
            const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
            // Months are counted from March (mp 0), so February's varying length falls at the end
            // of the computed year; month and year are shifted back below.
            const long long mp = (5 * dayOfYear + 2) / 153;
            const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
            const long long month = mp < 10 ? mp + 3 : mp - 9;
            const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
            text.addNumber(year, 4).addNumber(month, 2).addNumber(day, 2).add("-");
            text.addNumber(rest / 3600, 2).addNumber(rest / 60 % 60, 2).addNumber(rest % 60, 2);
        }

        const char* signalName(int signal)
        {
            switch (signal)
            {
            case SIGSEGV: return "SIGSEGV (segmentation fault)";
            case SIGABRT: return "SIGABRT (abort)";
            case SIGFPE: return "SIGFPE (arithmetic error)";
            case SIGBUS: return "SIGBUS (bus error)";
            case SIGILL: return "SIGILL (illegal instruction)";
            // Reached only for a signal that is not in kFatalSignals.
            default: return "unknown signal";
            }
        }

        // An existing target is truncated. An unopenable source leaves no copy, and a read error
        // stops the copy with what has been written so far.
        void copyFile(const char* from, const char* to)
        {
            const int in = ::open(from, O_RDONLY | O_CLOEXEC);
            if (in < 0)
                return;
            const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (out >= 0)
            {
                char buffer[4096];
                for (;;)
                {
                    const ssize_t n = ::read(in, buffer, sizeof(buffer));
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n <= 0)
                        break;
                    writeAll(out, buffer, static_cast<size_t>(n));
                }
                ::close(out);
            }
            ::close(in);
        }

        // Only the last path component is kept, so "logs/game.log" is copied as "game.log". Two
        // added files with the same last component share one copy, and the later one replaces the
        // earlier.
        const char* baseName(const std::string& name)
        {
            const char* slash = std::strrchr(name.c_str(), '/');
            return slash != nullptr ? slash + 1 : name.c_str();
        }

        /// Writes the report folder for `reason`; async-signal-safe as far as backtrace() allows (it was
        /// warmed up at install, so it does not load anything now).
        void writeReport(const char* reason)
        {
            ::mkdir(gState.root.c_str(), 0755);
            // Errors from mkdir are not checked; on a later crash the root already exists. The
            // folder becomes the root, the timestamp and the process id, such as
            // …/crashreports/<stamp>-4321.
            Text folder;
            folder.add(gState.root).add("/");
            addTimestamp(folder);
            folder.add("-").addNumber(::getpid());
            ::mkdir(folder.data, 0755);

            Text reasonPath;
            reasonPath.add(folder.data).add("/reason.txt");
            // Each file is opened on its own, so if one cannot be created, the rest of the report
            // is still attempted.
            const int reasonFile = ::open(reasonPath.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (reasonFile >= 0)
            {
                Text text;
                text.add("Application: ").add(gState.info.applicationName).add("\n");
                text.add("Version: ").add(gState.info.version).add("\n");
                text.add("Subject: ").add(gState.info.subject).add("\n");
                text.add("Recipient: ").add(gState.info.recipient.empty() ? "(not set)" : gState.info.recipient.c_str());
                text.add("\n");
                writeText(reasonFile, text);
                Text why;
                why.add("Reason: ");
                writeText(reasonFile, why);
                // The reason is written directly rather than through Text, so a long exception
                // text reaches reason.txt in full.
                writeAll(reasonFile, reason, std::strlen(reason));
                writeAll(reasonFile, "\n", 1);
                for (const AddedFile& file : gState.files)
                {
                    Text line;
                    line.add("Attached: ").add(baseName(file.name)).add(" (").add(file.description).add(")\n");
                    writeText(reasonFile, line);
                }
                ::close(reasonFile);
            }

            Text tracePath;
            tracePath.add(folder.data).add("/backtrace.txt");
            const int traceFile = ::open(tracePath.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (traceFile >= 0)
            {
                void* frames[128];
                // Up to 128 frames. backtrace_symbols_fd writes the symbol lines straight to the
                // file, without the allocation that backtrace_symbols needs.
                const int count = ::backtrace(frames, 128);
                ::backtrace_symbols_fd(frames, count, traceFile);
                ::close(traceFile);
            }

            // The copies come last, after the reason and the backtrace, so a fault while copying
            // still leaves those two files.
            for (const AddedFile& file : gState.files)
            {
                Text target;
                target.add(folder.data).add("/").add(baseName(file.name));
                copyFile(file.source.c_str(), target.data);
            }

            Text line;
            line.add(gState.info.applicationName).add(" ended abnormally (").add(reason);
            // The one line names the folder; keep the reason short enough to stay on it.
            for (size_t i = 0; i < line.length; ++i)
                if (line.data[i] == '\n' || line.data[i] == '\r')
                    line.data[i] = ' ';
            // The folder path is appended after the newline replacement; the whole line is cut at
            // Text's size.
            line.add("); crash report written to ").add(folder.data).add("\n");
            writeText(STDERR_FILENO, line);
        }

        void restoreSignals()
        {
            for (int i = 0; i < kSignalCount; ++i)
                ::sigaction(kFatalSignals[i], &gState.previous[i], nullptr);
        }

        void onSignal(int signal, siginfo_t*, void*)
        {
            // The handler's mask is empty and SA_NODEFER is not set, so the same signal is held
            // during the handler, but a different fatal signal can still enter; gReporting sends
            // it straight to the default action.
            if (gReporting == 0)
            {
                gReporting = 1;
                Text reason;
                reason.add("fatal signal ").add(signalName(signal));
                writeReport(reason.data);
            }
            // End with the signal itself: the default action runs when this handler returns (or the faulting
            // instruction repeats), so the exit status tells what happened.
            struct sigaction fallback{};
            fallback.sa_handler = SIG_DFL;
            ::sigemptyset(&fallback.sa_mask);
            ::sigaction(signal, &fallback, nullptr);
            ::raise(signal);
        }

        void onTerminate()
        {
            if (gReporting == 0)
            {
                gReporting = 1;
                std::string reason;
                std::exception_ptr error = std::current_exception();
                if (error == nullptr)
                    reason = "std::terminate was called without an active exception";
                else
                {
                    try
                    {
                        // A describer that throws is caught below, so the report is still written
                        // with a fixed text.
                        reason = "unhandled exception: " +
                                 (gState.describer != nullptr ? gState.describer(error) : CrashReporter::describe(error));
                    }
                    catch (...)
                    {
                        reason = "unhandled exception (its text could not be read)";
                    }
                }
                writeReport(reason.c_str());
            }
            // SIGABRT goes back to its default first, so std::abort ends the process at once
            // instead of entering onSignal. The previous terminate handler is not called.
            struct sigaction fallback{};
            fallback.sa_handler = SIG_DFL;
            ::sigemptyset(&fallback.sa_mask);
            ::sigaction(SIGABRT, &fallback, nullptr);
            std::abort();
        }

        std::string absolute(const std::string& path)
        {
            // When getcwd fails, the path is returned unchanged and stays relative.
            if (!path.empty() && path[0] == '/')
                return path;
            char cwd[PATH_MAX];
            if (::getcwd(cwd, sizeof(cwd)) == nullptr)
                return path;
            return std::string(cwd) + "/" + path;
        }
    }

    bool CrashReporter::install(const Info& info, ExceptionDescriber describe)
    {
        if (gState.installed)
            return false;
        char parent[PATH_MAX];
        // Run from /home/u/game/bin, the root becomes /home/u/game/crashreports. realpath resolves
        // links, and absolute("..") is used when it fails. The root is fixed here, so a later
        // chdir does not move the reports.
        gState.root = (::realpath("..", parent) != nullptr ? std::string(parent) : absolute("..")) + "/crashreports";
        // The handlers read only these copies in gState.
        gState.info = info;
        gState.describer = describe;
        gState.files.clear();
        gReporting = 0;

        // backtrace() loads its unwinder on first use, which is not safe inside a signal handler.
        void* warmUp[4];
        ::backtrace(warmUp, 4);

        stack_t stack{};
        stack.ss_sp = gAltStack;
        stack.ss_size = sizeof(gAltStack);
        // Records whether our stack took effect, so uninstall knows whether to restore the
        // previous one.
        gState.ownStack = ::sigaltstack(&stack, &gState.previousStack) == 0;

        struct sigaction action{};
        action.sa_sigaction = onSignal;
        // SA_ONSTACK runs the handler on gAltStack, so a stack-overflow SIGSEGV still has room to
        // run; SA_SIGINFO selects the three-argument form that onSignal uses.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        ::sigemptyset(&action.sa_mask);
        for (int i = 0; i < kSignalCount; ++i)
            ::sigaction(kFatalSignals[i], &action, &gState.previous[i]);
        // The handler that was in place before is kept for uninstall.
        gState.previousTerminate = std::set_terminate(onTerminate);
        gState.installed = true;
        return true;
    }

    bool CrashReporter::addFile(const std::string& path, const std::string& name, const std::string& description)
    {
        if (!gState.installed)
            return false;
        // The path is made absolute now, so a later chdir does not change which file is copied;
        // the vector grows here, outside any handler.
        gState.files.push_back(AddedFile{absolute(path), name, description});
        return true;
    }

    bool CrashReporter::uninstall()
    {
        if (!gState.installed)
            return false;
        // Undoes install: the signal actions, the terminate handler, then the stack.
        restoreSignals();
        std::set_terminate(gState.previousTerminate);
        if (gState.ownStack)
            ::sigaltstack(&gState.previousStack, nullptr);
        gState.installed = false;
        // Cleared so that reportRoot returns empty and a later install starts with no files.
        gState.files.clear();
        gState.root.clear();
        return true;
    }

    bool CrashReporter::isInstalled() { return gState.installed; }

    std::string CrashReporter::reportRoot() { return gState.root; }

    std::string CrashReporter::recipientSetting()
    {
        const char* value = std::getenv("KESTRION_REPORT_RECIPIENT");
        // An unset variable and an empty one both give an empty string, which reason.txt shows as
        // "(not set)".
        return value != nullptr ? std::string(value) : std::string();
    }

    std::string CrashReporter::describe(std::exception_ptr error)
    {
        try
        {
            // Rethrowing lets the catch clauses select by dynamic type. Ogre::Exception derives
            // from std::exception, so it must be caught first, or the std::exception clause would
            // take it.
            std::rethrow_exception(error);
        }
        catch (const Ogre::Exception& e)
        {
            return e.getFullDescription();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        catch (...)
        {
        }
        // Reached through catch (...) for a thrown value of any other type, such as an int.
        return "an exception of unknown type";
    }
}
