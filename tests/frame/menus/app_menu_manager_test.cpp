// The game's menu stack: the replacement rules of the remembered menus, the
// base menu's view on the stack, the back key, and what the Show operations
// set up on the menus they make.
#include <gtest/gtest.h>

#include <vector>

#include "devtools/testmenu/TestMenu.h"
#include "frame/menus/AlertMenu.h"
#include "frame/menus/LicenseMenu.h"
#include "frame/menus/SettingMenu.h"
#include "match3/Match3Popup.h"
#include "match3/RefillLivesMenu.h"
#include "supergame/apparel/UIApparelOptionsMenu.h"
#include "supergame/designspots/DesignSpotMenu.h"
#include "supergame/hud/BottomHud.h"
#include "supergame/hud/TopHud.h"
#include "supergame/tasks/PlayerTaskMenu.h"
#include "tests/frame/menus/MenusFixture.h"

namespace {

using menus_test::MenusTest;
using MenuType = AppMenuManager::MenuType;

// Returns the stack by value, oldest menu first and the menu on top last. The tests below rely on
// that order when they read entry 0, entry 1 or the last entry.
std::vector<Halvorn::UI::IMenu*> Stack(AppMenuManager* menus) { return menus->MenuStack(); }

// Both Show calls come before any frame runs, so the first menu is caught in the middle of
// closing. The menus are held as Refs because a Ref reads as false once its object is destroyed,
// which lets one variable show both "still alive" and "gone".
TEST_F(MenusTest, ASecondTaskListLeavesOnlyTheNewerOnceTheOlderHasSlidAway) {
    engine::Ref<PlayerTaskMenu> first = menus->ShowPlayerTaskMenu();
    ASSERT_TRUE(first);
    engine::Ref<PlayerTaskMenu> second = menus->ShowPlayerTaskMenu();
    ASSERT_TRUE(second);
    // The older one is still on the stack while its hide animation plays.
    EXPECT_TRUE(first);
    EXPECT_TRUE(first->IsClosing());
    // Two entries at this point are the closing menu and its replacement, not two open lists.
    EXPECT_EQ(Stack(menus).size(), 2u);

    // Thirty frames cover the hide animation of the task list. A longer animation would need more
    // frames here and in the other tests that wait for this menu.
    halvorn_test::RunFrames(30);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsClosing());
    EXPECT_EQ(Stack(menus), (std::vector<Halvorn::UI::IMenu*>{second.Get()}));
    // The end of the older menu must not wipe what the manager remembers about the newer one, or
    // this would read false.
    EXPECT_TRUE(menus->IsMenuVisible(MenuType::PlayerTask));
    EXPECT_EQ(Opacity(second.Get()), 1.0f);
}

// Forgetting and destroying are two separate steps: the manager lets go of the list at once, while
// the object lives on until its animation has played.
TEST_F(MenusTest, HidingTheTaskListAnimatesItAwayAndForgetsIt) {
    engine::Ref<PlayerTaskMenu> list = menus->ShowPlayerTaskMenu();
    menus->HidePlayerTaskMenu();
    EXPECT_FALSE(menus->IsMenuVisible(MenuType::PlayerTask));  // forgotten at once
    EXPECT_TRUE(list);
    halvorn_test::RunFrames(30);
    EXPECT_FALSE(list);
    EXPECT_TRUE(Stack(menus).empty());
    menus->HidePlayerTaskMenu();  // nothing remembered: nothing to do
}

// No frame runs between the key and the checks, so the back key has to skip the hide animation
// that HidePlayerTaskMenu plays.
TEST_F(MenusTest, TheBackKeyClosesTheTaskListAtOnce) {
    engine::Ref<PlayerTaskMenu> list = menus->ShowPlayerTaskMenu();
    PressBack();
    EXPECT_FALSE(list);
    EXPECT_TRUE(Stack(menus).empty());
}

// Both calls pass the same spot and differ only in the flag, so the tab flag checked below shows
// that the surviving menu got the arguments of the second call.
TEST_F(MenusTest, ASecondDesignSpotMenuReplacesTheFirst) {
    auto* spot = engine::SceneObject::Create("Spot")->AddComponent<DesignSpot>();
    EXPECT_FALSE(menus->IsMenuVisible(MenuType::DesignSpot));
    engine::Ref<DesignSpotMenu> first = menus->ShowDesignSpotMenu(spot, false);
    EXPECT_TRUE(menus->IsMenuVisible(MenuType::DesignSpot));
    engine::Ref<DesignSpotMenu> second = menus->ShowDesignSpotMenu(spot, true);
    // Two frames are enough for the replaced menu to go, unlike the thirty the task list needs.
    halvorn_test::RunFrames(2);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->currentDesignSpot.Get(), spot);
    EXPECT_TRUE(second->showDesignOptionTab);
    EXPECT_EQ(Stack(menus), (std::vector<Halvorn::UI::IMenu*>{second.Get()}));

    auto* item = engine::SceneObject::Create("Bench")->AddComponent<Item>();
    // The item is handed to the manager, which has to pass it to the menu it remembers, here the
    // second one.
    menus->UpdateChosenDesignOption(item);
    EXPECT_EQ(second->LastSelectedItem(), item);

    // Hiding destroys this menu within the call; no frames are run before the checks.
    menus->HideDesignSpotMenu();
    EXPECT_FALSE(second);
    EXPECT_FALSE(menus->IsMenuVisible(MenuType::DesignSpot));
    menus->UpdateChosenDesignOption(item);  // no menu open: nothing to update
}

