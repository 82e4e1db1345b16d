/*
 * The shared fixture for the battle tests. A global test environment creates Ogre's log manager
 * and root once per program, writes the Lua test scripts to a scratch folder, registers that
 * folder and the shipped media scripts as resource locations, then initialises the groups. Each
 * test's SetUp moves into a scratch bin folder and builds the log capture, the script system with
 * its extra Lua functions and the game's script libraries, data loaded from testTables, and the
 * remaining managers, including sound with fake players. TearDown checks that the Lua stack is
 * empty and resets everything in reverse order. The other helpers read stored values with sentinel
 * defaults, load shipped data, write maps, filter expected critical lines and join traced lines.
 * MapText builds a map file from named elements in a fixed order.
 */
#include "BattleTest.h"

#include "MapText.h"

#include "battle/scripts/AVGScriptLibrary.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "battle/scripts/SkillScriptLibrary.h"
#include "battle/scripts/TriggerScriptLibrary.h"
#include "support/TestPaths.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{
    // Scripts of the tests, served like the game's through the engine's resource system.
    const std::pair<const char*, const char*> testScripts[] = {
        {"test_skill.lua",
         "function onlearn() trace('learn ' .. DataLib.GetData(context() .. '/skillcasterpath', 'S')) end"},
        {"test_broken.lua", "function onlearn() error('learning failed') end"},
        {"test_effect.lua",
         "function onaffect()\n"
         "  local c = context()\n"
         "  trace('affect ' .. DataLib.GetData(c .. '/effectid', 'S') .. ' ' ..\n"
         "        DataLib.GetData(c .. '/affectsquadpath', 'S'))\n"
         "end\n"
         "function onremove() trace('remove ' .. DataLib.GetData(context() .. '/effectid', 'S')) end\n"},
        {"test_effect_error.lua",
         "function onaffect() error('affect failed') end\n"
         "function onremove() error('remove failed') end\n"},
        // Ending this effect sets its squad on fire: a nested effect added while the outer one is replaced.
        {"test_effect_nested.lua",
         "function onaffect() trace('affect ' .. DataLib.GetData(context() .. '/effectid', 'S')) end\n"
         "function onremove()\n"
         "  local c = context()\n"
         "  trace('remove ' .. DataLib.GetData(c .. '/effectid', 'S'))\n"
         "  trace('nested ' .. tostring(applyEffect(DataLib.GetData(c .. '/affectsquadpath', 'S'), 'Burn')))\n"
         "end\n"},
        {"test_map.lua", "function initmap() trace('initmap ' .. context()) end"}};

    // The tables the tests read. Values differ from each other, so a value copied from the wrong place shows.
    const char* const testTables = R"(<?xml version="1.0" encoding="UTF-8" ?>
