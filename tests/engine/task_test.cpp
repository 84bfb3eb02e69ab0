/*
 * Exercises coroutine tasks without real time: a task runs as soon as it is called, stops at its
 * first unfinished wait, and goes on only when the test moves things along. Timed waits advance
 * through Frames, while pool work comes back to the main thread through DrainUntilDone. Most tests
 * write each step into a journal and compare it with the expected order. The timers are shared by
 * all tests, so the fixture resets them before each one and demands that no wait is pending after
 * it.
 */
#include "engine/tasks/Task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using Journal = std::vector<std::string>;
using engine::Task;

class TaskTest : public testing::Test {
protected:
    void SetUp() override {
        // Makes the thread running the test the main thread, which the pool tests recognise by the
        // id 1.
        engine::MarkMainThread();
        engine::TaskTimers::Reset();
    }
    // A test must see its waits through or cancel them, or it fails here even if its own checks
    // passed.
    void TearDown() override { EXPECT_EQ(engine::TaskTimers::PendingCount(), 0u) << "a wait was left behind"; }

    // Pool work ends on a worker; its awaiter resumes when the main thread
    // drains the dispatcher, so drain until the task is done.
    template <class T>
    static void DrainUntilDone(const Task<T>& task) {
        // Gives up after 20,000 rounds, at least four seconds of sleeping, so a task that never
        // ends fails the test instead of hanging it.
        for (int i = 0; i < 20000 && !task.IsDone(); ++i) {
            engine::MainThreadDispatcher::Drain();
            if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // A failed ASSERT returns only from this helper; the calling test still carries on with
        // its next line.
        ASSERT_TRUE(task.IsDone());
    }
    // Thirty steps make one second, so a wait of 0.1 s takes three frames and one of 0.5 s takes
    // fifteen.
    static void Frames(int count, double step = 1.0 / 30.0) {
        for (int i = 0; i < count; ++i) engine::TaskTimers::Advance(step);
    }
};

// Never suspends, so the task is already finished when the caller receives it.
Task<int> Answer(Journal& journal) {
    journal.push_back("answer");
    co_return 42;
}

// The name is taken by value so that the coroutine keeps its own copy across the wait; the
// caller's temporary is gone by then. The journal is only referenced and must outlive the task.
Task<int> AfterDelay(Journal& journal, std::string name, double seconds, int value) {
    journal.push_back(name + " starts");
    co_await engine::Delay(seconds);
    journal.push_back(name + " ends");
    co_return value;
}

// The co_await is what makes this a coroutine, so the exception is stored in the task rather than
// thrown at the caller.
Task<int> FailsAfter(double seconds, std::string message) {
    co_await engine::Delay(seconds);
    throw std::runtime_error(message);
}

TEST_F(TaskTest, StartsAtOnceAndRunsToItsFirstSuspension) {
    Journal journal;
    auto task = AfterDelay(journal, "t", 0.5, 7);
    EXPECT_EQ(journal, (Journal{"t starts"}));
    EXPECT_FALSE(task.IsDone());
    Frames(15);
    EXPECT_EQ(journal, (Journal{"t starts", "t ends"}));
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(task.Result(), 7);
}

TEST_F(TaskTest, AwaitsAnotherTaskFinishedOrPending) {
    Journal journal;
    // The journal is a parameter, not a capture. The lambda object dies at the end of this
    // statement while the coroutine lives on, so a capture would dangle; the other coroutine
    // lambdas in these tests avoid captures for the same reason.
    auto outer = [](Journal& j) -> Task<int> {
        const int ready = co_await Answer(j);
        const int later = co_await AfterDelay(j, "inner", 0.1, 8);
        j.push_back("outer got " + std::to_string(ready + later));
        co_return ready + later;
    }(journal);
    EXPECT_EQ(journal, (Journal{"answer", "inner starts"}));
    // Three frames cover the inner 0.1 s wait. The outer task resumes within the same advance and
    // adds 42 + 8 = 50.
    Frames(3);
    EXPECT_EQ(journal, (Journal{"answer", "inner starts", "inner ends", "outer got 50"}));
    EXPECT_EQ(outer.Result(), 50);
}

TEST_F(TaskTest, ErrorReachesTheAwaiter) {
    Journal journal;
    auto outer = [](Journal& j) -> Task<void> {
        try {
            // The inner task's exception is rethrown at the co_await. As it is caught here, the
            // outer task ends normally and is not faulted.
            co_await FailsAfter(0.1, "inner failed");
            j.push_back("not reached");
        } catch (const std::runtime_error& e) {
            j.push_back(std::string("caught ") + e.what());
        }
    }(journal);
    Frames(3);
    EXPECT_EQ(journal, (Journal{"caught inner failed"}));
    EXPECT_TRUE(outer.IsDone());
    EXPECT_FALSE(outer.IsFaulted());
}

TEST_F(TaskTest, UncaughtErrorFaultsEachAwaiterInTurn) {
    auto outer = []() -> Task<int> { co_return co_await FailsAfter(0.05, "deep"); }();
    Frames(2);
    ASSERT_TRUE(outer.IsFaulted());
    // Result() rethrows the stored exception with its original type, even though it has passed
    // through two tasks.
    EXPECT_THROW(outer.Result(), std::runtime_error);
    EXPECT_EQ(engine::DescribeException(outer.Exception()), "deep");
}

TEST_F(TaskTest, ResultBeforeTheEndIsAProgrammingError) {
    Journal journal;
    auto task = AfterDelay(journal, "t", 1, 1);
    // Asking too early throws but leaves the task unharmed: it still ends on time and gives its
    // value.
    EXPECT_THROW(task.Result(), std::logic_error);
    Frames(30);
    EXPECT_EQ(task.Result(), 1);
}

// One wait and the number of frames it must outlast. At 30 frames a second, 0.5 s is due on frame
// 15, so 14 pass first; 0.01 s is already due on the first.
struct DelayCase {
    double seconds;
    int framesBefore;  // frames of 1/30 s that end without the wait ending
};

// A wait ends on the first frame at or after its time, even where the sum of
// frame steps drifts just below it.
TEST_F(TaskTest, DelayEndsOnTheFirstFrameAtOrAfterItsTime) {
    const std::vector<DelayCase> cases = {{1.0, 29}, {0.5, 14}, {0.01, 0}, {2.0, 59}};
    // The clock is not reset between cases, so the later waits start from a time that is itself a
    // sum of many frame steps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto task = engine::Delay(c.seconds);
        Frames(c.framesBefore);
        EXPECT_FALSE(task.IsDone());
        Frames(1);
        EXPECT_TRUE(task.IsDone());
    }
}

