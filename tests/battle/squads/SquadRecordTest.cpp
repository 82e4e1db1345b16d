/*
 * Tests how squads builds squad records from static templates, under the story list or the battle
 * list, together with their equipment modifiers, skills and particles, and how Lua's AVGLib
 * reaches the same code. Each test checks the stored tree, the critical log and the script trace
 * after its calls. The refused cases snapshot every list beforehand and compare afterwards. The
 * lua helper runs a chunk on the shared Lua state and turns its single result into text, so script
 * results compare as strings.
 */
#include "battle/BattleTest.h"

#include "battle/squads/ModifierValues.h"

#include <lua.hpp>

namespace
{
    // addSquad with this list puts story records under its EnableSquad child.
    const std::string storyList = "GameData/StoryData/SquadData";
    // enabled and disabled end in "/", so a squad id and key can be appended directly.
    const std::string enabled = "GameData/StoryData/SquadData/EnableSquad/";
    const std::string disabled = "GameData/StoryData/SquadData/DisableSquad/";
    // Battle records go straight under this list, e.g. battleList + "/Pikes".
    const std::string battleList = "GameData/BattleData/SquadList";

    class SquadRecordTest : public BattleTest
    {
    protected:
        // Runs a Lua chunk that returns one value; its text ("true", "false", "nil") or the error.
        std::string lua(const std::string& chunk)
        {
            lua_State* state = script->getLuaState();
            // The stack top is saved and restored with lua_settop, which pops the result or error
            // so repeated calls leave the shared state as they found it.
            const int top = lua_gettop(state);
            std::string result;
            // A load or runtime error leaves its message on the stack, and pcall is asked for one
            // result. Values that are not booleans give their Lua type name, so nil reads "nil"
            // and a table "table".
            if (luaL_loadstring(state, chunk.c_str()) != 0 || lua_pcall(state, 0, 1, 0) != 0)
                result = std::string("error: ") + lua_tostring(state, -1);
            else if (lua_isboolean(state, -1))
                result = lua_toboolean(state, -1) ? "true" : "false";
            else
                result = luaL_typename(state, -1);
            lua_settop(state, top);
            return result;
        }
    };

    // ---- Making records ------------------------------------------------------------------------------------

    TEST_F(SquadRecordTest, addSquadShouldCopyTheTemplateAndFillTheRecord)
    {
        // A story-list target puts the record under EnableSquad, with its keys copied or looked up
        // from the Foot template.
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", storyList));
        const std::string r = enabled + "Pikes/";
        EXPECT_EQ("步兵队", stored(r + "Name"));
        EXPECT_EQ("守关的步兵", stored(r + "Describe"));
        EXPECT_EQ(0, storedInt(r + "Type"));
        EXPECT_EQ(5, storedInt(r + "SquadType"));
        EXPECT_EQ("老兵队长", stored(r + "LeaderName")); // the string table's text, not the key
        EXPECT_EQ("foot.png", stored(r + "LeaderPicture"));
        EXPECT_EQ("foot_leader.mesh", stored(r + "LeaderMesh"));
        EXPECT_EQ("Unit/FootLeader", stored(r + "LeaderMat"));
        EXPECT_EQ("foot.mesh", stored(r + "UnitMesh"));
        EXPECT_EQ("Unit/Foot", stored(r + "UnitMat"));
        EXPECT_EQ("march.mp3", stored(r + "MoveSound"));
        // UnitNumber starts equal to UnitMaxNumber, 40 here.
        EXPECT_EQ(40, storedInt(r + "UnitMaxNumber"));
        EXPECT_EQ(40, storedInt(r + "UnitNumber"));
        EXPECT_TRUE(log->critical().empty()) << log->critical().front();
    }

