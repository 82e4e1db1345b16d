// One frame of the running game (Core::updateFrame) in a battle of twenty squads, without drawing: the real
// start-up in a copy of the built game folder, the battle started from the story as the second chapter starts
// the beacon hill, with nine more squads from the story than the chapter gives (the garrison, the Iron Wolves
// and the militia make the other eight), deployed on the hill top. Two battlefields:
// - BeaconHill: the game's own map, 20 x 20 cells;
// - FieldOfHills: the beacon hill repeated five times by five on a map of the largest size (115 x 115 cells),
//   the battle on the first of them; the ground has 25 times the cliff, bank and ramp pieces, which the
//   picking of the cell under the mouse and the heights of figures on slopes look through.
// Two phases on each, 600 frames told 16 ms:
// - playerTurnMouseMoving: the player's turn with a squad's move range shown and the mouse moving over the
//   battlefield every frame, so the HUD's panels, the picking of the cell under it, the selection plane and the
//   path's arrows all run. Each move is handed to the game's input routing as the mouse's capture in the frame
//   hands it, and is timed with the frame.
// - directorWalkAndMelee: a cut-scene director on top, replaying the player's orders: a squad walks down off
//   the hill to a hostile squad and strikes it ("Attack"), walks away, walks back and strikes again, and so on
//   (its action points are given back before each order, as at the start of its turn). Only frames with a
//   director on top count; the orders, and the computer's turns until a hostile squad is within reach, are
//   not timed.
// Each frame is timed in CPU time of the thread (wall time as counters too); the counters median_ms and p95_ms
// are the frame's median and 95th percentile. Run it under xvfb-run:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/FrameBench
#include "BenchEngine.h"
#include "battle/BattleMessageBoxState.h"
#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/RelationSlot.h"
#include "battle/squads/Squad.h"
#include "battle_scene/BattlePlayerState.h"
#include "battle_scene/cutscenes/CutSceneDirector.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "support/BattleDriver.h"
#include "support/GameFolderCopy.h"
#include "support/TestPaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    constexpr int Frames = 600;
    constexpr unsigned long FrameMs = 16;
    constexpr int SquadsInBattle = 20;
    /// Frames the game may take to get anywhere the bench waits for (loading, a turn of the computer's sides).
    constexpr int MostFramesToWait = 20000;
    /// Turns the player may end while no hostile squad is within reach of a fight.
    constexpr int MostTurnsWithoutFight = 40;
    const char* const Chapter = "Chapter2.lua";
    const char* const ChapterMap = "BeaconHill.map";
    const char* const FieldMap = "FieldOfHills.map";
    const char* const PlayerFaction = "Kestrion";
    /// The map's terrain type of the hill top.
    constexpr int HighGround = 2;
    constexpr int FieldSize = BattleMap::MaxSize;
    constexpr int HillsAcross = 5;

    /// The squads the story adds beyond the second chapter's: id and template.
    const std::pair<const char*, const char*> ExtraSquads[] = {
        {"NorthPikes", "GarrisonSpear"},   {"SouthPikes", "GarrisonSpear"}, {"GatePikes", "GarrisonSpear"},
        {"RiverLances", "GreyrockKnight"}, {"HillLances", "GreyrockKnight"}, {"WallBows", "GarrisonArcher"},
        {"TowerBows", "GarrisonArcher"},   {"OakLevy", "Militia"},           {"MillLevy", "Militia"}};

    double threadMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
    }

    double wallMs()
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    std::string readText(const std::string& path)
    {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    /// The text between <tag> and </tag> replaced.
    void replaceElement(std::string& text, const std::string& tag, const std::string& content)
    {
        const size_t open = text.find("<" + tag + ">");
        const size_t close = text.find("</" + tag + ">");
        if (open == std::string::npos || close == std::string::npos)
            throw std::runtime_error("FrameBench: the beacon hill's map has no " + tag);
        const size_t start = open + tag.size() + 2;
        text.replace(start, close - start, content);
    }

    /// The beacon hill's map with its ground repeated HillsAcross times each way and low grass beyond, at the
    /// largest size; the rest (squads, areas, objects, script) as on the beacon hill.
    std::string fieldOfHills()
    {
        std::string text = readText(testpaths::gameDir() + "/media/Map/" + ChapterMap);
        const size_t open = text.find("<MapData>") + 9;
        const std::string hill = text.substr(open, text.find("</MapData>") - open);
        const int hillSize = static_cast<int>(std::sqrt(hill.size() / 2));
        std::string cells;
        for (int y = 0; y < FieldSize; ++y)
            for (int x = 0; x < FieldSize; ++x)
            {
                if (x < hillSize * HillsAcross && y < hillSize * HillsAcross)
                    cells += hill.substr(((y % hillSize) * hillSize + x % hillSize) * 2, 2);
                else
                    cells += "lg";
            }
        replaceElement(text, "MapSize", std::to_string(FieldSize));
        replaceElement(text, "MapData", cells);
        return text;
    }

    /// The game, never drawing.
    class FrameCore : public Core
    {
    protected:
        void renderFrame() override {}
    };

    /// The times of the frames of one phase.
    struct FrameTimes
    {
        std::vector<double> cpu;
        std::vector<double> wall;

        void report(benchmark::State& state) const
        {
            state.counters["median_ms"] = percentile(cpu, 0.5);
            state.counters["p95_ms"] = percentile(cpu, 0.95);
            state.counters["wall_median_ms"] = percentile(wall, 0.5);
            state.counters["wall_p95_ms"] = percentile(wall, 0.95);
        }

        static double percentile(std::vector<double> values, double at)
        {
            if (values.empty())
                return 0.0;
            std::sort(values.begin(), values.end());
            const size_t index = std::min(values.size() - 1, static_cast<size_t>(at * values.size()));
            return values[index];
        }
    };

    /// The running game and its battle on one map, from the start-up to the player's first turn.
    class FrameGame
    {
    public:
        explicit FrameGame(const std::string& map) : map(map), previousDir(std::filesystem::current_path())
        {
            const std::string game = gamefolder::makeCopy("frame_bench");
            std::ofstream(gamefolder::ownMapFolder(game) + "/" + FieldMap) << fieldOfHills();
            std::filesystem::current_path(std::filesystem::path(game) / "bin");
            core = std::make_unique<FrameCore>();
            if (!core->startUp(false))
                throw std::runtime_error("FrameBench: the game did not start; see " + game + "/bin/log.txt");
            driver = std::make_unique<BattleDriver>(*core);

            std::string statements = "AVGLib.SetPlayerFaction('" + std::string(PlayerFaction) + "');";
            for (const auto& squad : ExtraSquads)
                statements += "AVGLib.AddSquad('" + std::string(squad.first) + "', '" + squad.second + "');";
            std::string chapter = BattleDriver::gameStatements(Chapter);
            const size_t mapName = chapter.find(ChapterMap);
            if (mapName == std::string::npos)
                throw std::runtime_error(std::string("FrameBench: the second chapter no longer starts ") + ChapterMap);
            statements += chapter.replace(mapName, std::string(ChapterMap).size(), map);
            if (!driver->startFromStory(Chapter, statements, FrameMs, MostFramesToWait))
                throw std::runtime_error("FrameBench: the story did not start the battle");
            for (int frame = 0; frame < MostFramesToWait && driver->top<BattlePlayerState>() == nullptr; ++frame)
            {
                driver->continueLoading();
                driver->deployReserve();
                driver->frame(FrameMs);
            }
            if (driver->top<BattlePlayerState>() == nullptr)
                throw std::runtime_error("FrameBench: the player's first turn never came on " + map);
            const size_t squads = SquadManager::getSingleton().squads.size();
            if (squads != SquadsInBattle)
                throw std::runtime_error("FrameBench: the battle has " + std::to_string(squads) + " squads, not " +
                                         std::to_string(SquadsInBattle));
        }

        ~FrameGame()
        {
            driver.reset();
            core->shutdown();
            core.reset();
            std::filesystem::current_path(previousDir);
        }

        /// Frames until the player's turn is on top again (the computer's sides play in between; a question
        /// is answered No).
        void untilPlayerTurn()
        {
            for (int frame = 0; frame < MostFramesToWait && driver->top<BattlePlayerState>() == nullptr; ++frame)
            {
                if (driver->top<BattleMessageBoxState>() != nullptr)
                    driver->answerNo();
                driver->frame(FrameMs);
            }
            if (driver->top<BattlePlayerState>() == nullptr)
                throw std::runtime_error("FrameBench: the player's turn did not come back");
        }

        /// One frame, timed, with the mouse moved to (mouseX, mouseY) first when mouseX is not negative.
        void timedFrame(FrameTimes& times, int mouseX = -1, int mouseY = -1)
        {
            const double cpu = threadMs();
            const double wall = wallMs();
            if (mouseX >= 0)
                driver->moveMouse(mouseX, mouseY);
            driver->frame(FrameMs);
            times.cpu.push_back(threadMs() - cpu);
            times.wall.push_back(wallMs() - wall);
        }

        const std::string map;
        std::unique_ptr<FrameCore> core;
        std::unique_ptr<BattleDriver> driver;

    private:
        std::filesystem::path previousDir;
    };

    std::unique_ptr<FrameGame> frameGame;

    /// The game with a battle on map, started when the one running is on another map.
    FrameGame& game(const std::string& map)
    {
        if (frameGame == nullptr || frameGame->map != map)
        {
            frameGame.reset();
            frameGame = std::make_unique<FrameGame>(map);
        }
        return *frameGame;
    }

    /// The player's live squads that know the melee skill, strongest first.
    std::vector<Squad*> playerFighters()
    {
        std::vector<Squad*> fighters;
        for (const auto& squad : SquadManager::getSingleton().squads)
            if (squad->getTeam() == 1 && !squad->isDead() &&
                DataLib::getSingleton().getElement(squad->getDataPath() + "/SkillTable/Attack", false) != nullptr)
                fighters.push_back(squad.get());
        std::stable_sort(fighters.begin(), fighters.end(),
                         [](const Squad* a, const Squad* b) { return a->getUnitNumber() > b->getUnitNumber(); });
        return fighters;
    }

    /// A live hostile squad below the hill top that the player's side sees, in the squad's approach range for
    /// "Attack" (which the player's turn shows now), or null. The walk to it goes down a ramp, over the
    /// sloping ground.
    Squad* targetInReach(const BattlePlayerState& player)
    {
        for (const auto& squad : SquadManager::getSingleton().squads)
            if (!squad->isDead() && teamRelationIndex(squad->getTeam()) != RelationSlot::Player &&
                squad->isViewBy(RelationSlot::Player) &&
                player.getRanges().contains(squad->getGridX(), squad->getGridY()) &&
                BattleMap::getSingleton().getTerrainType(squad->getGridX(), squad->getGridY()) != HighGround)
                return squad.get();
        return nullptr;
    }

    /// Back from a range to the squad alone, as a right click does.
    void cancelRange(BattleDriver& driver, const BattlePlayerState& player)
    {
        if (player.getMode() == PlayerInputMode::ChooseMoveTarget ||
            player.getMode() == PlayerInputMode::ChooseSkillTarget)
            driver.clickAt(640, 360, OIS::MB_Right);
    }

    /// The player's orders the director replays: a walk down to a hostile squad and a strike, then a walk away,
    /// and again.
    class MeleeOrders
    {
    public:
        /// Gives the next order; false when no squad of the player's has a hostile squad within reach.
        bool giveNext(BattleDriver& driver)
        {
            if (attacker == nullptr || attacker->isDead() || target == nullptr || target->isDead())
                return findPair(driver);
            auto* player = driver.top<BattlePlayerState>();
            DataLib::getSingleton().setFloat(attacker->getDataPath() + "/ActionPoint", startAp, true);
            player->selectSquadAt(attacker->getGridX(), attacker->getGridY());
            if (walkAwayNext)
            {
                walkAwayNext = false;
                if (walkAway(driver, *player))
                    return true;
            }
            walkAwayNext = true;
            player->onSkillCommand("Attack");
            if (player->getMode() != PlayerInputMode::ChooseSkillTarget ||
                !player->getRanges().contains(target->getGridX(), target->getGridY()))
            {
                cancelRange(driver, *player);
                return findPair(driver);
            }
            player->onSkillTargetClick(target->getGridX(), target->getGridY());
            return true;
        }

    private:
        /// To the cell of the move range farthest from the target, at most a walk of four cells from it.
        bool walkAway(BattleDriver& driver, BattlePlayerState& player)
        {
            player.onMoveCommand();
            int bestX = -1;
            int bestY = -1;
            int best = 0;
            for (int y = target->getGridY() - 4; y <= target->getGridY() + 4; ++y)
                for (int x = target->getGridX() - 4; x <= target->getGridX() + 4; ++x)
                {
                    const int away = std::abs(x - target->getGridX()) + std::abs(y - target->getGridY());
                    if (player.getRanges().contains(x, y) && away > best && away <= 4)
                    {
                        best = away;
                        bestX = x;
                        bestY = y;
                    }
                }
            if (bestX < 0)
            {
                cancelRange(driver, player);
                return false;
            }
            player.issueMove(bestX, bestY);
            return true;
        }

        bool findPair(BattleDriver& driver)
        {
            auto* player = driver.top<BattlePlayerState>();
            attacker = nullptr;
            target = nullptr;
            for (Squad* fighter : playerFighters())
            {
                player->selectSquadAt(fighter->getGridX(), fighter->getGridY());
                player->onSkillCommand("Attack");
                Squad* found = player->getMode() == PlayerInputMode::ChooseSkillTarget ? targetInReach(*player) : nullptr;
                cancelRange(driver, *player);
                if (found != nullptr)
                {
                    attacker = fighter;
                    target = found;
                    startAp = fighter->getActionPoint();
                    walkAwayNext = false;
                    return giveNext(driver);
                }
            }
            return false;
        }

        Squad* attacker = nullptr;
        Squad* target = nullptr;
        float startAp = 0.0f;
        bool walkAwayNext = false;
    };

    void playerTurnMouseMoving(benchmark::State& state, const char* map)
    {
        FrameGame& g = game(map);
        g.untilPlayerTurn();
        auto* player = g.driver->top<BattlePlayerState>();
        const Squad* squad = playerFighters().front();
        player->selectSquadAt(squad->getGridX(), squad->getGridY());
        player->onMoveCommand();
        FrameTimes times;
        int frame = 0;
        for (auto _ : state)
        {
            // Over the battlefield, clear of the window's scrolling margins.
            const int x = 640 + static_cast<int>(520.0 * std::sin(frame * 0.031));
            const int y = 360 + static_cast<int>(240.0 * std::sin(frame * 0.047 + 1.0));
            ++frame;
            g.timedFrame(times, x, y);
            state.SetIterationTime(times.cpu.back() / 1000.0);
        }
        cancelRange(*g.driver, *player);
        times.report(state);
    }

    void directorWalkAndMelee(benchmark::State& state, const char* map)
    {
        FrameGame& g = game(map);
        MeleeOrders orders;
        FrameTimes times;
        int turnsEnded = 0;
        for (auto _ : state)
        {
            // A refused order (the squad stood where it could not strike after all) is tried a few times more,
            // then the turn goes to the computer's sides.
            int tries = 0;
            while (g.driver->top<CutSceneDirector>() == nullptr)
            {
                g.untilPlayerTurn();
                if (++tries <= 4 && orders.giveNext(*g.driver))
                    continue;
                if (++turnsEnded > MostTurnsWithoutFight)
                    throw std::runtime_error("FrameBench: the player's squads found no fight on " + g.map);
                tries = 0;
                g.driver->endPlayerTurn();
                g.driver->frame(FrameMs);
            }
            g.timedFrame(times);
            state.SetIterationTime(times.cpu.back() / 1000.0);
        }
        times.report(state);
    }
}

BENCHMARK_CAPTURE(playerTurnMouseMoving, BeaconHill, ChapterMap)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(Frames);
BENCHMARK_CAPTURE(directorWalkAndMelee, BeaconHill, ChapterMap)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(Frames);
BENCHMARK_CAPTURE(playerTurnMouseMoving, FieldOfHills, FieldMap)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(Frames);
BENCHMARK_CAPTURE(directorWalkAndMelee, FieldOfHills, FieldMap)
    ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(Frames);

int main(int argc, char** argv) { return runEngineBenchmarks(argc, argv, [] { frameGame.reset(); }); }