TEST_F(TaskTest, DelayOfZeroOrLessEndsAtOnce) {
    // Such a wait is finished when it is returned, with no frame in between.
    for (double seconds : {0.0, -1.0}) EXPECT_TRUE(engine::Delay(seconds).IsDone());
}

TEST_F(TaskTest, DelaysEndInTimeOrderThenStartOrder) {
    Journal journal;
    std::vector<Task<int>> tasks;
    tasks.push_back(AfterDelay(journal, "c", 0.3, 0));
    tasks.push_back(AfterDelay(journal, "a", 0.1, 0));
    tasks.push_back(AfterDelay(journal, "b1", 0.2, 0));
    tasks.push_back(AfterDelay(journal, "b2", 0.2, 0));
    // Drops the "starts" entries so that only the order of the endings is compared.
    journal.clear();
    engine::TaskTimers::Advance(1.0);  // all are due in the same advance
    // Due time decides first (0.1, 0.2, 0.2, 0.3), although "c" was started before the others. For
    // b1 and b2, due at the same time, the order of starting decides.
    EXPECT_EQ(journal, (Journal{"a ends", "b1 ends", "b2 ends", "c ends"}));
}

TEST_F(TaskTest, ResumesOnTheMainThreadAfterPoolWork) {
    std::vector<int> ids;
    auto task = [](std::vector<int>& out) -> Task<void> {
        // The four entries are the thread before any wait, the worker that ran the job, and the
        // thread after each of the two waits. Only the second may differ from the main thread.
        out.push_back(engine::CurrentThreadId());
        out.push_back(co_await engine::RunOnPool([] { return engine::CurrentThreadId(); }));
        out.push_back(engine::CurrentThreadId());
        co_await engine::RunOnPool([] {});
        out.push_back(engine::CurrentThreadId());
    }(ids);
    DrainUntilDone(task);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_NE(ids[1], 1);
    EXPECT_EQ(ids[2], 1);
    EXPECT_EQ(ids[3], 1);
}

TEST_F(TaskTest, PoolWorkFailureIsRethrownInTheAwaiterOnTheMainThread) {
    std::string caught;
    int threadId = 0;
    auto task = [](std::string& message, int& id) -> Task<void> {
        try {
            // The return type is spelled out because a lambda that only throws would be deduced as
            // void, and this test wants pool work that should have given a value.
            co_await engine::RunOnPool([]() -> int { throw std::runtime_error("pool work failed"); });
        } catch (const std::runtime_error& e) {
            message = e.what();
            id = engine::CurrentThreadId();
        }
    }(caught, threadId);
    DrainUntilDone(task);
    EXPECT_EQ(caught, "pool work failed");
    EXPECT_EQ(threadId, 1);
}

