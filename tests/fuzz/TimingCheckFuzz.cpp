// A fuzz target whose inputs behave on purpose, for the check of the script that runs the targets as tests.
// An input of the table below takes, on its first, second, ... run, the seconds its row gives, and returns at
// once on the runs past the row's end, unless the row starts again. The runs are counted in the file named by
// TIMING_CHECK_RUNS, so that they are counted across the fuzzing run and the runs alone that follow it (without
// it, every run is a first).
//   "slow"              3 s every time: a slow input
//   "once"              3 s the first time only: a busy moment
//   "slow first alone"  3 s while fuzzing and on the first run alone, then quick: a busy moment still
//   "hang first alone"  3 s while fuzzing, longer than a run alone may take on the first, then quick: a hang
//   "hang last alone"   3 s while fuzzing, quick on two runs alone, then longer than a run alone may take
//   "busy often"        3 s on every fourth run from the first: a busy moment each time it is fuzzed again
//   "crash"             stops the program
// Any other input returns at once. The inputs are told apart by a hash of them, so that the fuzzer, which
// learns from the comparisons a target makes, cannot make them up from others.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
    // Beyond the time run_target.sh gives a run alone: such a run ends only by timing out.
    constexpr int hang = 60;

    struct Timing
    {
        const char* input;
        std::vector<int> seconds;
        bool repeats;
    };

    const Timing timings[] = {
        {"slow", {3}, true},
        {"once", {3}, false},
        {"slow first alone", {3, 3}, false},
        {"hang first alone", {3, hang}, false},
        {"hang last alone", {3, 0, 0, hang}, false},
        {"busy often", {3, 0, 0, 0}, true},
    };

    std::uint64_t hashOf(const std::string& text)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return hash;
    }

    /// The runs of a timed input before this one, counted in the file; this one is counted there too.
    std::size_t countRun()
    {
        const char* file = std::getenv("TIMING_CHECK_RUNS");
        if (file == nullptr)
            return 0;
        std::size_t before = 0;
        std::ifstream(file) >> before;
        std::ofstream(file, std::ios::trunc) << before + 1 << '\n';
        return before;
    }

    void take(const Timing& timing)
    {
        const std::size_t run = countRun();
        const std::size_t length = timing.seconds.size();
        if (run >= length && !timing.repeats)
            return;
        std::this_thread::sleep_for(std::chrono::seconds(timing.seconds[run % length]));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::uint64_t crash = hashOf("crash");
    const std::uint64_t input = hashOf(std::string(reinterpret_cast<const char*>(data), size));
    if (input == crash)
        std::abort();
    for (const Timing& timing : timings)
        if (input == hashOf(timing.input))
        {
            take(timing);
            break;
        }
    return 0;
}
