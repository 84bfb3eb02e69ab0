// Setting a level up on the level scene's board: Levels/1 from its file (read,
// then set up) beside a bare parse of the same text, and the set-up alone of a
// 10 x 10 board as a share of one frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <iostream>

#include "bench/FrameBudget.h"
#include "bench/LevelScene.h"
#include "bench/RatioReporter.h"
#include "engine/assets/Resources.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "match3/board/GameBoard.h"
#include "match3/levels/PuzzleJsonReader.h"

namespace {

using Cobbleton::Game::Common::GameBoard;

using bench_level::OpenLevelOne;

// Every iteration goes back to the file: LoadLevelData has to run before SetupLevel, which works
// from the level just read. The board is not tested for null here because main stops earlier when
// the level cannot be opened.
void BM_SetUpLevelOneFromItsFile(benchmark::State& state) {
    GameBoard* board = OpenLevelOne();
    for (auto _ : state) {
        board->LoadLevelData();
        board->SetupLevel();
    }
    // A rate counter is divided by the measured time, so 500 iterations in 2 seconds show as 250.
    state.counters["set-ups/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetUpLevelOneFromItsFile)->Unit(benchmark::kMillisecond);

// The text is fetched once, before the loop, so reading the file counts only on the set-up side of
// the ratio.
void BM_BareParseOfLevelOne(benchmark::State& state) {
    OpenLevelOne();
    const std::string text = engine::Resources::LoadText("Levels/1").value_or("");
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text));
}
BENCHMARK(BM_BareParseOfLevelOne)->Unit(benchmark::kMillisecond);

void BM_SetUp10x10(benchmark::State& state) {
    GameBoard* board = OpenLevelOne();
    std::string tiles;
    // The comma goes before each tile but the first, so the 100 tiles join into a valid array with
    // no trailing comma.
    for (int i = 0; i < 100; ++i)
        tiles += std::string(i ? "," : "") + R"({"$type": "Cobbleton.Game.Common.CandyTile", "type": "RandomCandy"})";
    board->level = Cobbleton::Core::PuzzleJsonReader().ReadLevel(
        R"({"id": 10, "width": 10, "height": 10, "availableColorWeights": {"Blue": 1, "Green": 1, "Orange": 1,
            "Purple": 1, "Red": 1, "Yellow": 1}, "tiles": [)" +
            tiles + "]}",
        "10x10");
    // Done after the new level is in place and before the loop, so only SetupLevel is timed.
    board->InitializeObjectPools();
    for (auto _ : state) board->SetupLevel();
    state.counters["set-ups/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetUp10x10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    if (!OpenLevelOne()) {
        std::cerr << "cannot open Levels/1 in the level scene under " << HALVORN_SOURCE_DIR << "/content\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // Registers the baseline that the second pair below refers to by name.
    halvorn_bench::RegisterOneFrameBudget();
    halvorn_bench::RatioReporter reporter({
        {"BM_SetUpLevelOneFromItsFile", "BM_BareParseOfLevelOne", "level 1 read and set up / bare parse of its text"},
        {"BM_SetUp10x10", "BM_OneFrameBudget", "10 x 10 set-up / one frame (33 ms)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::Application::Get().Reset();
    return 0;
}
