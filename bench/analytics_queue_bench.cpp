// The event queue's cost on the main thread: one change of a long queue (a
// request queued or sent) with the file write it brings, beside a plain write
// of the same bytes, at 100 and 1,000 waiting requests. The crash-safe
// replace itself runs on the background writer, so the main thread pays for
// the text and the hand-over only; the ratio should stay near 1 and the cost
// grow with the bytes, linearly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/DataFolder.h"
#include "bench/RatioReporter.h"
#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "telemetry/analytics/TidewheelAnalytics.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = halvorn_bench::ProcessFolder("halvorn-queue-bench");
    return folder;
}

// A session request as the client makes it (indented, as the game sends).
RequestParameters SessionRequest(int number) {
    RequestParameters parameters;
    parameters.insert({"session_data", "{\n    \"session_id\": " + std::to_string(number) +
                                           ",\n    \"start\": 1798300000,\n    \"client_ver\": 100000,\n    "
                                           "\"dc_version\": 0,\n    \"bundle_id\": \"com.halvorn.puzzle\",\n    "
                                           "\"hw_ver\": \"Desktop\",\n    \"game_language\": \"English\"\n}"});
    return parameters;
}

// A client whose player has not accepted the terms, so the queue only grows.
TidewheelAnalyticsPersistence* QueueOf(int requests) {
    static std::map<int, TidewheelAnalyticsPersistence*> made;
    if (auto hit = made.find(requests); hit != made.end()) return hit->second;
    std::filesystem::create_directories(Folder());
    engine::Files::SetPersistentDataPath(Folder());
    if (!Player::instance) Player::instance = std::make_unique<Player>(PlayerConfig{});
    auto* object = engine::SceneObject::Create("AnalyticsManager" + std::to_string(requests));
    auto* persistence = object->AddComponent<TidewheelAnalyticsPersistence>();
    persistence->directory = "analytics";
    persistence->filename = "requests" + std::to_string(requests);
    persistence->Init();
    for (int i = 0; i < requests; ++i) persistence->persistence->EnqueueRequestParameters(SessionRequest(i));
    made[requests] = persistence;
    return persistence;
}

void BM_QueueChangeWithItsWrite(benchmark::State& state) {
    auto* persistence = QueueOf(static_cast<int>(state.range(0)));
    auto& queue = *persistence->persistence;
    int number = 0;
    for (auto _ : state) {
        // Alternately a request queued and the oldest sent, so the length holds.
        if (++number % 2 == 0) {
            queue.EnqueueRequestParameters(SessionRequest(number));
        } else {
            queue.DequeueRequestParameters();
        }
        persistence->FixedUpdate();
    }
    engine::BackgroundWriter::Shared().Flush();  // after the timed loop
    state.counters["bytes"] = static_cast<double>(queue.DumpIndentedText().size());
}
BENCHMARK(BM_QueueChangeWithItsWrite)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
    const std::string bytes = QueueOf(static_cast<int>(state.range(0)))->persistence->DumpIndentedText();
    const std::filesystem::path plain = Folder() / "plain.json";
    for (auto _ : state) {
        std::ofstream out(plain, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter(
        {{"BM_QueueChangeWithItsWrite/1000", "BM_PlainWriteOfTheSameBytes/1000",
          "queue change with its write / plain write of the same bytes, 1000 requests (goal at most 1.5x)"},
         {"BM_QueueChangeWithItsWrite/1000", "BM_QueueChangeWithItsWrite/100",
          "queue change with its write, 1000 requests / 100 requests (linear: about 10x)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    halvorn_bench::ClosePlayerAndRemove(Folder());
    return 0;
}
