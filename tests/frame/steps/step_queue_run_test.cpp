// Runs of a queue on the main thread: order, events, the per-pass budget, the
// in-progress limit, failures, declined steps, the three runner types, and
// pausing and resuming.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <stdexcept>

#include "StepTestKit.h"
#include "frame/steps/BackgroundStepRunner.h"
#include "frame/steps/ForegroundStepRunner.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace steps_test {
namespace {

using Lines = std::vector<std::string>;
using State = ExecutionStepQueue::State;

class StepQueueRunTest : public QueueTest {
public:
    // Steps that advance a clock the test owns stand in for slow steps.
    halvorn_test::ManualClock* InstallClock() {
        auto clock = std::make_unique<halvorn_test::ManualClock>();
        auto* raw = clock.get();
        engine::Application::Get().SetClock(std::move(clock));
        return raw;
    }
};

// No frame is run here, so everything expected below has to happen inside the start call.
TEST_F(StepQueueRunTest, OneSynchronousStepRunsAndFinishesInsideTheStart) {
    auto* a = AddStep("A");
    auto metadata = std::make_shared<ExecutionMetadata>();
    StartExecutionArgs args("startup");
    args.Metadata = metadata;
    Start(args);

    EXPECT_EQ(Events(), (Lines{"queue Running", "step A Executing", "step A Finished", "queue Finished"}));
    EXPECT_EQ(a->lastMetadata, metadata.get());
    ASSERT_EQ(stepEvents.size(), 2u);
    EXPECT_EQ(stepEvents[0].ExecutionThread, 1);
    // The step has not finished when the Executing event is raised, and the smallest time stands
    // for that.
    EXPECT_EQ(stepEvents[0].FinishTime, LocalDateTime::min());
    EXPECT_EQ(stepEvents[1].ExecutionThread, 1);
    EXPECT_EQ(stepEvents[1].StartTime, stepEvents[0].StartTime);
    EXPECT_LE(stepEvents[1].StartTime, stepEvents[1].FinishTime);
    EXPECT_EQ(stepEvents[1].ExecutionStepQueue, queue);
    // The current arguments are gone once the run ends, while the latest ones stay readable.
    EXPECT_EQ(queue->StartExecutionArgs(), nullptr);
    ASSERT_NE(queue->LatestStartExecutionArgs(), nullptr);
    EXPECT_EQ(queue->LatestStartExecutionArgs()->Name, "startup");
}

TEST_F(StepQueueRunTest, ChainRunsForwardOrBackwards) {
    struct Case {
        bool reverse;
        Lines order;
    };
    for (const Case& c :
         {Case{false, {"A.startup", "B.startup", "C.startup"}}, Case{true, {"C.startup", "B.startup", "A.startup"}}}) {
        Rebuild();
        // Listed out of order, so that only the dependencies decide.
        auto* b = AddStep("B");
        auto* a = AddStep("A");
        auto* cStep = AddStep("C", {b});
        Depend(b, {a});
        StartExecutionArgs args("startup");
        args.RunReverseDependencyOrder = c.reverse;
        Start(args);
        EXPECT_EQ(Runs(), c.order) << "reverse " << c.reverse;
        EXPECT_EQ(cStep->runs, 1);
    }
}

// Among the steps whose dependencies have all completed, the first listed
// starts first, however late it became runnable: synchronous main-thread
// steps start one by one, in the order of a plain reference scheduler.
TEST_F(StepQueueRunTest, RunnableStepsStartInListOrderWhateverTheGraph) {
    std::mt19937 random(1226);
    for (int graph = 0; graph < 40; ++graph) {
        SCOPED_TRACE("graph " + std::to_string(graph));
        Rebuild();
        const int count = std::uniform_int_distribution<int>(2, 30)(random);
        // Dependencies point at steps listed later as well as earlier; the
        // graph stays acyclic through a hidden order of its own.
        std::vector<int> hidden(count);
        std::iota(hidden.begin(), hidden.end(), 0);
        // A step may wait only for steps with a smaller hidden number. With hidden numbers 2, 0,
        // 1, S0 may wait for S1 and S2, S2 for S1, and S1 for nothing, so no chain can lead back
        // to its start.
        std::shuffle(hidden.begin(), hidden.end(), random);
        std::vector<TestStep*> steps;
        for (int i = 0; i < count; ++i) steps.push_back(AddStep("S" + std::to_string(i)));
        std::vector<std::vector<int>> waitsFor(count);
        for (int i = 0; i < count; ++i) {
            std::vector<ExecutionStep*> links;
            for (int j = 0; j < count; ++j)
                if (hidden[j] < hidden[i] && std::bernoulli_distribution(0.2)(random)) {
                    waitsFor[i].push_back(j);
                    links.push_back(steps[j]);
                }
            if (!links.empty()) Depend(steps[i], links);
        }

        // The reference scheduler: each turn picks the first listed step that is not done and
        // waits for nothing undone. If only S0 has a dependency, on S1, the order is S1, S0, S2.
        Lines expected;
        std::vector<bool> done(count, false);
        for (int started = 0; started < count; ++started)
            for (int i = 0; i < count; ++i) {
                if (done[i] || !std::all_of(waitsFor[i].begin(), waitsFor[i].end(), [&](int j) { return done[j]; }))
                    continue;
                done[i] = true;
                expected.push_back("S" + std::to_string(i) + ".startup");
                // The next turn scans from the first step again, so a step freed just now goes
                // ahead of later ones that were runnable before it.
                break;
            }

        StartExecutionArgs args("startup");
        // Without releases the whole graph runs inside the start, whatever time it takes, so no
        // frames are needed before comparing.
        args.ShouldReleaseMainThreadBetweenSteps = false;
        Start(args);
        EXPECT_EQ(Runs(), expected);
        EXPECT_EQ(queue->CurrentState(), State::Finished);
    }
}

TEST_F(StepQueueRunTest, DependencyAssignedTwiceIsWaitedForOnce) {
    auto* a = AddStep("A");
    a->async = true;
    // A completes only once, so counting it twice among B's dependencies would leave B waiting
    // forever. A is asynchronous to let the test see B wait first.
    auto* b = AddStep("B", {a, a});
    Start();
    EXPECT_EQ(b->runs, 0);
    a->completed = true;
    halvorn_test::RunFrames(1);
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);
}

