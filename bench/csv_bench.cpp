// Splitting a typed CSV table into lines and cells, beside a plain scan of
// the same bytes for line ends, at 1 MB and 10 MB. The ratio is the figure:
// the same at both sizes when the splitting grows linearly with the table.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/RatioReporter.h"
#include "data/csv/detail/CsvSplit.h"

namespace {

// A catalogue-like table of about `bytes` bytes, quoted cells with commas
// and doubled quotes among them.
const std::string& Table(std::size_t bytes) {
    static std::string small, large;
    std::string& text = bytes < 5'000'000 ? small : large;
    if (text.empty()) {
        text =
            "identifier,displayName,colorValue,isComplexColor,highlightColorMax,highlightColorGamma,note\n"
            "string,string,string,bool,int,float,string\n";
        for (int i = 0; text.size() < bytes; ++i)
            text += "colour_" + std::to_string(i) + ",\"Red, dark " + std::to_string(i) +
                    "\",#C8323C,True,255,1.25,\"a \"\"quoted\"\" note\"\n";
    }
    return text;
}

void BM_SplitTable(benchmark::State& state) {
    const std::string& text = Table(static_cast<std::size_t>(state.range(0)));
    std::vector<std::string_view> lines, cells;
    for (auto _ : state) {
        std::size_t count = 0;
        csv_detail::SplitLines(text, lines);
        for (std::string_view line : lines) {
            csv_detail::SplitCells(line, cells);
            count += cells.size();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_ScanForLineEnds(benchmark::State& state) {
    const std::string& text = Table(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t count = 0;
        for (const char* at = text.data();
             (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at))); ++at)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Named by size: the ratio reporter tells runs apart by name alone.
    benchmark::RegisterBenchmark("BM_SplitTable_1MB", BM_SplitTable)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SplitTable_10MB", BM_SplitTable)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScanForLineEnds_1MB", BM_ScanForLineEnds)
        ->Arg(1'000'000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ScanForLineEnds_10MB", BM_ScanForLineEnds)
        ->Arg(10'000'000)
        ->Unit(benchmark::kMillisecond);
    halvorn_bench::RatioReporter reporter(
        {{"BM_SplitTable_1MB", "BM_ScanForLineEnds_1MB", "split / scan for line ends, 1 MB"},
         {"BM_SplitTable_10MB", "BM_ScanForLineEnds_10MB", "split / scan for line ends, 10 MB"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
