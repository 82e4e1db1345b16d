#pragma once

#include "core/DataLibTestLog.h"

#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/triggers/TriggerManager.h"
#include "core/DataLib.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"
#include "support/FakeSoundPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// The battle rules' managers as the start-up makes them, without a window: the script system (with "AVGLib",
/// "TriggerLib", "ScriptCommonLib", "SkillLib" and the test helpers below), the data store holding the test tables, the string table, the
/// battle map, the squad records, the squad registry, the triggers and sound with fake players. Each test runs in <scratch>/bin, so the map
/// folder ".\..\Media\Map\" is <scratch>/media/Map.
///
/// Script files come through the engine's resource groups, as in the game: the test scripts (test_*.lua, see
/// BattleTest.cpp) and the game's own media/scripts. Lua helpers for them:
///   trace(text)               appends text to traced()
///   context()                 the current script context
///   applyEffect(path, effect) SquadDataManager::applyEffect; the new entry id, or false
class BattleTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a map file into the map folder.
    void writeMap(const std::string& name, const std::string& text);
    /// Merges the game's three data files into StaticData, as the start-up does.
    void loadShippedData();
    /// A new store with the game's own data files in place of the test tables, and the game's first battle map
    /// (BeaconHill.map) in the map folder.
    void useShippedContent();
    /// What the second chapter gives the player before the battle: the faction and three squads.
    void giveThePlayersSquads();

    /// A value of the data store as text, "<none>" when the path addresses nothing or holds no value.
    std::string stored(const std::string& path);
    /// The Int at path, or -999 when it does not read.
    int storedInt(const std::string& path);
    /// The Float at path, or -999 when it does not read.
    float storedFloat(const std::string& path);
    bool exists(const std::string& path);

    /// The critical log lines but those a new battle squad writes by design: its first construction finds no
    /// stored visibility and ambush flags yet ("/ViewbyPlayer", "/AmbushPlayer" is not exist).
    std::vector<std::string> unexpectedCritical() const;

    /// The texts scripts traced since the test began, joined with "|".
    static std::string traced();
    static void clearTrace();

    std::string scratch;
    std::unique_ptr<CapturedLog> log;
    std::unique_ptr<ScriptSystem> script;
    std::unique_ptr<DataLib> data;
    std::unique_ptr<StringTable> strings;
    std::unique_ptr<BattleMap> map;
    std::unique_ptr<SquadDataManager> squads;
    std::unique_ptr<SquadManager> squadManager;
    std::unique_ptr<TriggerManager> triggers;
    std::unique_ptr<SoundSystem> sound;
    FakeSoundPlayer* music = nullptr;

private:
    std::string previousDirectory;
};
