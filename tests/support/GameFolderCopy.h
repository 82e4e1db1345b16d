#pragma once

#include <functional>
#include <string>
#include <vector>

/// A throw-away game folder for tests that run the game (in-process or as a child): bin/ with copies of
/// the built Plugins.cfg and resources.cfg, media/ linked to the built game's media, and an empty save/.
/// Tests then write their logs and crash reports there, not into the real game folder.
namespace gamefolder
{
    /// Makes <test build folder>/scratch/<name>-<process id>/game afresh and returns its path. Each line of
    /// Plugins.cfg is kept only if `keepPluginLine` says so (all lines when it is empty).
    std::string makeCopy(const std::string& name,
                         const std::function<bool(const std::string&)>& keepPluginLine = nullptr);

    /// Gives a copy made by makeCopy a map folder of its own, where a test may write maps: media/ becomes a
    /// folder of links to the built media's folders, but for Map/, a folder of links to the built maps.
    /// Returns the map folder's path.
    std::string ownMapFolder(const std::string& game);

    /// The game program built into the real game folder.
    std::string programPath();

    /// Runs the game program as a child in `binDir` with `environmentChanges` ("NAME=value" sets,
    /// "NAME" alone removes) and returns its raw wait status; stdout and stderr go to files in binDir.
    int runProgram(const std::string& binDir, const std::vector<std::string>& environmentChanges);

    /// The whole content of a text file ("" if it cannot be read).
    std::string readFile(const std::string& path);
}
