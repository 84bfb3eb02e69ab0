// The crash-reporting client: report files and what they hold, the breadcrumb
// ring, which log lines report and how often, the cap on files, the
// before-notify callback, the sender's three outcomes and the watchdog.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "CrashClientFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Errors.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LocalEventService.h"
#include "halvorn_test/LogCapture.h"

using engine::crash::Client;
using halvorn_test::CrashClientTest;

// Kept out of line and outside the unnamed namespace so that it has a stack frame of its own with
// a plain name. Tests below compare the top frame with "CrashClientTestNotifies()"; inlining,
// renaming or moving it would break them.
[[gnu::noinline]] void CrashClientTestNotifies() {
    Client::Notify(std::make_exception_ptr(engine::InvalidOperationError("explicit")));
}

namespace {

// Picks the breadcrumb names out of a report in the order stored there, so a comparison checks
// order as well as content.
std::vector<std::string> Names(const engine::Json& report) {
    std::vector<std::string> names;
    for (const auto& crumb : report["breadcrumbs"]) names.push_back(crumb["name"]);
    return names;
}

// Searches file contents, not file names, through the whole tree below the folder and stops at the
// first hit. The tests use it to show that the API key was not written anywhere under the data
// folder.
bool FileHolds(const std::filesystem::path& folder, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && engine::Files::ReadAll(entry.path())->find(text) != std::string::npos)
            return true;
    return false;
}

// Leaves a context and two breadcrumbs, sends one handled exception and reads the resulting file
// back field by field.
TEST_F(CrashClientTest, AReportHoldsTheSessionDeviceErrorsAndBreadcrumbsOldestFirst) {
    Start();
    Client::SetContext("Menu");
    Client::LeaveBreadcrumb("first");
    Client::LeaveBreadcrumb("second", {{"b", "2"}, {"a", "1"}}, engine::crash::BreadcrumbType::Navigation);
    CrashClientTestNotifies();

    const auto reports = Reports();
    // ASSERT rather than EXPECT, because the next line indexes the first report and must not run
    // on an empty list.
    ASSERT_EQ(reports.size(), 1u);
    const auto& r = reports[0];
    EXPECT_EQ(r["kind"], "handled");
    EXPECT_EQ(r["severity"], "warning");
    EXPECT_EQ(r["unhandled"], false);
    EXPECT_EQ(r["releaseStage"], "development");
    EXPECT_EQ(r["context"], "Menu");
    EXPECT_EQ(r["user"]["id"], "user-1");
    EXPECT_EQ(r["app"]["scriptingBackend"], "backend");
    EXPECT_EQ(r["app"]["runtime"], "runtime");
    EXPECT_EQ(r["app"]["apiCompatibility"], "api");
    EXPECT_FALSE(r["device"]["operatingSystem"].get<std::string>().empty());
    EXPECT_EQ(r["session"]["id"], Client::Session().id);
    // The report counts itself: the one notification made so far already shows as handled 1.
    EXPECT_EQ(r["session"]["events"]["handled"], 1);
    EXPECT_EQ(r["session"]["events"]["unhandled"], 0);
    ASSERT_EQ(r["errors"].size(), 1u);
    EXPECT_EQ(r["errors"][0]["errorClass"], "engine::InvalidOperationError");
    EXPECT_EQ(r["errors"][0]["message"], "explicit");
    EXPECT_EQ(r["errors"][0]["stacktrace"][0]["method"], "CrashClientTestNotifies()");
    EXPECT_EQ(Names(r), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(r["breadcrumbs"][1]["type"], "navigation");
    // Compared as dumped text because order matters here: "b" was given before "a" and must stay
    // first, not be sorted by key.
    EXPECT_EQ(r["breadcrumbs"][1]["metaData"].dump(), R"({"b":"2","a":"1"})");
    EXPECT_FALSE(FileHolds(Data(), Key));
}

TEST_F(CrashClientTest, OnlyTheNewestBreadcrumbsTravel) {
    auto settings = Settings();
    settings.maximumBreadcrumbs = 3;
    Start(settings);
    // Five names go into a ring of three, so "1" and "2" are pushed out and "3", "4", "5" remain,
    // still oldest first.
    for (const char* name : {"1", "2", "3", "4", "5"}) Client::LeaveBreadcrumb(name);
    CrashClientTestNotifies();
    EXPECT_EQ(Names(Reports().at(0)), (std::vector<std::string>{"3", "4", "5"}));
}

// An empty key makes Start return false and leaves the client off. Breadcrumbs and notifications
// are then dropped without an error, and not even the report folder is created.
TEST_F(CrashClientTest, NothingBeforeStartAndNothingWithoutAKey) {
    auto settings = Settings();
    settings.apiKey.clear();
    EXPECT_FALSE(Client::Start(settings));
    EXPECT_FALSE(Client::IsStarted());
    Client::LeaveBreadcrumb("lost");
    CrashClientTestNotifies();
    EXPECT_FALSE(std::filesystem::exists(Data() / "crash-reports"));
}

// One setting of the repeat period against the gap between two equal log lines. The name becomes
// part of the test's name.
struct RepeatCase {
    const char* name;
    std::chrono::milliseconds period;
    std::chrono::milliseconds pause;  // between the two identical lines
    std::size_t reports;              // for the two identical lines and one other
};

// Joins the crash client fixture with gtest's parameter access, so the same body runs once per
// RepeatCase.
class RepeatedLines : public CrashClientTest, public testing::WithParamInterface<RepeatCase> {};

// Logs one error twice, then a different error, then a warning. With a period of 30 s and no pause
// the second copy is dropped, leaving 2 reports; with 20 ms and a pause of 40 ms the period has
// run out, so there are 3.
TEST_P(RepeatedLines, IdenticalLinesWithinThePeriodMakeOneReport) {
    auto settings = Settings();
    settings.uniqueLogsTimePeriod = GetParam().period;
    Start(settings);
    halvorn_test::AllowErrors("the same line");
    halvorn_test::ExpectError("another line");
    engine::Log::Error("the same line");
    std::this_thread::sleep_for(GetParam().pause);
    engine::Log::Error("the same line");
    engine::Log::Error("another line");
    engine::Log::Warning("a warning is below the level");
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), GetParam().reports);
    EXPECT_EQ(reports[0]["kind"], "log");
    EXPECT_EQ(reports[0]["errors"][0]["errorClass"], "LogError");
    // The last entry is the last line that reports, which also shows that the warning after it
    // made no file.
    EXPECT_EQ(reports.back()["errors"][0]["message"], "another line");
}