    TEST_F(SquadRecordTest, addSquadShouldEquipTheSlotsInTheirOrderEachWithItsModifier)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", storyList));
        const std::string r = enabled + "Pikes/";
        // Soldier, horse (none), primary, secondary, armour, shield: five items, five modifiers in that order.
        EXPECT_EQ("Pike", stored(r + "SoilderId"));
        EXPECT_EQ("m0", stored(r + "SoilderId/Modifierid"));
        // An empty slot stores "none" and gets no Modifierid, so it uses up no id.
        EXPECT_EQ("none", stored(r + "HorseId"));
        EXPECT_FALSE(exists(r + "HorseId/Modifierid"));
        EXPECT_EQ("m1", stored(r + "PweaponId/Modifierid"));
        EXPECT_EQ("m2", stored(r + "SweaponId/Modifierid"));
        EXPECT_EQ("m3", stored(r + "ArmorId/Modifierid"));
        EXPECT_EQ("Kite", stored(r + "ShieldId"));
        EXPECT_EQ("m4", stored(r + "ShieldId/Modifierid"));
        EXPECT_EQ((std::vector<std::string>{"m0", "m1", "m2", "m3", "m4"}), data->childNames(r + "ModifierList"));
        // The primary weapon's attack (1.5) is copied into m1, and the shield's entry m4 has type
        // 3.
        EXPECT_FLOAT_EQ(1.5f, storedFloat(r + "ModifierList/m1/Attack"));
        EXPECT_EQ(3, storedInt(r + "ModifierList/m4/Type"));
        // Every entry carries the type and the ten attributes, in that order.
        EXPECT_EQ((std::vector<std::string>{"Type", "Attack", "RangedAttack", "Defence", "Formation", "Initiative",
                                            "ActionPoint", "Detection", "Covert", "Injury", "Conter"}),
                  data->childNames(r + "ModifierList/m0"));
    }

    TEST_F(SquadRecordTest, addSquadShouldLearnTheTemplatesSkillsRunningOnlearnOfTypeZeroOnce)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", battleList));
        const std::string r = battleList + "/Pikes/";
        // Skills keep the template's order and each one stores 0. Only Drill gets a ScriptContext
        // with the caster path, and the trace holds a single learn with that path.
        EXPECT_EQ((std::vector<std::string>{"Drill", "Charge"}), data->childNames(r + "SkillTable"));
        EXPECT_EQ(0, storedInt(r + "SkillTable/Drill"));
        EXPECT_EQ(battleList + "/Pikes", stored(r + "SkillTable/Drill/ScriptContext/skillcasterpath"));
        EXPECT_EQ(0, storedInt(r + "SkillTable/Charge"));
        EXPECT_FALSE(exists(r + "SkillTable/Charge/ScriptContext"));
        EXPECT_EQ("learn " + battleList + "/Pikes", traced());
    }

    TEST_F(SquadRecordTest, addSquadShouldLeaveTheLeadersKeyWhenTheStringTableLacksIt)
    {
        // The leader's key is missing from the string table, so it is stored as the key itself and
        // the miss is logged.
        ASSERT_TRUE(squads->addSquad("Lancers", "Rider", storyList));
        EXPECT_EQ("leader_nobody", stored(enabled + "Lancers/LeaderName"));
        EXPECT_TRUE(log->hasCritical("StaticData/StringTable/leader_nobody is not exist"));
        // A horse: a pool-one modifier of its own.
        EXPECT_EQ("m1", stored(enabled + "Lancers/HorseId/Modifierid"));
        EXPECT_EQ(1, storedInt(enabled + "Lancers/ModifierList/m1/Type"));
        // Rider's secondary weapon slot is empty and stores "none".
        EXPECT_EQ("none", stored(enabled + "Lancers/SweaponId"));
    }

    TEST_F(SquadRecordTest, addSquadShouldWriteNothingForKeysTheTemplateLacks)
    {
        ASSERT_TRUE(squads->addSquad("Odd", "Sparse", battleList));
        const std::string r = battleList + "/Odd";
        // Each key missing from Sparse is logged and skipped, so only four children are written;
        // UnitNumber is 9 here.
        EXPECT_EQ((std::vector<std::string>{"Name", "Type", "UnitMaxNumber", "UnitNumber"}), data->childNames(r));
        EXPECT_EQ(9, storedInt(r + "/UnitNumber"));
        for (const char* key : {"Describe", "SquadType", "LeaderName", "MoveSound", "SoilderId", "ShieldId"})
            EXPECT_TRUE(log->hasCritical("StaticData/SquadData/Sparse/" + std::string(key) + " is not exist")) << key;
    }

    TEST_F(SquadRecordTest, itemTemplateLackingAttributesShouldWriteZeroForThem)
    {
        ASSERT_TRUE(squads->addSquad("Lancers", "Rider", storyList));
        // The shield's entry is found through its stored Modifierid rather than an assumed id.
        const std::string entry = enabled + "Lancers/ModifierList/" + stored(enabled + "Lancers/ShieldId/Modifierid");
        // All eleven children exist even though the Tabard template lacks some attributes: the
        // missing ones are written as 0 and logged.
        EXPECT_EQ(11u, data->childNames(entry).size());
        EXPECT_FLOAT_EQ(1.0f, storedFloat(entry + "/Defence"));
        EXPECT_EQ(0.0f, storedFloat(entry + "/Attack"));
        EXPECT_EQ(0.0f, storedFloat(entry + "/Conter"));
        EXPECT_TRUE(log->hasCritical("StaticData/ShieldData/Tabard/AttrModifer/Conter is not exist"));
    }

    struct RefusedSquadCase
    {
        // label names the test; the other three fields go to addSquad as given.
        const char* label;
        const char* id;
        const char* templateId;
        const char* list;
    };

    class SquadRecordRefusedTest : public SquadRecordTest, public ::testing::WithParamInterface<RefusedSquadCase>
    {
    };

    // The story has Pikes enabled and Spears disabled; the battle has Wolves.
    TEST_P(SquadRecordRefusedTest, addSquadShouldRefuseAndWriteNothing)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", storyList));
        ASSERT_TRUE(squads->addSquad("Spears", "Foot", storyList));
        // Spears moves to DisableSquad by copying its enabled record and then removing it. That
        // leaves one id of each kind: enabled, disabled and in battle.
        ASSERT_TRUE(data->copy(enabled + "Spears", disabled + "Spears", true));
        ASSERT_TRUE(data->remove(enabled + "Spears"));
        ASSERT_TRUE(squads->addSquad("Wolves", "Rider", battleList));
        // Child lists of every list are snapshotted so that any record a refused call adds,
        // removes or moves shows up.
        const std::vector<std::string> storyBefore = data->childNames(storyList);
        const std::vector<std::string> enabledBefore = data->childNames(storyList + "/EnableSquad");
        const std::vector<std::string> disabledBefore = data->childNames(storyList + "/DisableSquad");
        const std::vector<std::string> battleBefore = data->childNames(battleList);
        clearTrace();

        const RefusedSquadCase& c = GetParam();
        EXPECT_FALSE(squads->addSquad(c.id, c.templateId, c.list));
        EXPECT_EQ(storyBefore, data->childNames(storyList));
        EXPECT_EQ(enabledBefore, data->childNames(storyList + "/EnableSquad"));
        EXPECT_EQ(disabledBefore, data->childNames(storyList + "/DisableSquad"));
        EXPECT_EQ(battleBefore, data->childNames(battleList));
        // Wolves came from Rider with 20 units, while Foot gives 40, so this shows the taken
        // battle id was not overwritten.
        EXPECT_EQ(20, storedInt(battleList + "/Wolves/UnitNumber"));
        // An empty trace means no onlearn ran for a refused squad.
        EXPECT_EQ("", traced());
        EXPECT_TRUE(log->hasCritical("Cannot add the squad"));
    }

    // Refused: an id already enabled or disabled in the story or taken in battle, an unknown
    // template or one given as a path, and ids that are numeric, contain "/" or are empty.
    INSTANTIATE_TEST_SUITE_P(
        Ids, SquadRecordRefusedTest,
        ::testing::Values(RefusedSquadCase{"enabledInStory", "Pikes", "Rider", "GameData/StoryData/SquadData"},
                          RefusedSquadCase{"disabledInStory", "Spears", "Foot", "GameData/StoryData/SquadData"},
                          RefusedSquadCase{"takenInBattle", "Wolves", "Foot", "GameData/BattleData/SquadList"},
                          RefusedSquadCase{"unknownTemplate", "Hussars", "Hussar", "GameData/StoryData/SquadData"},
                          RefusedSquadCase{"templatePath", "Hussars", "Foot/SkillTable", "GameData/BattleData/SquadList"},
                          RefusedSquadCase{"numericId", "101", "Foot", "GameData/StoryData/SquadData"},
                          RefusedSquadCase{"pathId", "A/B", "Foot", "GameData/BattleData/SquadList"},
                          RefusedSquadCase{"emptyId", "", "Foot", "GameData/StoryData/SquadData"}),
        [](const auto& info) { return std::string(info.param.label); });

    // ---- Equipment and skills ------------------------------------------------------------------------------

    TEST_F(SquadRecordTest, setEquipmentShouldLeaveAnUnknownItemsSlotEmpty)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Sparse", battleList));
        const std::string r = battleList + "/Pikes";
        // Slot 4 writes PweaponId and slot 1 writes HorseId. An unknown item returns false, leaves
        // "none" and adds no modifier, while "none" itself is accepted.
        EXPECT_FALSE(squads->setEquipment(4, r, "Halberd"));
        EXPECT_EQ("none", stored(r + "/PweaponId"));
        EXPECT_FALSE(exists(r + "/ModifierList"));
        EXPECT_TRUE(squads->setEquipment(1, r, "none"));
        EXPECT_EQ("none", stored(r + "/HorseId"));
        // Spear is refused in slot 6 but accepted in slot 4, where it gets m0.
        EXPECT_FALSE(squads->setEquipment(6, r, "Spear"));
        EXPECT_FALSE(exists(r + "/ModifierList"));
        EXPECT_TRUE(squads->setEquipment(4, r, "Spear"));
        EXPECT_EQ("m0", stored(r + "/PweaponId/Modifierid"));
    }

    TEST_F(SquadRecordTest, learnSkillShouldRefuseASkillWithoutType)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Sparse", battleList));
        // Without a Type in its static data, the skill is refused and no SkillTable is created.
        EXPECT_FALSE(squads->learnSkill(battleList + "/Pikes", "Flight"));
        EXPECT_FALSE(exists(battleList + "/Pikes/SkillTable"));
        EXPECT_TRUE(log->hasCritical("StaticData/SkillData/Flight/Type is not exist"));
    }

    TEST_F(SquadRecordTest, learnSkillShouldKeepTheSkillWhenOnlearnFailsOrCannotRun)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Sparse", battleList));
        const std::string r = battleList + "/Pikes";
        // A failing onlearn still returns true and keeps the skill at 0, logging the error with a
        // traceback. A skill with no script is kept too, with its context written and the skipped
        // call logged.
        EXPECT_TRUE(squads->learnSkill(r, "Stumble"));
        EXPECT_EQ(0, storedInt(r + "/SkillTable/Stumble"));
        EXPECT_TRUE(log->hasCritical("Script test_broken.lua, function onlearn: test_broken.lua:1: learning failed"));
        EXPECT_TRUE(log->hasCritical("stack traceback"));
        EXPECT_TRUE(squads->learnSkill(r, "Wordless"));
        EXPECT_EQ(r, stored(r + "/SkillTable/Wordless/ScriptContext/skillcasterpath"));
        EXPECT_TRUE(log->hasCritical("The skill Wordless has no script: its \"onlearn\" is not run"));
        // After both calls, the current script context is back to "".
        EXPECT_EQ("", script->currentContext());
    }

    // ---- Particles -----------------------------------------------------------------------------------------

    TEST_F(SquadRecordTest, applyParticleShouldTakeTheSmallestFreeId)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Sparse", battleList));
        const std::string r = battleList + "/Pikes";
        // Particle ids take prefix p and the smallest free number. Each entry stores its UnitType
        // and Particle path, and removing the absent p7 changes nothing.
        EXPECT_EQ("p0", squads->applyParticle(r, 1, "Effect/Flare"));
        EXPECT_EQ("p1", squads->applyParticle(r, 2, "Effect/Smoke"));
        EXPECT_EQ("p2", squads->applyParticle(r, 3, "Effect/Flare"));
        squads->removeParticle(r, "p1");
        EXPECT_EQ((std::vector<std::string>{"p0", "p2"}), data->childNames(r + "/ParticleList"));
        EXPECT_EQ("p1", squads->applyParticle(r, 2, "Effect/Glow"));
        EXPECT_EQ("p3", squads->applyParticle(r, 1, "Effect/Glow"));
        EXPECT_EQ(2, storedInt(r + "/ParticleList/p1/UnitType"));
        EXPECT_EQ("Effect/Glow", stored(r + "/ParticleList/p1/Particle"));
        squads->removeParticle(r, "p7");
        EXPECT_EQ(4u, data->childNames(r + "/ParticleList").size());
    }

    TEST_F(SquadRecordTest, squadPathOperationsShouldNotMakePhantomRecords)
    {
        ASSERT_TRUE(squads->addSquad("Pikes", "Sparse", battleList));
        // No path here names a squad record. They are an absent battle squad, an absent story
        // squad, a path outside both lists, a child of a record, the list itself and the empty
        // path.
        for (const std::string& path : {battleList + "/Ghost", enabled + "Ghost", std::string("GameData/Elsewhere/Pikes"),
                                        battleList + "/Pikes/ModifierList", battleList, std::string("")})
        {
            // applyParticle signals refusal by returning "" instead of an id.
            EXPECT_EQ("", squads->applyParticle(path, 1, "Effect/Flare")) << path;
            ModifierValues values;
            std::string id = "untouched";
            EXPECT_FALSE(squads->addModifier(path, &values, id)) << path;
            EXPECT_EQ("untouched", id);
            EXPECT_FALSE(squads->applyEffect(path, "Burn", id)) << path;
            EXPECT_EQ("untouched", id);
        }
        // None of the refusals created a node, and no script ran.
        EXPECT_EQ((std::vector<std::string>{"Pikes"}), data->childNames(battleList));
        EXPECT_FALSE(exists(enabled + "Ghost"));
        EXPECT_FALSE(exists("GameData/Elsewhere"));
        EXPECT_FALSE(exists(battleList + "/Pikes/ParticleList"));
        EXPECT_FALSE(exists(battleList + "/Pikes/ModifierList"));
        EXPECT_EQ("", traced());
        // A story record counts as a record.
        ASSERT_TRUE(squads->addSquad("Pikes", "Sparse", storyList));
        // The same call on the story record at EnableSquad/Pikes succeeds with p0.
        EXPECT_EQ("p0", squads->applyParticle(enabled + "Pikes", 1, "Effect/Flare"));
    }

    // ---- The Lua library "AVGLib" --------------------------------------------------------------------------

    TEST_F(SquadRecordTest, addSquadFromLuaShouldGiveTheStoryASquadOnce)
    {
        // AddSquad targets the story list and returns true. Repeating an id, or naming an unknown
        // template, returns false.
        EXPECT_EQ("true", lua("return AVGLib.AddSquad('Pikes', 'Foot')"));
        EXPECT_EQ(40, storedInt(enabled + "Pikes/UnitNumber"));
        EXPECT_EQ("false", lua("return AVGLib.AddSquad('Pikes', 'Rider')"));
        EXPECT_EQ("false", lua("return AVGLib.AddSquad('Hussars', 'Hussar')"));
        // A number is taken as its text, which names no element.
        EXPECT_EQ("false", lua("return AVGLib.AddSquad(101, 'Foot')"));
        // The refusal matches the numericId case, so nothing is written under "101".
        EXPECT_FALSE(exists(enabled + "101"));
        EXPECT_EQ((std::vector<std::string>{"Pikes"}), data->childNames(storyList + "/EnableSquad"));
    }

    TEST_F(SquadRecordTest, avgLibShouldRaiseLuasArgumentErrors)
    {
        // Wrong argument types raise Lua's standard "bad argument" errors, which lua() reports
        // with the chunk name; neither call creates StoryData.
        EXPECT_EQ("error: [string \"return AVGLib.AddSquad('Pikes')\"]:1: bad argument #2 to 'AddSquad' "
                  "(string expected, got no value)",
                  lua("return AVGLib.AddSquad('Pikes')"));
        EXPECT_EQ("error: [string \"return AVGLib.SetPlayerFaction({})\"]:1: bad argument #1 to 'SetPlayerFaction' "
                  "(string expected, got table)",
                  lua("return AVGLib.SetPlayerFaction({})"));
        EXPECT_FALSE(exists("GameData/StoryData"));
    }

    TEST_F(SquadRecordTest, setPlayerFactionShouldCreateOrReplaceTheStoryFaction)
    {
        // SetPlayerFaction returns no value, so lua() sees nil. It writes Faction with type
        // attribute String, and a second call replaces the text.
        EXPECT_EQ("nil", lua("return AVGLib.SetPlayerFaction('Kestrion')"));
        EXPECT_EQ("Kestrion", stored("GameData/StoryData/Faction"));
        EXPECT_EQ("String", attributeOf(*data, "GameData/StoryData/Faction", "type"));
        EXPECT_EQ("nil", lua("return AVGLib.SetPlayerFaction('Militia')"));
        EXPECT_EQ("Militia", stored("GameData/StoryData/Faction"));
    }
}
