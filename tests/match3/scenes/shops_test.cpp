// The popups' own content and the three shops: the goals preview's score
// goal, the end popups' goal copies, the booster shop paying from the coins,
// the coin shop's offers bought through the store, and the lives shop.
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/io/Prefs.h"
#include "match3/popups/BuyBoostersPopup.h"
#include "match3/popups/BuyCoinsPopup.h"
#include "match3/popups/BuyLivesPopup.h"
#include "match3/popups/EndGamePopup.h"
#include "match3/popups/LevelGoalsPopup.h"
#include "match3/ui/BuyBoosterButton.h"
#include "match3/ui/GameUi.h"
#include "match3/ui/GoalUiElement.h"

using namespace Cobbleton;
using engine::purchasing::PurchaseFailureReason;
using engine::purchasing::PurchaseStore;

namespace {

// Adds the coin balance and the coin shop's rows to the scene fixture. The tests press a button or
// open a popup, run frames so that it is on the popup list, then read its texts and the
// CurrencyManager's amounts, so a purchase is checked both where it is stored and where the player
// sees it.
class Shops : public match3_test::SceneFlowTest {
protected:
    // Leaves no entry in `changes`, so the tests can compare that list with their purchases alone.
    void SetCoins(int coins) { CurrencyManager::instance().SetInitialCurrency(Currency::Coins, coins); }
    static int Coins() { return CurrencyManager::instance().GetCurrency(Currency::Coins); }
    // Looks in the last popup of the list; back() needs a non-empty list, so run the frames that
    // open the shop first. Callers index the result by position, which is the order of the offers.
    std::vector<Game::UI::IapRow*> Rows() const {
        return scene->currentPopups.back()->GetComponentsInChildren<Game::UI::IapRow>();
    }
};

}  // namespace

// The boundary case: 400 coins against a price of 400 must be enough and leave 400 - 400 = 0. A
// check that asked for more coins than the price would refuse this purchase.
TEST_F(Shops, ABoosterBoughtWithExactlyItsCostLeavesNoCoins) {
    StartedScene(1);
    SetCoins(400);
    auto* bomb = Booster(Game::Common::ToolType::Bomb);
    bomb->OnButtonPressed();  // no stock yet: the shop
    halvorn_test::RunFrames(2);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"BuyBoostersPopup"});
    auto* shop = Top<Game::Popups::BuyBoostersPopup>();
    EXPECT_EQ(shop->boosterNameText->text, "Bomb");
    EXPECT_EQ(shop->boosterDescriptionText->text, "Destroy all the adjacent candies.");
    EXPECT_EQ(shop->boosterAmountText->text, "3") << "the configuration's amount and price";
    EXPECT_EQ(shop->boosterCostText->text, "400");
    EXPECT_EQ(shop->numCoinsText->text, "400");
    EXPECT_EQ(shop->boosterImage->sprite, shop->bombSprite);
    shop->Buy();
    EXPECT_EQ(Coins(), 0);
    // The stock is kept under a key ending in a number per tool, 1 for the bomb here and 0 for the
    // lollipop in the next test.
    EXPECT_EQ(engine::Prefs::GetInt("num_boosters_1"), 3);
    // The second field tells spending from earning: true here, false for the coins credited in the
    // coin shop test. The amount is positive both times.
    EXPECT_EQ(changes, (std::vector<Change>{{"num_coins", true, 400, false}}));
    // The shop closes by itself after the purchase but needs time to leave the list, hence the
    // wait before the check.
    RunSeconds(0.6);
    EXPECT_TRUE(scene->currentPopups.empty());

    bomb->OnButtonPressed();  // with stock: booster mode
    EXPECT_TRUE(scene->boosterMode);
    EXPECT_EQ(scene->ingameBoosterText->text, "Select a tile for the bomb:");
}

