/*
 * Checks a map and a set that iterate in insertion order while still finding entries by key. The
 * Contents helpers flatten a container into a vector, so one comparison covers both the entries
 * and their order. Besides the fixed cases, a long run of random changes is mirrored in a plain
 * vector of pairs and compared with it. Copies, moves and erases are followed by lookups or
 * further erases, since those show whether order and index still agree.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/core/OrderedSet.h"

namespace {

using Map = engine::OrderedMap<std::string, int>;
using Pairs = std::vector<std::pair<std::string, int>>;

// Copies the pairs out in iteration order; comparing maps directly would rest on the operator that
// is itself under test.
Pairs Contents(const Map& map) {
    Pairs out;
    for (const auto& [key, value] : map) out.emplace_back(key, value);
    return out;
}

std::vector<std::string> Contents(const engine::OrderedSet<std::string>& set) { return {set.begin(), set.end()}; }

TEST(OrderedMap, KeepsInsertionOrderAndPlaceOnReassign) {
    Map map;
    map["c"] = 1;
    map.insert({"a", 2});
    map.emplace("b", 3);
    map["c"] = 10;                  // reassigning keeps the place
    map.insert_or_assign("a", 20);  // and so does this
    // Inserting a key that is present reports false and leaves its value at 3, unlike
    // insert_or_assign above.
    EXPECT_FALSE(map.insert({"b", 99}).second);
    EXPECT_EQ(Contents(map), (Pairs{{"c", 10}, {"a", 20}, {"b", 3}}));
}

TEST(OrderedMap, EraseKeepsTheOrderOfTheRestAndReinsertGoesLast) {
    Map map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_EQ(map.erase("b"), 1u);
    EXPECT_EQ(map.erase("zz"), 0u);
    EXPECT_EQ(Contents(map), (Pairs{{"a", 1}, {"c", 3}, {"d", 4}}));
    // Erasing by iterator returns the entry that followed, here "c", so a loop can go on from it.
    auto next = map.erase(map.find("a"));
    EXPECT_EQ(next->first, "c");
    // An erased key does not get its old place back: "b" was second and now comes last.
    map["b"] = 5;
    EXPECT_EQ(Contents(map), (Pairs{{"c", 3}, {"d", 4}, {"b", 5}}));
    EXPECT_FALSE(map.contains("a"));
    EXPECT_EQ(map.find("a"), map.end());
}

TEST(OrderedMap, LookupsAndDefaults) {
    Map map{{"x", 7}};
    EXPECT_EQ(map.at("x"), 7);
    EXPECT_THROW(map.at("y"), std::out_of_range);
    // Even this plain read adds an entry, which is why the size is 2 below.
    EXPECT_EQ(map["y"], 0);  // operator[] adds a default
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.count("y"), 1u);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains("x"));
    // Clearing must empty the index as well; a stale entry for "x" would break this insert.
    map["x"] = 1;
    EXPECT_EQ(map.size(), 1u);
}

TEST(OrderedMap, CopiesAreIndependentAndIndexed) {
    Map original{{"a", 1}, {"b", 2}, {"c", 3}};
    Map copy = original;
    copy.erase("b");  // uses the copy's own index
    copy["a"] = 100;
    EXPECT_EQ(Contents(original), (Pairs{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(Contents(copy), (Pairs{{"a", 100}, {"c", 3}}));

    Map assigned;
    assigned = original;
    // Emptying the source after the assignment shows that the target holds its own entries.
    original.clear();
    EXPECT_EQ(assigned.at("c"), 3);
    EXPECT_EQ(assigned.erase("a"), 1u);

    Map moved = std::move(assigned);
    // Erasing by key after the move needs an index that fits the moved entries.
    EXPECT_EQ(moved.erase("b"), 1u);
    EXPECT_EQ(Contents(moved), (Pairs{{"c", 3}}));
}

// Order is part of equality: the same two pairs inserted the other way round compare unequal.
TEST(OrderedMap, EqualityFollowsContentsAndOrder) {
    EXPECT_EQ((Map{{"a", 1}, {"b", 2}}), (Map{{"a", 1}, {"b", 2}}));
    EXPECT_NE((Map{{"a", 1}, {"b", 2}}), (Map{{"b", 2}, {"a", 1}}));
    EXPECT_NE((Map{{"a", 1}}), (Map{{"a", 2}}));
    EXPECT_NE((Map{{"a", 1}}), (Map{{"a", 1}, {"b", 2}}));
}

// Random inserts, assignments and erases against a plain vector of pairs.
TEST(OrderedMap, MatchesASimpleModelUnderRandomChanges) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(1234);
    Map map;
    Pairs model;
    for (int step = 0; step < 3000; ++step) {
        // With only 40 keys over 3000 steps, keys come up again often, so the steps hit present as
        // well as absent ones.
        const std::string key = "k" + std::to_string(random() % 40);
        const int value = static_cast<int>(random() % 1000);
        // Looked up before the switch because the branches change the model; each uses the
        // iterator before anything can invalidate it.
        auto hit = std::find_if(model.begin(), model.end(), [&](const auto& p) { return p.first == key; });
        switch (random() % 3) {
            case 0:
                map[key] = value;
                if (hit == model.end()) {
                    model.emplace_back(key, value);
                } else {
                    hit->second = value;
                }
                break;
            case 1:
                // try_emplace must leave a present key's value alone, so the model changes only
                // when the key is absent.
                map.try_emplace(key, value);
                if (hit == model.end()) model.emplace_back(key, value);
                break;
            default:
                map.erase(key);
                if (hit != model.end()) model.erase(hit);
                break;
        }
        // Checking the size at each step stops the run where the two first drift apart in length;
        // the full contents are compared once at the end.
        ASSERT_EQ(map.size(), model.size());
    }
    EXPECT_EQ(Contents(map), model);
    // Looks each key up as well, since iteration alone would not reveal a wrong index.
    for (const auto& [key, value] : model) EXPECT_EQ(map.at(key), value);
}

TEST(OrderedSet, KeepsOrderErasesAndCompares) {
    engine::OrderedSet<std::string> set{"b", "a"};
    EXPECT_TRUE(set.insert("c").second);
    EXPECT_FALSE(set.insert("a").second);
    EXPECT_EQ(Contents(set), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(set.erase("a"), 1u);
    EXPECT_EQ(set.erase("a"), 0u);
    // Erased and inserted again, "a" moves from the middle to the end.
    set.insert("a");
    EXPECT_EQ(Contents(set), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_TRUE(set.contains("c"));
    // Returns the item after the erased one: "c" follows "b" in b, c, a.
    EXPECT_EQ(*set.erase(set.find("b")), "c");

    auto copy = set;
    copy.erase("c");
    EXPECT_EQ(Contents(set), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Contents(copy), (std::vector<std::string>{"a"}));
    EXPECT_NE(copy, set);
    EXPECT_EQ(set, (engine::OrderedSet<std::string>{"c", "a"}));
    EXPECT_NE(set, (engine::OrderedSet<std::string>{"a", "c"}));
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains("a"));
}

}  // namespace
