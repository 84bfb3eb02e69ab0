// Prints Google Benchmark's usual table, then the ratio of one run's time to a
// baseline run's time measured in the same process, which is how every
// benchmark here states its figure.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace halvorn_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Each entry: (measured run, baseline run, label printed before the ratio).
    // A run is named by its function ("BM_Write") or, where arguments tell
    // runs of one function apart, by the function and its arguments
    // ("BM_Write/1000").
    struct Ratio {
        std::string measured;
        std::string baseline;
        std::string label;
        // The calling thread's CPU time instead of wall time: for work whose
        // wall time also holds waits that are not its own (a file system's).
        bool cpuTime = false;
    };
    explicit RatioReporter(std::vector<Ratio> ratios) : _ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With --benchmark_repetitions the median of the repetitions
            // stands for the run, as steadier on a busy machine.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            // In seconds, so runs reported in different units compare.
            const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& function = run.run_name.function_name;
            const std::string& args = run.run_name.args;
            for (const std::string& name : {function, args.empty() ? function : function + "/" + args}) {
                Seconds& seconds = _seconds[name];
                if (seconds.median && !median) continue;
                seconds = {run.GetAdjustedRealTime() / perSecond, run.GetAdjustedCPUTime() / perSecond, median};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : _ratios) {
            const auto measured = _seconds.find(ratio.measured);
            const auto baseline = _seconds.find(ratio.baseline);
            if (measured == _seconds.end() || baseline == _seconds.end()) continue;
            const auto pick = [&](const Seconds& seconds) { return ratio.cpuTime ? seconds.cpu : seconds.wall; };
            if (pick(baseline->second) > 0)
                std::cout << ratio.label << ": " << pick(measured->second) / pick(baseline->second) << "x\n";
        }
    }

private:
    std::vector<Ratio> _ratios;
    struct Seconds {
        double wall = 0;
        double cpu = 0;
        bool median = false;
    };
    std::map<std::string, Seconds> _seconds;
};

}  // namespace halvorn_bench
