// The crash-reporting start-up step over real step-queue runs: without a key
// one error and nothing else; with one, a breadcrumb per step event and per
// queue state change, in order, also in later runs of the same queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/crash/CrashClient.h"
#include "engine/crash/detail/ReportFiles.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/config/GameConfig.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/ForegroundStepRunner.h"
#include "frame/steps/StartupStepRunner.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "telemetry/reporting/BugsnagLauncher.h"
#include "telemetry/reporting/CrashReporterStep.h"
#include "telemetry/reporting/CrashUtil.h"

namespace {

using Halvorn::Reporting::BugsnagLauncher;
using Halvorn::Util::ExecutionMetadata;
using Halvorn::Util::ExecutionStepQueue;

// A start-up and resume step that may fail.
class CrumbProbeStep : public Halvorn::Util::ExecutionStep,
                       public Halvorn::Util::IStartupStep,
                       public Halvorn::Util::IForegroundStep {
public:
    // Run reads this at each execution, so a failing probe throws in the start-up run and again in
    // the resume run of the same queue.
    bool fails = false;
    bool StartupRequireMainThreadExecution() override { return true; }
    // The probe does its whole work inside StartupExecution, so it is not asynchronous and the
    // completion query can answer true at once. The resume functions follow the same pattern.
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(ExecutionStepQueue&, ExecutionMetadata*) override { Run(); }
    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return false; }
    bool ResumeIsAsyncExecutionCompleted() override { return true; }
    void ResumeExecution(ExecutionStepQueue&, ExecutionMetadata*) override { Run(); }

private:
    void Run() {
        // The exception leaves StartupExecution or ResumeExecution unhandled. The tests expect it
        // to show up as the state FinishedWithException, in a breadcrumb without a duration.
        if (fails) throw std::runtime_error("the probe step failed");
    }
};

// The probe is registered with ExecutionStep as its base, the type under which MakeStartupQueue
// chains it into AssignedDependencies.
ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<CrumbProbeStep, Halvorn::Util::ExecutionStep>("Tests.CrumbProbeStep");
}

// One breadcrumb as "name: key=value, key=value" with the duration's value left out.
std::string Describe(const engine::Json& crumb) {
    // A breadcrumb without metadata ends at the colon, as in "Test Breadcrumb B:".
    std::string text = crumb["name"].get<std::string>() + ":";
    // The measured time differs from run to run, so it becomes "ms" while its key stays visible; a
    // whole list can then be compared exactly and a missing or extra duration still fails. Pairs
    // are joined by one space in the order in which the Json yields them, for example "StepQueue:
    // state=Finished".
    for (const auto& [key, value] : crumb["metaData"].items())
        text += " " + key + "=" + (key == "duration_milliseconds" ? std::string("ms") : value.get<std::string>());
    return text;
}

// Each test gets its own data folder, application instance and configuration. The crash client and
// the environment variables belong to the whole process, so TearDown has to put them back by hand.
class CrashReporterStepTest : public testing::Test {
protected:
    void SetUp() override {
        // A key inherited from the surrounding environment would start the client in the test that
        // needs it absent.
        unsetenv(CrashReporterStep::ApiKeyVariable);
        // One minute is far more than a frame takes here, so no not-responding report should slip
        // in between the ones that LastReport picks up. It has to be set before a client starts.
        setenv("HALVORN_CRASH_NOT_RESPONDING_MS", "60000", 1);
        app = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
        // The start-up test relies on this value: with IsProduction false its reports must carry
        // the release stage "development".
        engine::FromJson(engine::Json{{"IsProduction", false}}, config);
        // The application gets a pointer to a member of the fixture. TearDown destroys the
        // instance before the fixture's members go, so the pointer does not outlive its target.
        app->Config = &config;
    }
    void TearDown() override {
        // The client stops while the data folder and the application still exist. This also runs
        // when no client was started, as in the test without a key, and when the test has already
        // stopped it.
        engine::crash::Client::Stop();
        Halvorn::Util::Singleton<AppInterface>::DestroyInstance();
        unsetenv(CrashReporterStep::ApiKeyVariable);
        unsetenv("HALVORN_CRASH_NOT_RESPONDING_MS");
    }