// The last argument turns each case into a test name suffix. gtest wants these unique and made of
// letters and digits, which is why the names are written as one word.
INSTANTIATE_TEST_SUITE_P(
    CrashClient, RepeatedLines,
    testing::Values(RepeatCase{"WithinThirtySeconds", std::chrono::seconds(30), std::chrono::milliseconds(0), 2},
                    RepeatCase{"AfterThePeriod", std::chrono::milliseconds(20), std::chrono::milliseconds(40), 3}),
    [](const auto& param) { return std::string(param.param.name); });

// Throws out of Update in each frame, so that the engine's own handler around the callback has to
// catch it.
class Thrower : public engine::Component {
public:
    void Update() override { throw std::runtime_error("thrown in Update"); }
};

// Nothing here calls Notify: the report arises from the exception the engine caught. It is marked
// "caught" and unhandled, unlike the "handled" report of an explicit notification.
TEST_F(CrashClientTest, AnExceptionTheEngineCaughtIsUnhandledAndTheGameGoesOn) {
    Start();
    halvorn_test::AllowErrors("thrown in Update");
    engine::SceneObject::Create("Thrower")->AddComponent<Thrower>();
    halvorn_test::RunFrames(3);
    const auto reports = Reports();
    // The same line every frame: one report within the period.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["kind"], "caught");
    EXPECT_EQ(reports[0]["unhandled"], true);
    EXPECT_EQ(reports[0]["errors"][0]["errorClass"], "std::runtime_error");
    EXPECT_EQ(reports[0]["errors"][0]["message"], "thrown in Update");
    EXPECT_EQ(reports[0]["session"]["events"]["unhandled"], 1);
}

TEST_F(CrashClientTest, AtMostFiftyFilesAreKeptTheOldestGoFirst) {
    Start();
    // The messages run from "0" to "54", so no two notifications are alike and none can be taken
    // for a repeat.
    for (int i = 0; i < 55; ++i) Client::Notify("Numbered", std::to_string(i), engine::StackTrace::Capture());
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 50u);
    // 55 reports against a cap of 50 drop the five oldest, "0" to "4". What is left runs from "5"
    // to "54" in the order of notification.
    EXPECT_EQ(reports.front()["errors"][0]["message"], "5");
    EXPECT_EQ(reports.back()["errors"][0]["message"], "54");
}

