/*
 * Exercises thread numbering, the queue of work for the main thread, and the worker pool, all with
 * real threads. Id 1 belongs to the thread that marked itself last, so tests that compare ids mark
 * their own thread first. Posted work waits in the queue until Drain runs it on the calling
 * thread. Pool work is followed through its task, from Pending through Running to Completed,
 * Faulted or Cancelled, with continuations at the end. Promises, not sleeps, force the order of
 * events between threads.
 */
#include "engine/threads/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/threads/ThreadPool.h"
#include "halvorn_test/LogCapture.h"

namespace {

int IdOnNewThread() {
    int id = 0;
    std::thread([&] { id = engine::CurrentThreadId(); }).join();
    return id;
}

TEST(Threads, MainIsOneOthersDifferAndKeepTheirNumber) {
    engine::MarkMainThread();
    EXPECT_EQ(engine::CurrentThreadId(), 1);
    EXPECT_TRUE(engine::IsMainThread());

    int first = 0, again = 0;
    bool workerIsMain = true;
    std::thread([&] {
        first = engine::CurrentThreadId();
        again = engine::CurrentThreadId();
        workerIsMain = engine::IsMainThread();
    }).join();
    EXPECT_GT(first, 1);
    EXPECT_EQ(first, again);
    EXPECT_FALSE(workerIsMain);
    // The first worker has ended by now, and its number is still not handed to the next thread.
    EXPECT_NE(IdOnNewThread(), first);
}

TEST(Threads, MarkingAnotherThreadMovesIdOne) {
    engine::MarkMainThread();
    int workerId = 0;
    std::promise<void> marked, checked;
    std::thread worker([&] {
        engine::MarkMainThread();
        workerId = engine::CurrentThreadId();
        marked.set_value();
        // The worker stays alive until the main thread has made its checks, so id 1 has a living
        // owner while they run.
        checked.get_future().wait();
    });
    marked.get_future().wait();
    EXPECT_EQ(workerId, 1);
    EXPECT_NE(engine::CurrentThreadId(), 1);
    checked.set_value();
    worker.join();
    // Takes id 1 back, since the mark outlives this test and later ones in the process may compare
    // against it.
    engine::MarkMainThread();
    EXPECT_EQ(engine::CurrentThreadId(), 1);
}

TEST(MainThreadDispatcher, RunsPostsFromAnyThreadOnTheMainThreadInOrder) {
    engine::MarkMainThread();
    std::vector<std::string> ran;
    std::vector<int> threadIds;
    std::thread([&] {
        // The loop index is captured by value because the work runs after the loop, and even its
        // thread, has ended; ran and threadIds outlive the drain.
        for (int i = 0; i < 3; ++i)
            engine::MainThreadDispatcher::Post([&, i] {
                ran.push_back("w" + std::to_string(i));
                threadIds.push_back(engine::CurrentThreadId());
            });
    }).join();
    EXPECT_TRUE(ran.empty());  // nothing runs before the drain
    EXPECT_TRUE(engine::MainThreadDispatcher::HasPending());
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"w0", "w1", "w2"}));
    EXPECT_EQ(threadIds, (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(engine::MainThreadDispatcher::HasPending());
}

TEST(MainThreadDispatcher, FailingItemIsLoggedAndTheRestStillRun) {
    std::vector<std::string> ran;
    engine::MainThreadDispatcher::Post([&] { ran.push_back("a"); });
    // The exception must not escape Drain, or the items behind it would stay queued.
    engine::MainThreadDispatcher::Post([] { throw std::runtime_error("boom"); });
    engine::MainThreadDispatcher::Post([&] {
        ran.push_back("b");
        // Posted while draining: runs in the same drain.
        engine::MainThreadDispatcher::Post([&] { ran.push_back("nested"); });
    });
    halvorn_test::ExpectError("Main-thread work failed: boom");
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "nested"}));
}