TEST_F(StepQueueRunTest, RunOnlyLastStepsOnANewQueueRunsNothing) {
    AddStep("A");
    AddStep("B");
    StartExecutionArgs args("resume");
    args.RunOnlyStepsRanInLastStartExecution = true;
    Start(args);
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(Events(), (Lines{"queue Running", "queue Finished"}));
}

TEST_F(StepQueueRunTest, RunOnlyLastStepsRepeatsWhatCompletedBefore) {
    AddStep("A");
    auto* b = AddStep("B");
    b->async = true;  // never completes: the first run is cut short
    AddStep("C", {b});
    Start();
    EXPECT_EQ(Runs(), (Lines{"A.startup", "B.startup"}));

    StartExecutionArgs args("again");
    args.RunOnlyStepsRanInLastStartExecution = true;
    // Starts while the first run is still waiting for B. Only A had completed, so only A runs
    // again: B had started without finishing and C had never started.
    Start(args);
    EXPECT_EQ(Runs(), (Lines{"A.startup", "B.startup", "A.startup"}));
    EXPECT_EQ(queue->CurrentState(), State::Finished);
}

TEST_F(StepQueueRunTest, BudgetReleasesTheMainThreadBetweenPasses) {
    struct Case {
        bool release;
        std::size_t firstPass;
    };
    for (const Case& c : {Case{true, 2}, Case{false, 3}}) {
        Rebuild();
        auto* clock = InstallClock();
        // Each step takes 0.6 seconds of the test's clock. With release on, B still starts at 0.6,
        // but the pass ends at 1.2, so C is left for the next frame; this relies on a default
        // budget between those two values. With release off all three run in the start.
        for (const char* name : {"A", "B", "C"}) AddStep(name)->work = [clock] { clock->Advance(0.6); };
        StartExecutionArgs args("startup");
        args.ShouldReleaseMainThreadBetweenSteps = c.release;
        Start(args);
        EXPECT_EQ(Runs().size(), c.firstPass) << "release " << c.release;
        halvorn_test::RunFrames(1);
        EXPECT_EQ(Runs(), (Lines{"A.startup", "B.startup", "C.startup"}));
        EXPECT_EQ(queue->CurrentState(), State::Finished);
    }
}

// The default limit is two main-thread steps in progress, so A and B hold both slots and C waits,
// however many frames pass.
TEST_F(StepQueueRunTest, AsynchronousMainThreadStepsHoldTheirSlots) {
    auto* a = AddStep("A");
    auto* b = AddStep("B");
    auto* c = AddStep("C");
    for (auto* step : {a, b, c}) step->async = true;
    Start();
    halvorn_test::RunFrames(3);
    EXPECT_EQ(Runs(), (Lines{"A.startup", "B.startup"}));

    b->completed = true;
    halvorn_test::RunFrames(1);
    EXPECT_EQ(Runs(), (Lines{"A.startup", "B.startup", "C.startup"}));
    a->completed = true;
    c->completed = true;
    halvorn_test::RunFrames(1);
    // B's slot goes to C in the same frame that collects B. In the last frame C's finish is
    // reported before A's, although both were complete and A is listed first.
    EXPECT_EQ(Events(), (Lines{"queue Running", "step A Executing", "step B Executing", "step B Finished",
                               "step C Executing", "step C Finished", "step A Finished", "queue Finished"}));
}

