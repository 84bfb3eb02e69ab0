// The match rules over a 9 x 9 board (Levels/1): the scan for possible swaps
// and the full detection with its priority rules, each beside a bare pass over
// the same 81 cells that reads their four neighbours, once as grid entries and
// once with the candy colour of each. The scan also reports the allocations
// it makes per call, which must not grow with the cells.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <new>

#include "bench/LevelScene.h"
#include "bench/RatioReporter.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/random/Random.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/matches/MatchPriority.h"
#include "match3/pieces/Tile.h"

namespace {

// Times two match-rule calls and two plain neighbour passes on one shared board, then prints four
// ratios. Board opens and fills the level on its first call and hands the same pointer to each
// benchmark afterwards. main makes that call first and exits with 1 on null, which is why the
// benchmarks use the pointer unchecked. This counter covers the whole process, so the scan
// benchmark works with the difference between two readings.
std::atomic<long long> gAllocations{0};

}  // namespace

// Replaces the global operator new for the whole program; the library's default array form
// forwards here, so those allocations count too. A size of 0 becomes 1 because malloc(0) may
// return null, which would otherwise be thrown as bad_alloc.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Cobbleton::Game::Common::Candy;
using Cobbleton::Game::Common::GameBoard;

// North, west, south, east.
constexpr int kNeighbours[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};

GameBoard* Board() {
    static GameBoard* board = [] {
        GameBoard* b = bench_level::OpenLevelOne();
        if (!b) return b;
        // Seeding has to come before SetupLevel, so that draws it makes from this generator repeat
        // from run to run.
        engine::Random::SeedForTests(7);
        b->SetupLevel();
        return b;
    }();
    return board;
}

void BM_PossibleSwapScan(benchmark::State& state) {
    GameBoard* board = Board();
    // Read after Board() has returned, so opening the level is not counted. 3000 allocations over
    // 1000 iterations would give 3 per scan.
    const long long before = gAllocations.load();
    std::size_t swaps = 0;
    for (auto _ : state) {
        auto found = Cobbleton::Game::Common::GameBoardMatchLogic::DetectPossibleSwaps(*board);
        // Keeps the last scan's count for the counter below; found itself is destroyed inside the
        // loop, so freeing it is part of the timed work.
        swaps = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["allocs/scan"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["swaps"] = static_cast<double>(swaps);
}
BENCHMARK(BM_PossibleSwapScan)->Unit(benchmark::kMicrosecond);

void BM_AllValidMatches(benchmark::State& state) {
    GameBoard* board = Board();
    std::size_t matches = 0;
    for (auto _ : state) {
        auto found = Cobbleton::Game::Common::MatchPriority::GetAllValidMatches(*board);
        matches = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_AllValidMatches)->Unit(benchmark::kMicrosecond);

// The baselines: every cell's four neighbours read from the grid, and read
// with their candy colour.
void BM_BarePassOverNeighbours(benchmark::State& state) {
    GameBoard* board = Board();
    const int w = board->level->width;
    const int h = board->level->height;
    for (auto _ : state) {
        // Unsigned, so adding up addresses may wrap without undefined behaviour. The sum has no
        // meaning; it only gives the reads a result that must be kept.
        std::uintptr_t sum = 0;
        // On a 9 x 9 board this makes 81 x 4 = 324 GetTile calls. 36 of them ask for a cell just
        // outside, with a coordinate of -1 or 9, so GetTile has to accept those.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (const auto& d : kNeighbours)
                    sum += reinterpret_cast<std::uintptr_t>(board->GetTile(x + d[0], y + d[1]));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarePassOverNeighbours)->Unit(benchmark::kMicrosecond);

void BM_BarePassOverNeighbourColours(benchmark::State& state) {
    GameBoard* board = Board();
    const int w = board->level->width;
    const int h = board->level->height;
    for (auto _ : state) {
        int sum = 0;
        // Cells without a tile, and tiles without a Candy, add nothing to the sum.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (const auto& d : kNeighbours)
                    if (auto* tile = board->GetTile(x + d[0], y + d[1]))
                        if (const Candy* candy = tile->GetComponent<Candy>()) sum += static_cast<int>(candy->color);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarePassOverNeighbourColours)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    if (!Board()) {
        std::cerr << "cannot open Levels/1 in the level scene under " << HALVORN_SOURCE_DIR << "/content\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter({
        {"BM_PossibleSwapScan", "BM_BarePassOverNeighbours", "possible-swap scan / bare pass over neighbours"},
        {"BM_PossibleSwapScan", "BM_BarePassOverNeighbourColours",
         "possible-swap scan / bare pass over neighbours' colours"},
        {"BM_AllValidMatches", "BM_BarePassOverNeighbours", "full detection / bare pass over neighbours"},
        {"BM_AllValidMatches", "BM_BarePassOverNeighbourColours",
         "full detection / bare pass over neighbours' colours"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Comes after the last benchmark, since they all work on the board cached from the opened
    // scene.
    engine::Application::Get().Reset();
    return 0;
}