// Buying without enough coins swaps the booster shop for the coin shop and must change neither the
// 299 coins nor the stock of 0. Closing the coin shop without a purchase leads back to the same
// booster.
TEST_F(Shops, ABoosterWithTooFewCoinsGoesThroughTheCoinShopAndBack) {
    StartedScene(1);
    SetCoins(299);
    auto* lollipop = Booster(Game::Common::ToolType::Lollipop);
    lollipop->OnButtonPressed();
    halvorn_test::RunFrames(2);
    Top<Game::Popups::BuyBoostersPopup>()->Buy();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"BuyCoinsPopup"});
    EXPECT_EQ(Coins(), 299);
    EXPECT_EQ(engine::Prefs::GetInt("num_boosters_0"), 0);
    Top<Game::Popups::BuyCoinsPopup>()->Close();
    halvorn_test::RunFrames(2);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"BuyBoostersPopup"});
    // Compared by identity: the reopened shop has to be tied to the button pressed at the start,
    // or the detour would lose track of the booster being bought.
    EXPECT_EQ(Top<Game::Popups::BuyBoostersPopup>()->buyButton.Get(), lollipop);
    EXPECT_EQ(Top<Game::Popups::BuyBoostersPopup>()->boosterNameText->text, "Lollipop");
}

TEST_F(Shops, TheCoinShopShowsTheConfiguredOffersAndCreditsOnlyWhatTheStoreSold) {
    StartedScene(1);
    SetCoins(40);
    scene->OpenPopup<Game::Popups::BuyCoinsPopup>("Popups/BuyCoinsPopup");
    halvorn_test::RunFrames(2);
    const auto rows = Rows();
    // The loop and the presses below index rows 0 to 2, so a different count has to end the test
    // here.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Top<Game::Popups::BuyCoinsPopup>()->numCoinsText->text, "40");
    struct Shown {
        std::string coins;
        bool discount, popular, best;
    };
    const std::vector<Shown> expected{
        {"1,000", false, false, false}, {"5,500", true, true, false}, {"12,000", true, false, true}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->numCoinsText->text, expected[i].coins) << i;
        EXPECT_EQ(rows[i]->discount->ActiveSelf(), expected[i].discount) << i;
        EXPECT_EQ(rows[i]->mostPopular->ActiveSelf(), expected[i].popular) << i;
        EXPECT_EQ(rows[i]->bestValue->ActiveSelf(), expected[i].best) << i;
        EXPECT_EQ(rows[i]->priceText->text, "$5,99");
    }
    EXPECT_EQ(rows[1]->discountText->text, "10%");

    // Set before the press and for one product, so the cancellation hits the middle offer while
    // the later purchase of row 0 goes through.
    PurchaseStore::SetNextOutcome("coins_medium", PurchaseFailureReason::UserCancelled);
    rows[1]->OnPurchaseButtonPressed();
    halvorn_test::RunFrames(2);
    EXPECT_EQ(Coins(), 40) << "a cancelled purchase credits nothing";
    EXPECT_TRUE(changes.empty());

    // The press itself credits nothing. The coins arrive with the store's answer, 40 + 1,000 =
    // 1,040, and the label of the open popup follows without reopening it.
    rows[0]->OnPurchaseButtonPressed();
    EXPECT_EQ(Coins(), 40) << "nothing before the store reports the purchase";
    halvorn_test::RunFrames(2);
    EXPECT_EQ(Coins(), 1040);
    EXPECT_EQ(changes, (std::vector<Change>{{"num_coins", false, 1000, false}}));
    EXPECT_EQ(Top<Game::Popups::BuyCoinsPopup>()->numCoinsText->text, "1,040");
}

TEST_F(Shops, TheLivesShopAtFullLivesCannotRefill) {
    StartedScene(1);
    for (const auto& [lives, refillable, shown] :
         std::vector<std::tuple<int, bool, std::string>>{{5, false, "Full"}, {2, true, "00:00"}}) {
        CurrencyManager::instance().SetInitialCurrency(Currency::Lives, lives);
        scene->OpenPopup<Game::Popups::BuyLivesPopup>("Popups/BuyLivesPopup");
        halvorn_test::RunFrames(2);
        auto* shop = Top<Game::Popups::BuyLivesPopup>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->refillButton->interactable, refillable) << lives;
        EXPECT_EQ(shop->timeToNextLifeText->text, shown) << lives;
        EXPECT_EQ(shop->refillCostText->text, "900");
        // The images fill from index 0: with 2 lives, images 0 and 1 show the life sprite and 2 to
        // 4 do not; with 5 lives all five do.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shop->lifeImages[static_cast<std::size_t>(i)]->sprite == shop->lifeSprite, i < lives) << i;
        // Closed and waited for, so that the second pass does not start on top of the first popup.
        shop->CloseButtonPressed();
        RunSeconds(0.6);
    }
}