TEST_F(StepQueueRunTest, ThrowingStepInsideTheStartIsCollectedAsFailedAndItsDependentsRun) {
    auto* a = AddStep("A");
    a->work = [] { throw std::runtime_error("A broke"); };
    AddStep("B", {a});
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception leave the start.
    EXPECT_THROW(
        {
            try {
                Start();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "A broke");
                throw;
            }
        },
        std::runtime_error);
    // The failure is not yet an event: the next frame collects A as failed, and that also frees B.
    EXPECT_EQ(Events(), (Lines{"queue Running", "step A Executing"}));

    halvorn_test::RunFrames(1);
    EXPECT_EQ(Events(), (Lines{"queue Running", "step A Executing", "step A FinishedWithException", "step B Executing",
                               "step B Finished", "queue Finished"}));
}

TEST_F(StepQueueRunTest, ThrowingStepInAFrameReachesTheFramesLog) {
    // The gate keeps A out of the start, so that A throws inside a frame. The first frame collects
    // the gate, runs A and logs its exception; the second collects A as failed and runs B.
    auto* gate = AddStep("Gate");
    gate->async = true;
    auto* a = AddStep("A", {gate});
    a->work = [] { throw std::runtime_error("A broke in a frame"); };
    auto* b = AddStep("B", {a});
    Start();

    gate->completed = true;
    halvorn_test::ExpectError("A broke in a frame");
    halvorn_test::RunFrames(1);
    EXPECT_EQ(b->runs, 0);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);
    EXPECT_EQ(stepEvents.back().StepState, StepStateChangedEventArgs::State::Finished);
}

// X has only a background execution, so a startup run passes over it. It must still count as done
// for B, or B would never start.
TEST_F(StepQueueRunTest, StepOutsideTheRunsKindIsSkippedWithoutEvents) {
    auto* other = AddStepOf<BackgroundOnlyStep>("X");
    AddStep("B", {other});
    Start();
    EXPECT_EQ(other->runs, 0);
    EXPECT_EQ(Events(), (Lines{"queue Running", "step B Executing", "step B Finished", "queue Finished"}));
}

TEST_F(StepQueueRunTest, EachRunnerCallsItsOwnKindOfExecution) {
    auto* a = AddStep("A");
    a->async = true;  // background runs ignore it: done when the call returns
    // Background runs leave this switch aside too: the step runs on thread 1 although it does not
    // require the main thread.
    a->mainThread = false;
    queue->StartExecution<BackgroundStepRunner>(StartExecutionArgs("background"));
    EXPECT_EQ(a->executionThread, 1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);

    // The other two runners do ask these switches. Left asynchronous and never completed, A would
    // keep the resume run from finishing inside its start.
    a->mainThread = true;
    a->async = false;
    queue->StartExecution<ForegroundStepRunner>(StartExecutionArgs("resume"));
    Start();
    EXPECT_EQ(Runs(), (Lines{"A.background", "A.resume", "A.startup"}));
}

// ---- pausing and resuming ----------------------------------------------------

TEST_F(StepQueueRunTest, PauseBetweenPassesStopsAtOnceAndResumeGoesOn) {
    auto* clock = InstallClock();
    for (const char* name : {"A", "B", "C"}) AddStep(name)->work = [clock] { clock->Advance(0.6); };
    Start();
    // A and B have used up the first pass and nothing is in progress, so the queue goes straight
    // to Paused without a Pausing event.
    queue->PauseExecution();
    EXPECT_EQ(queue->CurrentState(), State::Paused);
    halvorn_test::RunFrames(2);
    EXPECT_EQ(Runs().size(), 2u);

    queue->ResumeExecution();
    EXPECT_EQ(Runs().size(), 3u);
    EXPECT_EQ(Events(),
              (Lines{"queue Running", "step A Executing", "step A Finished", "step B Executing", "step B Finished",
                     "queue Paused", "queue Running", "step C Executing", "step C Finished", "queue Finished"}));
}

