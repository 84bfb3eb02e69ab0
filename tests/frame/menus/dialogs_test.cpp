// The alert's two forms and what each control runs, the purchase-result
// texts for every store reason and the store's results reaching the dialog,
// the settings button's toggle and the small utilities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/purchasing/PurchaseStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/StateMachineBehaviour.h"
#include "frame/menus/AfterMenuHide.h"
#include "frame/menus/AlertMenu.h"
#include "frame/menus/ClosePopupsAbove.h"
#include "frame/menus/IAPDialogMenu.h"
#include "frame/menus/MainMenu.h"
#include "frame/menus/SettingsButton.h"
#include "frame/menus/TermsOfServiceMenu.h"
#include "frame/menus/UIHelper.h"
#include "supergame/designspots/DesignSpotMenu.h"
#include "supergame/tasks/PlayerTaskMenu.h"
#include "tests/frame/menus/MenusFixture.h"

namespace {

using engine::purchasing::Product;
using engine::purchasing::PurchaseFailureReason;
using engine::purchasing::PurchaseStore;
using menus_test::MenusTest;

// Which Show operation makes the alert: Message has one action and one centred button, YesNo has
// two of each.
enum class Form { Message, YesNo };
// The ways out of an alert that the cases try.
enum class Control { Confirm, Decline, Close, BackKey };

// One row of the table below. The last field lists the labels of the actions expected to run, in
// order; an empty list means the alert closes without running an action.
struct AlertCase {
    const char* name;
    Form form;
    Control control;
    std::vector<std::string> ran;
};

// Joins the menu fixture with the parameter interface, so each row gets a fresh set of menus.
class AlertTest : public MenusTest, public testing::WithParamInterface<AlertCase> {};

// Builds the alert in the form of the row, checks which buttons are shown, uses one control and
// compares the actions that ran. For YesNoClose the alert gets both actions, ClosePressed is
// called, and the list must be exactly "decline".
TEST_P(AlertTest, EachControlRunsItsActionThenCloses) {
    const AlertCase& c = GetParam();
    std::vector<std::string> ran;
    // Makes an action that appends its label to the list. The label is captured by value because
    // it is a parameter of the outer lambda and gone when the action runs; the list is captured by
    // reference so the test sees the additions.
    auto note = [&](const char* what) { return [&ran, what] { ran.push_back(what); }; };
    engine::Ref<AlertMenu> alert =
        c.form == Form::Message ? menus->ShowAlertMessage("Title", "Message", note("confirm"))
                                : menus->ShowAlertConfirmDecline("Title", "Message", note("confirm"), note("decline"));
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->IsInitialized());
    EXPECT_EQ(alert->TitleText->text, "Title");
    EXPECT_EQ(alert->MessageText->text, "Message");
    const bool message = c.form == Form::Message;
    // The centred button and the pair exclude each other: a message shows only the first, a yes/no
    // question only the other two.
    EXPECT_EQ(alert->CenteredConfirmButton->GetObject().ActiveSelf(), message);
    EXPECT_EQ(alert->ConfirmButton->GetObject().ActiveSelf(), !message);
    EXPECT_EQ(alert->DeclineButton->GetObject().ActiveSelf(), !message);

    switch (c.control) {
        case Control::Confirm:
            (message ? alert->CenteredConfirmButton : alert->ConfirmButton)->Press();
            break;
        case Control::Decline:
            alert->DeclineButton->Press();
            break;
        case Control::Close:
            // Close counts as the mildest answer the form has: confirm for a message, decline for
            // a question.
            alert->ClosePressed();
            break;
        case Control::BackKey:
            PressBack();
            break;
    }
    // Comparing the whole list also catches an action that runs twice or a second action that runs
    // along with the right one.
    EXPECT_EQ(ran, c.ran);
    EXPECT_FALSE(alert);
    EXPECT_TRUE(menus->MenuStack().empty());
}

// The back key rows expect an empty list in both forms, so the key is not the same as Close, which
// does run an action. The message form has no decline row because its decline button is inactive.
INSTANTIATE_TEST_SUITE_P(Forms, AlertTest,
                         testing::Values(AlertCase{"MessageConfirm", Form::Message, Control::Confirm, {"confirm"}},
                                         AlertCase{"MessageClose", Form::Message, Control::Close, {"confirm"}},
                                         AlertCase{"MessageBackKey", Form::Message, Control::BackKey, {}},
                                         AlertCase{"YesNoConfirm", Form::YesNo, Control::Confirm, {"confirm"}},
                                         AlertCase{"YesNoDecline", Form::YesNo, Control::Decline, {"decline"}},
                                         AlertCase{"YesNoClose", Form::YesNo, Control::Close, {"decline"}},
                                         AlertCase{"YesNoBackKey", Form::YesNo, Control::BackKey, {}}),
                         [](const testing::TestParamInfo<AlertCase>& param) { return std::string(param.param.name); });

