// LifeCycleManager and LifecycleLauncher: start-up once, the pause
// notification acted on only when it changes, the runs' arguments and order,
// the queries of the run in progress, and the set-up mistakes that are only
// logged (a second manager among them, which must stay inert).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "LifecycleTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "frame/lifecycle/ExecutionStepQueueManager.h"
#include "frame/lifecycle/LifeCycleManager.h"
#include "frame/lifecycle/LifecycleLauncher.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using Halvorn::Util::ExecutionStepQueue;
using Halvorn::Util::LifeCycleManager;
using lifecycle_test::Journal;
using lifecycle_test::MakeQueue;
using lifecycle_test::ProbeSetup;
using lifecycle_test::ProbeStep;
using State = ExecutionStepQueue::State;

// Tests count this line and the next to show how often a pause or a resume was acted on, not just
// how often it was notified.
constexpr const char* kBackgrounding = "Halvorn.Util.LifeCycleManager Backgrounding.";
constexpr const char* kForegrounding = "Halvorn.Util.LifeCycleManager Foregrounding.";

// Each test builds one manager with three queues of probe steps. A step writes its tag and the
// name of its run to the shared journal, so "b1.background" means that b1 ran in the background
// run. The journal's order is therefore the order of execution across the queues.
class LifecycleTest : public testing::Test {
protected:
    // The manager a test makes must be the first one registered; with an old one still in place it
    // would count as a second instance and do nothing.
    void SetUp() override { LifeCycleManager::SetInstance(nullptr); }

    // The manager's object comes first in the scene (so its queue manager
    // looks before the queues advance in a frame); the three queues follow.
    LifeCycleManager* MakeManager(std::vector<ProbeSetup> startup, std::vector<ProbeSetup> background,
                                  std::vector<ProbeSetup> resume, bool startUpOnAwake = false) {
        auto* object = engine::SceneObject::Create("Lifecycle");
        startupQueue = MakeQueue("StartupQueue", startup, journal, &steps);
        backgroundQueue = MakeQueue("BackgroundQueue", background, journal, &steps);
        resumeQueue = MakeQueue("ResumeQueue", resume, journal, &steps);
        // Built and filled in before it is attached, because attaching wakes it. Waking already
        // reads StartUpOnAwake and may run the start-up queue, so fields set afterwards would come
        // too late.
        auto component = std::make_unique<LifeCycleManager>();
        component->StartUpOnAwake = startUpOnAwake;
        component->StartupStepQueue = startupQueue;
        component->BackgroundStepQueue = backgroundQueue;
        component->ForegroundStepQueue = resumeQueue;
        return static_cast<LifeCycleManager*>(object->AttachComponent(std::move(component)));
    }
    // Searches the steps of the three queues together and returns the first match, so tags must be
    // unique across queues. An unknown tag fails the test and gives null.
    ProbeStep* Step(const std::string& tag) {
        for (auto* step : steps)
            if (step->tag == tag) return step;
        ADD_FAILURE() << "no step " << tag;
        return nullptr;
    }
    // Makes the earlier step the later one's sole dependency, replacing any list it had:
    // Chain("b2", "b1") lets b2 run after b1.
    void Chain(const std::string& later, const std::string& earlier) {
        Step(later)->AssignedDependencies = std::vector<engine::Ref<Halvorn::Util::ExecutionStep>>{Step(earlier)};
    }
    // Lists the runs that are waiting, in order. The run in progress is not among them: while
    // start-up is held open and a pause arrives, the result is just "background".
    static std::vector<std::string> QueuedNames(const LifeCycleManager& lifecycle) {
        std::vector<std::string> names;
        for (const auto& action : lifecycle.QueueManager()->QueuedActions())
            names.push_back(action.StartExecutionArgs.Name);
        return names;
    }
    static int InfoCount(const char* line) {
        return halvorn_test::LogCapture::Current().Count(engine::LogLevel::Info, line);
    }
    // Goes through the application, as a real notification does, so it reaches each manager in the
    // scene, a second one included. Tests that need the manager's own exception or state call
    // OnApplicationPause instead.
    static void Pause(bool paused) { engine::Application::Get().NotifyPause(paused); }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Plain pointers to steps owned by their scene objects. They must be dropped when the
    // application is reset.
    std::vector<ProbeStep*> steps;
    ExecutionStepQueue* startupQueue = nullptr;
    ExecutionStepQueue* backgroundQueue = nullptr;
    ExecutionStepQueue* resumeQueue = nullptr;
};