TEST_F(CrashClientTest, TheBeforeNotifyCallbackSeesResolvedFramesAndSetsTheContext) {
    auto settings = Settings();
    // The callback gets the report by reference and before it is stored, so its change to the
    // context ends up in the file. The at() calls throw if the error or its trace were missing.
    settings.beforeNotify = [](engine::crash::CrashReport& report) {
        report.context = "from " + report.errors.at(0).stacktrace.at(0).method;
    };
    Start(settings);
    CrashClientTestNotifies();
    EXPECT_EQ(Reports().at(0)["context"], "from CrashClientTestNotifies()");
}

// What the service answers and where the report file must be afterwards. With both flags false the
// file is in neither place, as after a delivery.
struct SendCase {
    const char* name;
    int status;     // 0: the service refuses connections
    bool kept;      // still waiting in the folder
    bool setAside;  // under rejected/
};

class Sending : public CrashClientTest, public testing::WithParamInterface<SendCase> {};

// Sends one report to a local service and checks the folder afterwards: a 200 removes the file, a
// 400 moves it to rejected/, and a refused connection leaves it waiting.
TEST_P(Sending, EachOutcomeLeavesTheFileWhereItBelongs) {
    halvorn_test::LocalEventService service;
    if (GetParam().status == 0)
        service.SetRefusing(true);
    else
        service.SetDefaultAnswer({GetParam().status});
    auto settings = Settings();
    // The address has to be in the settings before Start, which is handed them as a whole.
    settings.reportAddress = service.Url("/reports");
    Start(settings);
    CrashClientTestNotifies();
    // Waits for the sender, so that the folder is looked at after the attempt. It must return true
    // in the refused case too, where the file stays.
    ASSERT_TRUE(Client::Flush());

    const auto folder = Data() / "crash-reports";
    // The listing does not go into subfolders: a report under rejected/ leaves this count at 0 and
    // shows up in the next one alone.
    EXPECT_EQ(engine::crash::detail::ListReports(folder).size(), GetParam().kept ? 1u : 0u);
    EXPECT_EQ(engine::crash::detail::ListReports(folder / "rejected").size(), GetParam().setAside ? 1u : 0u);
    // A refused connection never brings a request to the service, so there is nothing to compare
    // for status 0.
    if (GetParam().status != 0) {
        const auto received = service.Received();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].path, "/reports");
        // Header gives a pointer, checked here because the next line dereferences it.
        ASSERT_NE(received[0].Header("Crash-Api-Key"), nullptr);
        EXPECT_EQ(*received[0].Header("Crash-Api-Key"), Key);
        EXPECT_EQ(engine::Json::parse(received[0].body)["errors"][0]["message"], "explicit");
    }
    // The service got the key in a header, yet neither the stored files nor the captured log may
    // contain it.
    EXPECT_FALSE(FileHolds(Data(), Key));
    EXPECT_FALSE(halvorn_test::LogCapture::Current().Contains(Key));
}

INSTANTIATE_TEST_SUITE_P(CrashClient, Sending,
                         testing::Values(SendCase{"Delivered", 200, false, false},
                                         SendCase{"RefusedByStatus", 400, false, true},
                                         SendCase{"NetworkFailure", 0, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CrashClientTest, AStalledMainLoopReportsOnceAndAPausedOneNever) {
    auto settings = Settings();
    settings.autoDetectNotResponding = true;
    // Far beyond a frame of this test, even on a loaded machine: only the
    // stall below is one.
    settings.notRespondingThreshold = std::chrono::milliseconds(1000);
    Start(settings);
    // One frame gets the loop going before it is left to stand still.
    halvorn_test::RunFrames(1);
    // The loop stands still until the watchdog has told of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls instead of sleeping for a fixed time, so the test goes on as soon as the report
    // exists. The deadline of 60 s keeps a watchdog that says nothing from hanging the run; the
    // size check below then fails.
    while (Reports().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Lets the loop move again, which ends the first stall. A report made during the pause below
    // would therefore be a second one.
    halvorn_test::RunFrames(1);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["kind"], "notResponding");
    EXPECT_EQ(reports[0]["errors"][0]["errorClass"], "NotResponding");
    EXPECT_FALSE(reports[0]["errors"][0]["stacktrace"].empty());

    engine::Application::Get().NotifyPause(true);
    // Longer than the threshold: unpaused, this would be a stall.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    engine::Application::Get().NotifyPause(false);
    halvorn_test::RunFrames(1);
    // Still the one report from the real stall: neither the 1500 ms pause nor the first frame
    // after it counts as a stall of over 1000 ms.
    EXPECT_EQ(Reports().size(), 1u);
}

}  // namespace
