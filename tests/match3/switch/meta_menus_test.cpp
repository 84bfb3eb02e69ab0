// The meta game's ways into a level and out of lives: the play button, the
// puzzle invitation and the refill-lives menu, from the meta game and over a
// level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SwitchFixture.h"
#include "engine/ui/Image.h"
#include "frame/menus/AlertMenu.h"
#include "match3/Match3Popup.h"
#include "match3/PlayMatch3Button.h"
#include "match3/RefillLivesMenu.h"

namespace {

using match3_test::SwitchTest;
using LevelState = GameSwitchManager::LevelState;

// Looks the button up afresh on each call, so no test holds on to a pointer across a scene change.
// The result is used without a null check, so the scene must contain an object named PlayButton.
PlayMatch3Button* PlayButton() {
    return engine::SceneManager::FindObject("PlayButton")->GetComponent<PlayMatch3Button>();
}

// Counts by dynamic_cast, so menus derived from T count too. T cannot be deduced from the argument
// and has to be named in the call.
template <class T>
int Stacked(AppMenuManager* menus) {
    int count = 0;
    for (auto* menu : menus->MenuStack())
        if (dynamic_cast<T*>(menu)) ++count;
    return count;
}

// The field offered is the expected state of the button; the expected result of a press is worked
// out separately in the test.
struct RefillCase {
    const char* name;
    std::int32_t lives;
    std::int32_t cash;
    bool offered;
};

class RefillOffer : public SwitchTest, public testing::WithParamInterface<RefillCase> {};

// The button is offered only when lives are short and the coins suffice; a
// press fills the lives, charges the coins and closes the menu, or does
// nothing at all.
TEST_P(RefillOffer, RefillsOnlyWhenLivesAreShortAndCoinsSuffice) {
    const RefillCase& c = GetParam();
    inventory().SetLives(c.lives);
    inventory().SetCash(c.cash);
    RefillLivesMenu* menu = menus->ShowRefillLivesMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menus->ShowRefillLivesMenu(), menu) << "never opened twice";
    halvorn_test::RunFrames(1);
    EXPECT_EQ(menu->livesText->text, std::to_string(c.lives));
    EXPECT_EQ(menu->refillLivesButton->interactable, c.offered);
    int dismissed = 0;
    // The event is static and the handler refers to a local counter, so it must be removed before
    // the test ends. Otherwise a later dismissal would write to a variable that no longer exists.
    const auto token = RefillLivesMenu::OnRefillLivesMenuDismissed.Add([&] { ++dismissed; });
    // Calls the method and not the button, so the rows with a disabled button also prove that the
    // method itself refuses the purchase.
    menu->RefillLives();
    halvorn_test::RunFrames(1);
    RefillLivesMenu::OnRefillLivesMenuDismissed.Remove(token);
    // A refill costs 100 coins and fills up to 5 lives. The row with 0 lives and 100 coins ends at
    // 5 lives and 0 coins; the one with 2 lives and 99 coins keeps both and leaves the menu open.
    const bool bought = c.lives < 5 && c.cash >= 100;
    EXPECT_EQ(inventory().Lives(), bought ? 5 : c.lives);
    EXPECT_EQ(inventory().Cash(), bought ? c.cash - 100 : c.cash);
    EXPECT_EQ(Stacked<RefillLivesMenu>(menus), bought ? 0 : 1);
    EXPECT_EQ(dismissed, bought ? 1 : 0);
}

