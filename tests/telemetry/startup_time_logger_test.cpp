// Start-up timing through the real lifecycle manager and step queues, on the
// virtual clock: steps that take a known time of the loop's clock, records
// read back from the client's batch. Cold and warm starts, steps of one
// class, failed steps, the background queue, a wall-clock change during the
// run, and a pause in the middle of start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/types/TypeRegistry.h"
#include "frame/lifecycle/ExecutionStepQueueManager.h"
#include "frame/lifecycle/LifeCycleManager.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/StepInterfaces.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "halvorn_test/TestAnalytics.h"
#include "telemetry/performance/StartupTimeLogger.h"

namespace {

using Halvorn::Util::ExecutionMetadata;
using Halvorn::Util::ExecutionStep;
using Halvorn::Util::ExecutionStepQueue;
using Halvorn::Util::LifeCycleManager;
using Halvorn::Util::StepQueueStateChangedEventArgs;

engine::VirtualClock& Clock() { return dynamic_cast<engine::VirtualClock&>(engine::Application::Get().GetClock()); }

// A step of every kind of run that takes `seconds` of the loop's clock.
class TimedStep : public ExecutionStep,
                  public Halvorn::Util::IStartupStep,
                  public Halvorn::Util::IForegroundStep,
                  public Halvorn::Util::IBackgroundStep {
public:
    double seconds = 0.1;
    std::function<void()> during;  // runs inside the step, after its time has passed

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return false; }
    void StartupExecution(ExecutionStepQueue&, ExecutionMetadata*) override { Run(); }
    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return false; }
    bool ResumeIsAsyncExecutionCompleted() override { return false; }
    void ResumeExecution(ExecutionStepQueue&, ExecutionMetadata*) override { Run(); }
    void BackgroundExecution(ExecutionStepQueue&, ExecutionMetadata*) override { Run(); }

private:
    void Run() {
        Clock().Advance(seconds);
        if (during) during();
    }
};
class LoadStep : public TimedStep {};
class SaveStep : public TimedStep {};

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TimedStep, ExecutionStep>("Tests.TimedStep").Field("seconds", &TimedStep::seconds);
    engine::RegisterComponent<LoadStep, TimedStep>("Tests.LoadStep");
    engine::RegisterComponent<SaveStep, TimedStep>("Tests.SaveStep");
}

struct StepRecord {
    std::string name;
    double milliseconds;
    std::string type;
};

class StartupTimeLoggerTest : public testing::Test {
protected:
    void SetUp() override {
        LifeCycleManager::SetInstance(nullptr);
        analytics = std::make_unique<halvorn_test::TestAnalytics>();
    }
    void TearDown() override { analytics.reset(); }

    ExecutionStepQueue* MakeQueue(const std::string& name) {
        auto* queue = engine::SceneObject::Create(name)->AddComponent<ExecutionStepQueue>();
        // The test's own view of each run's steady start and finish.
        queue->StepQueueStateChanged.Add([this](ExecutionStepQueue&, const StepQueueStateChangedEventArgs& args) {
            if (args.State == ExecutionStepQueue::State::Running && !runStarted) runStarted = args.SteadyTime;
            if (args.State == ExecutionStepQueue::State::Finished) runFinished = args.SteadyTime;
        });
        return queue;
    }
    template <class T = TimedStep>
    T* AddStep(ExecutionStepQueue* queue, const std::string& name, double seconds, ExecutionStep* after = nullptr) {
        auto* step = engine::SceneObject::Create(name, &queue->GetObject())->AddComponent<T>();
        step->StepName = name;
        step->seconds = seconds;
        if (after) step->AssignedDependencies = std::vector<engine::Ref<ExecutionStep>>{after};
        queue->ExecutionSteps.emplace_back(step);
        return step;
    }
    // The lifecycle manager first, then the logger, as the boot scene places them.
    void MakeLifecycle(ExecutionStepQueue* startup, ExecutionStepQueue* background, ExecutionStepQueue* resume) {
        auto component = std::make_unique<LifeCycleManager>();
        component->StartupStepQueue = startup;
        component->BackgroundStepQueue = background;
        component->ForegroundStepQueue = resume;
        lifecycle = static_cast<LifeCycleManager*>(
            engine::SceneObject::Create("Lifecycle")->AttachComponent(std::move(component)));
        engine::SceneObject::Create("StartupTimeLogger")->AddComponent<StartupTimeLogger>();
    }
    void RunUntilIdle() {
        for (int frame = 0; frame < 1000; ++frame) {
            const auto* manager = lifecycle->QueueManager();
            if (!manager->RunningExecutionStepQueue() && manager->QueuedActions().empty()) return;
            halvorn_test::RunFrames(1);
        }
        FAIL() << "the lifecycle queues never finished";
    }
    // A pause sends the client's batch on its way, so what it held is kept
    // here first. The analytics object was made first and hears the pause
    // first: anything the background run recorded stays in the batch.
    void Pause(bool paused) {
        sentBefore = Sent();
        engine::Application::Get().NotifyPause(paused);
    }

