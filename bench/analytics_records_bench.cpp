// A burst of 1,000 currency changes recorded through the analytics API and
// flushed as one "events" request (the ordered records, the batch's JSON and
// the queue entry), beside building and dumping the same ordered JSON by
// hand. The API should cost at most about twice the bare JSON work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/DataFolder.h"
#include "bench/RatioReporter.h"
#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "telemetry/analytics/AnalyticsManager.h"
#include "telemetry/analytics/LoggingUtil.h"
#include "telemetry/analytics/TidewheelAnalytics.h"

namespace {

constexpr int kBurst = 1000;

// The path is worked out on the first call and kept, so the set-up in Api() and the removal at the
// end of main name the same folder.
std::filesystem::path Folder() {
    static const std::filesystem::path folder = halvorn_bench::ProcessFolder("halvorn-records-bench");
    return folder;
}

// The static initialiser runs the whole set-up once, on the first call; later calls hand back the
// same manager. This matters because the benchmark library may call a benchmark function several
// times while it settles on an iteration count.
AnalyticsManager& Api() {
    static AnalyticsManager* manager = [] {
        std::filesystem::create_directories(Folder());
        engine::Files::SetPersistentDataPath(Folder());
        Player::instance = std::make_unique<Player>(PlayerConfig{});  // terms not accepted: nothing is sent
        // The same session number is written by hand in BM_SameJsonByHand; change both together so
        // the two sides keep producing like records.
        Player::instance->currentAnalyticsSessionID = 3;
        auto* object = engine::SceneObject::Create("AnalyticsManager");
        auto* persistence = object->AddComponent<TidewheelAnalyticsPersistence>();
        persistence->directory = "analytics";
        persistence->filename = "requests";
        auto* client = object->AddComponent<TidewheelAnalytics>();
        // With a batch time this large, the explicit FlushCustomEvents call decides when a batch
        // ends, so each iteration's 1,000 records go out together.
        client->customEventBatchTime = 1e9f;
        return object->AddComponent<AnalyticsManager>();
    }();
    return *manager;
}

void BM_BurstThroughTheApi(benchmark::State& state) {
    AnalyticsManager& api = Api();
    TidewheelAnalytics& client = *api.Client();
    const std::string context = LoggingUtil::CreateContextForPuzzles("puzzle_level", 12);
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i)
            api.RecordCurrencyChangeEvent("cash", i, context, LoggingUtil::REWARD_FOR_PUZZLE_WIN, LoggingUtil::REWARD);
        // The flush has to come first, as it puts the entry in the queue that the next line takes
        // out. Without the removal the queue would grow by one entry an iteration, and later
        // iterations would be timed against a longer queue.
        client.FlushCustomEvents();
        client.Queue()->DequeueRequestParameters();  // the queue stays as it was
    }
}
BENCHMARK(BM_BurstThroughTheApi)->Unit(benchmark::kMicrosecond);

void BM_SameJsonByHand(benchmark::State& state) {
    // Called only for its set-up, which is then in place even when a filter runs this benchmark
    // alone.
    Api();
    const std::string udid = engine::Device::UniqueIdentifier();
    const std::string context = LoggingUtil::CreateContextForPuzzles("puzzle_level", 12);
    for (auto _ : state) {
        engine::Json events = engine::Json::array();
        for (int i = 0; i < kBurst; ++i) {
            engine::Json data = engine::Json::object();
            data["udid"] = udid;
            data["os"] = "other";
            data["sessionId"] = 3;
            data["currency"] = "cash";
            data["amount"] = i;
            data["context"] = context;
            data["spendType"] = LoggingUtil::REWARD_FOR_PUZZLE_WIN;
            data["category"] = LoggingUtil::REWARD;
            data["type"] = "currencychanges";
            engine::Json element = engine::Json::object();
            element["event_type"] = "custom";
            // A fixed number, so this side pays for no clock reading.
            element["ts"] = 1798300000;
            // Both the inner and the outer object are moved into place, which keeps deep copies
            // out of the baseline.
            element["event_data"] = std::move(data);
            events.push_back(std::move(element));
        }
        benchmark::DoNotOptimize(engine::DumpIndented(events));
    }
}
BENCHMARK(BM_SameJsonByHand)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    // The first two strings must match the registered benchmark names exactly.
    halvorn_bench::RatioReporter reporter({{"BM_BurstThroughTheApi", "BM_SameJsonByHand",
                                            "1000 currency changes through the API and flushed / the same JSON by "
                                            "hand (goal at most 2x)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Comes last, since the objects made by Api() use the folder for as long as benchmarks run.
    halvorn_bench::ClosePlayerAndRemove(Folder());
    return 0;
}