TEST_F(Shops, AScoreOnlyLevelShowsTheScoreInThePreviewAndNoGoalCopies) {
    StartedScene(1);
    const std::string goals =
        R"("goals": [{"$type": "Cobbleton.Game.Common.ReachScoreGoal", "score": 500}],
           "availableColorWeights": {"Blue": 1, "Green": 1, "Red": 1, "Yellow": 1})";
    SetUpBoard(*board, LevelJson({"ccc", "ccc", "ccc"}, 100, goals));
    // The scene holds its own plain pointer to the level. It has to follow the board's new one, or
    // the preview would be given goals from the level opened before.
    scene->level = board->level.get();
    scene->OpenPopup<Game::Popups::LevelGoalsPopup>(
        "Popups/LevelGoalsPopup", [this](Game::Popups::LevelGoalsPopup* p) { p->SetGoals(scene->level->goals); });
    halvorn_test::RunFrames(2);
    auto* preview = Top<Game::Popups::LevelGoalsPopup>();
    // The single item and the group are two ways to show a score goal: a level with no other goal
    // uses the item. The level 3 test below expects both to be off.
    EXPECT_TRUE(preview->scoreGoalOnlyItem->ActiveSelf());
    EXPECT_FALSE(preview->scoreGoalGroup->ActiveSelf());
    EXPECT_EQ(preview->scoreGoalOnlyItemText->text, "500");
    EXPECT_TRUE(preview->goalGroup->Children().empty());
    preview->Close();

    // An end popup takes its goals from the HUD's elements, not from the level. With no element to
    // copy, the score text stands in for them.
    scene->OpenPopup<Game::Popups::WinPopup>(
        "Popups/WinPopup", [this](Game::Popups::WinPopup* p) { p->SetGoals(scene->gameUi->goalGroup.Get()); });
    halvorn_test::RunFrames(2);
    EXPECT_TRUE(Top<Game::Popups::WinPopup>()->scoreOnlyReachedText->ActiveSelf());
}

TEST_F(Shops, ThePreviewShowsOneElementPerCollectionGoalAndTheEndPopupCopiesTheTicks) {
    OpenScene(3);
    halvorn_test::RunFrames(1);
    auto* preview = Top<Game::Popups::LevelGoalsPopup>();
    ASSERT_NE(preview, nullptr);
    const auto elements = preview->goalGroup->GetComponentsInChildren<Game::UI::GoalUiElement>();
    // Guards the indexes 3 and 8 used below.
    ASSERT_EQ(elements.size(), 9u);
    EXPECT_EQ(elements[3]->amountText->text, "2") << "two chain layers";
    EXPECT_EQ(elements[8]->amountText->text, "All");
    EXPECT_FALSE(preview->scoreGoalGroup->ActiveSelf());
    EXPECT_FALSE(preview->scoreGoalOnlyItem->ActiveSelf());
    // Gives the preview time to close itself before an end popup opens.
    RunSeconds(2.6);

    // Two HUD elements, one done: the end popup shows a tick and a cross.
    for (auto* element : scene->gameUi->goalGroup->Children()) engine::Destroy(element);
    const engine::Template* item = engine::Templates::Load("templates/Match3/Popups/GoalItem");
    for (bool done : {true, false}) {
        auto* element =
            engine::Instantiate(*item, scene->gameUi->goalGroup.Get())->GetComponent<Game::UI::GoalUiElement>();
        // Set by hand before SetGoals runs, so the popup has to carry the flag over. The done
        // element is made first, hence the tick on copies[0] and the cross on copies[1].
        element->isCompleted = done;
    }
    scene->OpenPopup<Game::Popups::LosePopup>(
        "Popups/LosePopup", [this](Game::Popups::LosePopup* p) { p->SetGoals(scene->gameUi->goalGroup.Get()); });
    halvorn_test::RunFrames(2);
    auto* lose = Top<Game::Popups::LosePopup>();
    const auto copies = lose->goalGroup->GetComponentsInChildren<Game::UI::GoalUiElement>();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(copies[0]->isCompleted);
    EXPECT_TRUE(copies[0]->tickImage->GetObject().ActiveSelf());
    EXPECT_FALSE(copies[1]->isCompleted);
    EXPECT_TRUE(copies[1]->crossImage->GetObject().ActiveSelf());
    EXPECT_FALSE(lose->scoreOnlyReachedText->ActiveSelf());
}