// The tasks end in the order fast, mid, slow, yet the results must stand in the order the tasks
// were passed: 1, 2, 3.
TEST_F(TaskTest, WhenAllGivesResultsInTaskOrder) {
    Journal journal;
    std::vector<Task<int>> tasks;
    tasks.push_back(AfterDelay(journal, "slow", 0.3, 1));
    tasks.push_back(AfterDelay(journal, "fast", 0.1, 2));
    tasks.push_back(AfterDelay(journal, "mid", 0.2, 3));
    auto all = engine::WhenAll(std::move(tasks));
    Frames(10);
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, WhenAllGathersEveryFailureAfterAllEnded) {
    Journal journal;
    std::vector<Task<int>> tasks;
    tasks.push_back(FailsAfter(0.1, "first"));
    tasks.push_back(AfterDelay(journal, "ok", 0.3, 5));
    tasks.push_back(FailsAfter(0.2, "second"));
    auto all = engine::WhenAll(std::move(tasks));
    // Five frames are about 0.17 s, enough for "first" to fail. The combined task must not end on
    // that failure, but wait until "ok" is done at 0.3 s.
    Frames(5);
    EXPECT_FALSE(all.IsDone());  // still waiting for "ok"
    Frames(5);
    ASSERT_TRUE(all.IsFaulted());
    // Caught by hand rather than with EXPECT_THROW, so that the joined message and the list of
    // single errors can be examined. The task that succeeded adds nothing to either.
    try {
        all.Result();
        FAIL() << "no AggregateError";
    } catch (const engine::AggregateError& e) {
        EXPECT_STREQ(e.what(), "first; second");
        ASSERT_EQ(e.Errors().size(), 2u);
        EXPECT_EQ(engine::DescribeException(e.Errors()[1]), "second");
    }
}

TEST_F(TaskTest, WhenAllOfVoidTasksAndOfNone) {
    std::vector<Task<void>> tasks;
    tasks.push_back(engine::Delay(0.1));
    tasks.push_back(engine::Delay(0.05));
    auto all = engine::WhenAll(std::move(tasks));
    EXPECT_FALSE(all.IsDone());
    Frames(3);
    EXPECT_TRUE(all.IsDone());
    EXPECT_FALSE(all.IsFaulted());
    // With no tasks there is nothing to wait for, so the result is finished at once instead of
    // pending for ever.
    EXPECT_TRUE(engine::WhenAll(std::vector<Task<int>>{}).IsDone());
}

// WaitFor needs no more from an operation than an IsDone() it can poll; the test flips the flag by
// hand.
struct FakeOperation {
    bool done = false;
    bool IsDone() const { return done; }
};

TEST_F(TaskTest, WaitForPollsTheOperationOncePerFrame) {
    FakeOperation operation;
    Journal journal;
    auto task = [](FakeOperation& op, Journal& j) -> Task<void> {
        co_await engine::WaitFor(op);
        j.push_back("operation done");
    }(operation, journal);
    Frames(3);
    EXPECT_TRUE(journal.empty());
    operation.done = true;
    EXPECT_TRUE(journal.empty());  // noticed on the next frame, not before
    Frames(1);
    EXPECT_EQ(journal, (Journal{"operation done"}));
    EXPECT_TRUE(task.IsDone());
}

TEST_F(TaskTest, WaitForAnotherTask) {
    auto inner = engine::Delay(0.1);
    // WaitFor polls the task through a const reference and does not take it over, so the inner
    // task has to stay alive until the outer one ends.
    auto outer = [](const Task<void>& waited) -> Task<void> { co_await engine::WaitFor(waited); }(inner);
    Frames(3);
    EXPECT_TRUE(inner.IsDone());
    Frames(1);  // polled after the timers of the same frame, or on the next
    EXPECT_TRUE(outer.IsDone());
}

TEST_F(TaskTest, FireAndForgetLogsItsFailure) {
    engine::FireAndForget(FailsAfter(0.1, "kaboom"));
    // The task starts before this line but fails only on the third frame, so the expectation is
    // still in place in time.
    halvorn_test::ExpectError("A fire-and-forget task failed: kaboom");
    Frames(3);
}