    // The start-up records in the order sent: totals as "total", then the steps.
    std::vector<StepRecord> Sent() const {
        std::vector<StepRecord> out = sentBefore;
        for (const auto& record : analytics->Records()) {
            const std::string type = record.at("type");
            if (type == "startup_duration")
                out.push_back({"total", record.at("duration").get<double>(), record.at("startup_type")});
            else if (type == "startup_step_duration")
                out.push_back({record.at("step_name"), record.at("duration").get<double>(), record.at("startup_type")});
        }
        return out;
    }
    static std::vector<std::string> Names(const std::vector<StepRecord>& records) {
        std::vector<std::string> names;
        for (const auto& record : records) names.push_back(record.name + " " + record.type);
        return names;
    }
    // The logger holds no step handler once its run is over: taking it away
    // leaves the queue's handlers as they are.
    static void ExpectNoStepHandlerLeft(ExecutionStepQueue& queue) {
        const std::size_t handlers = queue.StepStateChanged.Count();
        engine::Destroy(engine::SceneManager::FindObject("StartupTimeLogger"));
        EXPECT_EQ(queue.StepStateChanged.Count(), handlers);
    }
    double RunMilliseconds() const {
        return std::chrono::duration<double, std::milli>(*runFinished - *runStarted).count();
    }

    halvorn_test::TempDataFolder folder{"halvorn-startup-time"};
    std::unique_ptr<halvorn_test::TestAnalytics> analytics;
    LifeCycleManager* lifecycle = nullptr;
    std::optional<Halvorn::Util::SteadyTimePoint> runStarted;
    std::optional<Halvorn::Util::SteadyTimePoint> runFinished;
    std::vector<StepRecord> sentBefore;
};

TEST_F(StartupTimeLoggerTest, AColdStartSendsTheTotalThenOneRecordPerStepClassInFirstOrder) {
    auto* startup = MakeQueue("StartupQueue");
    auto* config = AddStep(startup, "Config", 0.1);
    // A second of steps uses up the frame's budget, so the failing step runs in a frame of its own.
    auto* load = AddStep<LoadStep>(startup, "LoadSave", 1.0, config);
    auto* broken = AddStep<SaveStep>(startup, "Broken", 0.05, load);
    broken->during = [] { throw std::runtime_error("the save step broke"); };
    auto* loadMore = AddStep<LoadStep>(startup, "LoadParams", 0.3, broken);
    AddStep(startup, "Finalize", 0.04, loadMore);
    MakeLifecycle(startup, MakeQueue("BackgroundQueue"), MakeQueue("ResumeQueue"));

    halvorn_test::ExpectError("the save step broke");
    lifecycle->Startup();
    RunUntilIdle();

    const auto sent = Sent();
    // The failed step's class is absent; the later step of a class wins, in the first one's place.
    ASSERT_EQ(Names(sent), (std::vector<std::string>{"total cold", "TimedStep cold", "LoadStep cold"}));
    EXPECT_NEAR(sent[0].milliseconds, RunMilliseconds(), 1e-3);
    EXPECT_GE(sent[0].milliseconds, 1490 - 1e-3);  // the failed step's time is in the total
    EXPECT_NEAR(sent[1].milliseconds, 40, 1e-3);
    EXPECT_NEAR(sent[2].milliseconds, 300, 1e-3);
    ExpectNoStepHandlerLeft(*startup);
}

TEST_F(StartupTimeLoggerTest, SeparateQueuesReportOnlyTheColdStart) {
    auto* startup = MakeQueue("StartupQueue");
    AddStep(startup, "Config", 0.1);
    auto* background = MakeQueue("BackgroundQueue");
    AddStep(background, "Hide", 0.1);
    auto* resume = MakeQueue("ResumeQueue");
    AddStep(resume, "Session", 0.1);
    MakeLifecycle(startup, background, resume);

    lifecycle->Startup();
    RunUntilIdle();
    for (int resumeRun = 0; resumeRun < 2; ++resumeRun) {
        Pause(true);
        Pause(false);
        RunUntilIdle();
    }
    EXPECT_EQ(Names(Sent()), (std::vector<std::string>{"total cold", "TimedStep cold"}));
}