<StaticData>
  <StringTable>
    <map_test value="试炼之野" type="String" />
    <leader_foot value="老兵队长" type="String" />
  </StringTable>
  <SquadData>
    <Foot>
      <Name value="步兵队" type="String" /><Describe value="守关的步兵" type="String" />
      <Type value="0" type="Int" /><SquadType value="5" type="Int" />
      <LeaderName value="leader_foot" type="String" /><LeaderPicture value="foot.png" type="String" />
      <LeaderMesh value="foot_leader.mesh" type="String" /><LeaderMat value="Unit/FootLeader" type="String" />
      <UnitMesh value="foot.mesh" type="String" /><UnitMat value="Unit/Foot" type="String" />
      <MoveSound value="march.mp3" type="String" /><UnitMaxNumber value="40" type="Int" />
      <SoilderId value="Pike" type="String" /><HorseId value="none" type="String" />
      <PweaponId value="Spear" type="String" /><SweaponId value="Sling" type="String" />
      <ArmorId value="Mail" type="String" /><ShieldId value="Kite" type="String" />
      <SkillTable><Drill /><Charge /></SkillTable>
    </Foot>
    <Rider>
      <Name value="骑兵队" type="String" /><Describe value="" type="String" />
      <Type value="1" type="Int" /><SquadType value="1" type="Int" />
      <LeaderName value="leader_nobody" type="String" /><LeaderPicture value="rider.png" type="String" />
      <LeaderMesh value="rider_leader.mesh" type="String" /><LeaderMat value="Unit/RiderLeader" type="String" />
      <UnitMesh value="rider.mesh" type="String" /><UnitMat value="Unit/Rider" type="String" />
      <MoveSound value="gallop.mp3" type="String" /><UnitMaxNumber value="20" type="Int" />
      <SoilderId value="Pike" type="String" /><HorseId value="Steed" type="String" />
      <PweaponId value="Spear" type="String" /><SweaponId value="none" type="String" />
      <ArmorId value="Mail" type="String" /><ShieldId value="Tabard" type="String" />
      <SkillTable />
    </Rider>
    <Sparse>
      <Name value="残缺的模板" type="String" /><Type value="2" type="Int" /><UnitMaxNumber value="9" type="Int" />
    </Sparse>
  </SquadData>
  <SoilderData>
    <Pike><AttrModifer><Type value="0" type="Int" /><Attack value="3" type="Float" /><RangedAttack value="0" type="Float" />
      <Defence value="3" type="Float" /><Formation value="0.1" type="Float" /><Initiative value="3" type="Float" />
      <ActionPoint value="6" type="Float" /><Detection value="3" type="Float" /><Covert value="0" type="Float" />
      <Injury value="0.5" type="Float" /><Conter value="0.8" type="Float" /></AttrModifer></Pike>
  </SoilderData>
  <HorseData>
    <Steed><AttrModifer><Type value="1" type="Int" /><Attack value="1" type="Float" /><RangedAttack value="0" type="Float" />
      <Defence value="0" type="Float" /><Formation value="0" type="Float" /><Initiative value="2" type="Float" />
      <ActionPoint value="3" type="Float" /><Detection value="0" type="Float" /><Covert value="-1" type="Float" />
      <Injury value="0" type="Float" /><Conter value="0" type="Float" /></AttrModifer></Steed>
  </HorseData>
  <PweaponData>
    <Spear><AttrModifer><Type value="0" type="Int" /><Attack value="1.5" type="Float" /><RangedAttack value="0" type="Float" />
      <Defence value="0" type="Float" /><Formation value="0.05" type="Float" /><Initiative value="0" type="Float" />
      <ActionPoint value="0" type="Float" /><Detection value="0" type="Float" /><Covert value="0" type="Float" />
      <Injury value="0" type="Float" /><Conter value="0.2" type="Float" /></AttrModifer></Spear>
  </PweaponData>
  <SweaponData>
    <Sling><AttrModifer><Type value="0" type="Int" /><Attack value="0" type="Float" /><RangedAttack value="2" type="Float" />
      <Defence value="0" type="Float" /><Formation value="0" type="Float" /><Initiative value="0" type="Float" />
      <ActionPoint value="0" type="Float" /><Detection value="0" type="Float" /><Covert value="0" type="Float" />
      <Injury value="0" type="Float" /><Conter value="0" type="Float" /></AttrModifer></Sling>
  </SweaponData>
  <ArmorData>
    <Mail><AttrModifer><Type value="0" type="Int" /><Attack value="0" type="Float" /><RangedAttack value="0" type="Float" />
      <Defence value="2" type="Float" /><Formation value="0" type="Float" /><Initiative value="-1" type="Float" />
      <ActionPoint value="0" type="Float" /><Detection value="0" type="Float" /><Covert value="0" type="Float" />
      <Injury value="0" type="Float" /><Conter value="0" type="Float" /></AttrModifer></Mail>
  </ArmorData>
  <ShieldData>
    <Kite><AttrModifer><Type value="3" type="Int" /><Attack value="0" type="Float" /><RangedAttack value="0" type="Float" />
      <Defence value="2" type="Float" /><Formation value="0" type="Float" /><Initiative value="0" type="Float" />
      <ActionPoint value="0" type="Float" /><Detection value="0" type="Float" /><Covert value="0" type="Float" />
      <Injury value="0" type="Float" /><Conter value="0" type="Float" /></AttrModifer></Kite>
    <Tabard><AttrModifer><Type value="0" type="Int" /><Defence value="1" type="Float" /></AttrModifer></Tabard>
  </ShieldData>
  <SkillData>
    <Drill><Type value="0" type="Int" /><Script value="test_skill.lua" type="String" /></Drill>
    <Charge><Type value="2" type="Int" /><Script value="test_skill.lua" type="String" /></Charge>
    <Stumble><Type value="0" type="Int" /><Script value="test_broken.lua" type="String" /></Stumble>
    <Wordless><Type value="0" type="Int" /></Wordless>
  </SkillData>
  <EffectData>
    <Burn><Type value="1" type="Int" /><Script value="test_effect.lua" type="String" /></Burn>
    <Chill><Type value="4" type="Int" /><Script value="test_effect.lua" type="String" /></Chill>
    <Faulty><Type value="1" type="Int" /><Script value="test_effect_error.lua" type="String" /></Faulty>
    <Kindling><Type value="1" type="Int" /><Script value="test_effect_nested.lua" type="String" /></Kindling>
    <Scriptless><Type value="1" type="Int" /></Scriptless>
    <Typeless><Script value="test_effect.lua" type="String" /></Typeless>
  </EffectData>
