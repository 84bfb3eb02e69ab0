// What crash reporting costs the thread that logs or leaves a breadcrumb:
// an error-level log line with the client started beside the same line
// without it, and a breadcrumb beside a push of the same strings into a plain
// ring. Resolving names and writing files happen on the client's worker and
// are left out of the timed part; the worker catches up between batches.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/DataFolder.h"
#include "bench/RatioReporter.h"
#include "engine/crash/CrashClient.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace {

constexpr int kBatch = 50;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = halvorn_bench::ProcessFolder("halvorn-crash-bench");
    return folder;
}

void StartClient() {
    engine::crash::Configuration settings;
    settings.apiKey = "bench-key";
    settings.autoDetectNotResponding = false;  // the benchmark runs no frames
    settings.maximumBreadcrumbs = 25;
    engine::crash::Client::Start(std::move(settings));
}

// A batch of distinct error lines (identical ones within 30 s would report once).
void ErrorLines(benchmark::State& state, bool withClient) {
    if (withClient) StartClient();
    long line = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) engine::Log::Error("The level file {0} could not be read.", ++line);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        engine::crash::Client::Flush(std::chrono::seconds(60));
    }
    engine::crash::Client::Stop();
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_ErrorLineWithoutClient(benchmark::State& state) { ErrorLines(state, false); }
void BM_ErrorLineWithClient(benchmark::State& state) { ErrorLines(state, true); }
BENCHMARK(BM_ErrorLineWithoutClient)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ErrorLineWithClient)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// The step breadcrumb's strings, made afresh each time as the handler makes them.
engine::crash::Metadata StepMetadata(long i) {
    return {{"step_name", "LoadGameStateStartupStep"},
            {"step_type", "LoadGameStateStartupStep"},
            {"state", "Finished"},
            {"duration_milliseconds", std::to_string(i % 1000)}};
}

struct PlainCrumb {
    std::string name;
    engine::crash::Metadata metadata;
};

void BM_PlainRingPush(benchmark::State& state) {
    std::array<PlainCrumb, 25> ring;
    std::size_t next = 0;
    long i = 0;
    for (auto _ : state) {
        ring[next] = PlainCrumb{"ExecutionStep", StepMetadata(++i)};
        next = (next + 1) % ring.size();
        benchmark::DoNotOptimize(ring[next]);
    }
}
BENCHMARK(BM_PlainRingPush);

void BM_Breadcrumb(benchmark::State& state) {
    StartClient();
    long i = 0;
    for (auto _ : state)
        engine::crash::Client::LeaveBreadcrumb("ExecutionStep", StepMetadata(++i),
                                               engine::crash::BreadcrumbType::Process);
    engine::crash::Client::Stop();
}
BENCHMARK(BM_Breadcrumb);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    std::filesystem::create_directories(Folder());
    engine::Files::SetPersistentDataPath(Folder());
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter(
        {{"BM_ErrorLineWithClient", "BM_ErrorLineWithoutClient", "error line with the client / without it"},
         {"BM_Breadcrumb", "BM_PlainRingPush", "breadcrumb / plain ring push of the same strings"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