// Holds the only worker of a one-thread pool until released, so later tasks
// are surely still queued.
class BlockedPool : public testing::Test {
protected:
    void SetUp() override {
        _blocker = _pool->Run([this](std::stop_token) {
            _started.set_value();
            _release.get_future().wait();
        });
        // Waits until the worker is really inside the blocker; with the blocker merely queued, the
        // worker could still be idle when the test body starts.
        _started.get_future().wait();
    }
    void TearDown() override { Release(); }
    // May be called by the test and again by TearDown. The flag makes the second call do nothing,
    // because a second set_value on the same promise throws. Waiting for the blocker means the
    // worker is done with the promises before they are destroyed, which happens before the pool
    // goes.
    void Release() {
        if (_released) return;
        _released = true;
        _release.set_value();
        _blocker->Wait();
    }

    std::unique_ptr<engine::ThreadPool> _pool = std::make_unique<engine::ThreadPool>(1);

private:
    std::shared_ptr<engine::PoolTask> _blocker;
    std::promise<void> _started, _release;
    bool _released = false;
};

TEST_F(BlockedPool, TaskCancelledBeforeItBeginsNeverBegins) {
    std::stop_source stop;
    std::atomic<bool> began{false};
    auto task = _pool->Run([&](std::stop_token) { began = true; }, stop.get_token());
    EXPECT_EQ(task->Status(), engine::PoolTaskStatus::Pending);
    // Stopped while still queued, so the task ends Cancelled and carries no exception.
    stop.request_stop();
    Release();
    task->Wait();
    EXPECT_EQ(task->Status(), engine::PoolTaskStatus::Cancelled);
    EXPECT_FALSE(began.load());
    EXPECT_EQ(task->Exception(), nullptr);
}

TEST_F(BlockedPool, DestroyingThePoolCancelsWorkNotBegun) {
    std::atomic<bool> began{false};
    auto queued = _pool->Run([&](std::stop_token) { began = true; });
    // The destructor blocks until the worker leaves the blocker, so it runs on its own thread;
    // called here it would wait for a Release that comes later.
    std::thread destroyer([this] { _pool.reset(); });  // joins once the blocker ends
    // This wait returns while the worker is still held, which shows that destroying the pool
    // cancels the queued task without a worker having to pick it up.
    queued->Wait();
    EXPECT_EQ(queued->Status(), engine::PoolTaskStatus::Cancelled);
    Release();
    destroyer.join();
    EXPECT_FALSE(began.load());
}