</StaticData>
)";

    // Lines that scripts pass to trace(); kept at file scope because the Lua callbacks are plain
    // functions, and cleared at each SetUp and by clearTrace().
    std::vector<std::string> traceLines;

    // luaL_checkstring raises a Lua error when the first argument is not a string or number; the
    // function returns no results to Lua.
    int luaTrace(lua_State* state)
    {
        traceLines.push_back(luaL_checkstring(state, 1));
        return 0;
    }

    // Gives scripts the script system's current context, which they use as a data path prefix,
    // such as context() .. '/effectid'.
    int luaContext(lua_State* state)
    {
        lua_pushstring(state, ScriptSystem::getSingleton().currentContext().c_str());
        return 1;
    }

    // Returns the new effect's id on success and false otherwise, so test_effect_nested's tostring
    // traces either "nested <id>" or "nested false".
    int luaApplyEffect(lua_State* state)
    {
        const std::string path = luaL_checkstring(state, 1);
        const std::string effect = luaL_checkstring(state, 2);
        std::string id;
        if (SquadDataManager::getSingleton().applyEffect(path, effect, id))
            lua_pushstring(state, id.c_str());
        else
            lua_pushboolean(state, 0);
        return 1;
    }

    // The engine's log and resource system for the whole test program: scripts are found through it.
    class BattleEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            logManager = std::make_unique<Ogre::LogManager>();
            // The log is the default one, with no debugger output and its file output suppressed.
            logManager->createLog("log.txt", true, false, true);
            // Made after the log manager, so the root uses that log instead of creating its own;
            // the empty names mean no plugin, config or log file.
            root = std::make_unique<Ogre::Root>("", "", "");
            const std::string folder = testpaths::makeScratchDir("BattleTestScripts");
            for (const auto& script : testScripts)
                std::ofstream(folder + "/" + script.first) << script.second;
            Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
            resources.addResourceLocation(folder, "FileSystem", "General");
            // The shipped scripts go in a group of their own, "Media", beside the test scripts in
            // "General".
            resources.addResourceLocation(testpaths::sourceDir() + "/media/scripts", "FileSystem", "Media");
            // Runs after every location is added, so both folders are indexed when the groups are
            // initialised.
            resources.initialiseAllResourceGroups();
        }

        void TearDown() override
        {
            // Torn down in reverse order of creation: the root before the log manager it uses.
            root.reset();
            logManager.reset();
        }

    private:
        std::unique_ptr<Ogre::LogManager> logManager;
        std::unique_ptr<Ogre::Root> root;
    };

    // gtest takes ownership of the environment; the initialiser registers it before any test runs,
    // and the variable exists only for that.
    [[maybe_unused]] ::testing::Environment* const environment =
        ::testing::AddGlobalTestEnvironment(new BattleEnvironment);
}

