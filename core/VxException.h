#pragma once

#include <string>

namespace velkai
{
    /// The framework's one exception: a broken invariant, reported by its text. Thrown by value and
    /// deliberately caught nowhere in the game, so it ends the program through the crash reporter.
    class VxException
    {
    public:
        explicit VxException(const std::string& message) : mMessage(message) {}

        const std::string& getMessage() const { return mMessage; }

    private:
        std::string mMessage;
    };
}
