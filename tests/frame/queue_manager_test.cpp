// ExecutionStepQueueManager: one run at a time in arrival order, the stop,
// interrupt and removal operations, and refused starts that must not block
// the runs behind them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LifecycleTestSupport.h"
#include "engine/core/SceneObject.h"
#include "frame/lifecycle/ExecutionStepQueueManager.h"
#include "frame/steps/StartupStepRunner.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using Halvorn::Util::ExecutionStepQueueManager;
using Halvorn::Util::StartExecutionArgs;
using Halvorn::Util::StartupStepRunner;
using lifecycle_test::Journal;
using lifecycle_test::MakeQueue;
using lifecycle_test::ProbeStep;
using State = Halvorn::Util::ExecutionStepQueue::State;

// Each test builds queues of probe steps that write to one journal, hands them to a real manager
// and compares the journal with the expected start order. Queue fills the step list, so Step finds
// a probe only once its queue has been made.
class QueueManagerTest : public testing::Test {
public:  // the table cases build their queues through these
    void SetUp() override {
        // The manager first: the engine updates objects in scene order, so in
        // a frame the manager looks before the queues advance.
        manager = engine::SceneObject::Create("Manager")->AddComponent<ExecutionStepQueueManager>();
    }

    Halvorn::Util::ExecutionStepQueue* Queue(const std::string& name, std::vector<lifecycle_test::ProbeSetup> setups) {
        return MakeQueue(name, setups, journal, &steps);
    }
    // A linear search where the first match wins, so tags must be unique among the listed steps. A
    // missing tag records a failure but does not stop the test. The null result then reaches the
    // caller, which would dereference it.
    ProbeStep* Step(const std::string& tag) {
        for (auto* step : steps)
            if (step->tag == tag) return step;
        ADD_FAILURE() << "no step " << tag;
        return nullptr;
    }
    // The arguments are taken by value, so the name is overwritten in this copy only. Every run
    // therefore carries the name of its queue's object, whatever the caller passed, and
    // QueuedNames can be compared with queue names.
    void Enqueue(Halvorn::Util::ExecutionStepQueue* queue, StartExecutionArgs args = StartExecutionArgs("run")) {
        args.Name = queue->GetObject().Name();
        manager->EnqueueStartExecution<StartupStepRunner>(queue, args, true);
    }
    // Lists the waiting runs, front first. The running queue is not among them: with A running and
    // B and C behind it, the result is B, C.
    std::vector<std::string> QueuedNames() const {
        std::vector<std::string> names;
        for (const auto& action : manager->QueuedActions()) names.push_back(action.StartExecutionArgs.Name);
        return names;
    }

    ExecutionStepQueueManager* manager = nullptr;
    // The probes share this journal, so a test that needs it empty clears it in place. A new
    // journal would not receive the entries of probes already made.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Plain pointers that own nothing. Clearing the list makes the steps unfindable but does not
    // destroy them.
    std::vector<ProbeStep*> steps;
};

TEST_F(QueueManagerTest, RunsOneQueueAtATimeInArrivalOrder) {
    // The true flag makes a1 asynchronous: it stays in progress until Complete is called, which
    // holds A as the running queue while B and C pile up. b1 and c1 lack the flag and finish
    // inside their own start.
    auto* a = Queue("A", {{"a1", true}});
    auto* b = Queue("B", {{"b1"}});
    auto* c = Queue("C", {{"c1"}});
    Enqueue(a);
    Enqueue(b);
    Enqueue(c);
    // No frame has run yet, so A must have been started inside its own Enqueue call.
    EXPECT_EQ(*journal, (Journal{"a1.startup"}));
    EXPECT_EQ(manager->RunningExecutionStepQueue(), a);
    EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"B", "C"}));

    Step("a1")->Complete();
    // In the first frame the manager has already looked when A advances and finishes, so it can
    // take until the second frame for the manager to see that and move on.
    halvorn_test::RunFrames(2);
    // B finished inside its own start, so C started in the same processing.
    EXPECT_EQ(*journal, (Journal{"a1.startup", "b1.startup", "c1.startup"}));
    EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
    EXPECT_TRUE(QueuedNames().empty());
}

TEST_F(QueueManagerTest, ARunThatFinishesInsideItsStartLeavesTheManagerIdle) {
    auto* a = Queue("A", {{"a1"}, {"a2"}});
    Enqueue(a);
    // Both steps run within the Enqueue call, without a frame. The manager has to notice that the
    // queue is already finished when the start returns, or it would go on holding A as running.
    EXPECT_EQ(*journal, (Journal{"a1.startup", "a2.startup"}));
    EXPECT_EQ(a->CurrentState(), State::Finished);
    EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
}