void BattleTest::SetUp()
{
    // Each test works in a scratch folder with its own bin and media/Map subfolders.
    scratch = testpaths::makeScratchDir("BattleTest");
    std::filesystem::create_directories(scratch + "/bin");
    std::filesystem::create_directories(scratch + "/media/Map");
    previousDirectory = std::filesystem::current_path().string();
    // Running from scratch's bin means paths relative to the working directory resolve inside the
    // scratch folder; the old directory is restored last in TearDown.
    std::filesystem::current_path(scratch + "/bin");
    // The trace lines live at file scope, so the previous test's lines are cleared here.
    traceLines.clear();

    log = std::make_unique<CapturedLog>();
    script = std::make_unique<ScriptSystem>();
    lua_State* state = script->getLuaState();
    // The helper functions become Lua globals before any script runs, and before the game's
    // libraries are registered.
    lua_register(state, "trace", luaTrace);
    lua_register(state, "context", luaContext);
    lua_register(state, "applyEffect", luaApplyEffect);
    AVGScriptLibrary::registerLibrary(state);
    TriggerScriptLibrary::registerLibrary(state);
    CommonScriptLibrary::registerLibrary(state);
    SkillScriptLibrary::registerLibrary(state);
    data = std::make_unique<DataLib>();
    std::ofstream(scratch + "/tables.xml") << testTables;
    // The tables are written to a file and loaded as static data; a failed load ends SetUp.
    ASSERT_TRUE(data->load(DataLib::StaticData, scratch + "/tables.xml", true));
    strings = std::make_unique<StringTable>();
    squads = std::make_unique<SquadDataManager>();
    squadManager = std::make_unique<SquadManager>();
    triggers = std::make_unique<TriggerManager>();
    map = std::make_unique<BattleMap>();
    sound = std::make_unique<SoundSystem>();
    auto musicPlayer = std::make_unique<FakeSoundPlayer>("music");
    // The raw pointer is kept before the player is moved into the sound system; it stays valid
    // until sound is reset.
    music = musicPlayer.get();
    sound->setMusicPlayer(std::move(musicPlayer));
    sound->setEffectPlayer(std::make_unique<FakeSoundPlayer>("effects"));
}

void BattleTest::TearDown()
{
    // A nonzero stack height means some code left values on the Lua stack during the test.
    EXPECT_EQ(0, lua_gettop(script->getLuaState()));
    // Reset in reverse order of creation, so each manager goes while the ones made before it still
    // exist; the script system and log go last.
    sound.reset();
    map.reset();
    triggers.reset();
    squadManager.reset();
    squads.reset();
    strings.reset();
    data.reset();
    script.reset();
    log.reset();
    std::filesystem::current_path(previousDirectory);
}

