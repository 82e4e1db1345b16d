// The range fills on a full-size battle map (115 x 115 cells) while the player hovers: the player's move fill,
// the approach fill of a melee skill, the target rings of a long-range skill, the arrows toward a far cell, and
// the AI's own fill. The AP is an argument: 12 (a squad's usual turn) and 300 (enough to cross the whole map,
// where every cell is reached and many are re-expanded). The map mixes four ground costs (1, 1.5, 2, 3 AP on
// foot), impassable rocks and thirty enemy squads; every value comes from the data store as in the game.
#include "RangeBattle.h"
#include "battle/ai/AIMoveRange.h"
#include "battle/ranges/MoveRange.h"
#include "battle/ranges/PlayerRanges.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
    using rangebattle::Battle;
    using rangebattle::Centre;
    using rangebattle::N;

    Battle& battle()
    {
        static Battle instance;
        return instance;
    }

    void moveRangeFill(benchmark::State& state)
    {
        Battle& b = battle();
        b.setAp(*b.player, static_cast<double>(state.range(0)));
        PlayerRanges ranges;
        for (auto _ : state)
        {
            ranges.computeMoveRange(*b.player);
            benchmark::DoNotOptimize(ranges.getRange().getRangeMap().count());
        }
        state.counters["cells"] = static_cast<double>(ranges.getRange().getRangeMap().count());
    }

    void approachRangeFill(benchmark::State& state)
    {
        Battle& b = battle();
        b.setAp(*b.player, static_cast<double>(state.range(0)));
        PlayerRanges ranges;
        for (auto _ : state)
        {
            ranges.computeApproachRange(*b.player, 2, 1.0f);
            benchmark::DoNotOptimize(ranges.getRange().getRangeMap().count());
        }
        state.counters["cells"] = static_cast<double>(ranges.getRange().getRangeMap().count());
    }

    void targetCells(benchmark::State& state)
    {
        Battle& b = battle();
        PlayerRanges ranges;
        for (auto _ : state)
        {
            ranges.computeTargetCells(*b.player, 2, 2, static_cast<int>(state.range(0)));
            benchmark::DoNotOptimize(ranges.getRange().getMarkedCells().size());
        }
        state.counters["cells"] = static_cast<double>(ranges.getRange().getMarkedCells().size() / 2);
    }

    // One mouse move over the range: the cell test and the arrows toward a cell far from the squad.
    void hoverArrows(benchmark::State& state)
    {
        Battle& b = battle();
        b.setAp(*b.player, static_cast<double>(state.range(0)));
        PlayerRanges ranges;
        ranges.computeMoveRange(*b.player);
        const int far = Centre + static_cast<int>(state.range(0)) / 4;
        for (auto _ : state)
        {
            ranges.showPathArrows(true, far, Centre + 3);
            benchmark::DoNotOptimize(ranges.getArrows().data());
        }
    }

    void aiMoveRangeFill(benchmark::State& state)
    {
        Battle& b = battle();
        b.setAp(*b.wolf, static_cast<double>(state.range(0)));
        AIMoveRange range(2);
        for (auto _ : state)
        {
            range.clearMoveRange();
            range.computeMoveRange(*b.wolf);
            benchmark::DoNotOptimize(range.getRangeMap().count());
        }
        state.counters["cells"] = static_cast<double>(range.getRangeMap().count());
    }
}

BENCHMARK(moveRangeFill)->Arg(12)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(approachRangeFill)->Arg(12)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(targetCells)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(hoverArrows)->Arg(12)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(aiMoveRangeFill)->Arg(12)->Arg(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
