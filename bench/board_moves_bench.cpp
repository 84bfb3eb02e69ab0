// A hundred seeded random valid moves on Levels/1, played headless through
// the pointer as a player would (press, drag onto the neighbour, release),
// each followed by its settle and cascades. The figure is the busiest frame:
// the most CPU time the main thread spent on one frame while pieces swapped,
// exploded, fell or refilled, as a share of the 33 ms a frame may take at 30
// frames a second. Goal: at most 0.05x.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <iostream>

#include "bench/BootHarness.h"
#include "bench/FrameBudget.h"
#include "bench/LevelScene.h"
#include "bench/RatioReporter.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "match3/board/GameBoard.h"

namespace {

using Cobbleton::Game::Common::GameBoard;
using engine::input::Input;
using engine::input::PointerAction;

constexpr int kMoves = 100;
constexpr int kMaxFramesPerMove = 30 * 60;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Played {
    int moves = 0;
    long long busyFrames = 0;
    double busiest = 0;  // seconds
    double total = 0;    // seconds over every busy frame
};

// One frame, timed when the board is swapping or settling during it.
void Frame(GameBoard& board, Played& played) {
    const double start = ThreadCpuSeconds();
    engine::Application::Get().RunFrame();
    const double spent = ThreadCpuSeconds() - start;
    if (board.inputLocked || board.currentlySwapping) {
        ++played.busyFrames;
        played.total += spent;
        played.busiest = std::max(played.busiest, spent);
    }
}

Played PlayMoves(std::uint64_t seed) {
    Played played;
    auto display = bench_boot::Open(false);
    if (!display) return played;
    engine::Random::SeedForTests(seed);
    GameBoard* board = bench_level::OpenLevel(1);
    const auto* camera = engine::render::Camera::Main();
    if (!board || !camera) return played;
    // The level's own 25 moves would end it long before a hundred.
    board->currentLimit = 100000;

    for (int move = 0; move < kMoves; ++move) {
        for (int i = 0; (board->inputLocked || board->currentlySwapping) && i < kMaxFramesPerMove; ++i)
            Frame(*board, played);
        if (board->possibleSwaps.empty()) break;
        const auto& swap = board->possibleSwaps[static_cast<std::size_t>(
            engine::Random::Range(static_cast<int>(board->possibleSwaps.size())))];
        const engine::Vector2 from = camera->WorldToScreenPoint(swap.tileA->Position());
        const engine::Vector2 to = camera->WorldToScreenPoint(swap.tileB->Position());
        Input::FeedPointer(PointerAction::Down, from);
        Frame(*board, played);
        Input::FeedPointer(PointerAction::Move, to);
        Frame(*board, played);
        Input::FeedPointer(PointerAction::Up, to);
        Frame(*board, played);
        ++played.moves;
    }
    for (int i = 0; (board->inputLocked || board->currentlySwapping) && i < kMaxFramesPerMove; ++i)
        Frame(*board, played);
    bench_boot::Close(display);
    return played;
}

void BM_BusiestFrameOfAHundredMoves(benchmark::State& state) {
    Played last;
    for (auto _ : state) {
        last = PlayMoves(7);
        state.SetIterationTime(last.busiest);
    }
    if (last.moves < kMoves) state.SkipWithError("fewer moves were played than asked for");
    state.counters["moves"] = last.moves;
    state.counters["busy_frames"] = static_cast<double>(last.busyFrames);
    state.counters["mean_busy_ms"] = last.busyFrames ? last.total / last.busyFrames * 1e3 : 0;
}
BENCHMARK(BM_BusiestFrameOfAHundredMoves)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RegisterOneFrameBudget();
    halvorn_bench::RatioReporter reporter({{"BM_BusiestFrameOfAHundredMoves", "BM_OneFrameBudget",
                                            "busiest frame of 100 moves / one frame (33 ms) (goal at most 0.05x)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench_boot::RemoveDataFolder();
    return 0;
}
