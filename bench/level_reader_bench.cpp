// Reading Levels/1 into its object graph beside a bare JSON parse of the same
// text, so the ratio shows what the strict reading costs on top of parsing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/assets/Resources.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "match3/levels/PuzzleJsonReader.h"

namespace {

// Times two readings of one JSON text and reports the first as a multiple of the second. LevelText
// sets the content path and loads the text on its first call, then returns the cached string. main
// makes that first call before the benchmarks run, so loading stays out of both timed loops. A
// failed load becomes an empty string, which main turns into exit code 1.
const std::string& LevelText() {
    static const std::string text = [] {
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "content");
        return engine::Resources::LoadText("Levels/1").value_or("");
    }();
    return text;
}

void BM_ReadLevel(benchmark::State& state) {
    const std::string& text = LevelText();
    const Cobbleton::Core::PuzzleJsonReader reader;
    for (auto _ : state) benchmark::DoNotOptimize(reader.ReadLevel(text, "Levels/1"));
    // kIsRate divides the count by the measured time: 2000 iterations in 0.5 s show as 4000
    // levels/s.
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadLevel)->Unit(benchmark::kMicrosecond);

void BM_PlainParseOfTheSameText(benchmark::State& state) {
    const std::string& text = LevelText();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text));
    state.counters["parses/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainParseOfTheSameText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    if (LevelText().empty()) {
        std::cerr << "Levels/1 not found under " << HALVORN_SOURCE_DIR << "/content\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // The first two strings equal the names BENCHMARK registers, so a renamed function must be
    // renamed here too.
    halvorn_bench::RatioReporter reporter(
        {{"BM_ReadLevel", "BM_PlainParseOfTheSameText", "level read / plain parse of the same text"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