TEST_F(QueueManagerTest, MisuseIsLoggedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(ExecutionStepQueueManager&)> call;
        std::string error;
    };
    // Valid indexes run from 0 to the number of waiting runs minus one, so with nothing waiting
    // even 0 is out of range. The message repeats the index as given, including its sign.
    const std::vector<Case> cases = {
        {"stop when idle", [](auto& m) { m.StopRunningExecution(); }, "No running queue to stop."},
        {"interrupt when idle", [](auto& m) { m.InterruptRunningExecution(); }, "No running queue to interrupt."},
        {"remove from an empty list", [](auto& m) { m.RemoveEnqueuedStartExecution(0); },
         "0 out of range of queued Start executions."},
        {"remove a negative index", [](auto& m) { m.RemoveEnqueuedStartExecution(-1); },
         "-1 out of range of queued Start executions."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that the count of one below covers this call alone. Two cases
        // share the same message except for the index.
        halvorn_test::LogCapture::Current().Clear();
        halvorn_test::ExpectError(c.error);
        c.call(*manager);
        EXPECT_EQ(halvorn_test::LogCapture::Current().Count(engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
    }
}

TEST_F(QueueManagerTest, RemovedEntryNeverRunsAndAnIndexPastTheEndIsRefused) {
    auto* a = Queue("A", {{"a1", true}});
    Enqueue(a);
    Enqueue(Queue("B", {{"b1"}}));
    Enqueue(Queue("C", {{"c1"}}));

    // A is running and takes no index, so B is 0 and C is 1, and 2 is the first index past the
    // end. The refused call must leave both entries in place for the removal of index 0 to hit B.
    halvorn_test::ExpectError("2 out of range of queued Start executions.");
    manager->RemoveEnqueuedStartExecution(2);
    manager->RemoveEnqueuedStartExecution(0);
    EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"C"}));

    Step("a1")->Complete();
    halvorn_test::RunFrames(2);
    EXPECT_EQ(*journal, (Journal{"a1.startup", "c1.startup"}));
}

// A chain A: a1 (asynchronous) then a2, so that a stop leaves a2 unstarted.
class StoppingTest : public QueueManagerTest {
protected:
    // The base set-up comes first because it makes the manager that Enqueue uses. When this
    // returns, A is running with a1 in progress and B is waiting.
    void SetUp() override {
        QueueManagerTest::SetUp();
        a = Queue("A", {{"a1", true}, {"a2"}});
        // Set before Enqueue, which starts the queue at once. Without the dependency a2 could
        // start alongside a1, and no step would be left for a stop to hold back.
        Step("a2")->AssignedDependencies = std::vector<engine::Ref<Halvorn::Util::ExecutionStep>>{Step("a1")};
        Enqueue(a);
        Enqueue(Queue("B", {{"b1"}}));
    }
    Halvorn::Util::ExecutionStepQueue* a = nullptr;
};

TEST_F(StoppingTest, StopWaitsForTheStepInProgressThenGoesOn) {
    manager->StopRunningExecution();
    // The stop is only a request while a1 is in progress. The manager keeps A as its running
    // queue, so B cannot overlap the unfinished step.
    EXPECT_EQ(a->CurrentState(), State::Pausing);
    EXPECT_TRUE(manager->WaitingForQueueToStop());
    EXPECT_EQ(manager->RunningExecutionStepQueue(), a);
    EXPECT_EQ(*journal, (Journal{"a1.startup"}));

    Step("a1")->Complete();
    halvorn_test::RunFrames(2);
    EXPECT_EQ(a->CurrentState(), State::Paused);
    EXPECT_FALSE(manager->WaitingForQueueToStop());
    // Completing a1 lets the pause take effect. a2 is missing from the journal although its
    // dependency is now met, and B has run in A's place.
    EXPECT_EQ(*journal, (Journal{"a1.startup", "b1.startup"}));
    EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
}

TEST_F(StoppingTest, InterruptReleasesTheQueueAtOnce) {
    manager->InterruptRunningExecution();
    // Unlike a stop, the interrupt lets go of A inside the call: b1 starts with no frame run and
    // while a1 is still in progress.
    EXPECT_EQ(*journal, (Journal{"a1.startup", "b1.startup"}));
    EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);

    // The released queue still receives the end of its step. It settles in Paused on its own,
    // without the manager and without a further journal entry.
    Step("a1")->Complete();
    halvorn_test::RunFrames(2);
    EXPECT_EQ(a->CurrentState(), State::Paused);  // a2 never starts
    EXPECT_EQ(*journal, (Journal{"a1.startup", "b1.startup"}));
}

