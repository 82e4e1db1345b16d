/*
 * Builds and uses a scratch copy of the game folder. makeCopy lays out bin/, save/ and a link to
 * the built media; ownMapFolder swaps that link for a folder of per-entry links so a test can add
 * maps; runProgram forks the built game inside a given bin folder. ownMapFolder needs a copy from
 * makeCopy, since it removes the media link that makeCopy made.
 */
#include "support/GameFolderCopy.h"

#include "support/TestPaths.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace gamefolder
{
    std::string makeCopy(const std::string& name, const std::function<bool(const std::string&)>& keepPluginLine)
    {
        // The symlink and copy_file calls below fail if their targets already exist, so this
        // folder must be new.
        const fs::path game = fs::path(testpaths::makeScratchDir(name)) / "game";
        fs::create_directories(game / "bin");
        fs::create_directories(game / "save");
        fs::create_directory_symlink(fs::path(testpaths::gameDir()) / "media", game / "media");
        fs::copy_file(fs::path(testpaths::binDir()) / "resources.cfg", game / "bin" / "resources.cfg");

        std::ifstream plugins(fs::path(testpaths::binDir()) / "Plugins.cfg");
        std::ofstream copy(game / "bin" / "Plugins.cfg");
        std::string line;
        // A missing Plugins.cfg gives an empty copy, not an error, since the first getline already
        // fails.
        while (std::getline(plugins, line))
            if (!keepPluginLine || keepPluginLine(line))
                copy << line << '\n';
        return game.string();
    }

    std::string ownMapFolder(const std::string& game)
    {
        const fs::path builtMedia = fs::path(testpaths::gameDir()) / "media";
        const fs::path media = fs::path(game) / "media";
        // Removes only the symlink, not the built media it points to.
        fs::remove(media);
        fs::create_directories(media / "Map");
        for (const auto& entry : fs::directory_iterator(builtMedia))
            if (entry.path().filename() != "Map")
                fs::create_directory_symlink(entry.path(), media / entry.path().filename());
        for (const auto& map : fs::directory_iterator(builtMedia / "Map"))
            fs::create_symlink(map.path(), media / "Map" / map.path().filename());
        return (media / "Map").string();
    }

    std::string programPath() { return testpaths::binDir() + "/Kestrion"; }

    int runProgram(const std::string& binDir, const std::vector<std::string>& environmentChanges)
    {
        const std::string program = programPath();
        const pid_t child = ::fork();
        // In the child, each failure before exec ends it with its own status, 120 for chdir, 121
        // for the redirection and 122 for exec, so the parent can tell them apart.
        if (child == 0)
        {
            if (::chdir(binDir.c_str()) != 0)
                ::_exit(120);
            for (const std::string& change : environmentChanges)
            {
                const size_t equals = change.find('=');
                if (equals == std::string::npos)
                    ::unsetenv(change.c_str());
                else
                    ::setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
            }
            // The names are relative, so after the chdir the files land in binDir.
            if (!std::freopen("stdout.txt", "w", stdout) || !std::freopen("stderr.txt", "w", stderr))
                ::_exit(121);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(122);
        }
        // The parent blocks until the child ends; the status is raw and needs WIFEXITED and
        // WEXITSTATUS to read.
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
}
