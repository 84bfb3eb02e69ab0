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

// The sizes these benchmarks compare, in milliseconds, at the fastest
// repetition: BENCHMARK(...)->Apply(halvorn_bench::Sizes).
inline void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
    Fastest(b);
}
// The same, for runs that evict the caches before each iteration: a fixed
// number of iterations keeps the evictions' cost bounded.
inline void SizesFromMemory(benchmark::internal::Benchmark* b) {
    Sizes(b);
    b->Iterations(20);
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
    // `item` names what the size counts ("steps").
    explicit GrowthReporter(std::string item) : _item(std::move(item)) {}

    // The time per item of `function` at each size, and its growth from
    // each size to the next.
    void AddGrowth(const std::string& function, const std::vector<long long>& sizes) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            _perItem.push_back({function, sizes[i]});
            if (i == 0) continue;
            const long long small = sizes[i - 1], large = sizes[i];
            _ratios.push_back({{function, large},
                               {function, small},
                               function + ", " + std::to_string(large) + " / " + std::to_string(small) + " " + _item +
                                   " (" + std::to_string(large / small) + "x the " + _item + ")"});
        }
    }
    void AddRatio(Ratio ratio) { _ratios.push_back(std::move(ratio)); }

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
