// The level's controls around the popups: the pause control and the booster
// buttons ignore presses before the start and while the goals preview or an
// end popup shows; the settings popup lifts "SettingsButton" over itself and
// puts it back however it closes; the back key leaves a won level alone
// until its win popup shows; booster mode fades its overlay and prompt.
#include <gtest/gtest.h>

#include "SceneFlowFixture.h"
#include "engine/io/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "match3/board/GameBoard.h"
#include "match3/popups/EndGamePopup.h"
#include "match3/popups/ExitGamePopup.h"
#include "match3/popups/InGameSettingsPopup.h"
#include "match3/popups/SpriteSwapper.h"
#include "match3/sound/SoundManager.h"
#include "match3/ui/BuyBoosterButton.h"

using namespace Cobbleton;

namespace {

// Presses the level's controls by calling the scene, its popups and its booster buttons directly,
// then runs the clock and checks the popup stack, the object tree and the overlay's alpha. Since
// opening takes a frame and closing takes longer, an ignored press is followed by enough time for
// a wrong result to appear before the stack is compared. The win helper ends a level without an
// award by setting the limit to 0 before the end check. Tests that need a second level reset the
// state by hand and open a new scene.
class SceneControls : public match3_test::SceneFlowTest {
protected:
    // Looks an object up by name, so the result reflects where it sits in the tree at the time of
    // the call.
    static engine::SceneObject* Find(const char* name) { return engine::SceneManager::FindObject(name); }
    float OverlayAlpha() const {
        return scene->ingameBoosterPanel->GetObject().GetComponent<engine::ui::CanvasGroup>()->alpha;
    }
    float PromptAlpha() const {
        return scene->ingameBoosterText->GetObject().GetComponent<engine::ui::CanvasGroup>()->alpha;
    }
    // Separate from the alpha: an overlay can be visible and still let touches through while it
    // fades.
    bool OverlayBlocks() const {
        return scene->ingameBoosterPanel->GetObject().GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts;
    }
    // With the limit at 0 there are no moves to award, so the win popup follows after the plain
    // end delay, within 0.9 s.
    void WinOnTheLastMove() {
        board->currentLimit = 0;
        CompleteGoals();
        scene->CheckEndGame();
    }
};

}  // namespace

TEST_F(SceneControls, PauseOpensTheSettingsAndClosesTheTopPopup) {
    StartedScene(1);
    scene->OnPauseButtonPressed();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"InGameSettingsPopup"});
    EXPECT_EQ(tables, std::vector<std::string>{"puzzleuievents"}) << "Settings";
    // The same control closes as well as opens, so a press over a popup that must stay needs its
    // own guard.
    scene->OnPauseButtonPressed();
    RunSeconds(0.6);
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
}

TEST_F(SceneControls, PauseAndBoostersIgnorePressesBeforeTheStartAndOverTheGoalsOrAnEndPopup) {
    // Stock is needed so that a press let through would switch booster mode on, which the checks
    // below would catch.
    engine::Prefs::SetInt("num_boosters_0", 2);
    OpenScene(1);
    auto* lollipop = Booster(Game::Common::ToolType::Lollipop);
    scene->OnPauseButtonPressed();  // before the preview has even loaded
    lollipop->OnButtonPressed();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"LevelGoalsPopup"});
    scene->OnPauseButtonPressed();  // would close the preview and never start the level
    lollipop->OnButtonPressed();
    // Two frames give a wrongly opened popup, or a wrongly closed preview, time to show in the
    // stack.
    halvorn_test::RunFrames(2);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"LevelGoalsPopup"});
    EXPECT_FALSE(scene->boosterMode);
    RunSeconds(2.5);
    ASSERT_TRUE(scene->gameStarted);

    WinOnTheLastMove();
    RunSeconds(0.9);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
    scene->OnPauseButtonPressed();
    lollipop->OnButtonPressed();
    // Long enough for a popup to close completely, so the win popup still being there means the
    // press did nothing.
    RunSeconds(0.6);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"}) << "the win popup stays";
    EXPECT_FALSE(scene->boosterMode);

    // With no stock the button takes its other path, to the shop, and that path has to be blocked
    // too.
    engine::Prefs::SetInt("num_boosters_0", 0);
    lollipop->OnButtonPressed();  // no stock: the shop, but not over the end popup
    halvorn_test::RunFrames(2);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
}