TEST_F(MenusTest, TheRefillLivesMenuIsNeverOpenedTwice) {
    engine::Ref<RefillLivesMenu> first = menus->ShowRefillLivesMenu();
    ASSERT_TRUE(first);
    // While the menu is open, another Show call returns the existing one, so the stack stays at
    // one entry.
    EXPECT_EQ(menus->ShowRefillLivesMenu(), first.Get());
    EXPECT_EQ(Stack(menus).size(), 1u);
    EXPECT_TRUE(menus->IsMenuVisible(MenuType::RefillLives));

    // The menu is closed directly and not through the manager, which must still notice; otherwise
    // the next Show call would hand back the closed menu.
    first->CloseMenu();
    EXPECT_FALSE(menus->IsMenuVisible(MenuType::RefillLives));
    engine::Ref<RefillLivesMenu> second = menus->ShowRefillLivesMenu();
    ASSERT_TRUE(second);
    // The closed menu is only compared by the address it had and is not used through it.
    EXPECT_NE(second.Get(), first.Raw());
    EXPECT_EQ(Stack(menus).size(), 1u);
}

// Both calls make the same menu type: the first for one spot and without tabs, the second with
// tabs. Unlike the design spot menu, the newer one does not replace the older, so the stack holds
// two.
TEST_F(MenusTest, OutfitMenusStackAndOnlyTheNewestIsRemembered) {
    auto* spot = engine::SceneObject::Create("Top")->AddComponent<ApparelSpot>();
    menus->ShowOptionsMenu(spot);
    menus->ShowApparelSpotMenu();
    auto stack = Stack(menus);
    ASSERT_EQ(stack.size(), 2u);
    // The stack holds the base interface, so each entry is cast, and the assertion after the casts
    // stops the test before a null result is used.
    auto* older = dynamic_cast<UIApparelOptionsMenu*>(stack[0]);
    auto* newer = dynamic_cast<UIApparelOptionsMenu*>(stack[1]);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(older->Spot(), spot);
    EXPECT_FALSE(older->HasTabs());
    EXPECT_TRUE(newer->HasTabs());

    engine::Ref<UIApparelOptionsMenu> kept = older;
    // Hides only the remembered menu, which is the newer one. The older stays on the stack but is
    // not remembered again, so the type reads as not visible although such a menu is still open.
    menus->HideOptionsMenu();
    EXPECT_EQ(Stack(menus), (std::vector<Halvorn::UI::IMenu*>{older}));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(menus->IsMenuVisible(MenuType::ApparelSpot));
}

