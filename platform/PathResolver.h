#pragma once

#include <string>

namespace platform
{
    /// Turns the game's Windows-style relative paths ("..\media\bgm\", ".\..\Media\Map\", "..\save") into
    /// paths this system can open: "/" separators, and every part that exists on disk under another letter
    /// case replaced by the name actually there, so "Media" and "media" name the same folder.
    /// Parts that do not exist (a file about to be written) are kept as given.
    class PathResolver
    {
    public:
        /// The resolved path; relative paths stay relative to the working directory.
        static std::string resolve(const std::string& path);

        /// Only the separators changed ("\\" to "/"); no look at the disk.
        static std::string toSlashes(const std::string& path);

        static bool fileExists(const std::string& path);
        static bool directoryExists(const std::string& path);

        /// Creates the folder and its missing parents (after resolving); true when it exists afterwards.
        static bool createDirectories(const std::string& path);
    };
}