TEST_F(StartupTimeLoggerTest, OneQueueForEveryRunReportsWarmResumesAndIgnoresTheBackgroundRun) {
    engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/tests/telemetry/data/content");
    std::string error;
    ASSERT_NE(engine::SceneLoader::LoadScene("WarmStart", &error), nullptr) << error;
    lifecycle = LifeCycleManager::Instance();

    lifecycle->Startup();
    RunUntilIdle();
    Pause(true);  // the same queue runs for the background: not timed
    EXPECT_EQ(Names(Sent()),
              (std::vector<std::string>{"total cold", "TimedStep cold", "LoadStep cold", "SaveStep cold"}));
    Pause(false);
    RunUntilIdle();

    const auto sent = Sent();
    ASSERT_EQ(Names(sent),
              (std::vector<std::string>{"total cold", "TimedStep cold", "LoadStep cold", "SaveStep cold", "total warm",
                                        "TimedStep warm", "LoadStep warm", "SaveStep warm"}));
    EXPECT_NEAR(sent[5].milliseconds, 100, 1e-3);
    EXPECT_NEAR(sent[6].milliseconds, 250, 1e-3);
    EXPECT_NEAR(sent[7].milliseconds, 50, 1e-3);
    EXPECT_GE(sent[4].milliseconds, 400 - 1e-3);
}

TEST_F(StartupTimeLoggerTest, AWallClockChangeDuringStartupLeavesTheDurationsAlone) {
    auto* startup = MakeQueue("StartupQueue");
    auto* config = AddStep(startup, "Config", 0.1);
    auto* sync = AddStep<LoadStep>(startup, "TimeSync", 0.2, config);
    sync->during = [] { Clock().ShiftWallClock(-2 * 3600); };  // the device's clock goes two hours back
    AddStep<SaveStep>(startup, "Save", 0.05, sync);
    MakeLifecycle(startup, MakeQueue("BackgroundQueue"), MakeQueue("ResumeQueue"));

    lifecycle->Startup();
    RunUntilIdle();
    const auto sent = Sent();
    ASSERT_EQ(Names(sent),
              (std::vector<std::string>{"total cold", "TimedStep cold", "LoadStep cold", "SaveStep cold"}));
    EXPECT_NEAR(sent[0].milliseconds, RunMilliseconds(), 1e-3);
    EXPECT_GE(sent[0].milliseconds, 350 - 1e-3);
    EXPECT_LT(sent[0].milliseconds, 1000);
    EXPECT_NEAR(sent[2].milliseconds, 200, 1e-3);
}

TEST_F(StartupTimeLoggerTest, APausedStartupThatGoesOnIsOneRunWithOneRecordPerClass) {
    auto* startup = MakeQueue("StartupQueue");
    // The first step uses up the first pass's budget.
    auto* config = AddStep(startup, "Config", 1.0);
    auto* load = AddStep<LoadStep>(startup, "Load", 0.2, config);
    AddStep<SaveStep>(startup, "Save", 0.05, load);
    MakeLifecycle(startup, MakeQueue("BackgroundQueue"), MakeQueue("ResumeQueue"));

    lifecycle->Startup();  // the first step runs inside
    startup->PauseExecution();
    ASSERT_EQ(startup->CurrentState(), ExecutionStepQueue::State::Paused);
    halvorn_test::RunFrames(15);  // half a second paused
    startup->ResumeExecution();
    RunUntilIdle();

    const auto sent = Sent();
    ASSERT_EQ(Names(sent),
              (std::vector<std::string>{"total cold", "TimedStep cold", "LoadStep cold", "SaveStep cold"}));
    EXPECT_NEAR(sent[0].milliseconds, RunMilliseconds(), 1e-3);  // from the first start, pause included
    EXPECT_GE(sent[0].milliseconds, 1750 - 1e-3);
    EXPECT_NEAR(sent[1].milliseconds, 1000, 1e-3);
    ExpectNoStepHandlerLeft(*startup);  // one handler, gone with the run
}

TEST_F(StartupTimeLoggerTest, ALoggerThatIsGoneHearsNothingAndOneWithoutALifecycleSaysSo) {
    auto* startup = MakeQueue("StartupQueue");
    AddStep(startup, "Config", 0.1);
    MakeLifecycle(startup, MakeQueue("BackgroundQueue"), MakeQueue("ResumeQueue"));
    engine::Destroy(engine::SceneManager::FindObject("StartupTimeLogger"));
    lifecycle->Startup();
    RunUntilIdle();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(startup->StepQueueStateChanged.Count(), 1u);  // the test's own handler only

    engine::Destroy(&lifecycle->GetObject());
    halvorn_test::ExpectError("StartupTimeLogger: there is no lifecycle manager; start-up is not timed");
    engine::SceneObject::Create("Orphan")->AddComponent<StartupTimeLogger>();
    EXPECT_FALSE(LifeCycleManager::DoesInstanceExist());
}

}  // namespace
