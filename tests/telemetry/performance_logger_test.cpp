// The performance logger on the virtual clock at 30 frames a second, with a
// real menu stack and the puzzle switch's events raised by hand: which
// frame-rate records reach the client's batch, under which menu and scene,
// with which figures; the battery drain of a session; the low-memory notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Battery.h"
#include "engine/device/Device.h"
#include "engine/device/LowMemory.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "frame/menus/DefaultMenu.h"
#include "frame/menus/MenuManager.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "halvorn_test/TestAnalytics.h"
#include "match3/GameSwitchManager.h"
#include "telemetry/performance/FPSRecord.h"
#include "telemetry/performance/PerformanceLogger.h"

namespace {

using halvorn_test::RunFrames;
using halvorn_test::TestAnalytics;

constexpr double kFrame = 1.0 / 30;
// Sampling starts once the time since the restart reaches one second; on
// sums of frame times that lands on the thirtieth or thirty-first frame, so
// figures are compared to within a frame and scenarios stay clear of 30.
constexpr double kOneFrameSlack = 1.5 * kFrame;

class PerformanceLoggerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Battery::OverrideLevel(-1.0f);
        Player::instance = std::make_unique<Player>(PlayerConfig{});
        analytics = std::make_unique<TestAnalytics>();
        menuRoot = engine::SceneObject::Create("MenuRoot");
        menus = engine::SceneObject::Create("Menus")->AddComponent<Halvorn::UI::MenuManager>();
        menus->SetMenuParent(menuRoot);
        logger = engine::SceneObject::Create("PerformanceLogger")->AddComponent<PerformanceLogger>();
        RunFrames(1);  // the logger's first frame
        // What the start-up step does.
        logger->SetupNewSessionMonitoring();
        logger->SetMenuManager(menus);
    }
    void TearDown() override {
        analytics.reset();
        Player::instance.reset();
        engine::Battery::OverrideLevel(std::nullopt);
    }

    DefaultMenu* Push(const std::string& name) {
        return menus->AddMenu(engine::SceneObject::Create(name)->AddComponent<DefaultMenu>());
    }
    std::vector<engine::Json> Diagnostics() const { return analytics->Records("diagnostics"); }
    std::vector<std::string> MenuNames() const {
        std::vector<std::string> names;
        for (const auto& record : Diagnostics()) names.push_back(record.at("menu"));
        return names;
    }
    static double Seconds(const engine::Json& record) { return record.at("seconds_on_screen").get<double>(); }
    // Runs frames until the open record holds `samples` samples.
    void RunUntilSamples(int samples) {
        for (int frame = 0; frame < 200 && logger->OpenRecord()->Samples() < samples; ++frame) RunFrames(1);
        ASSERT_EQ(logger->OpenRecord()->Samples(), samples);
    }

    halvorn_test::TempDataFolder folder{"halvorn-performance"};
    std::unique_ptr<TestAnalytics> analytics;
    engine::SceneObject* menuRoot = nullptr;
    Halvorn::UI::MenuManager* menus = nullptr;
    PerformanceLogger* logger = nullptr;
};

TEST(FPSRecordTest, FiguresAreAbsentUntilTheFirstFrameAndFollowTheFrames) {
    engine::Battery::OverrideLevel(0.8f);
    FPSRecord record(0.9f);
    EXPECT_EQ(record.Samples(), 0);
    EXPECT_EQ(record.MinFPS(), std::nullopt);
    EXPECT_EQ(record.MaxFPS(), std::nullopt);
    EXPECT_EQ(record.AverageFPS(), std::nullopt);
    EXPECT_NEAR(record.BatteryPercentageUsage(), 0.1f, 1e-6);

    for (float dt : {0.05f, 0.025f, 0.1f}) record.RecordFrame(dt);
    EXPECT_EQ(record.Samples(), 3);
    EXPECT_FLOAT_EQ(record.SecondsOnScreen(), 0.175f);
    EXPECT_FLOAT_EQ(*record.MinFPS(), 10.0f);
    EXPECT_FLOAT_EQ(*record.MaxFPS(), 40.0f);
    EXPECT_FLOAT_EQ(*record.AverageFPS(), 3 / 0.175f);

    // Unknown at the start, a charge that rose, and a level that became unknown.
    const struct {
        float initial;
        float now;
        float usage;
    } cases[] = {{-1.0f, 0.5f, -1.0f}, {0.4f, 0.6f, 0.0f}, {0.4f, -1.0f, -1.0f}, {0.5f, 0.0f, 0.5f}};
    for (const auto& c : cases) {
        engine::Battery::OverrideLevel(c.now);
        EXPECT_FLOAT_EQ(FPSRecord(c.initial).BatteryPercentageUsage(), c.usage) << c.initial << " -> " << c.now;
    }
    engine::Battery::OverrideLevel(std::nullopt);
}