TEST_F(LifecycleTest, WakeAddsAQueueManagerAndRegistersTheSingleton) {
    auto* lifecycle = MakeManager({{"s1"}}, {}, {});
    ASSERT_NE(lifecycle->QueueManager(), nullptr);
    // The queue manager sits on the manager's own object, not on one of its own.
    EXPECT_EQ(&lifecycle->QueueManager()->GetObject(), &lifecycle->GetObject());
    EXPECT_EQ(LifeCycleManager::Instance(), lifecycle);
    EXPECT_TRUE(journal->empty());  // no start-up on wake unless asked
}

TEST_F(LifecycleTest, EachRunGetsItsNameLimitsAndTheOneSharedDictionary) {
    auto* lifecycle = MakeManager({{"s1"}}, {{"b1"}}, {{"r1"}});
    // Set for the background run alone, so the table below also shows that the flag does not leak
    // into the start-up or resume run.
    lifecycle->RunBackgroundQueueInReverse = true;
    // The steps are synchronous, so each of these three calls finishes its run before returning
    // and no frames are needed.
    lifecycle->Startup();
    Pause(true);
    Pause(false);
    ASSERT_EQ(*journal, (Journal{"s1.startup", "b1.background", "r1.resume"}));

    struct Expected {
        ExecutionStepQueue* queue;
        const char* name;
        bool reverse;
        bool release;
    };
    // The background run is the one that does not release the main thread between steps. That fits
    // its need to end inside the pause notification, which a later test checks.
    const Expected runs[] = {{startupQueue, "startup", false, true},
                             {backgroundQueue, "background", true, false},
                             {resumeQueue, "resume", false, true}};
    // Taken from the start-up run and compared by pointer, so an equal copy of the dictionary in a
    // later run would fail. The steps themselves must have received the same object too.
    auto shared = startupQueue->LatestStartExecutionArgs()->Metadata;
    ASSERT_NE(shared, nullptr);
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        auto args = run.queue->LatestStartExecutionArgs();
        ASSERT_NE(args, nullptr);
        EXPECT_EQ(args->Name, run.name);
        EXPECT_EQ(args->RunReverseDependencyOrder, run.reverse);
        EXPECT_EQ(args->ShouldReleaseMainThreadBetweenSteps, run.release);
        EXPECT_FALSE(args->RunOnlyStepsRanInLastStartExecution);
        EXPECT_EQ(args->MaxConcurrentMainThreadExecutions, 2);
        EXPECT_EQ(args->MaxConcurrentBackgroundThreadExecutions, 4);
        EXPECT_FLOAT_EQ(args->MainThreadExecutionSecondsBeforeReleasing, 1.0f);
        EXPECT_EQ(args->Metadata, shared);
    }
    for (auto* step : steps) EXPECT_EQ(step->lastMetadata, shared.get());
}

TEST_F(LifecycleTest, TheReverseFlagsTurnTheirQueueAround) {
    // Each chain is x2 waiting for x1.
    const std::tuple<bool, bool, Journal> cases[] = {
        {false, false, {"b1.background", "b2.background", "r1.resume", "r2.resume"}},
        {true, false, {"b2.background", "b1.background", "r1.resume", "r2.resume"}},
        {false, true, {"b1.background", "b2.background", "r2.resume", "r1.resume"}},
    };
    for (const auto& [backgroundReverse, resumeReverse, expected] : cases) {
        SCOPED_TRACE(testing::Message() << backgroundReverse << resumeReverse);
        engine::Application::Get().Reset();
        LifeCycleManager::SetInstance(nullptr);
        // Step() returns the first match, so with the old list kept, Chain would link the previous
        // round's b1 and b2 instead of the new ones.
        steps.clear();
        auto* lifecycle = MakeManager({{"s1"}}, {{"b1"}, {"b2"}}, {{"r1"}, {"r2"}});
        Chain("b2", "b1");
        Chain("r2", "r1");
        lifecycle->RunBackgroundQueueInReverse = backgroundReverse;
        lifecycle->RunForegroundQueueInReverse = resumeReverse;
        lifecycle->Startup();
        // Removes this round's start-up entry and what the previous round wrote, leaving just the
        // two runs under test.
        journal->clear();
        Pause(true);
        Pause(false);
        EXPECT_EQ(*journal, expected);
    }
}