// The alert is made first and then covered by the settings menu. Covering works through the
// opacity and input flags of the canvas group and leaves the object active.
TEST_F(MenusTest, ACoveredMenuStaysActiveAtOpacityZeroAndComesBack) {
    AlertMenu* alert = menus->ShowAlertMessage("Hello", "A message", nullptr);
    EXPECT_EQ(Opacity(alert), 1.0f);
    EXPECT_TRUE(alert->IsShown());
    SettingMenu* settings = menus->ShowSettingMenu();
    EXPECT_TRUE(alert->GetObject().ActiveSelf());
    EXPECT_EQ(Opacity(alert), 0.0f);
    EXPECT_FALSE(alert->IsShown());
    auto* group = alert->GetObject().GetComponent<engine::ui::CanvasGroup>();
    // Opacity zero alone would leave an unseen menu able to take taps, so both input flags have to
    // drop with it.
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);

    // Closing the covering menu must restore the opacity and both flags; a menu that got back only
    // its opacity would be visible but dead to touch.
    settings->CloseButtonClicked();
    EXPECT_EQ(Opacity(alert), 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(MenusTest, AMenuThatKeepsTheBackKeyPassesItDownTheStack) {
    engine::Ref<AlertMenu> below = menus->ShowAlertMessage("Below", "", nullptr);
    engine::Ref<Match3Popup> top = menus->ShowMatch3Popup();
    // With this flag off the popup refuses to be closed by the back key, and the key goes on to
    // the menu below.
    top->closeMenuOnAndroidBackButton = false;
    // Seen-through and touch-through, so the menu below is offered the key.
    top->shouldHideMenusBelowMenu = false;
    top->allowTouchesBelowMenu = true;
    // Any change of the stack applies the new flags.
    menus->ShowSettingMenu()->CloseButtonClicked();
    // Checked before the key is pressed: if the lower menu were still hidden, the rest of the test
    // would not show the key being passed down.
    ASSERT_TRUE(menus->IsMenuVisible(static_cast<Halvorn::UI::IMenu*>(below.Get())));

    PressBack();
    EXPECT_TRUE(top);
    EXPECT_FALSE(below);
    // The closed menu leaves from underneath while the top one stays, so removal has to work at
    // places other than the top of the stack.
    EXPECT_EQ(Stack(menus), (std::vector<Halvorn::UI::IMenu*>{top.Get()}));
}

TEST_F(MenusTest, TheLicenceRequestIsRecordedBeforeTheMenuExists) {
    std::vector<std::size_t> eventsWhenPushed;
    // Notes how many analytics events exist each time the top menu changes. One means the event
    // was recorded before the push; zero would mean the menu came first.
    menus->TopMenuChanged.Add([&](auto*, const auto&) { eventsWhenPushed.push_back(analytics->Events().size()); });
    halvorn_test::AllowErrors("Licenses file cannot be found.");
    LicenseMenu* menu = menus->ShowLicenseMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(analytics->Events(), (std::vector<halvorn_test::TestAnalytics::Event>{{"Legal", "ShowLicense", "", 0}}));
    // A list with the single entry 1 also shows that the top menu changed exactly once.
    EXPECT_EQ(eventsWhenPushed, std::vector<std::size_t>{1});
}

// Reduces the rows to their names, in order, so that two row lists can be compared with a plain
// equality check.
std::vector<std::string> Names(const std::vector<TestMenuObject>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.name);
    return names;
}

TEST_F(MenusTest, TestMenusGetTheirRows) {
    TestMenu* main = menus->ShowMainTestMenu();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Names(main->TestMenuObjects), Names(TestMenuObjectsFactory::MainTestMenuObjects()));
    TestMenu* crash = menus->ShowCrashMenu();
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(Names(crash->TestMenuObjects), Names(TestMenuObjectsFactory::CrashTestMenuObjects()));
    // Guards against both menus being given the same rows.
    EXPECT_NE(Names(main->TestMenuObjects), Names(crash->TestMenuObjects));
}

// A failed search must not be remembered, or the HUD created after the first call would not be
// found. The second object of the same name then shows that a successful search is kept and not
// repeated.
TEST_F(MenusTest, TheTopHudIsFoundByNameOnceItExists) {
    menus->topHUDObjectName = "TopHud";
    EXPECT_EQ(menus->TopHud(), nullptr);
    auto* hud = engine::SceneObject::Create("TopHud")->AddComponent<TopHud>();
    EXPECT_EQ(menus->TopHud(), hud);
    engine::SceneObject::Create("TopHud")->AddComponent<TopHud>();
    EXPECT_EQ(menus->TopHud(), hud);  // remembered
}

// This type does not stand for a menu on the stack: the answer comes from the bottom bar, and it
// is false while there is no bar.
TEST_F(MenusTest, TheHudTypeFollowsTheBottomBar) {
    EXPECT_FALSE(menus->IsMenuVisible(MenuType::HUD));
    auto* bar = engine::SceneObject::Create("BottomHud")->AddComponent<BottomHud>();
    BottomHud::instance = bar;
    bar->isVisible = true;
    EXPECT_TRUE(menus->IsMenuVisible(MenuType::HUD));
    bar->isVisible = false;
    EXPECT_FALSE(menus->IsMenuVisible(MenuType::HUD));
    // A number cast to the enum must be answered with false and not fail.
    EXPECT_FALSE(menus->IsMenuVisible(static_cast<MenuType>(9)));
    // The instance is static and would outlive this test, so it is cleared for the tests that
    // follow.
    BottomHud::instance = nullptr;
}

TEST_F(MenusTest, AMissingTemplateIsReportedByTheStack) {
    // An empty template reference makes the creation fail.
    menus->match3PopupPrefab = {};
    halvorn_test::ExpectError("null prefab sent to in CreateAndAddMenu AppMenuManager");
    EXPECT_EQ(menus->ShowMatch3Popup(), nullptr);
    // The failed call must leave no null entry behind on the stack.
    EXPECT_TRUE(Stack(menus).empty());
}

}  // namespace