TEST(FPSRecordTest, FiguresAreExactlyThoseOfTakingEachFrameAsItComes) {
    // Uneven frame times, the figures read after every frame: they must equal,
    // to the last bit, adding each frame and dividing it out as it comes.
    FPSRecord record(-1.0f);
    std::int32_t samples = 0;
    float total = 0;
    std::optional<float> minFps, maxFps;
    std::uint32_t seed = 12345;
    for (int frame = 0; frame < 50; ++frame) {
        seed = seed * 1664525u + 1013904223u;
        const float dt = 0.004f + static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 0.2f;
        record.RecordFrame(dt);
        ++samples;
        total += dt;
        const float fps = 1.0f / dt;
        minFps = std::min(minFps.value_or(fps), fps);
        maxFps = std::max(maxFps.value_or(fps), fps);
        SCOPED_TRACE("after frame " + std::to_string(frame + 1));
        ASSERT_EQ(record.Samples(), samples);
        ASSERT_EQ(record.SecondsOnScreen(), total);
        ASSERT_EQ(record.MinFPS(), minFps);
        ASSERT_EQ(record.MaxFPS(), maxFps);
        ASSERT_EQ(record.AverageFPS(), static_cast<float>(samples) / total);
        const FPSRecord copy = record;  // a snapshot holds the same figures
        ASSERT_EQ(copy.SecondsOnScreen(), total);
    }
}

TEST_F(PerformanceLoggerTest, ATopMenuChangeReportsTheMenuBelowOnlyAfterASecondAndThirtyFrames) {
    Push("TaskMenu");
    RunFrames(50);  // 1 s unsampled and about 20 frames: too few
    Push("DecorMenu");
    EXPECT_TRUE(Diagnostics().empty());

    RunFrames(75);  // about 45 samples
    Push("OutfitMenu");
    const auto records = Diagnostics();
    ASSERT_EQ(records.size(), 1u);
    const engine::Json& record = records[0];
    EXPECT_EQ(record.at("scene"), "supergame");
    EXPECT_EQ(record.at("menu"), "DecorMenu");
    EXPECT_EQ(record.at("hw_ver"), engine::Device::Model());
    EXPECT_EQ(record.at("battery_percentage_usage"), -1);
    EXPECT_NEAR(Seconds(record), 45 * kFrame, kOneFrameSlack);
    for (const char* rate : {"min_fps", "avg_fps", "max_fps"}) EXPECT_NEAR(record.at(rate).get<double>(), 30, 0.01);
    EXPECT_EQ(record.at("locationId"), "");
    EXPECT_TRUE(record.contains("processor_count"));
}

TEST_F(PerformanceLoggerTest, TheSameTopMenuAgainDoesNotRestartTheRecord) {
    Push("TaskMenu");
    RunFrames(45);
    menus->TopMenuChanged.Invoke(menus, {menus});  // the stack tells again, with the same menu on top
    RunFrames(45);
    Push("DecorMenu");
    const auto records = Diagnostics();
    ASSERT_EQ(records.size(), 1u);  // a restart would have left too few samples to report
    EXPECT_EQ(records[0].at("menu"), "TaskMenu");
    EXPECT_NEAR(Seconds(records[0]), 60 * kFrame, kOneFrameSlack);
}

TEST_F(PerformanceLoggerTest, MenuNamesForNoMenuAClosedMenuAndAMenuThatIsGone) {
    RunFrames(75);
    DefaultMenu* task = Push("TaskMenu");  // the record so far had no menu on top
    RunFrames(75);
    task->CloseMenu();  // destroyed by the stack just before it tells of the change
    RunFrames(75);
    DefaultMenu* decor = Push("DecorMenu");
    RunFrames(75);
    engine::Destroy(&decor->GetObject());  // gone without leaving the stack
    RunFrames(75);
    logger->LogPerformanceOnBackground();
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"nomenu", "TaskMenu", "nomenu", "unknownmenu"}));
}

TEST_F(PerformanceLoggerTest, AMinuteInAPuzzleIsOneMatch3RecordAndTheMenuStaysActive) {
    Push("TaskMenu");
    RunFrames(75);
    GameSwitchManager::OnMatch3Start.Invoke();
    EXPECT_EQ(logger->CurrentScene(), "match3");
    RunFrames(60 * 30);
    GameSwitchManager::OnMatch3End.Invoke();
    RunFrames(75);
    logger->LogPerformanceOnBackground();

    const auto records = Diagnostics();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].at("scene"), "supergame");
    EXPECT_EQ(records[0].at("menu"), "TaskMenu");
    EXPECT_EQ(records[1].at("scene"), "match3");
    EXPECT_EQ(records[1].at("menu"), "match3");
    EXPECT_NEAR(Seconds(records[1]), 59.0, kOneFrameSlack);
    EXPECT_EQ(records[2].at("scene"), "supergame");
    EXPECT_EQ(records[2].at("menu"), "TaskMenu");  // leaving the puzzle did not change the active menu
}