TEST_F(TaskTest, FireAndForgetOfAnAlreadyFailedTaskLogsAtOnce) {
    // Here the expectation must come first, because the task has already failed when FireAndForget
    // receives it.
    halvorn_test::ExpectError("A fire-and-forget task failed: early");
    engine::FireAndForget([]() -> Task<void> {
        throw std::runtime_error("early");
        // Never reached, but without a co_return the lambda would be a plain function and the
        // exception would escape to the test.
        co_return;
    }());
}

// The handle owns a share of the frame: dropping it while the task waits lets
// the task run on, and the frame is freed once it ends (ASan checks the rest).
TEST_F(TaskTest, DroppedHandleKeepsTheTaskRunningThenFreesIt) {
    Journal journal;
    halvorn_test::LifetimeCounter::live = 0;
    {
        auto task = [](Journal& j) -> Task<void> {
            halvorn_test::LifetimeCounter alive;
            co_await engine::Delay(0.1);
            j.push_back("finished");
        }(journal);
    }
    // The counter object is a local of the coroutine, so a live count of 1 means that the
    // suspended frame still exists, and 0 later means that it was freed.
    EXPECT_EQ(halvorn_test::LifetimeCounter::live, 1);
    Frames(3);
    EXPECT_EQ(journal, (Journal{"finished"}));
    EXPECT_EQ(halvorn_test::LifetimeCounter::live, 0);
}

TEST_F(TaskTest, MoveOnlyResults) {
    auto make = []() -> Task<std::unique_ptr<int>> {
        co_await engine::Delay(0.05);
        co_return std::make_unique<int>(9);
    };
    // The maker is passed by value, so a copy lives in the coroutine's frame for as long as the
    // task it created needs it.
    auto outer = [](auto maker) -> Task<int> {
        std::unique_ptr<int> value = co_await maker();
        co_return *value;
    }(make);
    Frames(2);
    EXPECT_EQ(outer.Result(), 9);
}

TEST_F(TaskTest, AwaitingByTwoCoroutinesAtOnceIsRefused) {
    auto shared = engine::Delay(0.1);
    // The first awaiter holds the only place a pending task has. The second gets a logic_error
    // inside its own coroutine, seen through its Result(), and the first still finishes
    // undisturbed.
    auto first = [](Task<void>& t) -> Task<void> { co_await t; }(shared);
    auto second = [](Task<void>& t) -> Task<void> { co_await t; }(shared);
    EXPECT_THROW(second.Result(), std::logic_error);
    Frames(3);
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(first.IsFaulted());
}

}  // namespace

namespace {

// Between tests the engine resets the timers: every waiting task unwinds with
// TaskCancelled, so nothing is left suspended (and nothing leaks).
TEST_F(TaskTest, ResetCancelsEveryWaitAndFreesDetachedTasks) {
    halvorn_test::LifetimeCounter::live = 0;
    Journal journal;
    // Its flag is never set, so only the reset can end the wait on it.
    FakeOperation never;
    auto held = [](Journal& j) -> Task<void> {
        try {
            co_await engine::Delay(10);
        } catch (const engine::TaskCancelled&) {
            j.push_back("held cancelled");
            // Rethrowing makes the task end as faulted with TaskCancelled. The parent below
            // swallows the exception instead, and so ends without a fault.
            throw;
        }
    }(journal);
    auto parent = [](Journal& j, FakeOperation& op) -> Task<void> {
        try {
            // The wait sits one task further down, so the cancellation has to travel through the
            // inner task before the parent sees it.
            co_await [](FakeOperation& o) -> Task<void> { co_await engine::WaitFor(o); }(op);
        } catch (const engine::TaskCancelled&) {
            j.push_back("parent saw cancel");
        }
    }(journal, never);
    engine::FireAndForget([]() -> Task<void> {
        halvorn_test::LifetimeCounter alive;
        co_await engine::Delay(5);
    }());
    EXPECT_EQ(halvorn_test::LifetimeCounter::live, 1);

    // Both journal entries are there as soon as this call returns, so the waiting coroutines are
    // resumed and unwound inside it, with no frame needed.
    engine::TaskTimers::Reset();
    EXPECT_EQ(journal, (Journal{"held cancelled", "parent saw cancel"}));
    EXPECT_TRUE(held.IsFaulted());
    EXPECT_THROW(held.Result(), engine::TaskCancelled);
    EXPECT_TRUE(parent.IsDone());
    EXPECT_FALSE(parent.IsFaulted());
    // The detached task's local has been destroyed, which shows that unwinding freed its frame
    // too. The clock also starts again at 0.
    EXPECT_EQ(halvorn_test::LifetimeCounter::live, 0);
    EXPECT_EQ(engine::TaskTimers::Now(), 0);
}

}  // namespace