    // The crash step first, then a named step, an unnamed one and a failing
    // one, each waiting for the one before.
    ExecutionStepQueue* MakeStartupQueue() {
        // The queue and its steps are components of scene objects, with the steps' objects created
        // under the queue's object. Callers get a plain pointer to the queue.
        auto* object = engine::SceneObject::Create("StartupQueue");
        auto* queue = object->AddComponent<ExecutionStepQueue>();
        auto* crash = engine::SceneObject::Create("Crash", object)->AddComponent<CrashReporterStep>();
        // The name is set explicitly because the expected breadcrumbs print it as step_name.
        crash->StepName = "CrashReporterStep";
        queue->ExecutionSteps.emplace_back(crash);
        // Starting the chain with the crash step makes the first probe wait for it, so the client
        // is running and subscribed before a probe reports its first event.
        Halvorn::Util::ExecutionStep* previous = crash;
        // The empty name is there to show the substitute: its breadcrumbs are expected to say
        // step_name=none.
        for (const char* name : {"Named", "", "Failing"}) {
            auto* step = engine::SceneObject::Create("Probe", object)->AddComponent<CrumbProbeStep>();
            step->StepName = name;
            // Turning the name into a std::string compares the text; comparing two char pointers
            // would compare addresses.
            step->fails = std::string(name) == "Failing";
            // Each probe depends on the step made just before it: Named on the crash step, the
            // unnamed one on Named, Failing on the unnamed one. Without this chain the order of
            // the breadcrumbs would not be fixed, and the tests compare it exactly.
            step->AssignedDependencies = std::vector<engine::Ref<Halvorn::Util::ExecutionStep>>{previous};
            queue->ExecutionSteps.emplace_back(step);
            previous = step;
        }
        return queue;
    }

    // The Runner type selects the pass, start-up or resume, over the same queue. The function
    // returns void because ASSERT_EQ needs that; a failed assertion leaves this function and not
    // the test that called it.
    template <class Runner>
    void Run(ExecutionStepQueue& queue, const char* name) {
        // A step that fails in the first pass reaches the caller, as it reaches
        // the queue manager in the game; the engine's catch sites log it so.
        try {
            queue.StartExecution<Runner>(Halvorn::Util::StartExecutionArgs(name));
        } catch (...) {
            // This puts the probe's message into an error log entry, so a test with a failing step
            // has to announce "the probe step failed" before it calls Run.
            engine::Log::CaughtException("Exception in the start of " + std::string(name) + ": " +
                                             engine::DescribeException(std::current_exception()),
                                         std::current_exception());
        }
        // The limit of 100 frames turns a queue that gets stuck into a failed assertion instead of
        // an endless loop. A queue that has already finished needs no frame.
        for (int frame = 0; frame < 100 && queue.CurrentState() != ExecutionStepQueue::State::Finished; ++frame)
            halvorn_test::RunFrames(1);
        ASSERT_EQ(queue.CurrentState(), ExecutionStepQueue::State::Finished);
    }

    // The breadcrumbs of a report made now.
    std::vector<std::string> Breadcrumbs() {
        // Breadcrumbs become visible to the test as part of a report, so one is made just to carry
        // them. It leaves no breadcrumb of its own: the later count of 16 holds although this
        // function has run before.
        engine::crash::Client::Notify("Probe", "breadcrumbs wanted", engine::StackTrace::Capture());
        const auto report = LastReport();
        std::vector<std::string> out;
        for (const auto& crumb : report["breadcrumbs"]) out.push_back(Describe(crumb));
        return out;
    }
    // Flushing comes first so that a report still in progress is on disk before the folder is
    // listed. The last entry of the list is taken as the newest. The checks are EXPECT and not
    // ASSERT because the function returns a value.
    engine::Json LastReport() {
        EXPECT_TRUE(engine::crash::Client::Flush());
        const auto files = engine::crash::detail::ListReports(data.Path() / "crash-reports");
        EXPECT_FALSE(files.empty());
        // Without a report, back() on the empty list would be undefined, so a null Json is
        // returned and the failed expectation above tells why.
        return files.empty() ? engine::Json() : engine::Json::parse(*engine::Files::ReadAll(files.back()));
    }