TEST_F(LifecycleTest, TwoPauseNotificationsWithTheSameValueActOnce) {
    MakeManager({{"s1"}}, {{"b1"}}, {{"r1"}})->Startup();
    Pause(false);  // already not backgrounded: nothing to do
    Pause(true);
    Pause(true);
    Pause(false);
    Pause(false);
    // Five notifications (false, true, true, false, false) hold two real changes, hence one
    // background and one resume run.
    EXPECT_EQ(*journal, (Journal{"s1.startup", "b1.background", "r1.resume"}));
    // The log lines appear once as well, so a repeated value is dropped before anything is logged.
    EXPECT_EQ(InfoCount(kBackgrounding), 1);
    EXPECT_EQ(InfoCount(kForegrounding), 1);
}

TEST_F(LifecycleTest, APauseDuringStartupWaitsForItAndAResumeQueuesBehind) {
    // The second field makes s1 asynchronous: it starts at once but keeps the start-up run open
    // until Complete() is called.
    auto* lifecycle = MakeManager({{"s1", true}}, {{"b1"}}, {{"r1"}});
    lifecycle->Startup();
    Pause(true);
    EXPECT_EQ(*journal, (Journal{"s1.startup"}));
    EXPECT_EQ(QueuedNames(*lifecycle), (std::vector<std::string>{"background"}));
    Pause(false);
    // The resume does not cancel the waiting background run. Both stay queued, so steps that undo
    // the background work still find it done.
    EXPECT_EQ(QueuedNames(*lifecycle), (std::vector<std::string>{"background", "resume"}));

    Step("s1")->Complete();
    // Gives the start-up time to end and the two waiting runs to be handed over one after the
    // other.
    halvorn_test::RunFrames(3);
    EXPECT_EQ(*journal, (Journal{"s1.startup", "b1.background", "r1.resume"}));
    EXPECT_EQ(lifecycle->QueueManager()->RunningExecutionStepQueue(), nullptr);
}

TEST_F(LifecycleTest, ABackgroundRunOfSynchronousStepsEndsInsideThePauseNotification) {
    auto* lifecycle = MakeManager({{"s1"}}, {{"b1"}, {"b2"}, {"b3"}}, {});
    lifecycle->Startup();
    // No frame is run after this call. Three steps, one more than the run's limit of two
    // main-thread executions, must still all be done when it returns, since an app that has been
    // paused may get no further frames.
    Pause(true);
    EXPECT_EQ(*journal, (Journal{"s1.startup", "b1.background", "b2.background", "b3.background"}));
    EXPECT_EQ(backgroundQueue->CurrentState(), State::Finished);
    EXPECT_EQ(lifecycle->QueueManager()->RunningExecutionStepQueue(), nullptr);
}

TEST_F(LifecycleTest, TheQueriesNameTheRunInProgress) {
    using Answers = std::tuple<bool, bool, bool>;
    auto* lifecycle = MakeManager({{"s1", true}}, {{"b1"}}, {{"r1"}});
    // The answers are in the order start-up, background, resume, so {true, false, false} means
    // that the start-up run is in progress.
    auto answers = [lifecycle] {
        return Answers{lifecycle->IsExecutingStartupQueue(), lifecycle->IsExecutingBackgroundingQueue(),
                       lifecycle->IsExecutingResumeQueue()};
    };
    std::vector<std::pair<State, Answers>> seen;
    startupQueue->StepQueueStateChanged.Add(
        [&](ExecutionStepQueue&, const Halvorn::Util::StepQueueStateChangedEventArgs& change) {
            // Records what the queries say inside the state change itself, which may differ from
            // what they say just after it.
            seen.emplace_back(change.State, answers());
        });
    std::vector<Answers> inSteps;
    // Synchronous runs are over before Pause returns, so the queries have to be asked from within
    // a step to catch the run in progress.
    Step("b1")->onRun = [&] { inSteps.push_back(answers()); };
    Step("r1")->onRun = [&] { inSteps.push_back(answers()); };

    lifecycle->Startup();
    EXPECT_EQ(answers(), (Answers{true, false, false}));
    Step("s1")->Complete();
    // Only the queue's own pass, so the run finishes while the manager, whose
    // pass has not come yet, still holds the queue: the run is over all the same.
    startupQueue->Update();
    ASSERT_EQ(startupQueue->CurrentState(), State::Finished);
    // The manager still holds the queue although its run is over, so the queries cannot rest on
    // which queue is held; they must look at its state too.
    ASSERT_EQ(lifecycle->QueueManager()->RunningExecutionStepQueue(), startupQueue);
    EXPECT_EQ(answers(), (Answers{false, false, false}));
    halvorn_test::RunFrames(1);
    EXPECT_EQ(lifecycle->QueueManager()->RunningExecutionStepQueue(), nullptr);
    EXPECT_EQ(answers(), (Answers{false, false, false}));

    // While the Finished change is being announced, the start-up still counts as in progress. It
    // stops counting once the listeners have been called, as the check after Update shows.
    const std::vector<std::pair<State, Answers>> expected = {{State::Running, {true, false, false}},
                                                             {State::Finished, {true, false, false}}};
    EXPECT_EQ(seen, expected);

    Pause(true);
    Pause(false);
    EXPECT_EQ(inSteps, (std::vector<Answers>{{false, true, false}, {false, false, true}}));
    EXPECT_EQ(answers(), (Answers{false, false, false}));
}

