// A fuzz target whose inputs behave on purpose, for the check of the script that runs the targets as tests:
//   "slow"   takes 3 s every time: a slow input
//   "once"   takes 3 s the first time only (the file named by TIMING_CHECK_MARK remembers it): a busy moment
//   "crash"  stops the program
// Any other input returns at once. The inputs are told apart by a hash of them, so that the fuzzer, which
// learns from the comparisons a target makes, cannot make them up from others.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace
{
    void takeLong() { std::this_thread::sleep_for(std::chrono::milliseconds(3000)); }

    std::uint64_t hashOf(const std::string& text)
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return hash;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::uint64_t slow = hashOf("slow"), crash = hashOf("crash"), once = hashOf("once");
    const std::uint64_t input = hashOf(std::string(reinterpret_cast<const char*>(data), size));
    if (input == slow)
        takeLong();
    else if (input == crash)
        std::abort();
    else if (input == once)
    {
        const char* mark = std::getenv("TIMING_CHECK_MARK");
        if (mark != nullptr && !std::ifstream(mark))
        {
            std::ofstream(mark) << "taken\n";
            takeLong();
        }
    }
    return 0;
}
