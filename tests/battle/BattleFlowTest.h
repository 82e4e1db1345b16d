#pragma once

#include "BattleTest.h"

#include "battle/BattleState.h"
#include "battle/squads/Squad.h"
#include "battle/SubBattleState.h"
#include "battle/triggers/TriggerManager.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// What the test states and sub-states did, in order ("update B 16", "resume A", "delete B", "enter 2 x").
using FlowJournal = std::vector<std::string>;

/// A story or menu state that only writes its life into the journal.
class JournalState : public GameState
{
public:
    JournalState(int stateType, FlowJournal& stateJournal);
    ~JournalState() override;
    void enter(const std::string& argument) override;
    void exit() override;
    void update(unsigned long elapsedMs) override;

    const int type;

private:
    FlowJournal& journal;
};

/// The game's state machine with the real BattleState for type 3 and journal states for the others.
class FlowStateManager : public GameStateManager
{
public:
    explicit FlowStateManager(FlowJournal& stateJournal);

    /// The current state as a battle; null when it is none.
    BattleState* battle() const { return dynamic_cast<BattleState*>(currentState()); }
    /// The type of the current state (3 for a battle), 0 for none.
    int currentType() const;

private:
    FlowJournal& journal;
};

/// A sub-state that writes "update <name> <ms>", "resume <name>" and "delete <name>", and may act during its
/// update (pop itself, ask for a change) through `onUpdate`, which gets the owning battle.
class JournalSubState : public SubBattleState
{
public:
    JournalSubState(std::string subStateName, FlowJournal& subStateJournal);
    ~JournalSubState() override;
    void update(int elapsedMs) override;
    void resume() override;

    std::function<void(BattleState&)> onUpdate;

private:
    std::string name;
    FlowJournal& journal;
};

/// The battle rules with a state machine whose battles are real. The trigger test scripts (test_trigger*.lua) are
/// served like the game's. Lua helpers beside BattleTest's:
///   inBattle()     whether the current game state is a battle
///   killSquad(id)  marks the squad dead and fires the "UnitDead" triggers for it, as combat does
class BattleFlowTest : public BattleTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The fields of a squad record written by addSquad.
    struct SquadSpec
    {
        std::string team = "Team1";
        int x = 0;
        int y = 0;
        int soldiers = 20;
        int type = 0;
        Direction direction = Direction::North;
        Formation formation = Formation::Line;
    };

    /// The default record of a squad of team on cell (x, y).
    static SquadSpec at(int x, int y, const char* team = "Team1")
    {
        SquadSpec spec;
        spec.x = x;
        spec.y = y;
        spec.team = team;
        return spec;
    }

    /// Writes a squad record under the battle list and builds its Squad into the registry's map squads.
    Squad& addSquad(const std::string& id, const SquadSpec& spec);
    /// Writes only the record.
    void writeSquadRecord(const std::string& id, const SquadSpec& spec);
    /// A modifier entry of the type with one attribute's value.
    void addModifier(const std::string& id, int type, int attribute, float value);
    /// The team's "Relation" (and "FactionId").
    void setTeam(int team, const std::string& relation, const std::string& faction = "Wald");
    /// A size x size map whose cells are all ground 0 and terrain 0, which count 0 everywhere; ground types 1
    /// and 2 get the Defence and Covert given here.
    void makeMap(int size);
    void setGround(int type, float defence, float covert);
    void setCellGround(int x, int y, int groundType);
    /// A 6 x 6 map of such cells and the teams 1 to 4 as "player", "enemy1", "enemy2", "enemy3".
    void makeField();

    /// Enters a battle through the state machine; the battle.
    BattleState& enterBattle(const std::string& map = "test.map");
    /// The game's first battle as a new battle begins it, with the game's own data and the player's squads of
    /// the second chapter waiting in reserve: entered, its map and squads loaded and its script started. Null
    /// when the map does not load.
    BattleState* enterFirstBattle();

    static std::string path(const std::string& id) { return std::string(Squad::ListPath) + "/" + id; }

    FlowJournal journal;
    std::unique_ptr<FlowStateManager> states;
};
