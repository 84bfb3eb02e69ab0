// Pool-thread steps: their events wait for the next main-thread pass and
// arrive on the main thread, step events first; their in-progress limit; and
// a throwing pool step, whose error is raised again on the main thread.
#include <gtest/gtest.h>

#include <stdexcept>

#include "StepTestKit.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace steps_test {
namespace {

using Lines = std::vector<std::string>;
using State = ExecutionStepQueue::State;

class StepQueueThreadsTest : public QueueTest {
public:
    TestStep* AddPoolStep(const std::string& name, std::vector<ExecutionStep*> dependencies = {}) {
        auto* step = AddStep(name, std::move(dependencies));
        step->mainThread = false;
        return step;
    }
    // Pool work held until the start's own pass is over, so that what the
    // pool raises waits for a later pass.
    std::shared_ptr<std::latch> gate = std::make_shared<std::latch>(1);
};

TEST_F(StepQueueThreadsTest, PoolEventsWaitForTheNextMainThreadPass) {
    auto* pool = AddPoolStep("P");
    pool->work = [gate = gate] { gate->wait(); };
    Start();
    gate->count_down();
    DrainPool();
    EXPECT_EQ(pool->runs, 1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);
    // The start's pass may have delivered the Executing event raised before
    // the gate opened; what the pool raised later is still held back.
    const auto early = Events();
    EXPECT_TRUE(early == Lines{"queue Running"} || early == (Lines{"queue Running", "step P Executing"}));

    halvorn_test::RunFrames(1);
    EXPECT_EQ(Events(), (Lines{"queue Running", "step P Executing", "step P Finished", "queue Finished"}));
    EXPECT_EQ(offMainThreadHandlers, 0);
    ASSERT_EQ(stepEvents.size(), 2u);
    EXPECT_NE(pool->executionThread, 1);
    EXPECT_EQ(stepEvents[0].ExecutionThread, pool->executionThread);
    EXPECT_EQ(stepEvents[1].ExecutionThread, pool->executionThread);
}

TEST_F(StepQueueThreadsTest, MainThreadStepsAfterPoolStepsRecordThreadOne) {
    auto* pool = AddPoolStep("P");
    auto* main = AddStep("M", {pool});
    Start();
    ASSERT_TRUE(SpinUntil([&] { return queue->CurrentState() == State::Finished || pool->runs == 1; }));
    DrainPool();
    for (int frame = 0; frame < 100 && queue->CurrentState() != State::Finished; ++frame) halvorn_test::RunFrames(1);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(main->executionThread, 1);
    EXPECT_EQ(Events(), (Lines{"queue Running", "step P Executing", "step P Finished", "step M Executing",
                               "step M Finished", "queue Finished"}));
    ASSERT_EQ(stepEvents.size(), 4u);
    EXPECT_EQ(stepEvents[2].ExecutionThread, 1);
    EXPECT_EQ(offMainThreadHandlers, 0);
}

TEST_F(StepQueueThreadsTest, PoolStepsInProgressAreLimited) {
    std::vector<TestStep*> steps;
    for (int i = 0; i < 6; ++i) {
        steps.push_back(AddPoolStep("P" + std::to_string(i)));
        steps.back()->async = true;
    }
    auto started = [&] {
        int total = 0;
        for (auto* step : steps) total += step->runs;
        return total;
    };
    Start();
    ASSERT_TRUE(SpinUntil([&] { return started() == 4; }));
    halvorn_test::RunFrames(3);
    DrainPool();
    EXPECT_EQ(started(), 4);

    steps[1]->completed = true;
    halvorn_test::RunFrames(1);
    ASSERT_TRUE(SpinUntil([&] { return started() == 5; }));
    DrainPool();
    EXPECT_EQ(started(), 5);
    EXPECT_EQ(steps[4]->runs, 1);  // list order decides who gets the free slot

    for (auto* step : steps) step->completed = true;
    for (int frame = 0; frame < 100 && queue->CurrentState() != State::Finished; ++frame) {
        halvorn_test::RunFrames(1);
        DrainPool();
    }
    EXPECT_EQ(queue->CurrentState(), State::Finished);
    for (auto* step : steps) EXPECT_EQ(step->runs, 1) << step->StepName;
}

TEST_F(StepQueueThreadsTest, ThrowingPoolStepIsRaisedOnTheMainThreadAndItsDependentsRun) {
    auto* pool = AddPoolStep("P");
    pool->work = [gate = gate] {
        gate->wait();
        throw std::runtime_error("P broke on the pool");
    };
    auto* after = AddStep("M", {pool});
    Start();
    gate->count_down();
    DrainPool();
    EXPECT_EQ(queue->CurrentState(), State::Running);  // a pool pass never collects a faulted task

    halvorn_test::ExpectError("P broke on the pool");
    halvorn_test::RunFrames(1);
    EXPECT_EQ(after->runs, 0);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(after->runs, 1);
    EXPECT_EQ(Events(), (Lines{"queue Running", "step P Executing", "step P FinishedWithException", "step M Executing",
                               "step M Finished", "queue Finished"}));
    EXPECT_EQ(offMainThreadHandlers, 0);
}

TEST_F(StepQueueThreadsTest, FaultedPoolStepsAreRaisedOnePerPassOldestFirst) {
    for (const char* name : {"P", "Q"}) {
        AddPoolStep(name)->work = [gate = gate, name] {
            gate->wait();
            throw std::runtime_error(std::string(name) + " broke on the pool");
        };
    }
    Start();
    gate->count_down();
    DrainPool();
    auto failed = [&] {
        Lines names;
        for (const auto& e : stepEvents)
            if (e.StepState == StepStateChangedEventArgs::State::FinishedWithException)
                names.push_back(e.ExecutionStep->StepName);
        return names;
    };

    halvorn_test::ExpectError("P broke on the pool");
    halvorn_test::RunFrames(1);
    EXPECT_EQ(failed(), (Lines{"P"}));
    halvorn_test::ExpectError("Q broke on the pool");
    halvorn_test::RunFrames(1);
    EXPECT_EQ(failed(), (Lines{"P", "Q"}));
    halvorn_test::RunFrames(1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);
}

TEST_F(StepQueueThreadsTest, LeftOverCompletionFlagDoesNotFinishAStepBeforeItHasRun) {
    // The flag still says done from an earlier run; until its execute call
    // has returned, the step must still hold back its dependents.
    auto* pool = AddPoolStep("P");
    pool->async = true;
    pool->completed = true;
    pool->work = [gate = gate] { gate->wait(); };
    auto* after = AddStep("M", {pool});
    Start();
    halvorn_test::RunFrames(3);
    EXPECT_EQ(after->runs, 0);

    gate->count_down();
    DrainPool();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(after->runs, 1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);
}

TEST_F(StepQueueThreadsTest, RestartCancelsPoolStepsThatHaveNotBegun) {
    // Every worker is kept busy, so the pool step's task waits in the pool's
    // queue until the restart has cancelled it.
    auto& pool = engine::ThreadPool::Shared();
    auto workersBusy = std::make_shared<std::latch>(1);
    for (unsigned i = 0; i < pool.WorkerCount(); ++i) pool.Run([workersBusy](std::stop_token) { workersBusy->wait(); });
    auto* early = AddPoolStep("Early");
    Start();

    auto* late = AddStep("Late");
    queue->ExecutionSteps = {engine::Ref<ExecutionStep>(late)};
    Start(StartExecutionArgs("again"));
    workersBusy->count_down();
    DrainPool();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(early->runs, 0);
    EXPECT_EQ(late->runs, 1);
    EXPECT_EQ(queue->CurrentState(), State::Finished);
    EXPECT_EQ(Events(), (Lines{"queue Running", "step Late Executing", "step Late Finished", "queue Finished"}));
}

}  // namespace
}  // namespace steps_test