// A null action has to be accepted by both ways out, Close and Confirm, and the alert must still
// go away.
TEST_F(MenusTest, AMessageAlertWithoutAnActionSimplyCloses) {
    engine::Ref<AlertMenu> alert = menus->ShowAlertMessage("Title", "Message", nullptr);
    alert->ClosePressed();
    EXPECT_FALSE(alert);
    engine::Ref<AlertMenu> again = menus->ShowAlertMessage("Title", "Message", nullptr);
    again->ConfirmPressed();
    EXPECT_FALSE(again);
}

TEST_F(MenusTest, TheDeveloperAlertsLogTheirButtons) {
    MainMenu* main = menus->ShowMainMenu();
    ASSERT_NE(main, nullptr);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the label begins with this prefix.
    EXPECT_EQ(main->InfoLabel->text.rfind("DeviceName: ", 0), 0u);
    main->AlertConfirmationPressed();
    // The alert was opened last, so it is the last entry, above the main menu.
    auto* alert = dynamic_cast<AlertMenu*>(menus->MenuStack().back());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->TitleText->text, "the title");
    EXPECT_EQ(alert->MessageText->text, "this is a message to the user");
    alert->DeclinePressed();
    EXPECT_EQ(halvorn_test::LogCapture::Current().Count(engine::LogLevel::Info, "Decline Pressed"), 1);
    main->AlertPopupPressed();
    // This alert is the message form, where Close runs the confirm action. A count of one
    // therefore comes from this press alone, since the alert before it was declined.
    dynamic_cast<AlertMenu*>(menus->MenuStack().back())->ClosePressed();
    EXPECT_EQ(halvorn_test::LogCapture::Current().Count(engine::LogLevel::Info, "Confirm Pressed"), 1);
}

// The reasons are listed as plain numbers so the table can hold values outside the enum. 9 and -1
// must give an empty text and not the wording of 7, and 6 gives an empty text as well.
TEST(IAPDialogTexts, EveryStoreReasonHasItsText) {
    const std::vector<std::pair<int, std::string>> table = {
        {0, "The system purchasing feature is unavailable"},
        {1, "A purchase was already in progress when a new purchase was requested"},
        {2, "The product is not available to purchase on the store"},
        {3, "Signature validation of the purchase's receipt failed"},
        {4, "The user opted to cancel rather than proceed with the purchase"},
        {5, "There was a problem with the payment"},
        {6, ""},
        {7, "Unknown reason"},
        {9, ""},
        {-1, ""},
    };
    for (const auto& [reason, text] : table)
        EXPECT_EQ(IAPDialogMenu::ReasonText(static_cast<PurchaseFailureReason>(reason)), text) << reason;
}

// Three purchases give a success, a failure whose reason has no text, and a failure for a product
// that was not added. A frame is run after each, so the results arrive in the order of the
// purchases.
TEST_F(MenusTest, TheStoresResultsOpenADialogEach) {
    // The products and prepared outcomes are static state, so the store is reset both before and
    // after the test.
    PurchaseStore::Reset();
    PurchaseStore::AddProduct({"coins_500", "500 Coins"});
    PurchaseStore::InitiatePurchase("coins_500");
    EXPECT_TRUE(menus->MenuStack().empty());  // results come a frame later
    halvorn_test::RunFrames(1);
    // Makes the next purchase of this product fail, although the same product was bought without
    // trouble just before.
    PurchaseStore::SetNextOutcome("coins_500", PurchaseFailureReason::DuplicateTransaction);
    PurchaseStore::InitiatePurchase("coins_500");
    halvorn_test::RunFrames(1);
    // This product was not added to the store, so there is no title to show and the dialog falls
    // back to the id.
    PurchaseStore::InitiatePurchase("gems_10");
    halvorn_test::RunFrames(1);

    std::vector<std::string> texts;
    // Reads the dialogs from the bottom up, which is the order they were opened in. All three
    // remain because a new dialog does not replace the one before.
    for (auto* menu : menus->MenuStack()) texts.push_back(dynamic_cast<IAPDialogMenu*>(menu)->IAPDialogText->text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "IAP Purchase for 500 Coins Complete!",
                  "IAP Purchase for 500 Coins failed! Reason: ",
                  "IAP Purchase for gems_10 failed! Reason: The product is not available to purchase on the store",
              }));
    PurchaseStore::Reset();
}

