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
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                _seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
                _cpuSeconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : _ratios) {
            const auto& seconds = ratio.cpuTime ? _cpuSeconds : _seconds;
            const auto measured = seconds.find(ratio.measured);
            const auto baseline = seconds.find(ratio.baseline);
            if (measured != seconds.end() && baseline != seconds.end() && baseline->second > 0)
                std::cout << ratio.label << ": " << measured->second / baseline->second << "x\n";
        }
    }

private:
    std::vector<Ratio> _ratios;
    std::map<std::string, double> _seconds;
    std::map<std::string, double> _cpuSeconds;
};

}  // namespace halvorn_bench
