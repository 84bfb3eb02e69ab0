// The frame loop's cost per component per frame, beside a plain loop of
// virtual Update calls over the same components: the ratio is the engine's
// overhead (snapshots, liveness and state checks, the other phases).
#include <benchmark/benchmark.h>

#include <vector>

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

std::vector<engine::Component*> MakeScene() {
    engine::Application::Get().Reset();
    std::vector<engine::Component*> components;
    components.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i)
        components.push_back(engine::SceneObject::Create("Object")->AddComponent<Ticker>());
    engine::Application::Get().RunFrame();  // everything started
    return components;
}

void BM_FrameLoop(benchmark::State& state) {
    engine::Log::SetStandardErrorEnabled(false);
    MakeScene();
    for (auto _ : state) engine::Application::Get().RunFrame();
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Application::Get().Reset();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualCalls(benchmark::State& state) {
    auto components = MakeScene();
    for (auto _ : state)
        for (auto* c : components) c->Update();
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Application::Get().Reset();
}
BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