TEST_F(SceneControls, PauseIsIgnoredOverTheOutOfMovesOffer) {
    StartedScene(1);
    board->currentLimit = 0;
    scene->CheckEndGame();
    RunSeconds(0.9);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"NoMovesOrTimePopup"});
    scene->OnPauseButtonPressed();
    RunSeconds(0.6);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"NoMovesOrTimePopup"});
}

// A named way to close the settings popup. The action is a plain function pointer, so the lambdas
// in the table cannot capture and receive the fixture and scene as arguments.
struct CloseWay {
    const char* name;
    void (*close)(SceneControls&, Game::Scenes::GameScene&);
};

// Runs the same check once for every entry in the table of ways.
class SettingsButtonReturns : public SceneControls, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(SettingsButtonReturns, WhicheverWayTheSettingsPopupCloses) {
    StartedScene(1);
    engine::SceneObject* button = Find("SettingsButton");
    engine::SceneObject* hud = Find("GameUICanvas");
    ASSERT_TRUE(button && hud);
    // The starting parent is asserted first, so that finding the button there at the end means it
    // was moved back and not left in place.
    ASSERT_EQ(button->Parent(), hud);
    scene->OnPauseButtonPressed();
    halvorn_test::RunFrames(2);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"InGameSettingsPopup"});
    EXPECT_EQ(button->Parent(), Find("Canvas"));
    // The last child is drawn on top, so the button stays visible and can be pressed while the
    // popup is open.
    EXPECT_EQ(button->SiblingIndex(), static_cast<int>(Find("Canvas")->ChildCount()) - 1) << "above the popup";

    GetParam().close(*this, *scene);
    RunSeconds(0.6);
    EXPECT_EQ(button->Parent(), hud);
    // Moving it back appends it, so it must be the last child of its old parent.
    EXPECT_EQ(button->SiblingIndex(), static_cast<int>(hud->ChildCount()) - 1);
}

// The "Exit" entry performs a move first: without one, leaving unloads the level at once, and the
// button this test still points to would go with it.
INSTANTIATE_TEST_SUITE_P(
    Ways, SettingsButtonReturns,
    ::testing::Values(
        CloseWay{"BackKey", [](SceneControls&, Game::Scenes::GameScene& s) { s.HandleAndroidBackButton(); }},
        CloseWay{"PauseControl", [](SceneControls&, Game::Scenes::GameScene& s) { s.OnPauseButtonPressed(); }},
        CloseWay{"Exit",
                 [](SceneControls&, Game::Scenes::GameScene& s) {
                     // After a move, so that the level asks before it is left.
                     s.gameBoard->PerformMove();
                     // The settings popup is the newest entry, so it is at the back of the stack.
                     s.currentPopups.back()->GetComponent<Game::Popups::InGameSettingsPopup>()->Exit();
                 }},
        CloseWay{"PlainClose", [](SceneControls&, Game::Scenes::GameScene& s) { s.CloseCurrentPopup(); }}),
    [](const testing::TestParamInfo<CloseWay>& p) { return std::string(p.param.name); });