TEST_F(PerformanceLoggerTest, ALocationChangeSendsASnapshotAndTheRecordGoesOn) {
    Player::instance->currentLocationID = "loc_bakery";
    Push("TaskMenu");
    RunUntilSamples(29);
    logger->AttemptToLogOnLocationChange();  // one sample short
    EXPECT_TRUE(Diagnostics().empty());
    RunUntilSamples(40);
    logger->AttemptToLogOnLocationChange();
    RunFrames(20);
    Push("DecorMenu");

    const auto records = Diagnostics();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("scene"), "supergame");
    EXPECT_EQ(records[0].at("menu"), "none");
    EXPECT_EQ(records[0].at("locationId"), "loc_bakery");
    EXPECT_NEAR(Seconds(records[0]), 40 * kFrame, 1e-4);
    EXPECT_EQ(records[1].at("menu"), "TaskMenu");
    EXPECT_EQ(records[1].at("locationId"), "");
    EXPECT_NEAR(Seconds(records[1]), 60 * kFrame, 1e-4);  // the snapshot's samples and the twenty after

    logger->LogPerformanceOnBackground();
    const std::size_t before = Diagnostics().size();
    logger->AttemptToLogOnLocationChange();  // nothing open in the background
    EXPECT_EQ(Diagnostics().size(), before);
}

TEST_F(PerformanceLoggerTest, AfterABackgroundSamplingStartsASecondAfterTheResumeStep) {
    Push("TaskMenu");
    RunFrames(75);
    logger->LogPerformanceOnBackground();
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"TaskMenu"}));
    EXPECT_FALSE(logger->OpenRecord().has_value());
    RunFrames(90);                              // in the background
    GameSwitchManager::OnMatch3Start.Invoke();  // nothing open: nothing to report or restart
    GameSwitchManager::OnMatch3End.Invoke();
    EXPECT_FALSE(logger->OpenRecord().has_value());

    logger->SetupNewSessionMonitoring();  // the resume step
    RunFrames(29);
    EXPECT_EQ(logger->OpenRecord()->Samples(), 0);
    RunFrames(3);
    EXPECT_GE(logger->OpenRecord()->Samples(), 2);
    EXPECT_EQ(Diagnostics().size(), 1u);
}

TEST_F(PerformanceLoggerTest, FramesThatTookNoTimeAreNeitherSampledNorCountedTowardsTheDelay) {
    auto& clock = dynamic_cast<engine::VirtualClock&>(engine::Application::Get().GetClock());
    Push("TaskMenu");
    RunUntilSamples(5);
    clock.SetStep(0);
    RunFrames(1);  // the step already taken still shows in this frame
    const std::int32_t sampled = logger->OpenRecord()->Samples();
    RunFrames(10);
    EXPECT_EQ(logger->OpenRecord()->Samples(), sampled);
    clock.SetStep(kFrame);
    RunFrames(12);
    EXPECT_GE(logger->OpenRecord()->Samples(), sampled + 10);

    Push("DecorMenu");  // a new record and a new unsampled second
    clock.SetStep(0);
    RunFrames(90);
    clock.SetStep(kFrame);
    RunFrames(25);  // with the frame of the last step, under a second of time
    EXPECT_EQ(logger->OpenRecord()->Samples(), 0);
    RunFrames(10);
    EXPECT_GT(logger->OpenRecord()->Samples(), 0);
    const std::optional<float> fastest = logger->OpenRecord()->MaxFPS();
    ASSERT_TRUE(fastest.has_value());
    EXPECT_NEAR(*fastest, 30, 0.01);  // no infinite rate from a frame of no time
}