    halvorn_test::TempDataFolder data{"crash-step"};
    AppInterface* app = nullptr;
    GameConfig config;
};

// The missing key must stay a logged error: the queue still runs to its end, with the probes
// executed, which is why the probe's own error is expected as well.
TEST_F(CrashReporterStepTest, WithoutAKeyOneErrorAndStartUpGoesOn) {
    halvorn_test::ExpectError("BugsnagAPIKey not specified for CrashReporterStep.");
    halvorn_test::ExpectError("the probe step failed");
    auto* queue = MakeStartupQueue();
    Run<Halvorn::Util::StartupStepRunner>(*queue, "startup");

    EXPECT_FALSE(BugsnagLauncher::BugsnagEnabled());
    EXPECT_EQ(halvorn_test::LogCapture::Current().Count(engine::LogLevel::Error,
                                                        "BugsnagAPIKey not specified for CrashReporterStep."),
              1);
    // A client that was not started must not even create its folder.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "crash-reports"));
    CrashReporterStep::SetupBreadcrumbs(*queue);  // nothing while the client is not started
    halvorn_test::ExpectError("Bugsnag not initialized");
    halvorn_test::ExpectError("Bugsnag not initialized");
    halvorn_test::ExpectError("Bugsnag not initialized");
    Halvorn::Reporting::CrashUtil::InvokeBugsnagBreadcrumbCrumbA();
    Halvorn::Reporting::CrashUtil::InvokeBugsnagBreadcrumbCrumbB();
    Halvorn::Reporting::CrashUtil::InvokeBugsnagBreadcrumbCWithParams();
    Halvorn::Reporting::CrashUtil::InvokeBugsnagNotify();
}

TEST_F(CrashReporterStepTest, EveryStepEventAndQueueStateLeavesABreadcrumbInEveryRun) {
    // SetUp has removed the variable, so the key has to be set before the run in which the crash
    // step executes.
    setenv(CrashReporterStep::ApiKeyVariable, "step-test-key", 1);
    halvorn_test::AllowErrors("the probe step failed");
    auto* queue = MakeStartupQueue();
    Run<Halvorn::Util::StartupStepRunner>(*queue, "startup");
    ASSERT_TRUE(BugsnagLauncher::BugsnagEnabled());

    // Subscribed while the crash step ran: its own start and the queue's Running came before.
    const std::vector<std::string> startup{
        "ExecutionStep: step_name=CrashReporterStep step_type=CrashReporterStep state=Finished "
        "duration_milliseconds=ms",
        "ExecutionStep: step_name=Named step_type=CrumbProbeStep state=Executing",
        "ExecutionStep: step_name=Named step_type=CrumbProbeStep state=Finished duration_milliseconds=ms",
        "ExecutionStep: step_name=none step_type=CrumbProbeStep state=Executing",
        "ExecutionStep: step_name=none step_type=CrumbProbeStep state=Finished duration_milliseconds=ms",
        "ExecutionStep: step_name=Failing step_type=CrumbProbeStep state=Executing",
        "ExecutionStep: step_name=Failing step_type=CrumbProbeStep state=FinishedWithException",
        "StepQueue: state=Finished"};
    // Eight entries: one for the crash step, two for each of the three probes, and the queue's
    // Finished.
    EXPECT_EQ(Breadcrumbs(), startup);
    // No report was made since the call above, so this reads the same file again.
    EXPECT_EQ(LastReport()["releaseStage"], "development");

    // The resume run of the same queue: the crash step takes no part, its handlers still do.
    Run<Halvorn::Util::ForegroundStepRunner>(*queue, "resume");
    const auto all = Breadcrumbs();
    // Eight from start-up and eight from resume: Running, two for each of the three probes, and
    // Finished. Being an ASSERT, it also protects the end() - 8 below from reaching before the
    // start of the list.
    ASSERT_EQ(all.size(), 16u);
    const std::vector<std::string> resume(all.end() - 8, all.end());
    EXPECT_EQ(resume,
              (std::vector<std::string>{
                  "StepQueue: state=Running", "ExecutionStep: step_name=Named step_type=CrumbProbeStep state=Executing",
                  "ExecutionStep: step_name=Named step_type=CrumbProbeStep state=Finished "
                  "duration_milliseconds=ms",
                  "ExecutionStep: step_name=none step_type=CrumbProbeStep state=Executing",
                  "ExecutionStep: step_name=none step_type=CrumbProbeStep state=Finished "
                  "duration_milliseconds=ms",
                  "ExecutionStep: step_name=Failing step_type=CrumbProbeStep state=Executing",
                  "ExecutionStep: step_name=Failing step_type=CrumbProbeStep state=FinishedWithException",
                  "StepQueue: state=Finished"}));

    // Only the 25 newest travel.
    for (int i = 0; i < 5; ++i) {
        // Five rounds of two add 10 breadcrumbs to the 16, making 26, one more than a report
        // carries.
        Halvorn::Reporting::CrashUtil::InvokeBugsnagBreadcrumbCrumbA();
        Halvorn::Reporting::CrashUtil::InvokeBugsnagBreadcrumbCrumbB();
    }
    const auto newest = Breadcrumbs();
    ASSERT_EQ(newest.size(), 25u);
    // With 26 left and 25 kept, exactly the oldest one, all[0], has dropped out, so the list now
    // begins with all[1].
    EXPECT_EQ(newest.front(), all[1]);
    EXPECT_EQ(newest.back(), "Test Breadcrumb B:");
}