void BattleTest::writeMap(const std::string& name, const std::string& text)
{
    // The name may hold subfolders; their parents are created first.
    const std::filesystem::path path = std::filesystem::path(scratch) / "media" / "Map" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void BattleTest::loadShippedData()
{
    const std::string media = testpaths::sourceDir() + "/media/";
    for (const char* file : {"data/datafile.xml", "lang/chinese/datafile.xml", "lang/chinese/stringtable.xml"})
        ASSERT_TRUE(data->load(DataLib::StaticData, media + file, true)) << file;
}

void BattleTest::useShippedContent()
{
    // The old data is destroyed before the new one is built, so the two never exist at once; the
    // test tables are dropped.
    data.reset();
    data = std::make_unique<DataLib>();
    loadShippedData();
    // With the default options, copy_file throws if the map is already in the scratch folder.
    std::filesystem::copy_file(testpaths::sourceDir() + "/media/Map/BeaconHill.map",
                               scratch + "/media/Map/BeaconHill.map");
}

void BattleTest::giveThePlayersSquads()
{
    // runStatement returns an empty string on success; the faction is set before any squad is
    // added.
    ASSERT_EQ("", script->runStatement("AVGLib.SetPlayerFaction('Kestrion')"));
    // Each AddSquad result is asserted in Lua, so a false return also shows up as a non-empty
    // string.
    for (const char* statement : {"assert(AVGLib.AddSquad('Allen', 'GreyrockKnight'))",
                                  "assert(AVGLib.AddSquad('Lia', 'LiaMage'))",
                                  "assert(AVGLib.AddSquad('GreyrockArchers', 'GarrisonArcher'))"})
        ASSERT_EQ("", script->runStatement(statement)) << statement;
}

// The "value" attribute of the element at the path.
std::string BattleTest::stored(const std::string& path) { return attributeOf(*data, path, "value"); }

int BattleTest::storedInt(const std::string& path)
{
    // -999 stands for a value that is missing or unreadable; the float version does the same with
    // -999.0f.
    int value = -999;
    return data->getInt(path, value, true) ? value : -999;
}

float BattleTest::storedFloat(const std::string& path)
{
    float value = -999.0f;
    return data->getFloat(path, value, true) ? value : -999.0f;
}

std::vector<std::string> BattleTest::unexpectedCritical() const
{
    const auto firstConstruction = [](const std::string& line) {
        // A critical line ending in one of these suffixes is dropped; for example "X/ViewbyPlayer
        // is not exist" is removed and every other critical line is kept.
        for (const std::string key : {"/ViewbyPlayer is not exist", "/AmbushPlayer is not exist"})
            if (line.size() >= key.size() && line.compare(line.size() - key.size(), key.size(), key) == 0)
                return true;
        return false;
    };
    std::vector<std::string> lines = log->critical();
    lines.erase(std::remove_if(lines.begin(), lines.end(), firstConstruction), lines.end());
    return lines;
}

bool BattleTest::exists(const std::string& path) { return data->getElement(path, false) != nullptr; }

std::string BattleTest::traced()
{
    std::string text;
    for (const std::string& line : traceLines)
        text += (text.empty() ? "" : "|") + line;
    return text;
}

void BattleTest::clearTrace() { traceLines.clear(); }

MapText::MapText()
{
    // The order the elements are written in; tests may change or erase entries in elements, and
    // text() skips names it no longer finds.
    order = {"MapName", "MapScript", "MapInfo", "MapLoadBG", "MapSize", "MapData",
             "MapObject", "MapEffect", "MapArea", "MapTeam", "MapSquad"};
    elements["MapName"] = "<MapName>map_test</MapName>";
    elements["MapScript"] = "<MapScript>test_map.lua</MapScript>";
    elements["MapInfo"] = "<MapInfo>map_test_info</MapInfo>";
    elements["MapLoadBG"] = "<MapLoadBG>load_test.jpg</MapLoadBG>";
    elements["MapSize"] = "<MapSize>4</MapSize>";
    elements["MapData"] = "<MapData>hdhglgwdlgrslglxlwlglglgqdlglglg</MapData>";
    elements["MapObject"] = R"(<MapObject><Tower1 GridX="1" GridY="2" Mesh="tower.mesh" Type="Tower" /></MapObject>)";
    elements["MapEffect"] = R"(<MapEffect><Fire1 GridX="1" GridY="2" Type="Map/BeaconFire" /></MapEffect>)";
    elements["MapArea"] = R"(<MapArea><DeployArea><c0 X="2" Y="2" /><c1 X="3" Y="2" /></DeployArea>)"
                          R"(<Ambush><a0 X="3" Y="3" /></Ambush></MapArea>)";
    elements["MapTeam"] = R"(<MapTeam><Team2 TeamFaction="Wald" TeamType="enemy1" /><Team3 TeamFaction="none" />)"
                          R"(<Team4 TeamFaction="Militia" TeamType="alliance" /></MapTeam>)";
    elements["MapSquad"] =
        R"(<MapSquad><Team2><WolfA Type="Foot" GridX="2" GridY="3" UnitNum="25" Direction="0" />)"
        R"(<WolfB Type="Rider" GridX="3" GridY="3" UnitNum="12" Direction="3" /></Team2>)"
        R"(<Team1><Guard Type="Foot" GridX="2" GridY="1" UnitNum="30" Direction="1" /></Team1></MapSquad>)";
}

// The text is an XML declaration followed by each element on its own line, with no root element
// wrapping them; between is put in front of every element.
std::string MapText::text(const std::string& between) const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    for (const std::string& name : order)
    {
        const auto it = elements.find(name);
        if (it != elements.end())
            text += between + it->second + "\n";
    }
    return text;
}
