/*
 * Builds the fixture for the AI turn tests on top of the orders' fixture. SetUp serves two extra
 * Lua skill scripts, makes a 16-cell map, sets the cost of ground type 0 and adds the three skills
 * the AI orders. The ground helpers and squad() write records into the data store before anything
 * is built from them. startTurn puts a journal sub-state and then a started AI state on the
 * battle's stack, and playTurn runs frames until that AI state is gone. aiLines keeps a cursor
 * (linesSeen), so each call returns only the lines logged since the previous call.
 */
#include "BattleAITest.h"

#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"

#include <iterator>

namespace
{
    // Each pair is a script file name and its Lua source, handed to serveScripts in SetUp.
    const std::pair<const char*, const char*> aiScripts[] = {
        {"test_ai_fidget.lua",
         "function useskill()\n"
         "  local path = ScriptCommonLib.GetString('skillcasterpath')\n"
         "  DataLib.SetData(path .. '/Direction', 'I', (DataLib.GetData(path .. '/Direction', 'I') + 1) % 4)\n"
         "end\n"},
        {"test_ai_decide.lua",
         "function useskill()\n"
         "  SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 3, 'none', 'Cheer', 'none')\n"
         "  TriggerLib.ChangeState(2, 'Chapter3.lua')\n"
         "  ScriptCommonLib.SetInt('skillcast', 1)\n"
         "end\n"}};
}

void BattleAITest::SetUp()
{
    // The base SetUp runs first; every later step writes into the data and map it prepared.
    BattleOrderTest::SetUp();
    serveScripts("BattleAITestScripts", {std::begin(aiScripts), std::end(aiScripts)});
    makeMap(16);
    setCost(1.0f);
    setGround(1, 0.0f, 0.0f);
    addSkill("Attack", 2, "test_order.lua", 0, 1, 2.0f, 1, 1);
    addSkill("Rest", 4, "test_order.lua", 0, 2, 2.0f, 0, 0);
    addSkill("Defence", 4, "test_order.lua", 0, 2, 1.0f, 0, 0);
}

void BattleAITest::TearDown()
{
    // Both pointers are cleared before the base TearDown, which runs last.
    aiState = nullptr;
    battle = nullptr;
    BattleOrderTest::TearDown();
}

void BattleAITest::setCost(float cost)
{
    // Ground type 0 covers every cell unless a helper gives a cell another type. The same cost
    // goes to both foot (InfAp) and horse (CavAp), and the ground is marked passable.
    const std::string ground = "StaticData/GroundData/Ground0/GroundModifier/";
    data->setFloat(ground + "InfAp", cost, true);
    data->setFloat(ground + "CavAp", cost, true);
    data->setInt(ground + "Passable", 1, true);
}

void BattleAITest::setCellCost(int x, int y, float cost)
{
    const std::string ground = "StaticData/GroundData/Ground1/GroundModifier/";
    data->setFloat(ground + "InfAp", cost, true);
    data->setFloat(ground + "CavAp", cost, true);
    data->setInt(ground + "Passable", 1, true);
    setCellGround(x, y, 1);
}

void BattleAITest::wall(int x0, int y0, int x1, int y1)
{
    data->setInt("StaticData/GroundData/Ground2/GroundModifier/Passable", 0, true);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            setCellGround(x, y, 2);
}

Squad& BattleAITest::squad(const std::string& id, const Spec& spec)
{
    // The record is written first and the Squad object is built from it last. APSetup and APBattle
    // start at zero, and an additive ActionPoint modifier of spec.ap lets the turn start refill
    // the squad to spec.ap.
    SquadSpec record = at(spec.x, spec.y, spec.team.c_str());
    record.soldiers = spec.soldiers;
    record.direction = spec.direction;
    record.formation = spec.formation;
    writeSquadRecord(id, record);
    data->setString(path(id) + "/HorseId", "none", true);
    data->setInt(path(id) + "/WoundNum", spec.wounded, true);
    data->setFloat(path(id) + "/ActionPoint", spec.ap, true);
    data->setFloat(path(id) + "/APSetup", 0.0f, true);
    data->setFloat(path(id) + "/APBattle", 0.0f, true);
    addModifier(id, ModifierType::Additive, ModifierAttribute::ActionPoint, spec.ap);
    if (spec.covert > 0.0f)
        addModifier(id, ModifierType::Additive, ModifierAttribute::Covert, spec.covert);
    if (spec.skills)
        for (const char* skill : {"Attack", "Rest", "Defence"})
            learn(id, skill);
    // The model id is taken from nextModelId and then incremented, so each squad gets a distinct
    // id.
    squadManager->squads.push_back(std::make_unique<Squad>(id, squadManager->nextModelId++, spec.x, spec.y));
    return *squadManager->squads.back();
}

BattleAIState& BattleAITest::startTurn(int team)
{
    // The journal sub-state replaces the battle's top sub-state, so the stack holds the journal
    // below the AI state; aiState keeps a raw pointer to the state pushed on top.
    battle = &enterBattle();
    battle->replaceTopSubState(new JournalSubState("rotation", journal));
    aiState = BattleAIState::makeStarted(team);
    battle->pushSubState(aiState);
    return *aiState;
}

// Each frame advances the current state by 16 ms.
void BattleAITest::frame() { states->updateCurrentState(16); }

void BattleAITest::plan(BattleAIState& ai)
{
    // The order matters: groups are refreshed, missions are planned for them, and then the groups
    // are assigned to missions.
    ai.refreshGroups();
    ai.planMissions();
    ai.assignGroups();
}

bool BattleAITest::aiOnStack() const
{
    // True while the battle is still the current state and has more than its bottom sub-state,
    // i.e. the AI state is still pushed.
    return battle != nullptr && states->battle() == battle && battle->subStateCount() > 1;
}

// Frames are counted from 1. aiState is cleared once the AI state has left the stack, so no
// pointer to the popped state remains.
int BattleAITest::playTurn(int maxFrames)
{
    for (int frames = 1; frames <= maxFrames; ++frames)
    {
        frame();
        if (!aiOnStack())
        {
            aiState = nullptr;
            return frames;
        }
    }
    return -1;
}

std::vector<std::string> BattleAITest::aiLines()
{
    // "AI:SquadPos" has 11 characters, so only that prefix is compared. The cursor relies on the
    // log only growing between calls.
    const std::vector<std::string> all = log->startingWith("AI:");
    std::vector<std::string> lines;
    for (std::size_t i = linesSeen; i < all.size(); ++i)
        if (all[i].compare(0, 11, "AI:SquadPos") != 0)
            lines.push_back(all[i]);
    linesSeen = all.size();
    return lines;
}

// This uses no cursor: it returns every line ever logged for the squad, each call.
std::vector<std::string> BattleAITest::linesOf(const std::string& id)
{
    std::vector<std::string> lines;
    for (const std::string& line : log->startingWith("AI:" + id + ","))
        lines.push_back(line);
    return lines;
}