// A start-up step that failed stands as the run's failure (a headless run
// then ends with a failing status); one that went through leaves none.
TEST_F(LifecycleTest, AFailedStartupStepIsTheRunsFailure) {
    auto* lifecycle = MakeManager({{"s1"}, {"s2"}}, {{"b1"}}, {{"r1"}});
    // s2 depends on nothing, so it runs in the first pass, inside Startup, and its exception comes
    // out of that call.
    Step("s2")->fails = true;
    halvorn_test::AllowErrors("s2 failed");
    // A step that fails inside the first pass is raised to whoever handed the run over.
    EXPECT_THROW(lifecycle->Startup(), std::runtime_error);
    halvorn_test::RunFrames(2);
    // The failure is kept by the application as text that names the step, so it can still be read
    // after the exception was caught.
    EXPECT_EQ(engine::Application::Get().RunFailure(), std::optional<std::string>("start-up step s2 failed"));
}

TEST_F(LifecycleTest, AStartupThatWentThroughLeavesNoRunFailure) {
    auto* lifecycle = MakeManager({{"s1"}, {"s2"}}, {{"b1"}}, {{"r1"}});
    lifecycle->Startup();
    halvorn_test::RunFrames(2);
    EXPECT_EQ(startupQueue->CurrentState(), State::Finished);
    // The counterpart of the test above: without it, a failure recorded on each start-up would go
    // unnoticed.
    EXPECT_EQ(engine::Application::Get().RunFailure(), std::nullopt);
}

TEST_F(LifecycleTest, APauseBeforeStartupIsLoggedAndQuits) {
    MakeManager({{"s1"}}, {{"b1"}}, {{"r1"}});
    halvorn_test::ExpectError("Backgrounding called before Startup called.");
    Pause(true);
    EXPECT_TRUE(engine::Application::Get().QuitRequested());
    EXPECT_TRUE(journal->empty());
    // The line is logged even though the background run is refused.
    EXPECT_EQ(InfoCount(kBackgrounding), 1);
}

TEST_F(LifecycleTest, AResumeDoesNotNeedStartup) {
    auto* lifecycle = MakeManager({{"s1"}}, {{"b1"}}, {{"r1"}});
    halvorn_test::ExpectError("Backgrounding called before Startup called.");
    lifecycle->OnApplicationPause(true);
    // The refused pause still counts as a change to backgrounded. Had it not, this false would
    // equal the current value and be ignored, as a first Pause(false) is in the test of repeated
    // notifications.
    lifecycle->OnApplicationPause(false);
    EXPECT_EQ(*journal, (Journal{"r1.resume"}));
}

TEST_F(LifecycleTest, StartupOnAwakeWithALauncherStartsUpOnce) {
    MakeManager({{"s1"}}, {}, {}, /*startUpOnAwake=*/true);
    // The launcher calls Startup on its first frame, not when it is added, so the start-up seen on
    // the next line comes from the manager's wake alone.
    engine::SceneObject::Create("Launcher")->AddComponent<LifecycleLauncher>();
    EXPECT_EQ(*journal, (Journal{"s1.startup"}));

    // The launcher's call comes second and is refused with this error; s1 is not run again.
    halvorn_test::ExpectError("Cannot Startup more than once.");
    halvorn_test::RunFrames(1);
    EXPECT_EQ(*journal, (Journal{"s1.startup"}));
}

