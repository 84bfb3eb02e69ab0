// Random dependency graphs of main-thread and pool steps, synchronous and
// asynchronous, with short random sleeps on the pool: every step runs exactly
// once, never before what it waits for has completed, every handler runs on
// the main thread, and the run always finishes. The graphs come from a fixed
// seed; only the threads' timing varies from run to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "StepTestKit.h"
#include "halvorn_test/Fixtures.h"

namespace steps_test {
namespace {

class StressStep : public ExecutionStep, public IStartupStep {
public:
    bool onPool = false;
    bool isAsync = false;
    int pollsBeforeDone = 0;
    int sleepMicroseconds = 0;
    std::vector<StressStep*> waitsFor;  // in the run's order (reversed graphs reversed)
    std::atomic<int>* violations = nullptr;

    std::atomic<int> runs{0};
    std::atomic<bool> done{false};

    bool StartupRequireMainThreadExecution() override { return !onPool; }
    bool StartupIsAsyncExecution() override { return isAsync; }
    bool StartupIsAsyncExecutionCompleted() override {
        if (runs.load() == 0) return false;
        if (_polls.fetch_add(1) < pollsBeforeDone) return false;
        done = true;
        return true;
    }
    void StartupExecution(ExecutionStepQueue&, ExecutionMetadata*) override {
        ++runs;
        for (auto* other : waitsFor)
            if (!other->done) ++*violations;
        if (sleepMicroseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(sleepMicroseconds));
        if (!isAsync) done = true;
    }

private:
    std::atomic<int> _polls{0};
};

TEST_F(QueueTest, RandomGraphsRunEveryStepOnceAfterItsDependencies) {
    std::mt19937 random(20261226);
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    for (int graph = 0; graph < 300; ++graph) {
        SCOPED_TRACE("graph " + std::to_string(graph));
        Rebuild();
        std::atomic<int> violations{0};
        const int count = between(1, 16);
        const bool reverse = chance(0.3);
        std::vector<StressStep*> steps;
        for (int i = 0; i < count; ++i) {
            auto* step = AddStepOf<StressStep>("S" + std::to_string(i));
            step->onPool = chance(0.5);
            step->isAsync = chance(0.3);
            step->pollsBeforeDone = between(0, 3);
            step->sleepMicroseconds = step->onPool ? between(0, 200) : 0;
            step->violations = &violations;
            for (auto* earlier : steps) {
                if (!chance(0.25)) continue;
                Depend(step, {earlier});
                (reverse ? earlier->waitsFor : step->waitsFor).push_back(reverse ? step : earlier);
            }
            steps.push_back(step);
        }
        std::shuffle(queue->ExecutionSteps.begin(), queue->ExecutionSteps.end(), random);

        StartExecutionArgs args("startup");
        args.RunReverseDependencyOrder = reverse;
        args.MaxConcurrentMainThreadExecutions = between(1, 3);
        args.MaxConcurrentBackgroundThreadExecutions = between(1, 4);
        Start(args);
        // Pool steps need the pool's threads, which a loaded machine may keep waiting.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (queue->CurrentState() != ExecutionStepQueue::State::Finished &&
               std::chrono::steady_clock::now() < deadline) {
            halvorn_test::RunFrames(1);
            std::this_thread::yield();
        }
        ASSERT_EQ(queue->CurrentState(), ExecutionStepQueue::State::Finished);
        DrainPool();
        halvorn_test::RunFrames(1);  // delivers what the pool raised last

        EXPECT_EQ(violations, 0);
        for (auto* step : steps) EXPECT_EQ(step->runs, 1) << step->StepName;
        EXPECT_EQ(stepEvents.size(), 2u * steps.size());
        EXPECT_EQ(offMainThreadHandlers, 0);
        const auto lines = Events();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "queue Running");
        EXPECT_EQ(lines.back(), "queue Finished");
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace steps_test