TEST_F(CrashReporterStepTest, TheReleaseStageFollowsTheConfiguration) {
    // Both stages run within one test, so the client is stopped at the end of each round; the next
    // InitializeBugsnag then starts afresh with the other value.
    for (const bool production : {true, false}) {
        BugsnagLauncher::InitializeBugsnag("stage-key", "device-1", production);
        engine::crash::Client::Notify("Probe", "stage", engine::StackTrace::Capture());
        // The report of the first round may still lie in the folder, so the second round depends
        // on the newest one being listed last.
        const auto report = LastReport();
        EXPECT_EQ(report["releaseStage"], production ? "production" : "development");
        EXPECT_EQ(report["user"]["id"], "device-1");
        EXPECT_EQ(report["app"]["runtime"], BugsnagLauncher::RuntimeDescriptor());
        engine::crash::Client::Stop();
    }
}

TEST_F(CrashReporterStepTest, TheContextIsTheMethodOfTheFirstFrame) {
    engine::crash::CrashReport report;
    // The formatter is called directly on a report built by hand, so no client or key is needed.
    // With no errors in the report there is no first frame to look at, and the context stays
    // empty.
    BugsnagLauncher::FormatBugsnagReport(report);
    EXPECT_EQ(report.context, "");
    report.context = "kept";
    // The third member is an empty stack: an error without frames must leave an existing context
    // alone.
    report.errors.push_back({"Type", "message", {}});
    BugsnagLauncher::FormatBugsnagReport(report);
    EXPECT_EQ(report.context, "kept");
    // The second frame does have a method, which shows that the search does not move on past a
    // first frame without one.
    report.errors[0].stacktrace = {{"", "lib.so", 1, 1}, {"Caller()", "lib.so", 2, 2}};
    BugsnagLauncher::FormatBugsnagReport(report);
    EXPECT_EQ(report.context, "kept") << "a first frame without a method changes nothing";
    // Once the first frame has a method, it replaces even a context that was already set.
    report.errors[0].stacktrace[0].method = "Thrower()";
    BugsnagLauncher::FormatBugsnagReport(report);
    EXPECT_EQ(report.context, "Thrower()");
}

}  // namespace
