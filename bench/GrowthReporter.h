// For benchmarks that take a size: prints Google Benchmark's usual table,
// then ratios between runs picked by name and size (a size against a smaller
// one for growth, a run against its baseline at the same size), all measured
// in the same process. Each run is taken at its fastest repetition, the one
// least disturbed by the rest of a shared machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace halvorn_bench {

// Repeats a benchmark and reports only its fastest repetition; use it as
// BENCHMARK(...)->Apply(halvorn_bench::Fastest).
inline void Fastest(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

// Writes a buffer larger than the last-level cache, so that what a run
// touches next comes from memory whatever its size. Call it with the timing
// paused.
inline void EvictCaches() {
    static std::vector<char> buffer(64 << 20);
    static char round = 0;
    ++round;
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = round;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

class GrowthReporter : public benchmark::ConsoleReporter {
public:
    struct Run {
        std::string function;
        long long size;
    };
    struct Ratio {
        Run measured;
        Run baseline;
        std::string label;
    };
    // `perItem` lists the runs whose time per item (size) is printed as well.
    GrowthReporter(std::vector<Ratio> ratios, std::vector<Run> perItem, std::string item)
        : _ratios(std::move(ratios)), _perItem(std::move(perItem)), _item(std::move(item)) {}

    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
        for (const auto& run : runs) {
            const bool fastest =
                run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate && run.aggregate_name == "min";
            // A single repetition has no aggregates: its own time stands.
            if (!fastest && run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration) continue;
            const std::string args = run.run_name.args;
            if (args.empty()) continue;
            auto& times = _times[{run.run_name.function_name, std::stoll(args)}];
            if (fastest || times.first == 0) times = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Run& run : _perItem) {
            const auto* times = Find(run);
            if (!times) continue;
            // Reported in the benchmarks' unit, milliseconds.
            std::cout << run.function << " of " << run.size << " " << _item << ": "
                      << times->first * 1e3 / static_cast<double>(run.size) << " us per " << ItemName() << " (cpu "
                      << times->second * 1e3 / static_cast<double>(run.size) << ")\n";
        }
        for (const Ratio& ratio : _ratios) {
            const auto* measured = Find(ratio.measured);
            const auto* baseline = Find(ratio.baseline);
            if (!measured || !baseline || baseline->first <= 0 || baseline->second <= 0) continue;
            std::cout << ratio.label << ": " << measured->first / baseline->first << "x (cpu "
                      << measured->second / baseline->second << "x)\n";
        }
    }

private:
    using Times = std::pair<double, double>;  // real, cpu

    const Times* Find(const Run& run) const {
        const auto it = _times.find({run.function, run.size});
        return it == _times.end() ? nullptr : &it->second;
    }
    std::string ItemName() const { return _item.ends_with('s') ? _item.substr(0, _item.size() - 1) : _item; }

    std::vector<Ratio> _ratios;
    std::vector<Run> _perItem;
    std::string _item;
    std::map<std::pair<std::string, long long>, Times> _times;
};

}  // namespace halvorn_bench
