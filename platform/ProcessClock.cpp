#include "platform/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
    double secondsOf(clockid_t clock)
    {
        timespec now;
        ::clock_gettime(clock, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    // The process's start in seconds since the system booted (field 22 of /proc/self/stat, in clock ticks);
    // negative when it cannot be read.
    double startSinceBoot()
    {
        std::ifstream stat("/proc/self/stat");
        std::string line;
        if (!std::getline(stat, line))
            return -1.0;
        // The program's name (field 2) stands in parentheses and may hold blanks: count from after it.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos)
            return -1.0;
        std::istringstream fields(line.substr(nameEnd + 1));
        std::string field;
        for (int index = 3; index <= 22 && fields >> field; ++index)
            if (index == 22)
                return static_cast<double>(std::stoull(field)) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        return -1.0;
    }
}

namespace platform
{
    long ProcessClock::millisecondsSinceStart()
    {
        static const double start = startSinceBoot();
        static const double firstCall = secondsOf(CLOCK_BOOTTIME);
        const double now = secondsOf(CLOCK_BOOTTIME);
        return static_cast<long>(((start >= 0.0 ? now - start : now - firstCall)) * 1000.0 + 0.5);
    }
}
