#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <queue>
#include <random>
#include <vector>

#include "frame/steps/detail/ReadySet.h"

namespace {

using Halvorn::Util::detail::ReadySet;

// Against a plain heap, at sizes on and around the word and level edges: the
// set must hand out the same smallest position after every change.
TEST(ReadySetTest, TakesTheSmallestPositionAsAHeapWould) {
    std::mt19937 random(11);
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                                       std::size_t{4096}, std::size_t{4097}, std::size_t{300000}}) {
        SCOPED_TRACE(capacity);
        ReadySet set;
        set.Reset(capacity);
        std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> heap;
        std::vector<bool> waiting(capacity);
        for (int i = 0; i < 20000; ++i) {
            if (random() % 2 == 0 && !heap.empty()) {
                ASSERT_EQ(set.Top(), heap.top());
                waiting[heap.top()] = false;
                set.Pop();
                heap.pop();
            } else if (const std::size_t position = random() % capacity; !waiting[position]) {
                waiting[position] = true;
                set.Push(position);
                heap.push(position);
            }
            ASSERT_EQ(set.Empty(), heap.empty());
        }
        // The last position, and a reset that forgets everything.
        set.Push(capacity - 1);
        set.Reset(capacity);
        EXPECT_TRUE(set.Empty());
        set.Push(capacity - 1);
        EXPECT_EQ(set.Top(), capacity - 1);
    }
}

}  // namespace
