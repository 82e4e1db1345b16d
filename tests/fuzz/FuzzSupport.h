#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// What the fuzz targets share: a game folder of their own, a log that writes nowhere, the engine's resource
/// system serving the game's scripts, and the battle's managers as the start-up makes them, without a window.
namespace fuzz
{
    /// Makes the target's game folder (bin/, media/Map/, save/, scripts/) in memory where the system has a
    /// memory file system, and makes bin/ the working directory, as the game's is. Removed at exit.
    /// Returns the folder.
    std::string enterGameFolder(const std::string& target);

    /// The engine's log manager with a default log that writes no file and nothing to the console: the
    /// game's log lines go there and cost next to nothing.
    void quietLog();

    /// The engine's root without a render system, and its resource system serving the game's scripts and
    /// the folder's scripts/ (written by a target), as the game's resource locations do.
    void startResources();

    /// The shell and battle managers of the start-up, headless: the script system with the battle's Lua
    /// libraries, the data store with the game's data files, the string table, squad records, squads, the
    /// map, the triggers, sound without players and the game-state machine without
    /// states. Once per process. Every battle entered after it rolls the same dice, so that an input run alone
    /// plays its battle as the fuzzing run did.
    void startBattleManagers();

    /// What the second chapter gives the player before the first battle: the faction and three squads.
    void giveThePlayersSquads();

    /// Writes a file whole.
    void writeFile(const std::string& path, const uint8_t* data, size_t size);

    /// A broken rule of the code under test: reported with what, then the run aborts, which the fuzzer
    /// records as a crash with the input that caused it.
    void require(bool condition, const std::string& what);
}
