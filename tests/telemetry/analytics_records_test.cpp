// Every record the analytics API builds, as the exact "event_data" text the
// service receives: keys in order, "type" last, nulls, 64-bit values and
// float texts.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "engine/device/Device.h"
#include "engine/device/Hardware.h"
#include "engine/io/Files.h"
#include "frame/Singleton.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "halvorn_test/TestAnalytics.h"
#include "telemetry/analytics/AnalyticsManager.h"
#include "telemetry/analytics/LoggingUtil.h"
#include "telemetry/performance/PerformanceLogger.h"

namespace {

using halvorn_test::TestAnalytics;

// The hardware block with the figures that move from one reading to the next
// (the processor's current speed, memory in use) read as 0.
std::string HardwareBlock() {
    // The processor type goes through Json's dump so that it gets the same quotes and escapes as
    // in a record. The graphics memory is a literal 0 that Stable does not touch, so the record
    // itself has to hold 0 there.
    return R"("processor_count":)" + std::to_string(engine::Hardware::ProcessorCount()) +
           R"(,"processor_frequency_mhz":0,"processor_type":)" +
           engine::Json(engine::Hardware::ProcessorType()).dump() +
           R"(,"graphics_memory_size_mb":0,"system_memory_size_mb":)" +
           std::to_string(engine::Hardware::SystemMemorySizeMb()) +
           R"(,"total_used_mono_memory_mb":0,"total_heap_mono_memory_mb":0,"total_unity_memory_mb":0)";
}

// Makes a record comparable with a fixed text: works on its own copy, sets the moving figures to 0
// and returns the compact dump. Assigning to a key that exists leaves it where it is, so the
// comparison still checks the key order.
std::string Stable(engine::Json record) {
    for (const char* key : {"processor_frequency_mhz", "total_used_mono_memory_mb", "total_heap_mono_memory_mb",
                            "total_unity_memory_mb"}) {
        // Most record types carry no hardware block, and operator[] on an absent key would insert
        // it and change the text.
        if (!record.contains(key)) continue;
        // The type is checked before the value is overwritten; a float or a null would otherwise
        // vanish behind the 0.
        EXPECT_TRUE(record[key].is_number_integer()) << key;
        record[key] = 0;
    }
    return record.dump();
}

// Gives each test a player and an analytics object over an empty data folder. The folder is a
// plain member, so it is in place before SetUp builds the client and is removed only after
// TearDown has let the analytics object go.
class AnalyticsRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        Player::instance = std::make_unique<Player>(PlayerConfig{});
        // This is the 7 that the expected texts carry as "sessionId", or as "SessionId" in the
        // Event record.
        Player::instance->currentAnalyticsSessionID = 7;
        analytics = std::make_unique<TestAnalytics>();
    }
    void TearDown() override {
        // Goes first, while the player still exists. It also clears the singleton if that is this
        // manager, and takes out the fixed device identifier.
        analytics.reset();
        Player::instance.reset();
    }
    AnalyticsManager& Api() { return *analytics->manager; }

    halvorn_test::TempDataFolder folder{"halvorn-records"};
    std::unique_ptr<TestAnalytics> analytics;
};

// The device fields without braces, for rows where the three stand side by side. The identifier is
// TestAnalytics::kDeviceId. Funnel steps and story errors put other fields between "os" and
// "sessionId", so those rows spell everything out.
constexpr const char* kDevice = R"("udid":"0123456789abcdef0123456789abcdef","os":"other","sessionId":7)";

