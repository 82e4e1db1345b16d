/*
 * Sets up what the fuzz targets share, in a game folder of their own process. enterGameFolder must
 * run first: it fills the file-scope folder that startResources points the resource system at and
 * that removeFolder deletes at exit. Each start function returns early when its engine singleton
 * already exists, so a target may call them more than once. startBattleManagers starts the
 * resources and the script system before it makes the data store, and giveThePlayersSquads runs on
 * the script system made there.
 */
#include "FuzzSupport.h"

#include "battle/BattleState.h"
#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/scripts/AVGScriptLibrary.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "battle/scripts/SkillScriptLibrary.h"
#include "battle/scripts/TriggerScriptLibrary.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/triggers/TriggerManager.h"
#include "core/DataLib.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"
#include "states/GameStateManager.h"
#include "support/TestPaths.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
    // Empty until enterGameFolder sets it; removeFolder then does nothing.
    std::string folder;
    // Any seed will do, as long as it is the same in every run.
    constexpr unsigned int diceSeed = 1;

    void removeFolder()
    {
        // The error_code form keeps a failure during exit from throwing.
        std::error_code error;
        if (!folder.empty())
            fs::remove_all(folder, error);
    }

    void startScriptSystem()
    {
        // The pointer is not kept: later code reaches the script system through
        // ScriptSystem::getSingleton.
        auto* script = new ScriptSystem();
        lua_State* state = script->getLuaState();
        AVGScriptLibrary::registerLibrary(state);
        TriggerScriptLibrary::registerLibrary(state);
        CommonScriptLibrary::registerLibrary(state);
        SkillScriptLibrary::registerLibrary(state);
    }
}

namespace fuzz
{
    std::string enterGameFolder(const std::string& target)
    {
        // Saves are flushed to the disk; in memory that costs nothing, which keeps the runs fast.
        const fs::path parent = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const std::string prefix = "kestrion-fuzz-" + target + "-";
        testpaths::removeFoldersOfEndedProcesses(parent.string(), prefix);
        folder = (parent / (prefix + std::to_string(::getpid()))).string();
        // The process id names the folder; anything an earlier process with the same id left there
        // is removed before the subfolders are made.
        fs::remove_all(folder);
        for (const char* sub : {"bin", "media/Map", "save", "scripts"})
            fs::create_directories(fs::path(folder) / sub);
        fs::current_path(fs::path(folder) / "bin");
        std::atexit(removeFolder);
        return folder;
    }

    void quietLog()
    {
        if (Ogre::LogManager::getSingletonPtr() != nullptr)
            return;
        auto* manager = new Ogre::LogManager();
        // Made the default log with debugger output off and file output suppressed, so log.txt is
        // not written.
        manager->createLog("log.txt", true, false, true);
    }

    void startResources()
    {
        if (Ogre::Root::getSingletonPtr() != nullptr)
            return;
        quietLog();
        // Empty plugin, configuration and log file names, so no plugins load.
        new Ogre::Root("", "", "");
        Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
        resources.addResourceLocation(folder + "/scripts", "FileSystem", "General");
        resources.addResourceLocation(std::string(KESTRION_SOURCE_DIR) + "/media/scripts", "FileSystem", "Media");
        // Initialising lists the files in each location, so a file a target wants served must be
        // written before this call.
        resources.initialiseAllResourceGroups();
    }

    void startBattleManagers()
    {
        // The data store marks a start-up already done; a failed earlier start-up would have
        // aborted the run.
        if (DataLib::exists())
            return;
        startResources();
        startScriptSystem();
        auto* data = new DataLib();
        const std::string media = std::string(KESTRION_SOURCE_DIR) + "/media/";
        // General data first, then the language's data and strings, each merged into StaticData; a
        // file that fails to load aborts the run.
        for (const char* file : {"data/datafile.xml", "lang/chinese/datafile.xml", "lang/chinese/stringtable.xml"})
            require(data->load(DataLib::StaticData, media + file, true), std::string("the data file ") + file + " loads");
        new StringTable();
        new SquadDataManager();
        new SquadManager();
        new BattleMap();
        new TriggerManager();
        new SoundSystem();
        // Triggers hold state changes while their scripts run; the factories are a target's to register.
        new GameStateManager();
        // A fixed seed makes the battles of every run roll the same dice.
        BattleState::setDiceSeed(diceSeed);
    }

    void giveThePlayersSquads()
    {
        ScriptSystem& script = ScriptSystem::getSingleton();
        for (const char* statement :
             {"AVGLib.SetPlayerFaction('Kestrion')", "assert(AVGLib.AddSquad('Allen', 'GreyrockKnight'))",
              "assert(AVGLib.AddSquad('Lia', 'LiaMage'))", "assert(AVGLib.AddSquad('GreyrockArchers', 'GarrisonArcher'))"})
        {
            // An empty result means the statement ran; any error aborts with the statement and its
            // message.
            const std::string error = script.runStatement(statement);
            require(error.empty(), std::string(statement) + ": " + error);
        }
    }

    void writeFile(const std::string& path, const uint8_t* data, size_t size)
    {
        // Truncating makes a shorter input replace a longer one whole; a size of 0 leaves the file
        // empty.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        require(static_cast<bool>(out), "the input is written to " + path);
    }

    void require(bool condition, const std::string& what)
    {
        if (condition)
            return;
        std::fprintf(stderr, "Broken: %s\n", what.c_str());
        std::abort();
    }
}
