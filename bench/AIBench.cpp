// One AI side's whole turn, with the game's own skills ("Attack", "Rest", "Defence") and scripts, and no scene,
// so no cut scene is made and every order is the rules alone. Every squad has 10 AP. Each update of the AI's
// state (its regrouping, planning, assignment and one squad's order with its fill and scoring) is timed in CPU
// time of the thread; a frame has 16.7 ms.
//
// - aiTurn: a 64 x 64 open field, 20 AI squads in clusters, 20 player squads in sight across the field.
// - aiTurnLargeMap/<squads a side>/<river>: the largest map, 115 x 115, every squad a group of its own (4 cells
//   or more from any other), the AI's side in the west, the player's in the east; with river 1 a river runs
//   along x = 57 from the north edge with a single ford at the south edge, so every way from one side to the
//   other is far longer than the straight line.
//
// Counters: updates (a turn's), first_ms (the first update of a turn, its mean), median_ms and slowest_ms (of
// single updates over every turn run), turn_ms (the mean whole turn). The reported time per iteration is the
// CPU time of a whole turn.
#include "battle/ai/BattleAIState.h"
#include "battle/BattleState.h"
#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "battle/scripts/SkillScriptLibrary.h"
#include "battle/scripts/TriggerScriptLibrary.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/Squad.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/SubBattleState.h"
#include "battle/triggers/TriggerManager.h"
#include "core/DataLib.h"
#include "core/ScriptSystem.h"
#include "core/StringTable.h"
#include "states/GameStateManager.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    /// The field of one case.
    struct Layout
    {
        int size = 64;
        int squadsPerSide = 20;
        bool river = false;
        /// Every squad stands apart (a group of its own); else the AI's squads stand in clusters.
        bool apart = false;
    };
    /// The river's column and its ford's row (the south edge).
    constexpr int RiverX = 57;
    /// The ground type of the river's water.
    constexpr int Water = 1;

    double threadMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
    }

    /// The bottom of the battle's stack while the AI plays.
    struct Rotation : SubBattleState
    {
        void update(int) override {}
    };

    /// The engine's log (kept out of any file) and the game's scripts, for the whole program.
    struct Engine
    {
        Engine()
        {
            logs.createLog("ai_bench.log", true, false, true);
            root = std::make_unique<Ogre::Root>("", "", "");
            Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
            resources.addResourceLocation(std::string(KESTRION_GAME_DIR) + "/media/scripts", "FileSystem", "General");
            resources.initialiseAllResourceGroups();
        }

        Ogre::LogManager logs;
        std::unique_ptr<Ogre::Root> root;
    };

    /// A fresh battle for one turn: the managers as the start-up makes them, the game's tables, the field and
    /// the squads.
    class Battle
    {
    public:
        explicit Battle(const Layout& layout)
        {
            lua_State* lua = script.getLuaState();
            TriggerScriptLibrary::registerLibrary(lua);
            CommonScriptLibrary::registerLibrary(lua);
            SkillScriptLibrary::registerLibrary(lua);
            const std::string media = std::string(KESTRION_GAME_DIR) + "/media/";
            for (const char* file : {"data/datafile.xml", "lang/chinese/datafile.xml"})
                if (!data.load(DataLib::StaticData, media + file, true))
                    throw std::runtime_error(std::string("AIBench cannot read ") + media + file);
            // Open grass: a step costs 1 AP, the terrain adds nothing.
            openGround("StaticData/GroundData/Ground0/GroundModifier/", 1.0f);
            openGround("StaticData/TerrainData/Terrain0/GroundModifier/", 0.0f);
            openGround("StaticData/GroundData/Ground" + std::to_string(Water) + "/GroundModifier/", 1.0f);
            data.setInt("StaticData/GroundData/Ground" + std::to_string(Water) + "/GroundModifier/Passable", 0,
                        true);
            const int n = layout.size;
            map.size = n;
            data.setInt("GameData/BattleData/MapData/MapSize", n, true);
            for (int i = 0; i < n * n; ++i)
            {
                const bool water = layout.river && i % n == RiverX && i / n != n - 1;
                data.setInt(BattleMap::cellPath(i) + "/GroundType", water ? Water : 0, true);
                data.setInt(BattleMap::cellPath(i) + "/TerrainType", 0, true);
            }
            data.setString("GameData/BattleData/Team/Team1/Relation", std::string("player"), true);
            data.setString("GameData/BattleData/Team/Team2/Relation", std::string("enemy1"), true);
            // Clusters of the AI's squads in the west, the player's scattered beyond them, many within a turn's
            // walk.
            for (int i = 0; i < layout.squadsPerSide; ++i)
            {
                if (layout.apart)
                {
                    // Eight to a row, 5 cells apart, rows 10 cells apart: from x = 10 to 45 in the west and
                    // from x = 69 to 104 in the east, both sides of the river.
                    addSquad("Wolf" + std::to_string(i), "Team2", 10 + (i % 8) * 5, 8 + (i / 8) * 10 + (i % 2) * 5);
                    addSquad("Guard" + std::to_string(i), "Team1", 69 + (i % 8) * 5, 8 + (i / 8) * 10 + (i % 2) * 5);
                    continue;
                }
                addSquad("Wolf" + std::to_string(i), "Team2", 6 + (i % 4) * 2 + (i / 10) * 9, 10 + (i / 4) * 9 + i % 3);
                addSquad("Guard" + std::to_string(i), "Team1", 22 + (i * 7) % 16, 6 + (i * 13) % 50);
            }
            battle.pushSubState(new Rotation());
        }

        void openGround(const std::string& row, float cost)
        {
            data.setFloat(row + "InfAp", cost, true);
            data.setFloat(row + "CavAp", cost, true);
            data.setInt(row + "Passable", 1, true);
            data.setFloat(row + "Defence", 0.0f, true);
            data.setFloat(row + "Covert", 0.0f, true);
        }

        void addSquad(const std::string& id, const char* team, int x, int y)
        {
            const std::string record = std::string(Squad::ListPath) + "/" + id;
            data.setString(record + "/Name", id, true);
            data.setString(record + "/TeamId", std::string(team), true);
            data.setString(record + "/HorseId", std::string("none"), true);
            data.setString(record + "/SweaponId", std::string("none"), true);
            data.setInt(record + "/UnitNumber", 30, true);
            data.setInt(record + "/WoundNum", 0, true);
            data.setInt(record + "/Type", 0, true);
            data.setInt(record + "/Direction", team[4] == '2' ? 3 : 2, true);
            data.setInt(record + "/Formation", 0, true);
            const std::string modifier = record + "/ModifierList/m0/";
            data.setInt(modifier + "Type", 0, true);
            const float values[ModifierAttribute::Count] = {3, 0, 3, 0.1f, 3, 10, 2, 0, 0.5f, 0.8f};
            for (int a = 0; a < ModifierAttribute::Count; ++a)
                data.setFloat(modifier + ModifierAttribute::key(a), values[a], true);
            for (const char* skill : {"Attack", "Rest", "Defence"})
                data.setInt(record + "/SkillTable/" + skill + "/CoolDown", 0, true);
            squads.squads.push_back(std::make_unique<Squad>(id, squads.nextModelId++, x, y));
        }

        ScriptSystem script;
        DataLib data;
        StringTable strings;
        SquadDataManager squadData;
        BattleMap map;
        SquadManager squads;
        TriggerManager triggers;
        GameStateManager states;
        BattleState battle;
    };

    void playTurns(benchmark::State& state, const Layout& layout)
    {
        static Engine engine;
        std::vector<double> updates;
        double turns = 0.0;
        double firsts = 0.0;
        double updatesPerTurn = 0.0;
        for (auto _ : state)
        {
            Battle b(layout);
            std::srand(1);
            const double turnStart = threadMs();
            b.battle.pushSubState(BattleAIState::makeStarted(2));
            int count = 0;
            while (b.battle.subStateCount() > 1)
            {
                const double start = threadMs();
                b.battle.update(16);
                updates.push_back(threadMs() - start);
                if (count == 0)
                    firsts += updates.back();
                if (++count > 10000)
                    throw std::runtime_error("the AI's turn did not end");
            }
            const double turn = threadMs() - turnStart;
            state.SetIterationTime(turn / 1000.0);
            turns += turn;
            updatesPerTurn = count;
        }
        std::sort(updates.begin(), updates.end());
        state.counters["updates"] = updatesPerTurn;
        state.counters["first_ms"] = firsts / static_cast<double>(state.iterations());
        state.counters["median_ms"] = updates.empty() ? 0.0 : updates[updates.size() / 2];
        state.counters["slowest_ms"] = updates.empty() ? 0.0 : updates.back();
        state.counters["turn_ms"] = turns / static_cast<double>(state.iterations());
    }

    void aiTurn(benchmark::State& state) { playTurns(state, Layout{}); }

    void aiTurnLargeMap(benchmark::State& state)
    {
        Layout layout;
        layout.size = 115;
        layout.squadsPerSide = static_cast<int>(state.range(0));
        layout.river = state.range(1) != 0;
        layout.apart = true;
        playTurns(state, layout);
    }
}

BENCHMARK(aiTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(aiTurnLargeMap)
    ->ArgNames({"squads", "river"})
    ->ArgsProduct({{20, 40}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