// All rows run against one analytics object, each adding one record that is then compared as text.
// A new record type needs a row with its complete expected text, in the order the API sets the
// keys.
TEST_F(AnalyticsRecordsTest, EveryRecordHasItsFieldsInOrderWithTypeLast) {
    struct Row {
        const char* name;
        std::function<void(AnalyticsManager&)> record;
        std::string expected;
    };
    const std::string device = kDevice;
    const Row rows[] = {
        {"Event", [](auto& a) { a.RecordEvent("Legal", "ShowLicense", "", 0); },
         R"({"SessionId":7,"Category":"Legal","Action":"ShowLicense","Label":"","Value":0,"type":"Event"})"},
        {"currency change",
         [](auto& a) {
             // The context helper joins its arguments with an underscore, so "puzzle_level" and 12
             // become "puzzle_level_12".
             a.RecordCurrencyChangeEvent("cash", 100, LoggingUtil::CreateContextForPuzzles("puzzle_level", 12),
                                         LoggingUtil::REWARD_FOR_PUZZLE_WIN, LoggingUtil::REWARD);
         },
         "{" + device +
             R"(,"currency":"cash","amount":100,"context":"puzzle_level_12","spendType":"rewardForPuzzleWin",)"
             R"("category":"reward","type":"currencychanges"})"},
        {"funnel step, task action",
         [](auto& a) {
             // The event name is built from the parts in order: "task", "s1/t3", "LocationAction",
             // 0 and "start" give "task_s1/t3_LocationAction_0_start".
             a.RecordFunnelStepEvent(LoggingUtil::CreateFunnelStepEventForTaskAction("s1/t3", "LocationAction", 0,
                                                                                     LoggingUtil::START_EVENT_TYPE));
         },
         R"({"udid":"0123456789abcdef0123456789abcdef","os":"other","event":"task_s1/t3_LocationAction_0_start",)"
         R"("sessionId":7,"type":"funnelsteps"})"},
        {"funnel step, task",
         [](auto& a) {
             a.RecordFunnelStepEvent(LoggingUtil::CreateFunnelStepEventForTask("t3", LoggingUtil::COMPLETE_EVENT_TYPE));
         },
         R"({"udid":"0123456789abcdef0123456789abcdef","os":"other","event":"task_t3_complete","sessionId":7,)"
         R"("type":"funnelsteps"})"},
        {"story error", [](auto& a) { a.RecordNaninovelErrorEvent("Intro", "Line 3: \"boom\""); },
         R"({"udid":"0123456789abcdef0123456789abcdef","os":"other","scriptName":"Intro",)"
         R"("exception":"Line 3: \"boom\"","sessionId":7,"type":"naninovelerror"})"},
        {"puzzle table",
         [](auto& a) {
             // Here the caller's columns come first and the device fields are appended after them,
             // the reverse of the currency and diagnostics records; "type" still ends the record.
             a.RecordPuzzleEvents("puzzleactions", CustomEventData()
                                                       .Set("level", 12)
                                                       .Set("action", "Move")
                                                       .Set("moves_remaining_before_action", 9)
                                                       .Set("goals_remaining_at_time_of_action", "red:3"));
         },
         R"({"level":12,"action":"Move","moves_remaining_before_action":9,"goals_remaining_at_time_of_action":)"
         R"("red:3",)" +
             device + R"(,"type":"puzzleactions"})"},
        {"low memory", [](auto& a) { a.RecordLowMemoryEvent(); },
         "{" + device + "," + HardwareBlock() + R"(,"type":"low_mem_warning"})"},
        {"diagnostics without samples",
         [](auto& a) {
             // Absent frame rates must appear as null, not be left out, and whole floats keep
             // their decimal: -1.0f reads -1.0.
             a.RecordDiagnostics("supergame", "nomenu", "Desktop", -1.0f, 0.0f, std::nullopt, std::nullopt,
                                 std::nullopt, "");
         },
         "{" + device +
             R"(,"scene":"supergame","menu":"nomenu","hw_ver":"Desktop","battery_percentage_usage":-1.0,)"
             R"("seconds_on_screen":0.0,"min_fps":null,"avg_fps":null,"max_fps":null,"client_ver":100000,)"
             R"("locationId":"",)" +
             HardwareBlock() + R"(,"type":"diagnostics"})"},
        {"diagnostics with samples",
         [](auto& a) {
             // Floats must print in their short form. Widened to double and written at full
             // precision, 0.1f would read 0.10000000149011612 instead of 0.1.
             a.RecordDiagnostics("match3", "match3", "Desktop", 0.1f, 61.3f, 28.5f, 29.97003f, 31.0f, "loc_2");
         },
         "{" + device +
             R"(,"scene":"match3","menu":"match3","hw_ver":"Desktop","battery_percentage_usage":0.1,)"
             R"("seconds_on_screen":61.3,"min_fps":28.5,"avg_fps":29.97003,"max_fps":31.0,"client_ver":100000,)"
             R"("locationId":"loc_2",)" +
             HardwareBlock() + R"(,"type":"diagnostics"})"},
        {"battery", [](auto& a) { a.RecordBatteryUsage("Desktop", 0.05f, 3600.5f); },
         "{" + device +
             R"(,"hw_ver":"Desktop","battery_percentage_usage":0.05,"session_duration_seconds":3600.5,)"
             R"("type":"session_battery_usage"})"},
        {"start-up step", [](auto& a) { a.RecordStartupStepCompletionTime("ConfigStep", 12.25f, "cold"); },
         "{" + device +
             R"(,"step_name":"ConfigStep","duration":12.25,"startup_type":"cold","client_ver":100000,)"
             R"("type":"startup_step_duration"})"},
        {"start-up", [](auto& a) { a.RecordStartupCompletionTime(1834.0f, "warm"); },
         "{" + device + R"(,"duration":1834.0,"startup_type":"warm","client_ver":100000,"type":"startup_duration"})"},
    };
    for (const Row& row : rows) {
        row.record(Api());
        const auto records = analytics->Records();
        // Stops the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(records.empty()) << row.name;
        EXPECT_EQ(Stable(records.back()), row.expected) << row.name;
    }
    // The loop looks at the last record only, so this total is what catches a call that gathered
    // two records.
    EXPECT_EQ(analytics->Records().size(), std::size(rows));
}

