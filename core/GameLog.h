#pragma once

#include <string>

/// The game's log lines go to the engine's default log ("log.txt"). Before the engine's log manager
/// exists (or after it is gone) they go to standard error, so nothing is lost and nothing crashes.
class GameLog
{
public:
    static void critical(const std::string& message);
    static void normal(const std::string& message);
};
