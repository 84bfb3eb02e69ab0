/*
 * Checks how an event calls its handlers when the list changes during a raise. Add returns a
 * token, Remove takes that token, and Invoke calls the handlers in the order they were added.
 * Handlers write to a journal, so the tests can compare exact call orders, including nested
 * raises. The last test changes the list from several threads while another raises.
 */
#include "engine/events/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

TEST(Event, HandlerAddedTwiceIsCalledTwiceAndRemovedByToken) {
    engine::Event<int> event;
    Journal journal;
    auto handler = [&](int v) { journal.push_back("h" + std::to_string(v)); };
    const auto first = event.Add(handler);
    event.Add(handler);
    event.Invoke(1);
    // The token stands for one registration, not for the function, so the second copy of the same
    // handler stays and answers with one "h2".
    event.Remove(first);
    event.Remove(first);  // already gone: nothing happens
    event.Remove(12345);
    event.Invoke(2);
    EXPECT_EQ(journal, (Journal{"h1", "h1", "h2"}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, HandlerRemovingItselfStillLetsTheRestRun) {
    engine::Event<> event;
    Journal journal;
    engine::EventToken self = 0;
    event.Add([&] { journal.push_back("a"); });
    // Captured by reference because the token exists only once Add has returned; by the first
    // Invoke it is set.
    self = event.Add([&] {
        journal.push_back("b");
        event.Remove(self);
    });
    event.Add([&] { journal.push_back("c"); });
    event.Invoke();
    event.Invoke();
    // The removal takes effect without "c" being skipped in the running raise; the second raise
    // then goes from "a" straight to "c".
    EXPECT_EQ(journal, (Journal{"a", "b", "c", "a", "c"}));
}

TEST(Event, HandlerAddedDuringARaiseWaitsForTheNext) {
    engine::Event<> event;
    Journal journal;
    // Without this flag the second raise would add yet another handler.
    bool added = false;
    event.Add([&] {
        journal.push_back("a");
        if (!added) {
            added = true;
            event.Add([&] { journal.push_back("late"); });
        }
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(journal, (Journal{"a", "a", "late"}));
}

TEST(Event, HandlerMayRaiseTheSameEventAgain) {
    engine::Event<int> event;
    Journal journal;
    event.Add([&](int depth) {
        journal.push_back("a" + std::to_string(depth));
        // Raises again just once, at depth 1; without the condition the handler would call itself
        // without end.
        if (depth == 1) event.Invoke(2);
    });
    event.Add([&](int depth) { journal.push_back("b" + std::to_string(depth)); });
    event.Invoke(1);
    // The inner raise runs to its end before the outer goes on: a1 raises 2, which gives a2 and
    // b2, and then b1 follows.
    EXPECT_EQ(journal, (Journal{"a1", "a2", "b2", "b1"}));
}

TEST(Event, HandlerExceptionReachesTheRaiser) {
    engine::Event<> event;
    event.Add([] { throw std::runtime_error("handler failed"); });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
}

TEST(Event, AddAndRemoveFromManyThreadsWhileRaising) {
    engine::Event<> event;
    std::atomic<int> calls{0};
    event.Add([&] { calls.fetch_add(1); });
    // Holds the threads back until they have been created, so their changes overlap with the
    // raises below.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            // The handler is empty, so it does not matter whether a raise calls it before it is
            // removed.
            for (int i = 0; i < 500; ++i) event.Remove(event.Add([] {}));
        });
    go = true;
    for (int i = 0; i < 500; ++i) event.Invoke();
    // The count is settled only when the threads have ended; each has by then removed what it
    // added.
    for (auto& t : threads) t.join();
    EXPECT_EQ(event.Count(), 1u);
    // The counting handler stays registered throughout, so 500 raises must call it exactly 500
    // times, however the list changes around it.
    EXPECT_EQ(calls.load(), 500);
}

}  // namespace