TEST_F(SceneControls, SettingsExitBeforeAMoveLeavesAtOnceAndAfterOneAsks) {
    StartedScene(1);
    CurrencyManager::instance().SetInitialCurrency(Currency::Lives, 3);
    scene->OnPauseButtonPressed();
    halvorn_test::RunFrames(2);
    // Opening the settings recorded an event of its own; clearing it leaves the one from the exit
    // as the sole entry to compare.
    tables.clear();
    Top<Game::Popups::InGameSettingsPopup>()->Exit();  // leaves: the switch unloads the level
    EXPECT_TRUE(scene->currentPopups.empty()) << "no exit popup before the first move";
    EXPECT_EQ(tables, std::vector<std::string>{"puzzleuievents"}) << "Quit";
    EXPECT_EQ(CurrencyManager::instance().GetCurrency(Currency::Lives), 3) << "no life taken";

    // The first half has left its level, so the second needs a full reset and a new scene before
    // it can go on.
    halvorn_test::RunBeforeEachTest();
    StartedScene(1);
    CurrencyManager::instance().SetInitialCurrency(Currency::Lives, 3);
    // The move is the sole difference between the halves: it makes the exit ask first, and
    // confirming then costs a life, 3 to 2.
    board->PerformMove();
    scene->OnPauseButtonPressed();
    halvorn_test::RunFrames(2);
    Top<Game::Popups::InGameSettingsPopup>()->Exit();
    halvorn_test::RunFrames(2);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"ExitGamePopup"});
    Top<Game::Popups::ExitGamePopup>()->Exit();
    EXPECT_EQ(CurrencyManager::instance().GetCurrency(Currency::Lives), 2) << "leaving after a move costs a life";
}

TEST_F(SceneControls, SoundTogglesItsSwitchAndTheButtonShowsIt) {
    // Stored before the level starts, so the popup opens with a known state whatever the default
    // is.
    engine::Prefs::SetInt("sound_enabled", 1);
    StartedScene(1);
    ASSERT_NE(Core::SoundManager::instance(), nullptr) << "the level scene's own";
    scene->OnPauseButtonPressed();
    halvorn_test::RunFrames(2);
    auto* settings = Top<Game::Popups::InGameSettingsPopup>();
    const auto* swapper = settings->soundButton->GetObject().GetComponent<Core::SpriteSwapper>();
    EXPECT_EQ(swapper->image->sprite, swapper->enabledSprite);
    // A toggle: from 1 the first call stores 0 and the second stores 1 again.
    settings->Sound();
    EXPECT_EQ(engine::Prefs::GetInt("sound_enabled"), 0);
    settings->Sound();
    EXPECT_EQ(engine::Prefs::GetInt("sound_enabled"), 1);
}

TEST_F(SceneControls, TheBackKeyLeavesAWonLevelAloneUntilItsWinPopupShows) {
    StartedScene(1);
    WinOnTheLastMove();
    // At 30 frames a second this is 0.8 s, with a press on each frame, so the whole wait between
    // the win and its popup is covered.
    for (int frame = 0; frame < 24; ++frame) {
        scene->HandleAndroidBackButton();
        halvorn_test::RunFrames(1);
    }
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"}) << "no exit popup abandoned the win";
    EXPECT_EQ(engine::Prefs::GetInt("level_stars_1"), 3);

    // During the award, too, and once the win popup shows the back key is the popup's.
    halvorn_test::RunBeforeEachTest();
    StartedScene(1);
    // Moves left send this win through the award, a longer wait in which the stack is empty at
    // times and a press could open an exit popup.
    board->currentLimit = 5;
    CompleteGoals();
    scene->CheckEndGame();
    RunSeconds(0.5);
    scene->HandleAndroidBackButton();
    RunSeconds(2.5);  // the award's banner
    scene->HandleAndroidBackButton();
    ASSERT_TRUE(RunUntilTop("WinPopup"));
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
    // The win popup does not take the back key, so it must still be there after a full closing
    // time.
    scene->HandleAndroidBackButton();
    RunSeconds(0.6);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"WinPopup"});
}

TEST_F(SceneControls, TheBackKeyStillOpensTheExitPopupWhileALevelIsLost) {
    StartedScene(1);
    board->currentLimit = 0;
    scene->CheckEndGame();
    // Pressed during the end delay, while the level is finished but no offer is up yet: the
    // finished flag alone must not block the key.
    scene->HandleAndroidBackButton();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"ExitGamePopup"}) << "only a won level is held";
}

// A tool and the exact prompt that its booster mode shows.
struct PromptCase {
    Game::Common::ToolType tool;
    const char* prompt;
};