TEST_F(AnalyticsRecordsTest, SixtyFourBitFiguresStayWhole) {
    CustomEventData record;
    // Plants a string under a hardware key, ahead of "first", so that AppendHardwareInfo has to
    // replace it. The checks below want an integer there, still in first place.
    PerformanceLogger::AppendHardwareInfo(record.Set("total_unity_memory_mb", "replaced").Set("first", 1));
    const engine::Json json = record.Json();
    // Set with overwrite: a key already there keeps its place.
    EXPECT_EQ(json.begin().key(), "total_unity_memory_mb");
    EXPECT_TRUE(json["total_unity_memory_mb"].is_number_integer());
    // The largest 64-bit value, 2^63 - 1, is not representable as a double; a detour through one
    // would round it up to 9223372036854775808.
    EXPECT_EQ(CustomEventData().Set("big", std::numeric_limits<std::int64_t>::max()).Json().dump(),
              R"({"big":9223372036854775807})");
}

TEST_F(AnalyticsRecordsTest, APuzzleTableThatAlreadyHoldsADeviceFieldIsTheCallersMistake) {
    for (const char* key : {"udid", "os", "sessionId"}) {
        try {
            Api().RecordPuzzleEvents("puzzlestarts", CustomEventData().Set("level", 1).Set(key, "x"));
            // Reached only when the call did not throw. The loop then goes on, so each of the
            // three keys gets its own verdict.
            ADD_FAILURE() << key;
        } catch (const std::invalid_argument& error) {
            // The message has to name both the table and the clashing key, so that the caller can
            // find the mistake.
            EXPECT_NE(std::string(error.what()).find("puzzlestarts"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << error.what();
        }
    }
    // The refusal must come before anything is gathered: none of the three failed calls may leave
    // a record behind.
    EXPECT_TRUE(analytics->Records().empty());
}

TEST_F(AnalyticsRecordsTest, SessionsCountFirstAndAFreshPlayerStartsWithAnInstall) {
    // Replaces the 7 from SetUp; with a count of 0 the API takes the player for a new one.
    Player::instance->currentAnalyticsSessionID = 0;
    EXPECT_TRUE(Api().IsNewUser());
    Api().RecordInstall();
    // The count goes up before the record is built, so the first session is sent as 1, not 0, and
    // the player stops being new.
    Api().RecordSession();
    EXPECT_EQ(Api().SessionID(), 1);
    EXPECT_EQ(Player::instance->currentAnalyticsSessionID, 1);
    EXPECT_FALSE(Api().IsNewUser());
    Api().RecordSession();
    // Installs and sessions are requests of their own in the client's queue, not entries of the
    // event batch that Records() reads.
    const auto& queue = analytics->client->Queue()->Requests();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_TRUE(queue[0].contains("new_user_data"));
    // "session_data" is a string holding JSON text, so it is searched as text. The space after the
    // colon is part of the match and depends on the client's formatting.
    EXPECT_NE(queue[1].at("session_data").find("\"session_id\": 1"), std::string::npos);
    EXPECT_NE(queue[2].at("session_data").find("\"session_id\": 2"), std::string::npos);
}

// The API keeps the device's answers between records; they must still follow
// the device when it changes: another identifier, the override taken out (the
// data folder's own identifier), another data folder, another platform.
TEST_F(AnalyticsRecordsTest, RecordsFollowTheDeviceWhenItsAnswersChange) {
    // Constructing this second folder points the data path at it, away from the fixture's. The "no
    // override" step therefore reads this folder's identifier, and the "another data folder" step
    // switches back to the fixture's.
    halvorn_test::TempDataFolder other{"halvorn-records-other"};
    // The changes add up, so their order matters: switching folders shows in the identifier only
    // because the step before has taken the override out.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"another identifier", [] { engine::Device::OverrideUniqueIdentifier(std::string(32, 'e')); }},
        {"no override: the data folder's own", [] { engine::Device::OverrideUniqueIdentifier(std::nullopt); }},
        {"another data folder", [&] { engine::Files::SetPersistentDataPath(folder.Path()); }},
        {"another platform", [] { engine::Device::OverridePlatform(engine::RuntimePlatform::Android); }},
    };
    // Makes the API ask for the device's answers once before anything changes, so that stale ones
    // would show. It is also funnel[0] below, which puts the four changes at indices 1 to 4.
    Api().RecordFunnelStepEvent("before");
    for (const auto& change : changes) {
        change.apply();
        Api().RecordCurrencyChangeEvent("cash", 1, "c", LoggingUtil::REWARD, LoggingUtil::REWARD);
        Api().RecordFunnelStepEvent(change.change);
        // The braces copy both records into the list, so they outlive the temporary vectors that
        // Records() returns.
        for (const auto& record :
             {analytics->Records("currencychanges").back(), analytics->Records("funnelsteps").back()}) {
            EXPECT_EQ(record.at("udid"), engine::Device::UniqueIdentifier()) << change.change;
            EXPECT_EQ(record.at("os"), TidewheelAnalytics::OsName()) << change.change;
        }
    }
    const auto funnel = analytics->Records("funnelsteps");
    EXPECT_EQ(funnel[1].at("udid"), std::string(32, 'e'));
    EXPECT_NE(funnel[2].at("udid"), funnel[3].at("udid"));  // each folder has its own
    EXPECT_EQ(funnel[4].at("os"), "android");
    // The fixture's TearDown takes out only the identifier override; the Android platform would
    // otherwise carry over into later tests.
    engine::Device::ResetOverrides();
}

// Uses no fixture: the manager sits alone on its object, with no client component beside it to
// take the records.
TEST(AnalyticsWithoutClient, ABareInstanceDropsItsRecordsWithOneWarning) {
    auto* bare = engine::SceneObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    bare->RecordFunnelStepEvent("dialogue_Intro_start");
    bare->RecordEvent("Legal", "ShowLicense", "", 0);
    const auto warnings = halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Warning);
    // Two records of different types are dropped, but only the first drop warns, which is why the
    // text names "funnelsteps".
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("funnelsteps"), std::string::npos) << warnings[0];
    // Leaves no manager without a client behind as the instance that later tests in this process
    // would find.
    Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
}

}  // namespace
