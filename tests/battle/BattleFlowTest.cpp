/*
 * Supports battle flow tests with a state manager whose battle type builds a real BattleState,
 * while its menu and story types build JournalState objects that log entering, exiting and
 * deletion to a shared journal. JournalSubState logs its updates and resumes, and may run a
 * callback against its owning battle. SetUp serves the Lua trigger script once per process and
 * registers the inBattle and killSquad Lua functions. It then publishes the manager through a
 * file-scope pointer that those functions read, and TearDown clears that pointer before the
 * manager is destroyed. The remaining helpers write squad, team, ground and map records into the
 * data store and enter battles through the state machine.
 */
#include "BattleFlowTest.h"

#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/ModifierAttribute.h"
#include "support/TestPaths.h"

#include <OgreResourceGroupManager.h>
#include <lua.hpp>

#include <fstream>
#include <stdexcept>

namespace
{
    // Trigger functions of the tests; they report through trace().
    const char* const triggerScript = R"(
function setup()
  local made = TriggerLib.AddTrigger('TurnEnd', 'onturnend')
  TriggerLib.ActiveTrigger(made)
  trace('added ' .. made)
end
function onturnend()
  local c = context()
  trace(c .. ' ' .. DataLib.GetData(c .. '/trun', 'I') .. ' ' .. DataLib.GetData(c .. '/team', 'I'))
end
function first() trace('first') end
function second() trace('second') end
function third() trace('third') end
function meddler()
  trace('meddler')
  TriggerLib.ActiveTrigger(TriggerLib.AddTrigger('FinishDeploy', 'third'))
  TriggerLib.RemoveTrigger('T1')
end
function ondead()
  local dead = DataLib.GetData(context() .. '/squad', 'S')
  trace('dead ' .. dead)
  if dead == 'Alpha' then killSquad('Bravo') end
end
function ondeadlate() trace('late ' .. DataLib.GetData(context() .. '/squad', 'S')) end
function tomenu()
  trace('to menu')
  StateLib.MenuState('')
end
function where() trace('battle ' .. tostring(inBattle())) end
function endbattle() TriggerLib.ChangeState(2.7, 'Chapter3.lua') end
function endbattleagain() TriggerLib.ChangeState(2, 'Chapter9.lua') end
function menuthenend()
  StateLib.MenuState('')
  TriggerLib.ChangeState(2, 'Chapter3.lua')
end
function nextbattle() StateLib.BattleState('next.map') end
function squadturn() trace('squad ' .. context()) end
function addsquadtrigger()
  local c = context()
  trace('id ' .. TriggerLib.AddSquadTrigger(DataLib.GetData(c .. '/squadpath', 'S'), 'TurnStart', 'squadturn'))
end
)";

    // Read by luaInBattle. It is set in SetUp and cleared in TearDown before the manager is
    // destroyed, so a Lua call made outside a test sees null and reports false.
    FlowStateManager* currentStates = nullptr;

    // Lua binding for inBattle(). It pushes one boolean, which is true only when a manager is
    // published and its current state is a BattleState.
    int luaInBattle(lua_State* state)
    {
        lua_pushboolean(state, currentStates != nullptr && currentStates->battle() != nullptr);
        return 1;
    }

    // Does nothing for an id the SquadManager does not find. The squad is marked dead before
    // fireUnitDead, so UnitDead triggers run against a squad already marked. A trigger such as
    // ondead may call killSquad again, which re-enters this function for another squad.
    void kill(const char* id)
    {
        if (Squad* squad = SquadManager::getSingleton().find(id))
        {
            squad->markDead();
            TriggerManager::getSingleton().fireUnitDead(*squad);
        }
    }

    // luaL_checkstring raises a Lua error when the first argument is not a string. The binding
    // returns no values to Lua.
    int luaKillSquad(lua_State* state)
    {
        kill(luaL_checkstring(state, 1));
        return 0;
    }

    // Writes the trigger script to a scratch folder and adds that folder to Ogre's General
    // resource group. The static flag keeps later SetUp calls in the same process from adding the
    // location a second time.
    void serveTriggerScripts()
    {
        static bool served = false;
        if (served)
            return;
        served = true;
        const std::string folder = testpaths::makeScratchDir("BattleFlowTestScripts");
        std::ofstream(folder + "/test_trigger.lua") << triggerScript;
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    }
}