TEST_F(LifecycleTest, TheLauncherStartsUpOnItsFirstFrame) {
    MakeManager({{"s1"}}, {}, {});
    engine::SceneObject::Create("Launcher")->AddComponent<LifecycleLauncher>();
    EXPECT_TRUE(journal->empty());
    halvorn_test::RunFrames(2);
    EXPECT_EQ(*journal, (Journal{"s1.startup"}));
}

TEST_F(LifecycleTest, AMissingQueueIsLoggedAndSkipped) {
    auto* lifecycle = MakeManager({{"s1"}}, {{"b1"}}, {{"r1"}});
    // Kept so that it can be put back after the first attempt has failed.
    const auto startup = lifecycle->StartupStepQueue;
    lifecycle->StartupStepQueue = nullptr;
    lifecycle->BackgroundStepQueue = nullptr;
    lifecycle->ForegroundStepQueue = nullptr;

    halvorn_test::ExpectError("No StartupStepQueue for Lifecycle");
    // A start-up without a queue does not use up the single start-up allowed, which is why the
    // second call below works instead of logging "Cannot Startup more than once."
    lifecycle->Startup();
    lifecycle->StartupStepQueue = startup;  // a later call may try again
    lifecycle->Startup();
    EXPECT_EQ(*journal, (Journal{"s1.startup"}));

    halvorn_test::ExpectError("No BackgroundStepQueue for Lifecycle");
    // By now start-up has gone through, so the pause gets past that check and reaches the missing
    // queue, without a quit.
    Pause(true);
    halvorn_test::ExpectError("No ForegroundStepQueue for Lifecycle");
    Pause(false);
    EXPECT_EQ(*journal, (Journal{"s1.startup"}));
    // The expected errors above give just the start of each message. This checks that each error
    // line also has its ending.
    for (const auto& line : halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error))
        EXPECT_NE(line.find(" defined."), std::string::npos) << line;
}

TEST_F(LifecycleTest, ASecondManagerIsLoggedAndStaysInert) {
    auto* first = MakeManager({{"s1"}}, {{"b1"}}, {{"r1"}});
    first->Startup();

    auto* other = engine::SceneObject::Create("Other");
    halvorn_test::ExpectError("More than one instance of LifeCycleManager exists.");
    auto component = std::make_unique<LifeCycleManager>();
    component->StartUpOnAwake = true;
    // Uses the first manager's queue on purpose: if the second one started up on wake, s1 would
    // appear in the journal twice.
    component->StartupStepQueue = startupQueue;
    auto* second = static_cast<LifeCycleManager*>(other->AttachComponent(std::move(component)));
    EXPECT_NE(second->QueueManager(), nullptr);
    // The first manager stays registered; a later one does not take its place.
    EXPECT_EQ(LifeCycleManager::Instance(), first);

    // Its own first pause would otherwise count as a pause before start-up and quit.
    Pause(true);
    Pause(false);
    EXPECT_FALSE(engine::Application::Get().QuitRequested());
    EXPECT_EQ(*journal, (Journal{"s1.startup", "b1.background", "r1.resume"}));
    EXPECT_EQ(InfoCount(kBackgrounding), 1);
    EXPECT_EQ(InfoCount(kForegrounding), 1);
}

TEST_F(LifecycleTest, TheEventsComeFirstAndTheirErrorsDoNotStopTheHandOver) {
    auto* lifecycle = MakeManager({{"s1"}}, {{"b1"}}, {{"r1"}});
    lifecycle->Startup();
    // The handler writes its note before it throws, so the journal shows both that it ran and what
    // came after it.
    lifecycle->OnBackgrouding.Add([this] {
        journal->push_back("OnBackgrouding");
        throw std::runtime_error("backgrounding handler broke");
    });
    lifecycle->OnResuming.Add([this] {
        journal->push_back("OnResuming");
        throw std::runtime_error("resuming handler broke");
    });
    // Called on the manager directly so that the exception reaches the test. It is raised after
    // the run has been handed over: "b1.background" follows "OnBackgrouding" in the journal even
    // though the handler threw.
    EXPECT_THROW(lifecycle->OnApplicationPause(true), std::runtime_error);
    EXPECT_THROW(lifecycle->OnApplicationPause(false), std::runtime_error);
    EXPECT_EQ(*journal, (Journal{"s1.startup", "OnBackgrouding", "b1.background", "OnResuming", "r1.resume"}));
}

}  // namespace
