// The shared generator: its ranges, its shuffle, and that a seed replays it.
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

namespace {

using engine::Random;

// Collects draws from the shared generator, so each call also moves it on by that many draws.
std::vector<int> Draws(int count, int n) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(n));
    return out;
}

TEST(Random, ASeedReplaysEveryKindOfDraw) {
    Random::SeedForTests(42);
    const auto ints = Draws(50, 6);
    const float f = Random::Value();
    std::vector<int> deck(20);
    std::iota(deck.begin(), deck.end(), 0);
    Random::Shuffle(deck);

    // After reseeding, the draws must be repeated in the same order and number, since ints, floats
    // and shuffles use the same generator.
    Random::SeedForTests(42);
    EXPECT_EQ(Draws(50, 6), ints);
    EXPECT_EQ(Random::Value(), f);
    std::vector<int> again(20);
    std::iota(again.begin(), again.end(), 0);
    Random::Shuffle(again);
    EXPECT_EQ(again, deck);

    Random::SeedForTests(43);
    EXPECT_NE(Draws(50, 6), ints);
    // Returns the shared generator to its unseeded state for later tests.
    Random::Unseed();
}

TEST(Random, RangesStayInsideTheirBoundsAndReachEveryValue) {
    Random::SeedForTests(7);
    std::set<int> seen;
    // With 600 draws over six values, missing one is very unlikely, and the fixed seed makes the
    // outcome the same on each run.
    for (int v : Draws(600, 6)) {
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded, so this yields -3 to 1; Value below may reach its upper end
        // of 1.
        const int v = Random::Range(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 2);
        const float f = Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Empty ranges give their lower end rather than failing.
    EXPECT_EQ(Random::Range(0), 0);
    EXPECT_EQ(Random::Range(-4), 0);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Unseed();
}

TEST(Random, ShuffleKeepsTheItemsAndMovesThem) {
    Random::SeedForTests(3);
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    auto shuffled = deck;
    Random::Shuffle(shuffled);
    // Holds for this fixed seed; an unseeded shuffle could in principle return the same order.
    EXPECT_NE(shuffled, deck);
    // Sorting undoes the shuffle, so equality shows that no item was lost or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, deck);
    std::vector<int> one{9};
    Random::Shuffle(one);  // a single item draws nothing and stays
    EXPECT_EQ(one, std::vector<int>{9});
    Random::Unseed();
}

}  // namespace