TEST(ThreadPool, ExceptionRethrowsOnAnotherThread) {
    engine::ThreadPool pool(2);
    auto task = pool.Run([](std::stop_token) { throw std::runtime_error("pool boom"); });
    task->Wait();
    // Rethrowing a null exception pointer is undefined, so the test stops here if the task isn't
    // faulted.
    ASSERT_TRUE(task->IsFaulted());
    std::string caught;
    std::thread([&] {
        try {
            std::rethrow_exception(task->Exception());
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    }).join();
    EXPECT_EQ(caught, "pool boom");
}

TEST(ThreadPool, WorkSeesItsTokenAndCompletes) {
    engine::ThreadPool pool(1);
    std::stop_source stop;
    std::promise<void> running, stopAsked;
    bool sawStop = false;
    auto task = pool.Run(
        [&](std::stop_token token) {
            running.set_value();
            stopAsked.get_future().wait();
            sawStop = token.stop_requested();
        },
        stop.get_token());
    running.get_future().wait();
    EXPECT_EQ(task->Status(), engine::PoolTaskStatus::Running);
    stop.request_stop();  // too late to cancel: the work decides
    stopAsked.set_value();
    task->Wait();
    EXPECT_TRUE(sawStop);
    // A stop request doesn't turn work that has begun into Cancelled; it returned normally and so
    // counts as Completed.
    EXPECT_EQ(task->Status(), engine::PoolTaskStatus::Completed);
}

// Stopping a pool must not wait out a sleeping task: the pool's own token
// wakes it, and only the pool's workers see the pool as theirs.
TEST(ThreadPool, StoppingThePoolWakesWorkThatWaitsOnItsToken) {
    auto pool = std::make_unique<engine::ThreadPool>(1);
    const engine::ThreadPool* expected = pool.get();
    std::promise<void> running;
    bool ownPool = false;
    auto task = pool->Run([&](std::stop_token) {
        ownPool = engine::ThreadPool::Current() == expected;
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        running.set_value();
        // Nothing notifies this condition and the predicate stays false, so just the stop token or
        // the hour can end the wait. The any variant is needed because its wait_for accepts a stop
        // token.
        wake.wait_for(lock, engine::ThreadPool::Current()->StopToken(), std::chrono::hours(1), [] { return false; });
    });
    running.get_future().wait();
    EXPECT_EQ(engine::ThreadPool::Current(), nullptr);
    EXPECT_FALSE(expected->StopToken().stop_requested());
    const auto before = std::chrono::steady_clock::now();
    pool.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    EXPECT_TRUE(ownPool);
    EXPECT_EQ(task->Status(), engine::PoolTaskStatus::Completed);
}

struct EndCase {
    const char* name;
    engine::PoolTaskStatus expected;
};

TEST(ThreadPool, ContinuationRunsHoweverTheTaskEnded) {
    const std::vector<EndCase> cases = {
        {"completes", engine::PoolTaskStatus::Completed},
        {"throws", engine::PoolTaskStatus::Faulted},
        {"cancelled", engine::PoolTaskStatus::Cancelled},
    };
    engine::MarkMainThread();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ThreadPool pool(1);
        std::stop_source stop;
        // The token is already stopped when the task is handed in; Run still returns a task, and
        // its continuation still runs.
        if (c.expected == engine::PoolTaskStatus::Cancelled) stop.request_stop();
        // The only worker waits at the gate, so the task is still queued when
        // its continuation is added.
        std::promise<void> go;
        auto gate = go.get_future().share();
        auto blocker = pool.Run([gate](std::stop_token) { gate.wait(); });
        auto task = pool.Run(
            [&](std::stop_token) {
                if (c.expected == engine::PoolTaskStatus::Faulted) throw std::runtime_error("x");
            },
            stop.get_token());
        std::promise<std::pair<engine::PoolTaskStatus, int>> seen;
        task->ContinueWith([&](engine::PoolTask& ended) {
            seen.set_value({ended.Status(), engine::CurrentThreadId()});
        });
        go.set_value();
        const auto [status, threadId] = seen.get_future().get();
        EXPECT_EQ(status, c.expected);
        EXPECT_NE(threadId, 1);  // ran on the pool thread that ended the task

        // Added after the end: runs at once, on the caller.
        int lateThread = 0;
        // No wait is needed before reading lateThread, because the continuation has run by the
        // time this call returns.
        task->ContinueWith([&](engine::PoolTask&) { lateThread = engine::CurrentThreadId(); });
        EXPECT_EQ(lateThread, 1);
    }
}

TEST(ThreadPool, FailingContinuationIsLoggedAndOthersRun) {
    engine::ThreadPool pool(1);
    std::promise<void> go;
    auto gate = go.get_future().share();
    auto task = pool.Run([gate](std::stop_token) { gate.wait(); });
    std::promise<void> second;
    task->ContinueWith([](engine::PoolTask&) { throw std::runtime_error("continuation broke"); });
    task->ContinueWith([&](engine::PoolTask&) { second.set_value(); });
    halvorn_test::ExpectError("Thread pool continuation failed: continuation broke");
    go.set_value();
    // Just the second continuation fulfils this promise, so if the first one's exception stopped
    // the rest, this wait would not end.
    second.get_future().wait();
}

TEST(ThreadPool, SharedPoolHasAtLeastFourWorkers) {
    EXPECT_GE(engine::ThreadPool::Shared().WorkerCount(), 4u);
    std::vector<std::shared_ptr<engine::PoolTask>> tasks;
    std::atomic<int> sum{0};
    for (int i = 1; i <= 20; ++i)
        tasks.push_back(engine::ThreadPool::Shared().Run([&, i](std::stop_token) { sum += i; }));
    // The shared pool isn't owned by the test, so every task must end before sum goes out of
    // scope. The sum of 1 to 20 is 20 * 21 / 2 = 210.
    for (auto& t : tasks) t->Wait();
    EXPECT_EQ(sum.load(), 210);
}

}  // namespace