// The rows with 99 and 100 coins lie on either side of the price, and the full row shows that
// having enough coins is not sufficient.
INSTANTIATE_TEST_SUITE_P(Cases, RefillOffer,
                         testing::Values(RefillCase{"Full", 5, 900, false}, RefillCase{"ShortAndRich", 2, 900, true},
                                         RefillCase{"ShortAndExact", 0, 100, true},
                                         RefillCase{"ShortAndPoor", 2, 99, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SwitchTest, TheRefillMenuShowsTheTimeToTheNextLifeAndFollowsTheClock) {
    inventory().SetLives(4);  // a refill at T + 1800
    RefillLivesMenu* menu = menus->ShowRefillLivesMenu();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(menu->timerText->text, "30:00");
    // Of the 1800 seconds, 600 have now passed, which leaves 1200, shown as 20:00. The label
    // changes only as frames run, so the test polls for it.
    now += 600;
    ASSERT_TRUE(RunUntil([&] { return menu->timerText->text == "20:00"; }, 60));
}

TEST_F(SwitchTest, ARefillMenuOverALevelDarkensItAndHandsBackOnClosing) {
    EnterLevel();
    inventory().SetLives(0);
    auto* scene = LevelController();
    int dismissed = 0;
    const auto token = RefillLivesMenu::OnRefillLivesMenuDismissed.Add([&] { ++dismissed; });
    // The second round shows that closing leaves nothing behind: a leftover panel or a handler
    // still attached would change the counts when the menu opens again.
    for (int round = 0; round < 2; ++round) {
        // Storing each answer in a list checks the number of calls as well as the value, since one
        // entry of true means a single call with a null popup.
        std::vector<bool> opened;
        puzzle->OpenBuyLivesPopUp(scene, [&](auto* popup) { opened.push_back(popup == nullptr); });
        EXPECT_EQ(opened, std::vector<bool>{true}) << "told at once, with no popup of the level's own";
        EXPECT_EQ(scene->currentPanels.size(), 1u);
        halvorn_test::RunFrames(1);
        ASSERT_EQ(Stacked<RefillLivesMenu>(menus), 1);
        auto* menu = dynamic_cast<RefillLivesMenu*>(menus->MenuStack().back());
        menu->CloseRefillLivesMenu();
        halvorn_test::RunFrames(1);
        EXPECT_TRUE(scene->currentPanels.empty()) << "round " << round;
        EXPECT_EQ(Stacked<RefillLivesMenu>(menus), 0);
    }
    RefillLivesMenu::OnRefillLivesMenuDismissed.Remove(token);
    // Closing the menu over a level raises no dismissal event, in contrast to a purchase in the
    // meta game, which raises one.
    EXPECT_EQ(dismissed, 0);
    LeaveLevel();
    // Back in the meta game the level's own lives popup would be asked for.
    halvorn_test::LogCapture::Current().Clear();
    // With no level shown, the call accepts a null scene and a null callback and must not open the
    // meta game's refill menu.
    puzzle->OpenBuyLivesPopUp(nullptr, nullptr);
    EXPECT_EQ(Stacked<RefillLivesMenu>(menus), 0);
}

TEST_F(SwitchTest, ThePlayButtonShowsTheNextLevelAndEntersIt) {
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PlayButton()->levelField->text, "1");
    PlayButton()->PlayPressed();
    // The lock is taken within the press itself, before any frame runs, so a second entry is
    // already shut out.
    EXPECT_TRUE(GameSwitchManager::instance().CannotLoadMatch3());
    ASSERT_TRUE(RunUntil([this] { return starts > 0; }));
    halvorn_test::RunFrames(1);
    EXPECT_EQ(LevelController()->GetLoadedLevel(), 1);
}

// Without lives the press must stop before the switch takes its lock, or the player could not
// enter after refilling.
TEST_F(SwitchTest, ThePlayButtonWithoutLivesOpensTheRefillMenuAndEntersNothing) {
    inventory().SetLives(0);
    PlayButton()->PlayPressed();
    halvorn_test::RunFrames(2);
    EXPECT_EQ(Stacked<RefillLivesMenu>(menus), 1);
    EXPECT_FALSE(GameSwitchManager::instance().CannotLoadMatch3());
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(LevelScene(), nullptr);
}

// Level 6 is the last one, so the label still counts on to 7 while the button greys, and pressing
// it can only lead to the alert.
TEST_F(SwitchTest, ThePlayButtonAfterTheLastLevelSaysSoOnceAndGreysItself) {
    Player::instance->lastPlayedMatch3Level = 6;
    Player::instance->lastPlayedMatch3LevelState = LevelState::WinRewardsClaimed;
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PlayButton()->levelField->text, "7");
    const auto* image = PlayButton()->GetObject().GetComponent<engine::ui::Image>();
    EXPECT_EQ(image->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // Two presses with no frame between them must give one alert, so the button has to remember
    // the first at once.
    PlayButton()->PlayPressed();
    PlayButton()->PlayPressed();
    halvorn_test::RunFrames(1);
    ASSERT_EQ(Stacked<AlertMenu>(menus), 1);
    auto* alert = dynamic_cast<AlertMenu*>(menus->MenuStack().back());
    EXPECT_EQ(alert->MessageText->text, "You have played all levels! Please check back later for more!");
    EXPECT_EQ(alert->TitleText->text, "");
    EXPECT_EQ(starts, 0);
    // Confirming is what clears hasAnActiveAlert; if the flag stayed set, later presses would show
    // nothing.
    alert->ConfirmPressed();
    halvorn_test::RunFrames(1);
    EXPECT_FALSE(PlayButton()->hasAnActiveAlert);
    PlayButton()->PlayPressed();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(Stacked<AlertMenu>(menus), 1) << "a new alert once the first was confirmed";
}

// In the rows, either the level is entered or one dismissal is raised, never both.
struct PopupCase {
    const char* name;
    bool play;
    std::int32_t lives;
    int dismissals;
    bool enters;
};

class Match3Invitation : public SwitchTest, public testing::WithParamInterface<PopupCase> {};

TEST_P(Match3Invitation, PlayEntersTheLevelAndAnythingElseIsADismissal) {
    const PopupCase& c = GetParam();
    inventory().SetLives(c.lives);
    int dismissed = 0;
    const auto token = Match3Popup::OnMatch3PopupDismissed.Add([&] { ++dismissed; });
    Match3Popup* popup = menus->ShowMatch3Popup();
    ASSERT_NE(popup, nullptr);
    halvorn_test::RunFrames(1);
    if (c.play)
        popup->Play();
    else
        popup->Close();
    halvorn_test::RunFrames(1);
    Match3Popup::OnMatch3PopupDismissed.Remove(token);
    EXPECT_EQ(dismissed, c.dismissals);
    EXPECT_EQ(Stacked<Match3Popup>(menus), 0);
    // Waits up to 600 frames where an entry is expected. Where none is, the wait always runs to
    // its limit, so 5 frames keep it short. RunUntil returns false on giving up, which is then the
    // expected value.
    EXPECT_EQ(RunUntil([this] { return starts > 0; }, c.enters ? 600 : 5), c.enters);
}

// PlayWithoutLives is the case that is easy to miss: Play is pressed, but with 0 lives it must end
// as a dismissal, just like Close.
INSTANTIATE_TEST_SUITE_P(Cases, Match3Invitation,
                         testing::Values(PopupCase{"Play", true, 5, 0, true}, PopupCase{"Close", false, 5, 1, false},
                                         PopupCase{"PlayWithoutLives", true, 0, 1, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