// Combines the overlay helpers with the table of prompts.
class BoosterMode : public SceneControls, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(BoosterMode, FadesTheOverlayInWithTheToolsPromptAndOutAgain) {
    StartedScene(1);
    auto* button = Booster(GetParam().tool);
    // Called directly, so neither the button's stock nor its own checks play a part.
    scene->EnableBoosterMode(button);
    EXPECT_TRUE(scene->boosterMode);
    EXPECT_EQ(scene->currentBoosterButton.Get(), button);
    EXPECT_EQ(scene->ingameBoosterText->text, GetParam().prompt);
    // Seven frames are about 0.23 s, which lands inside the fade: the overlay and prompt are
    // partly visible, equal in alpha, and touches are not blocked yet.
    halvorn_test::RunFrames(7);
    EXPECT_GT(OverlayAlpha(), 0.3f);
    EXPECT_LT(OverlayAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), PromptAlpha());
    EXPECT_FALSE(OverlayBlocks());
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(PromptAlpha(), 1.0f);
    // Blocking switches on once the fade-in is complete and must be off again after the fade-out,
    // or the overlay would keep catching touches while invisible.
    EXPECT_TRUE(OverlayBlocks());

    scene->DisableBoosterMode();
    EXPECT_FALSE(scene->boosterMode);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(PromptAlpha(), 0.0f);
    EXPECT_FALSE(OverlayBlocks());
}

// The tool's number becomes the test's name, as the prompts hold spaces and punctuation that a
// test name cannot.
INSTANTIATE_TEST_SUITE_P(
    Tools, BoosterMode,
    ::testing::Values(PromptCase{Game::Common::ToolType::Lollipop, "Select a tile for the lollipop:"},
                      PromptCase{Game::Common::ToolType::Bomb, "Select a tile for the bomb:"},
                      PromptCase{Game::Common::ToolType::Switch, "Swap two tiles:"},
                      PromptCase{Game::Common::ToolType::ColorBomb, "Select a tile for the color bomb:"}),
    [](const testing::TestParamInfo<PromptCase>& p) { return std::to_string(static_cast<int>(p.param.tool)); });

TEST_F(SceneControls, LeavingBoosterModeDuringTheFadeInStopsIt) {
    StartedScene(1);
    scene->EnableBoosterMode(Booster(Game::Common::ToolType::Bomb));
    // Three frames leave the fade-in unfinished. If leaving did not stop it, both fades would
    // write the same alpha and the overlay could end up visible and blocking.
    halvorn_test::RunFrames(3);
    scene->DisableBoosterMode();
    // Long enough for either fade to have finished, so the value read is the final one.
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f) << "the fade-in did not finish over the fade-out";
    EXPECT_FALSE(OverlayBlocks());
}

TEST_F(SceneControls, AComplimentShowsOnTheCanvasWhileTheLevelRunsAndNotAfterItsEnd) {
    StartedScene(1);
    // Counts active canvas children whose name starts with "ComplimentText". The active check
    // matters, since a pooled text can remain in the tree while switched off.
    auto compliments = [this] {
        int count = 0;
        for (auto* child : scene->canvas->GetObject().Children())
            if (child->Name().rfind("ComplimentText", 0) == 0 && child->ActiveSelf()) ++count;
        return count;
    };
    // Showing the text is a coroutine, so it has to be started on the scene and given frames to
    // run.
    scene->StartCoroutine(scene->ShowComplimentText(Game::UI::ComplimentType::Super));
    halvorn_test::RunFrames(2);
    EXPECT_EQ(compliments(), 1);
    RunSeconds(1);  // it goes back to its pool by itself
    WinOnTheLastMove();
    // The count is taken after the win, so the check below concerns just what the second request
    // adds: nothing, as the level has ended.
    const int before = compliments();
    scene->StartCoroutine(scene->ShowComplimentText(Game::UI::ComplimentType::Good));
    halvorn_test::RunFrames(2);
    EXPECT_EQ(compliments(), before);
}