TEST_F(StoppingTest, InterruptOfAStoppingQueueLogsThePauseRefusalAndStillReleasesIt) {
    manager->StopRunningExecution();
    // The stop has already put A in Pausing, so the second pause request made by the interrupt is
    // refused and logged. The manager must still drop its waiting flag and start B despite that
    // error.
    halvorn_test::ExpectError("Trying to pause ");
    manager->InterruptRunningExecution();
    EXPECT_EQ(a->CurrentState(), State::Pausing);
    EXPECT_FALSE(manager->WaitingForQueueToStop());
    EXPECT_EQ(*journal, (Journal{"a1.startup", "b1.startup"}));
    EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
}

// Whatever makes a queue refuse its start, the runs behind it still run, in
// the same processing.
TEST_F(QueueManagerTest, ARefusedStartDoesNotBlockTheNextRun) {
    // makeQueue takes the fixture as a parameter because the table's lambdas capture nothing.
    // setArgs changes the start arguments for the one case whose fault lies there and not in the
    // queue.
    struct Case {
        const char* what;
        std::function<Halvorn::Util::ExecutionStepQueue*(QueueManagerTest&)> makeQueue;
        std::function<void(StartExecutionArgs&)> setArgs;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"a step that waits for itself",
         [](QueueManagerTest& t) {
             auto* q = t.Queue("Cyclic", {{"x1"}});
             // The shortest possible cycle, a step listed as its own dependency. It can only be
             // added after Queue has created the step.
             t.Step("x1")->AssignedDependencies = std::vector<engine::Ref<Halvorn::Util::ExecutionStep>>{t.Step("x1")};
             return q;
         },
         [](StartExecutionArgs&) {}, "Circular dependency between steps: "},
        {"no steps", [](QueueManagerTest& t) { return t.Queue("Empty", {}); }, [](StartExecutionArgs&) {},
         "No execution steps to run."},
        {"no main-thread slot", [](QueueManagerTest& t) { return t.Queue("Narrow", {{"x1"}}); },
         [](StartExecutionArgs& args) { args.MaxConcurrentMainThreadExecutions = 0; },
         "MaxConcurrentMainThreadExecutions must be > 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture and reuse the tags x1 and n1. Without clearing, the journal
        // would hold an n1.startup from each earlier case, and Step could return a probe of an
        // earlier queue.
        journal->clear();
        steps.clear();
        auto* refused = c.makeQueue(*this);
        StartExecutionArgs args("refused");
        c.setArgs(args);
        halvorn_test::ExpectError(c.error);
        Enqueue(refused, args);
        Enqueue(Queue("Next", {{"n1"}}));
        // The exact comparison also proves that no step of the refused queue was started.
        EXPECT_EQ(*journal, (Journal{"n1.startup"}));
        EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
        EXPECT_TRUE(QueuedNames().empty());
    }
}

TEST_F(QueueManagerTest, AStepErrorOfAStartedRunStillReachesTheCaller) {
    auto* a = Queue("A", {{"a1"}});
    // Set before Enqueue, since a1 starts inside that call and its exception travels out through
    // it.
    Step("a1")->fails = true;
    EXPECT_THROW(Enqueue(a), std::runtime_error);
    // The exception came from a step of a run that had already started, so the manager keeps A as
    // running, unlike after a refused start. B then has to wait for A to finish.
    EXPECT_EQ(manager->RunningExecutionStepQueue(), a);

    Enqueue(Queue("B", {{"b1"}}));
    halvorn_test::RunFrames(3);  // a1 is collected as failed, A finishes, then B runs
    EXPECT_EQ(*journal, (Journal{"a1.startup", "b1.startup"}));
    EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
}

// A handler of the Running change that throws does not undo the start: the
// queue is still the one being waited on, so nothing may overlap it.
TEST_F(QueueManagerTest, AThrowingRunningHandlerDoesNotReleaseTheStartedRun) {
    auto* a = Queue("A", {{"a1"}});
    a->StepQueueStateChanged.Add(
        [](Halvorn::Util::ExecutionStepQueue&, const Halvorn::Util::StepQueueStateChangedEventArgs& change) {
            // Throws for the Running change alone. The later state changes pass through
            // undisturbed, so A can still reach its end and make room for B.
            if (change.State == State::Running) throw std::runtime_error("Running handler broke");
        });
    EXPECT_THROW(Enqueue(a), std::runtime_error);
    EXPECT_EQ(manager->RunningExecutionStepQueue(), a);

    Enqueue(Queue("B", {{"b1"}}));
    EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"B"}));
    halvorn_test::RunFrames(3);
    EXPECT_EQ(*journal, (Journal{"a1.startup", "b1.startup"}));
    EXPECT_EQ(manager->RunningExecutionStepQueue(), nullptr);
}

}  // namespace