TEST_F(StepQueueRunTest, PauseWithAStepInProgressWaitsForIt) {
    auto* a = AddStep("A");
    a->async = true;
    auto* b = AddStep("B", {a});
    Start();
    // With A in progress the queue can only reach Pausing; it becomes Paused in the frame that
    // collects A, and B is held back although its dependency is now done.
    queue->PauseExecution();
    EXPECT_EQ(queue->CurrentState(), State::Pausing);
    halvorn_test::RunFrames(2);
    EXPECT_EQ(queue->CurrentState(), State::Pausing);

    a->completed = true;
    halvorn_test::RunFrames(1);
    EXPECT_EQ(queue->CurrentState(), State::Paused);
    EXPECT_EQ(b->runs, 0);

    queue->ResumeExecution();
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);
}

// Collecting A ends the run, as no other step is left, so Finished wins over Paused and no Paused
// event is raised.
TEST_F(StepQueueRunTest, RunThatFinishesWhilePausingStaysFinished) {
    auto* a = AddStep("A");
    a->async = true;
    Start();
    queue->PauseExecution();
    a->completed = true;
    halvorn_test::RunFrames(1);

    EXPECT_EQ(queue->CurrentState(), State::Finished);
    EXPECT_EQ(queue->StartExecutionArgs(), nullptr);
    EXPECT_EQ(Events(),
              (Lines{"queue Running", "step A Executing", "queue Pausing", "step A Finished", "queue Finished"}));
    halvorn_test::ExpectError(
        "Trying to resume Lifecycle (Halvorn.Util.ExecutionStepQueue) when not in Pausing or Paused states.");
    queue->ResumeExecution();
    EXPECT_EQ(a->runs, 1);
}

// Each refused call is tried in a different state, with its error announced first. The final event
// list shows that none of them changed the run.
TEST_F(StepQueueRunTest, PauseAndResumeInTheWrongStateAreLoggedAndIgnored) {
    auto* a = AddStep("A");
    a->async = true;
    halvorn_test::ExpectError("Trying to pause Lifecycle (Halvorn.Util.ExecutionStepQueue) when not in Running state.");
    queue->PauseExecution();  // Ready
    Start();
    halvorn_test::ExpectError(
        "Trying to resume Lifecycle (Halvorn.Util.ExecutionStepQueue) when not in Pausing or Paused states.");
    queue->ResumeExecution();  // Running
    EXPECT_EQ(queue->CurrentState(), State::Running);
    a->completed = true;
    halvorn_test::RunFrames(1);
    halvorn_test::ExpectError("Trying to pause Lifecycle (Halvorn.Util.ExecutionStepQueue) when not in Running state.");
    queue->PauseExecution();  // Finished
    EXPECT_EQ(queue->CurrentState(), State::Finished);
    EXPECT_EQ(Events(), (Lines{"queue Running", "step A Executing", "step A Finished", "queue Finished"}));
}

TEST_F(StepQueueRunTest, StepAndQueueEventsCarrySteadyTimesThatAWallClockChangeLeavesAlone) {
    // A cast to a reference throws if the application's clock is of another type, so the test
    // cannot go on with the wrong clock.
    auto& clock = dynamic_cast<engine::VirtualClock&>(engine::Application::Get().GetClock());
    auto* a = AddStep("A");
    a->work = [&] {
        clock.ShiftWallClock(-3600);  // a time sync during the step
        clock.Advance(0.25);
    };
    std::vector<StepQueueStateChangedEventArgs> queueEvents;
    queue->StepQueueStateChanged.Add(
        [&](ExecutionStepQueue&, const StepQueueStateChangedEventArgs& args) { queueEvents.push_back(args); });
    Start();

    const auto seconds = [](auto duration) { return std::chrono::duration<double>(duration).count(); };
    ASSERT_EQ(stepEvents.size(), 2u);
    EXPECT_EQ(stepEvents[0].SteadyFinishTime, SteadyTimePoint::min());
    // By wall clock the step ends before it began, 0.25 - 3600 = -3599.75 seconds; the steady
    // times show the 0.25 seconds that passed.
    EXPECT_NEAR(seconds(stepEvents[1].FinishTime - stepEvents[1].StartTime), 0.25 - 3600, 1e-6);
    EXPECT_NEAR(seconds(stepEvents[1].SteadyFinishTime - stepEvents[1].SteadyStartTime), 0.25, 1e-6);
    ASSERT_EQ(queueEvents.size(), 2u);
    EXPECT_NEAR(seconds(queueEvents[1].SteadyTime - queueEvents[0].SteadyTime), 0.25, 1e-6);
    // Nothing advances the clock between the queue's start and A's, so both events carry the same
    // steady time.
    EXPECT_EQ(queueEvents[0].SteadyTime, stepEvents[0].SteadyStartTime);
}

}  // namespace
}  // namespace steps_test
