/*
 * Fixture for order and combat tests. SetUp serves the Lua skill scripts in orderScripts through
 * Ogre's resource groups, calls makeField, gives ground 0 and terrain 0 their AP modifiers and
 * passability, and stores the "BattleInfo" and "SquadDead" strings. The helpers write skill
 * records, a squad's skill table and its action points into the static data. consume and takeAll
 * turn a cut-scene chain into RecordingCutSceneFactory's descriptions and delete it. TearDown
 * deletes any chain the squad manager still holds and drops the recorder before the base fixture
 * tears down.
 */
#include "BattleOrderTest.h"

#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>

#include <fstream>
#include <iterator>
#include <set>

namespace
{
    // Each pair is a file name and its Lua text; each file defines useskill(), the entry point the
    // skill scripts share.
    const std::pair<const char*, const char*> orderScripts[] = {
        {"test_order.lua",
         "function useskill()\n"
         "  local caster = ScriptCommonLib.GetString('skillcaster')\n"
         "  trace('cast ' .. caster .. ' on ' .. ScriptCommonLib.GetString('skilltarget'))\n"
         "  SkillLib.Action(caster, 3, 'none', 'Cheer', 'none')\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"},
        {"test_order_unconfirmed.lua",
         "function useskill()\n"
         "  SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 3, 'none', 'Cheer', 'none')\n"
         "end\n"},
        {"test_order_error.lua",
         "function useskill()\n"
         "  SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 3, 'none', 'Cheer', 'none')\n"
         "  error('the skill broke')\n"
         "end\n"},
        {"test_order_state.lua",
         "function useskill()\n"
         "  StateLib.MenuState('')\n"
         "  trace('still in battle ' .. tostring(inBattle()))\n"
         "  SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 3, 'none', 'Cheer', 'none')\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"}};
}

void BattleOrderTest::serveScripts(const std::string& folderName,
                                   const std::vector<std::pair<const char*, const char*>>& scripts)
{
    // Once per folder and test program: the resource system keeps the location for the program's life.
    static std::set<std::string> served;
    // insert() reports false for a name already in the set, so a later call with the same folder
    // returns at once; the first script list served under a name is the one that stays.
    if (!served.insert(folderName).second)
        return;
    const std::string folder = testpaths::makeScratchDir(folderName);
    for (const auto& script : scripts)
        std::ofstream(folder + "/" + script.first) << script.second;
    // Registered in "General", the same group that holds the test environment's scripts, so a
    // skill record can name the script by its file name alone.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
}

void BattleOrderTest::SetUp()
{
    BattleFlowTest::SetUp();
    // The fixed array is copied into the vector the helper takes, through an iterator range.
    serveScripts("BattleOrderTestScripts", {std::begin(orderScripts), std::end(orderScripts)});
    makeField();
    const std::string ground = "StaticData/GroundData/Ground0/GroundModifier/";
    data->setFloat(ground + "InfAp", 1.5f, true);
    data->setFloat(ground + "CavAp", 1.0f, true);
    data->setInt(ground + "Passable", 1, true);
    data->setFloat("StaticData/TerrainData/Terrain0/GroundModifier/InfAp", 0.0f, true);
    // Terrain 0 is given zero AP and left passable, so only the ground's 1.5 on foot and 1 on
    // horseback count.
    data->setFloat("StaticData/TerrainData/Terrain0/GroundModifier/CavAp", 0.0f, true);
    data->setInt("StaticData/TerrainData/Terrain0/GroundModifier/Passable", 1, true);
    // A format with one placeholder, "%1%".
    data->setString("StaticData/StringTable/BattleInfo", "-%1%", true);
    data->setString("StaticData/StringTable/SquadDead", "wiped out", true);
}

void BattleOrderTest::TearDown()
{
    // takeChain() hands over whatever chain a test left unconsumed; it is deleted here while the
    // squad manager still exists, before the recorder and the base fixture go.
    delete squadManager->takeChain();
    scenes.reset();
    BattleFlowTest::TearDown();
}

RecordingCutSceneFactory& BattleOrderTest::recordScenes()
{
    // Replaces any earlier recorder; the reference stays valid until TearDown or the next call.
    scenes = std::make_unique<RecordingCutSceneFactory>();
    return *scenes;
}

void BattleOrderTest::addSkill(const std::string& id, int type, const std::string& script, int coolDown, int apType,
                               float apCost, int maxRange, int minRange)
{
    // Every field of the skill goes under this one record path.
    const std::string record = "StaticData/SkillData/" + id;
    data->setInt(record + "/Type", type, true);
    data->setString(record + "/Script", script, true);
    data->setInt(record + "/CoolDown", coolDown, true);
    data->setInt(record + "/APType", apType, true);
    data->setFloat(record + "/APCost", apCost, true);
    data->setInt(record + "/MaxRange", maxRange, true);
    data->setInt(record + "/MinRange", minRange, true);
}

void BattleOrderTest::learn(const std::string& squadId, const std::string& skillId, int coolDown)
{
    // The cooldown is stored per squad, under the squad's own SkillTable entry for that skill.
    data->setInt(path(squadId) + "/SkillTable/" + skillId + "/CoolDown", coolDown, true);
}

void BattleOrderTest::setAp(const std::string& squadId, float ap)
{
    data->setFloat(path(squadId) + "/ActionPoint", ap, true);
}

std::vector<std::string> BattleOrderTest::consume(CutScene* head)
{
    // The links are described before the chain is deleted, because describe reads them.
    std::vector<std::string> links = RecordingCutSceneFactory::describe(head);
    delete head;
    return links;
}

std::vector<std::string> BattleOrderTest::takeAll() { return consume(squadManager->takeChain()); }