JournalState::JournalState(int stateType, FlowJournal& stateJournal) : type(stateType), journal(stateJournal) {}

// Each journal state logs its own deletion, so tests can tell when the manager destroys a state
// and not only when it exits one.
JournalState::~JournalState() { journal.push_back("delete state " + std::to_string(type)); }

void JournalState::enter(const std::string& argument)
{
    journal.push_back("enter " + std::to_string(type) + " " + argument);
}

void JournalState::exit() { journal.push_back("exit " + std::to_string(type)); }

void JournalState::update(unsigned long) {}

FlowStateManager::FlowStateManager(FlowJournal& stateJournal) : journal(stateJournal)
{
    // Battle states are real BattleState objects and write nothing to the journal. Only the Menu
    // and Story types get JournalState objects.
    registerFactory(GameState::Battle, [] { return new BattleState(); });
    // The factories capture this to reach the journal reference, which the fixture owns and keeps
    // alive longer than the manager.
    for (const int type : {GameState::Menu, GameState::Story})
        registerFactory(type, [this, type] { return new JournalState(type, journal); });
}

// A battle is recognised first through battle(). Otherwise the JournalState's type is returned,
// and 0 when no state is current or the current state is some other class.
int FlowStateManager::currentType() const
{
    if (battle() != nullptr)
        return GameState::Battle;
    const auto* other = dynamic_cast<const JournalState*>(currentState());
    return other == nullptr ? 0 : other->type;
}

JournalSubState::JournalSubState(std::string subStateName, FlowJournal& subStateJournal)
    : name(std::move(subStateName)), journal(subStateJournal)
{
}

JournalSubState::~JournalSubState() { journal.push_back("delete " + name); }

void JournalSubState::update(int elapsedMs)
{
    journal.push_back("update " + name + " " + std::to_string(elapsedMs));
    // Copies: the action may delete this sub-state.
    const std::function<void(BattleState&)> action = onUpdate;
    // The owner is read before the action runs, alongside the copied action, so the call does not
    // read members after the action starts.
    BattleState* battle = owner;
    if (action)
        action(*battle);
}

void JournalSubState::resume() { journal.push_back("resume " + name); }

// Order matters here: the base SetUp creates the script whose Lua state is used below, and
// currentStates is set only after the manager exists.
void BattleFlowTest::SetUp()
{
    BattleTest::SetUp();
    serveTriggerScripts();
    lua_State* state = script->getLuaState();
    lua_register(state, "inBattle", luaInBattle);
    lua_register(state, "killSquad", luaKillSquad);
    states = std::make_unique<FlowStateManager>(journal);
    currentStates = states.get();
}

// Reverses SetUp: the published pointer is cleared first, then the manager is destroyed, and the
// base is torn down last.
void BattleFlowTest::TearDown()
{
    currentStates = nullptr;
    states.reset();
    BattleTest::TearDown();
}

// The record lives under path(id), so an id of Alpha gives Squad::ListPath + "/Alpha" with the
// name "squad Alpha". Every field is written with the trailing true argument.
void BattleFlowTest::writeSquadRecord(const std::string& id, const SquadSpec& spec)
{
    const std::string record = path(id);
    data->setString(record + "/Name", "squad " + id, true);
    data->setString(record + "/TeamId", spec.team, true);
    data->setInt(record + "/GridX", spec.x, true);
    data->setInt(record + "/GridY", spec.y, true);
    data->setInt(record + "/UnitNumber", spec.soldiers, true);
    data->setInt(record + "/Type", spec.type, true);
    data->setInt(record + "/Direction", static_cast<int>(spec.direction), true);
    data->setInt(record + "/Formation", static_cast<int>(spec.formation), true);
}

