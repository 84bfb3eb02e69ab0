/*
 * Changes an Inventory through its methods and checks the quantities, the order of its ids, the
 * events it raises and what it reports as affordable. Quantities are kept by string id, and
 * pending amounts are held apart from them: they lower the visible quantity but not the real one
 * or what can be afforded. The parameterised suites build a new inventory for each case and apply
 * the case's data, so cases share no state. Several tests also check which calls record an id they
 * were asked about, because that changes later lookups and the order of enumeration.
 */
#include "data/inventory/Inventory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayerFixture.h"

namespace {

using data_test::Journal;
using data_test::RecordInventoryEvents;

// Gives the ids in the inventory's own order, unsorted, so tests can check that order as well as
// the content.
std::vector<std::string> Keys(const BaseInventory& inventory) {
    std::vector<std::string> keys;
    for (const auto& [id, quantity] : inventory) keys.push_back(id);
    return keys;
}

struct EventCase {
    // Also becomes the test's name through the generator at the end of the suite, so it must be
    // unique there and made of characters a test name may hold.
    const char* name;
    std::function<void(Inventory&)> change;
    // The whole list in order: an extra, missing or swapped event fails the case.
    Journal expected;
};

class InventoryEventOrder : public testing::TestWithParam<EventCase> {};

TEST_P(InventoryEventOrder, RaisesTheSpecificEventBeforeInventoryUpdate) {
    Inventory inventory;
    // Shared with the handlers, which append to it while the change runs. They are attached before
    // the change, or its events would be lost.
    auto journal = std::make_shared<Journal>();
    RecordInventoryEvents(inventory, journal);
    GetParam().change(inventory);
    EXPECT_EQ(*journal, GetParam().expected);
}

// Only "lives" and "star" have an event of their own, raised ahead of the general one; cash, keys
// and other ids raise the general one alone. A pending amount is a separate change:
// ChangeStarsWithPending raises two events for the quantity and a further inventoryUpdate for the
// pending part, while PendingOnly raises no starUpdate. ResetStars raises its events even on an
// inventory that holds no stars.
INSTANTIATE_TEST_SUITE_P(
    Changes, InventoryEventOrder,
    testing::Values(
        EventCase{"SetLives", [](Inventory& i) { i.SetLives(3); }, {"livesUpdate", "inventoryUpdate"}},
        EventCase{"AddLives", [](Inventory& i) { i.AddCurrency("lives", 1); }, {"livesUpdate", "inventoryUpdate"}},
        EventCase{
            "ConsumeLives", [](Inventory& i) { i.ConsumeCurrency("lives", 1); }, {"livesUpdate", "inventoryUpdate"}},
        EventCase{"SetStars", [](Inventory& i) { i.SetStars(3); }, {"starUpdate", "inventoryUpdate"}},
        EventCase{"AddStars", [](Inventory& i) { i.AddCurrency("star", 3); }, {"starUpdate", "inventoryUpdate"}},
        EventCase{"ResetStars", [](Inventory& i) { i.ResetStars(); }, {"starUpdate", "inventoryUpdate"}},
        EventCase{"SetRoomKeys", [](Inventory& i) { i.SetRoomKeys(2); }, {"inventoryUpdate"}},
        EventCase{"ConsumeCash", [](Inventory& i) { i.ConsumeCurrency("cash", 5); }, {"inventoryUpdate"}},
        EventCase{"OtherId", [](Inventory& i) { i.AddCurrency("passes", 1); }, {"inventoryUpdate"}},
        // Ids are exact: "Lives" is some other currency.
        EventCase{"CaseMatters", [](Inventory& i) { i.SetCurrency("Lives", 1); }, {"inventoryUpdate"}},
        EventCase{"PendingOnly", [](Inventory& i) { i.ModifyPendingQuantity("star", 3); }, {"inventoryUpdate"}},
        EventCase{"ChangeStarsWithPending",
                  [](Inventory& i) { i.ChangeCurrency("star", false, 3, true); },
                  {"starUpdate", "inventoryUpdate", "inventoryUpdate"}},
        EventCase{"ReadOnly",
                  [](Inventory& i) {
                      (void)i.GetCurrency("lives");
                      (void)i.Lives();
                  },
                  {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(Inventory, ReadingAnUnusedIdRecordsItWithZero) {
    Inventory inventory;
    // Must come before GetCurrency, which adds the id with a quantity of 0.
    EXPECT_FALSE(inventory.ContainsKey("gem"));
    EXPECT_EQ(inventory.GetCurrency("gem"), 0);
    EXPECT_TRUE(inventory.ContainsKey("gem"));
    EXPECT_EQ(inventory.at("gem"), 0);
}

TEST(Inventory, QuantitiesMayGoBelowZero) {
    Inventory inventory;
    inventory.SetCash(20);
    // Consuming does not check the balance: 20 - 50 leaves -30. Callers that must not overspend
    // have to ask CanAfford first.
    inventory.ConsumeCurrency("cash", 50);
    EXPECT_EQ(inventory.Cash(), -30);
    // A negative amount is added as it stands, giving -30 - 5 = -35.
    inventory.AddCurrency("cash", -5);
    EXPECT_EQ(inventory.Cash(), -35);
}

TEST(Inventory, EnumeratesIdsInTheOrderTheyWereFirstTouched) {
    Inventory inventory;
    // Setting "star" puts it first, and merely reading Gems puts "gem" second. The later write to
    // "star" changes its quantity but not its place.
    inventory.SetStars(1);
    (void)inventory.Gems();
    inventory.AddCurrency("cash", 4);
    inventory.SetStars(2);
    EXPECT_EQ(Keys(inventory), (std::vector<std::string>{"star", "gem", "cash"}));
}

TEST(Inventory, PropertiesReadAndWriteTheirIds) {
    Inventory inventory;
    // Five different numbers, so a property tied to another's id would show up. The ids differ
    // from some property names: Stars is "star", Gems is "gem" and RoomKeys is "key".
    inventory.SetCash(1);
    inventory.SetLives(2);
    inventory.SetStars(3);
    inventory.SetGems(4);
    inventory.SetRoomKeys(5);
    EXPECT_EQ(Keys(inventory), (std::vector<std::string>{"cash", "lives", "star", "gem", "key"}));
    EXPECT_EQ(inventory.Cash(), 1);
    EXPECT_EQ(inventory.Lives(), 2);
    EXPECT_EQ(inventory.Stars(), 3);
    EXPECT_EQ(inventory.Gems(), 4);
    EXPECT_EQ(inventory.RoomKeys(), 5);
}

TEST(Inventory, UnsubscribedHandlersAreNotCalled) {
    Inventory inventory;
    int calls = 0;
    // The token is the only handle for removing this handler, so it must be kept. The first change
    // counts once and the second, after the removal, not at all.
    const auto token = inventory.inventoryUpdate.Add([&] { ++calls; });
    inventory.SetCash(1);
    inventory.inventoryUpdate.Remove(token);
    inventory.SetCash(2);
    EXPECT_EQ(calls, 1);
}

struct PendingStep {
    std::int32_t change;
    // The stored pending amount after this step, not the difference it made.
    std::int32_t pendingAfter;
};

struct PendingCase {
    const char* name;
    std::vector<PendingStep> steps;
};

class InventoryPending : public testing::TestWithParam<PendingCase> {};

// The first amount is stored unchecked, so -5 gives a visible 100 - (-5) = 105. From then on the
// sum is held at 0 or above: adding 3 to -5 makes -2, which is stored as 0. In PartlySettled the
// amounts run 3, 2, then 2 - 5 raised to 0, then 4.
TEST_P(InventoryPending, FirstEntryIsStoredAsGivenAndLaterOnesStopAtZero) {
    Inventory inventory;
    inventory.SetCash(100);
    for (const auto& step : GetParam().steps) {
        inventory.ModifyPendingQuantity("cash", step.change);
        // The entry remains once it reaches 0. ReserveAndSettle relies on this: its last -3 meets
        // an existing 0 and stays there, whereas a first entry of -3 would be stored as it is.
        EXPECT_EQ(inventory.pendingQuantitiesByIdentifier.at("cash"), step.pendingAfter);
        EXPECT_EQ(inventory.VisibleQuantity("cash"), 100 - step.pendingAfter);
    }
    // Pending changes leave the real quantity alone.
    EXPECT_EQ(inventory.Cash(), 100);
}

INSTANTIATE_TEST_SUITE_P(Sequences, InventoryPending,
                         testing::Values(PendingCase{"NegativeFirst", {{-5, -5}, {3, 0}}},
                                         PendingCase{"ReserveAndSettle", {{100, 100}, {-100, 0}, {-3, 0}}},
                                         PendingCase{"PartlySettled", {{3, 3}, {-1, 2}, {-5, 0}, {4, 4}}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Inventory, VisibleQuantityWithoutPendingIsTheQuantity) {
    Inventory inventory;
    inventory.SetStars(7);
    EXPECT_EQ(inventory.VisibleQuantity("star"), 7);
    // Asking for the visible quantity must not create a pending entry, since the next change would
    // then no longer count as the first.
    EXPECT_FALSE(inventory.pendingQuantitiesByIdentifier.contains("star"));
}

TEST(Inventory, ChangeCurrencyGrowsThePendingAmountWhicheverTheDirection) {
    Inventory inventory;
    inventory.SetStars(10);
    // The second argument selects consuming and the last adds the amount to the pending one. Here
    // 10 + 3 = 13 with 3 pending, so the visible quantity is still 10.
    inventory.ChangeCurrency("star", false, 3, true);
    EXPECT_EQ(inventory.Stars(), 13);
    EXPECT_EQ(inventory.VisibleQuantity("star"), 10);

    // Consuming 2 lowers the stars to 11 but raises the pending amount from 3 to 5.
    inventory.ChangeCurrency("star", true, 2, true);
    EXPECT_EQ(inventory.Stars(), 11);
    EXPECT_EQ(inventory.pendingQuantitiesByIdentifier.at("star"), 5);

    // Without the pending flag only the quantity moves.
    inventory.ChangeCurrency("star", true, 1, false);
    EXPECT_EQ(inventory.Stars(), 10);
    EXPECT_EQ(inventory.pendingQuantitiesByIdentifier.at("star"), 5);
}

struct AffordCase {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> holdings;
    std::string costID;
    std::int32_t costAmount;
    bool affordable;
};

class InventoryCanAfford : public testing::TestWithParam<AffordCase> {};

TEST_P(InventoryCanAfford, AnswersWithoutTouchingTheId) {
    Inventory inventory;
    for (const auto& [id, quantity] : GetParam().holdings) inventory.SetCurrency(id, quantity);
    // Taken before the call, so that an id added by CanAfford itself would be noticed.
    const bool wasPresent = inventory.ContainsKey(GetParam().costID);
    EXPECT_EQ(inventory.CanAfford(GetParam().costID, GetParam().costAmount), GetParam().affordable);
    EXPECT_EQ(inventory.ContainsKey(GetParam().costID), wasPresent);
}

// An absent id counts as 0, which covers a cost of 0 or -1 but not 1. A cost of 0 is affordable
// even at -10, so the answer is more than a comparison of quantity with cost.
INSTANTIATE_TEST_SUITE_P(Costs, InventoryCanAfford,
                         testing::Values(AffordCase{"AbsentZero", {}, "gem", 0, true},
                                         AffordCase{"AbsentNegative", {}, "gem", -1, true},
                                         AffordCase{"AbsentOne", {}, "gem", 1, false},
                                         AffordCase{"Exact", {{"star", 5}}, "star", 5, true},
                                         AffordCase{"Short", {{"star", 4}}, "star", 5, false},
                                         AffordCase{"InDebtZeroCost", {{"cash", -10}}, "cash", 0, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Inventory, CanAffordIgnoresPendingAmounts) {
    Inventory inventory;
    inventory.SetStars(5);
    inventory.ModifyPendingQuantity("star", 5);
    // All 5 stars are pending and none visible, yet the real 5 still pay for the cost.
    EXPECT_EQ(inventory.VisibleQuantity("star"), 0);
    EXPECT_TRUE(inventory.CanAfford("star", 5));
}

TEST(Inventory, CanAffordACostInCash) {
    Inventory inventory;
    // The form without an id asks about cash. It reads through the property and so records "cash",
    // unlike the form that takes an id.
    EXPECT_TRUE(inventory.CanAfford(0));
    EXPECT_TRUE(inventory.ContainsKey("cash"));  // the Cash property touches it
    inventory.SetCash(30);
    EXPECT_TRUE(inventory.CanAfford(30));
    EXPECT_FALSE(inventory.CanAfford(31));
}

struct BundleCase {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> costs;
    bool affordable;
};

class InventoryCanAffordBundle : public testing::TestWithParam<BundleCase> {};

TEST_P(InventoryCanAffordBundle, NeedsEveryIdPresentWithEnough) {
    Inventory inventory;
    inventory.SetCash(100);
    inventory.SetStars(3);
    engine::OrderedMap<std::string, std::int32_t> costs;
    // An id listed twice in a case would keep only its last amount.
    for (const auto& [id, amount] : GetParam().costs) costs[id] = amount;
    EXPECT_EQ(inventory.CanAffordBundle(costs), GetParam().affordable);
    // "gem" is not held at the start, so this shows that the check adds no id it fails to find.
    EXPECT_FALSE(inventory.ContainsKey("gem"));
}

// A bundle is stricter than a single cost: an absent id fails it even at 0 or -1, where CanAfford
// says yes. An empty bundle asks for nothing and passes.
INSTANTIATE_TEST_SUITE_P(Bundles, InventoryCanAffordBundle,
                         testing::Values(BundleCase{"Empty", {}, true},
                                         BundleCase{"AllEnough", {{"cash", 100}, {"star", 3}}, true},
                                         BundleCase{"OneShort", {{"cash", 100}, {"star", 4}}, false},
                                         BundleCase{"AbsentZero", {{"gem", 0}}, false},
                                         BundleCase{"AbsentNegative", {{"cash", 1}, {"gem", -1}}, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