// The button decides between opening and closing by its own reference to the menu: if that is
// alive the press closes it, otherwise it opens a new one.
TEST_F(MenusTest, TheSettingsButtonTogglesTheTermsMenu) {
    auto* button = engine::SceneObject::Create("Settings")->AddComponent<SettingsButton>();
    button->showSettingMenu();
    engine::Ref<DefaultMenu> first = button->settingsMenu;
    ASSERT_TRUE(first);
    EXPECT_NE(dynamic_cast<TermsOfServiceMenu*>(first.Get()), nullptr);
    button->showSettingMenu();
    EXPECT_FALSE(first);
    EXPECT_TRUE(menus->MenuStack().empty());

    // Closed by the player in between: the next press opens a new one.
    button->showSettingMenu();
    engine::Ref<DefaultMenu> second = button->settingsMenu;
    // Closes the menu without the button. Its reference must now read as empty, or the next press
    // would try to close a menu that is gone and nothing would open.
    second->CloseMenu();
    button->showSettingMenu();
    ASSERT_TRUE(button->settingsMenu);
    EXPECT_EQ(menus->MenuStack().size(), 1u);
}

// The design spot menu must be gone as soon as the call returns, while the task list still plays
// its hide animation and is checked only after thirty frames.
TEST_F(MenusTest, BackToTheMainSceneClosesTheMetaGamesMenus) {
    auto* spot = engine::SceneObject::Create("Spot")->AddComponent<DesignSpot>();
    engine::Ref<PlayerTaskMenu> tasks = menus->ShowPlayerTaskMenu();
    engine::Ref<DesignSpotMenu> design = menus->ShowDesignSpotMenu(spot, false);
    engine::SceneObject::Create("Back")->AddComponent<BackToMainSceneButton>()->BackToMainScene();
    EXPECT_FALSE(design);
    halvorn_test::RunFrames(30);
    EXPECT_FALSE(tasks);
    EXPECT_TRUE(menus->MenuStack().empty());
}

TEST(UIHelperTest, SetsTheLayerOfAWholeTree) {
    auto* root = engine::SceneObject::Create("Root");
    auto* child = engine::SceneObject::Create("Child", root);
    auto* grandchild = engine::SceneObject::Create("Grandchild", child);
    auto* sibling = engine::SceneObject::Create("Sibling", root);
    auto* outside = engine::SceneObject::Create("Outside");
    // The tree has two branches and is three levels deep, so setting only the direct children
    // would miss the grandchild.
    UIHelper::SetLayerRecursively(root, 5);
    for (auto* o : {root, child, grandchild, sibling}) EXPECT_EQ(o->Layer(), 5) << o->Name();
    EXPECT_EQ(outside->Layer(), 0);
    // A null root must be accepted without effect.
    UIHelper::SetLayerRecursively(nullptr, 3);
}

TEST(ClosePopupsAboveTest, ATapIsAnnouncedToWhoeverListens) {
    auto* catcher = engine::SceneObject::Create("Catcher")->AddComponent<ClosePopupsAbove>();
    // The component registers itself as the instance when it is added.
    EXPECT_EQ(ClosePopupsAbove::instance.Get(), catcher);
    catcher->OnTap();  // nobody listens: nothing happens
    int taps = 0;
    const auto token = ClosePopupsAbove::closePopupTappedEvent.Add([&] { ++taps; });
    catcher->OnTap();
    // The event is static and the listener refers to a local counter, so it has to be removed
    // before the test ends.
    ClosePopupsAbove::closePopupTappedEvent.Remove(token);
    EXPECT_EQ(taps, 1);
}

// The notice is tied to leaving the state: none comes while the clip is running, and one comes
// when another state is played.
TEST(AfterMenuHideTest, LeavingAHideStateTellsTheWaitingMenus) {
    auto* animator = engine::SceneObject::Create("Menu")->AddComponent<engine::ui::Animator>();
    engine::ui::AnimatorState hide;
    hide.name = "Hide";
    hide.clip.duration = 0.1f;
    // The behaviour is attached by its class name, so renaming the class would break this link
    // without a compile error.
    hide.behaviours = {"AfterMenuHide"};
    engine::ui::AnimatorState gone;
    gone.name = "Gone";
    animator->states = {hide, gone};
    // Awake is called by hand after the states are filled in, so the animator starts with them in
    // place.
    animator->Awake();
    int told = 0;
    const auto token = AfterMenuHide::menuHideAnimationComplete.Add([&] { ++told; });
    // Half of the 0.1 second clip: still inside the hide state, so nobody may be told yet.
    animator->Step(0.05f);
    EXPECT_EQ(told, 0);
    animator->Play("Gone");
    AfterMenuHide::menuHideAnimationComplete.Remove(token);
    EXPECT_EQ(told, 1);
}

}  // namespace
