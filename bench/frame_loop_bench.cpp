// The frame loop's cost beside a plain loop of virtual Update calls over the
// components that have an Update, in two scenes of 10,000 components: all of
// them with an Update, and one in ten with one (the others have no per-frame
// hooks). The ratios are the loop's overhead; the goal is at most 2 for both,
// so a frame costs what its components' work costs, not what the scene holds.
#include <benchmark/benchmark.h>

#include <vector>

#include "RatioReporter.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"

namespace {

constexpr int kObjects = 10000;

class Ticker : public engine::Component {
public:
    long long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

class Idle : public engine::Component {};

// Every `every`-th object gets a Ticker, the others an Idle; returns the tickers.
std::vector<engine::Component*> MakeScene(int every) {
    engine::Application::Get().Reset();
    std::vector<engine::Component*> tickers;
    for (int i = 0; i < kObjects; ++i) {
        auto* object = engine::SceneObject::Create("Object");
        if (i % every == 0)
            tickers.push_back(object->AddComponent<Ticker>());
        else
            object->AddComponent<Idle>();
    }
    engine::Application::Get().RunFrame();  // everything started
    engine::Application::Get().RunFrame();  // and seen once in every phase
    return tickers;
}

void Frames(benchmark::State& state, int every) {
    MakeScene(every);
    for (auto _ : state) engine::Application::Get().RunFrame();
    engine::Application::Get().Reset();
}

void PlainCalls(benchmark::State& state, int every) {
    auto tickers = MakeScene(every);
    for (auto _ : state)
        for (auto* c : tickers) c->Update();
    engine::Application::Get().Reset();
}

void BM_FrameAllUpdate(benchmark::State& state) { Frames(state, 1); }
void BM_PlainAllUpdate(benchmark::State& state) { PlainCalls(state, 1); }
void BM_FrameTenthUpdate(benchmark::State& state) { Frames(state, 10); }
void BM_PlainTenthUpdate(benchmark::State& state) { PlainCalls(state, 10); }
BENCHMARK(BM_FrameAllUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainAllUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTenthUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTenthUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter({
        {"BM_FrameAllUpdate", "BM_PlainAllUpdate",
         "10,000 components all with Update, frame / plain Update calls (goal: at most 2)"},
        {"BM_FrameTenthUpdate", "BM_PlainTenthUpdate",
         "10,000 components, a tenth with Update, frame / plain Update calls (goal: at most 2)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine::Application::Get().Reset();
    return 0;
}