TEST_F(PerformanceLoggerTest, SessionBatteryDrainIsSentOnBackgroundUnlessALevelIsEmptyOrUnknown) {
    const struct {
        float atStart;
        float atBackground;
        std::optional<double> drain;
    } cases[] = {
        {0.9f, 0.7f, 0.2},           {0.5f, 0.6f, 0.0},  // charging drains nothing
        {-1.0f, 0.5f, std::nullopt},                     // not known at the start
        {0.5f, -1.0f, std::nullopt},                     // not known now
        {0.5f, 0.0f, std::nullopt},                      // empty now
        {0.0f, 0.5f, std::nullopt},                      // empty at the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.atStart) + " -> " + std::to_string(c.atBackground));
        analytics->client->batchedCustomEvents.clear();
        engine::Battery::OverrideLevel(c.atStart);
        logger->SetupNewSessionMonitoring();
        RunFrames(90);
        engine::Battery::OverrideLevel(c.atBackground);
        logger->LogPerformanceOnBackground();
        const auto sent = analytics->Records("session_battery_usage");
        if (!c.drain) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].at("hw_ver"), engine::Device::Model());
        EXPECT_NEAR(sent[0].at("battery_percentage_usage").get<double>(), *c.drain, 1e-6);
        EXPECT_NEAR(sent[0].at("session_duration_seconds").get<double>(), 3.0, 1e-3);
    }

    // A suppressed report leaves the measure running: the next one covers the whole session.
    analytics->client->batchedCustomEvents.clear();
    engine::Battery::OverrideLevel(0.8f);
    logger->SetupNewSessionMonitoring();
    RunFrames(30);
    engine::Battery::OverrideLevel(0.0f);
    logger->LogPerformanceOnBackground();
    RunFrames(30);
    engine::Battery::OverrideLevel(0.6f);
    logger->LogPerformanceOnBackground();
    const auto sent = analytics->Records("session_battery_usage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].at("battery_percentage_usage").get<double>(), 0.2, 1e-6);
    EXPECT_NEAR(sent[0].at("session_duration_seconds").get<double>(), 2.0, 1e-3);
}

TEST_F(PerformanceLoggerTest, TheFrameRateRecordCarriesTheBatteryUsedSinceItBegan) {
    engine::Battery::OverrideLevel(0.9f);
    Push("TaskMenu");  // the new record starts at 0.9
    RunFrames(75);
    engine::Battery::OverrideLevel(0.85f);
    Push("DecorMenu");
    ASSERT_EQ(Diagnostics().size(), 1u);
    EXPECT_NEAR(Diagnostics()[0].at("battery_percentage_usage").get<double>(), 0.05, 1e-6);
}

TEST_F(PerformanceLoggerTest, EveryLowMemoryNoticeIsOneRecordHoweverManyResumes) {
    for (int resume = 0; resume < 3; ++resume) {
        logger->LogPerformanceOnBackground();
        logger->SetupNewSessionMonitoring();
    }
    engine::LowMemory::Raise();
    engine::LowMemory::Raise();
    const auto warnings = analytics->Records("low_mem_warning");
    ASSERT_EQ(warnings.size(), 2u);
    for (const auto& warning : warnings)
        for (const char* key : {"processor_count", "system_memory_size_mb", "total_unity_memory_mb"})
            EXPECT_TRUE(warning.contains(key)) << key;

    engine::Destroy(&logger->GetObject());  // a gone logger hears nothing
    engine::LowMemory::Raise();
    EXPECT_EQ(analytics->Records("low_mem_warning").size(), 2u);
}

TEST_F(PerformanceLoggerTest, NoLowMemoryRecordBeforeTheFirstSession) {
    auto* fresh = engine::SceneObject::Create("Fresh")->AddComponent<PerformanceLogger>();
    engine::Destroy(&logger->GetObject());
    engine::LowMemory::Raise();
    EXPECT_TRUE(analytics->Records("low_mem_warning").empty());
    fresh->SetupNewSessionMonitoring();
    engine::LowMemory::Raise();
    EXPECT_EQ(analytics->Records("low_mem_warning").size(), 1u);
}

TEST_F(PerformanceLoggerTest, TheMenuManagerPropertyMovesTheHandlerBetweenStacks) {
    auto* other = engine::SceneObject::Create("OtherMenus")->AddComponent<Halvorn::UI::MenuManager>();
    other->SetMenuParent(engine::SceneObject::Create("OtherRoot"));
    Push("TaskMenu");
    logger->SetMenuManager(other);
    EXPECT_EQ(logger->MenuManager(), other);
    RunFrames(75);
    Push("DecorMenu");  // the old stack is no longer heard
    EXPECT_TRUE(Diagnostics().empty());
    other->AddMenu(engine::SceneObject::Create("ShopMenu")->AddComponent<DefaultMenu>());
    EXPECT_EQ(MenuNames(), (std::vector<std::string>{"TaskMenu"}));

    logger->SetMenuManager(nullptr);
    RunFrames(75);
    other->AddMenu(engine::SceneObject::Create("PrizeMenu")->AddComponent<DefaultMenu>());
    EXPECT_EQ(Diagnostics().size(), 1u);
}

}  // namespace