// Each Squad takes the manager's next model id, which is post-incremented, so successive calls get
// increasing ids. The returned reference stays valid as the vector grows, because the vector holds
// unique_ptrs.
Squad& BattleFlowTest::addSquad(const std::string& id, const SquadSpec& spec)
{
    writeSquadRecord(id, spec);
    squadManager->squads.push_back(std::make_unique<Squad>(id, squadManager->nextModelId++, spec.x, spec.y));
    return *squadManager->squads.back();
}

// Entries are named by the list's current child count: the first is m0 and the next is m1. Every
// attribute index from 0 to Count - 1 is written, with the value at attribute and 0 elsewhere, so
// an attribute outside that range leaves all of them 0.
void BattleFlowTest::addModifier(const std::string& id, int type, int attribute, float value)
{
    const std::string list = path(id) + "/ModifierList";
    const std::string entry = list + "/m" + std::to_string(data->childNames(list).size());
    data->setInt(entry + "/Type", type, true);
    for (int a = 0; a < ModifierAttribute::Count; ++a)
        data->setFloat(entry + "/" + ModifierAttribute::key(a), a == attribute ? value : 0.0f, true);
}

// Team 2, for example, writes under "GameData/BattleData/Team/Team2".
void BattleFlowTest::setTeam(int team, const std::string& relation, const std::string& faction)
{
    const std::string record = "GameData/BattleData/Team/Team" + std::to_string(team);
    data->setString(record + "/Relation", relation, true);
    data->setString(record + "/FactionId", faction, true);
}

void BattleFlowTest::setGround(int type, float defence, float covert)
{
    const std::string row = "StaticData/GroundData/Ground" + std::to_string(type) + "/GroundModifier/";
    data->setFloat(row + "Defence", defence, true);
    data->setFloat(row + "Covert", covert, true);
}

// Ground types 0 to 2 and terrain 0 are zeroed first. Then every one of the size * size cells is
// set to ground 0 and terrain 0, so a size of 6 gives 36 cells.
void BattleFlowTest::makeMap(int size)
{
    for (int type = 0; type < 3; ++type)
        setGround(type, 0.0f, 0.0f);
    data->setFloat("StaticData/TerrainData/Terrain0/GroundModifier/Defence", 0.0f, true);
    data->setFloat("StaticData/TerrainData/Terrain0/GroundModifier/Covert", 0.0f, true);
    map->size = size;
    data->setInt("GameData/BattleData/MapData/MapSize", size, true);
    for (int i = 0; i < size * size; ++i)
    {
        data->setInt(BattleMap::cellPath(i) + "/GroundType", 0, true);
        data->setInt(BattleMap::cellPath(i) + "/TerrainType", 0, true);
    }
}

// Cells are indexed row by row. On the 6 x 6 field, (2, 3) is cell 3 * 6 + 2 = 20.
void BattleFlowTest::setCellGround(int x, int y, int groundType)
{
    data->setInt(BattleMap::cellPath(y * map->size + x) + "/GroundType", groundType, true);
}

void BattleFlowTest::makeField()
{
    makeMap(6);
    setTeam(1, "player");
    setTeam(2, "enemy1");
    setTeam(3, "enemy2");
    setTeam(4, "enemy3");
}

// The battle is entered through the state machine before its map is loaded. When the map fails to
// load, null is returned while the battle is still the current state.
BattleState* BattleFlowTest::enterFirstBattle()
{
    useShippedContent();
    giveThePlayersSquads();
    BattleState& battle = enterBattle("BeaconHill.map");
    if (!LoadBattleMap("BeaconHill.map"))
        return nullptr;
    LoadBattleSquads(true);
    StartBattleScript();
    return &battle;
}

// Throws when changeState leaves no BattleState current, so a test fails at this call rather than
// dereferencing null.
BattleState& BattleFlowTest::enterBattle(const std::string& mapFile)
{
    states->changeState(mapFile, GameState::Battle);
    BattleState* battle = states->battle();
    if (battle == nullptr)
        throw std::runtime_error("no battle was entered");
    return *battle;
}
