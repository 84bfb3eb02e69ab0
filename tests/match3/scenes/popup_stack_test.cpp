// The level scene's popup and panel stacks: popups open a frame after they
// are asked for, each over a black panel of its own that fades in to 220/256;
// a popup that closes itself takes its own entry and panel, wherever they
// are; the back key closes only the popups that take it.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFlowFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "match3/popups/ExitGamePopup.h"
#include "match3/popups/LevelGoalsPopup.h"

using namespace Cobbleton;

namespace {

// Asks the scene to open and close popups, steps the clock frame by frame, and checks the two
// stacks and the draw order on the canvas. The stacks run in parallel: the panel at an index
// belongs to the popup at the same index. Tests copy references out of the stacks before closing
// anything, because an entry leaves its stack before its object is destroyed, and the copied
// reference turning false is what shows the object has gone.
class PopupStack : public match3_test::SceneFlowTest {
protected:
    // Reads the live colour, so its value depends on how many frames of the fade have run.
    static float Alpha(const engine::Ref<engine::SceneObject>& panel) {
        return panel->GetComponent<engine::ui::Image>()->color.a;
    }
    // Where an object stands among the canvas's children.
    int Place(const engine::SceneObject* object) const {
        const auto children = scene->canvas->GetObject().Children();
        // An object that is not on the canvas gives the number of children, one past the last
        // valid place.
        return static_cast<int>(std::find(children.begin(), children.end(), object) - children.begin());
    }
};

}  // namespace

TEST_F(PopupStack, TheGoalsPreviewOpensAFrameLaterOverItsPanelAndStartsTheGame) {
    OpenScene(1);
    EXPECT_TRUE(scene->currentPopups.empty()) << "the template loads on a later frame";
    EXPECT_TRUE(scene->currentPanels.empty());
    halvorn_test::RunFrames(1);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"LevelGoalsPopup"});
    ASSERT_EQ(scene->currentPanels.size(), 1u);
    EXPECT_EQ(scene->currentPanels[0]->Name(), "Panel");
    // Later children are drawn over earlier ones, so the popup has to come exactly one place after
    // its panel.
    EXPECT_EQ(Place(scene->currentPanels[0].Get()) + 1, Place(scene->currentPopups[0].Get()))
        << "the panel lies right under its popup";
    EXPECT_FALSE(scene->gameStarted);
    RunSeconds(2.3);
    EXPECT_FALSE(scene->gameStarted);
    RunSeconds(0.2);
    EXPECT_TRUE(scene->gameStarted);
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
}

// The fade writes the alpha for the t reached so far, then moves t on by the
// frame's share of 0.2 s: at 30 frames a second the last write is 5/6 of the way.
TEST_F(PopupStack, APanelFadesInTowards220Of256AndTheSecondFadesOverTheFirst) {
    OpenScene(1);
    halvorn_test::RunFrames(1);
    // A copy of the reference, not of the stack's slot, so it still names this panel after more
    // are pushed.
    const auto first = scene->currentPanels.at(0);
    // 0.859375, so one step of a sixth is about 0.143 and the last write, five sixths, about
    // 0.716.
    const float full = 220.0f / 256.0f;
    // The write at t = 0 has already happened on the opening frame; the steps below therefore
    // count from the next one.
    EXPECT_FLOAT_EQ(Alpha(first), 0.0f);
    std::vector<float> seen;
    // Eight frames run past the end of the fade, so the last values show that the alpha stays
    // where the fifth step left it.
    for (int frame = 0; frame < 8; ++frame) {
        halvorn_test::RunFrames(1);
        seen.push_back(Alpha(first));
    }
    for (int step = 1; step <= 5; ++step) EXPECT_NEAR(seen[static_cast<std::size_t>(step - 1)], full * step / 6, 1e-4);
    EXPECT_NEAR(seen.back(), full * 5 / 6, 1e-4) << "no write once t reaches 1";

    scene->HandleAndroidBackButton();  // the goals preview does not take the back key
    // Asked for by the base class: the scene finds the component through it, whichever popup the
    // template holds.
    scene->OpenPopup<Core::Popup>("Popups/ExitGamePopup");
    halvorn_test::RunFrames(1);
    ASSERT_EQ(PopupNames(), (std::vector<std::string>{"LevelGoalsPopup", "ExitGamePopup"}));
    ASSERT_EQ(scene->currentPanels.size(), 2u);
    const auto second = scene->currentPanels[1];
    // These three checks fix the order panel, popup, panel, popup, so the second panel darkens the
    // first popup as well.
    EXPECT_LT(Place(first.Get()), Place(scene->currentPopups[0].Get()));
    EXPECT_LT(Place(scene->currentPopups[0].Get()), Place(second.Get()));
    EXPECT_LT(Place(second.Get()), Place(scene->currentPopups[1].Get()));
    // The second panel was at 0 on its opening frame; three frames later it is at half of full,
    // about 0.43.
    halvorn_test::RunFrames(3);
    EXPECT_NEAR(Alpha(second), full * 3 / 6, 1e-4);
    EXPECT_NEAR(Alpha(first), full * 5 / 6, 1e-4) << "the first panel keeps its darkness";
}

TEST_F(PopupStack, APopupClosingItselfUnderAnotherTakesItsOwnEntryAndPanel) {
    OpenScene(1);
    halvorn_test::RunFrames(1);
    const auto goalsPanel = scene->currentPanels.at(0);
    scene->OpenPopup<Game::Popups::ExitGamePopup>("Popups/ExitGamePopup");
    halvorn_test::RunFrames(1);
    ASSERT_EQ(PopupNames(), (std::vector<std::string>{"LevelGoalsPopup", "ExitGamePopup"}));
    // Held to compare identity below, as the name alone would not tell this popup from another of
    // its kind.
    const auto exitPopup = scene->currentPopups[1];
    const auto exitPanel = scene->currentPanels.at(1);

    // The popup at index 0 closes while index 1 is on top. Simply popping the top would take the
    // exit popup and leave the finished preview behind.
    RunSeconds(2.5);  // the goals preview closes itself under the exit popup
    EXPECT_TRUE(scene->gameStarted);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{"ExitGamePopup"});
    EXPECT_EQ(scene->currentPopups[0], exitPopup);
    ASSERT_EQ(scene->currentPanels.size(), 1u);
    EXPECT_EQ(scene->currentPanels[0], exitPanel);
    // The entry is gone already, but the panel still fades out for a moment before it is
    // destroyed.
    RunSeconds(0.3);
    EXPECT_FALSE(goalsPanel) << "the goals preview's own panel faded out and went";
    EXPECT_TRUE(exitPanel);

    Top<Game::Popups::ExitGamePopup>()->CloseAndResume();
    // Enough for both the close animation and the panel's fade, after which the references read
    // false.
    RunSeconds(0.6);
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
    EXPECT_FALSE(exitPopup) << "gone once its close animation has played";
    EXPECT_FALSE(exitPanel);
}

// The goals preview has closed itself by now, so both stacks are empty and each of the three calls
// must cope with that.
TEST_F(PopupStack, ClosingWithNothingOpenDoesNothing) {
    StartedScene(1);
    scene->ClosePopup();
    scene->CloseCurrentPopup();
    scene->PopBlackPanel();
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
}

TEST_F(PopupStack, TheBackKeyTwiceWithNothingOpenOpensTwoExitPopups) {
    StartedScene(1);
    // With an empty stack the key asks for an exit popup. The second press still sees an empty
    // stack, so it asks again instead of closing the first.
    scene->HandleAndroidBackButton();
    scene->HandleAndroidBackButton();  // the first is not on the stack yet
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), (std::vector<std::string>{"ExitGamePopup", "ExitGamePopup"}));
    EXPECT_EQ(scene->currentPanels.size(), 2u);
    EXPECT_EQ(tables, (std::vector<std::string>{"puzzleuievents", "puzzleuievents"})) << "ConfirmQuit, twice";
    // Now there is something on top, so the press closes that one and leaves the other.
    scene->HandleAndroidBackButton();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"ExitGamePopup"});
}

// A popup template's name under "Popups/" and whether the back key should close it.
struct BackKeyCase {
    const char* popup;
    bool takesTheBackKey;
};

class PopupBackKey : public PopupStack, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(PopupBackKey, OnlyTheFourThatTakeItAreClosed) {
    StartedScene(1);
    scene->OpenPopup<Core::Popup>(std::string("Popups/") + GetParam().popup);
    // One frame opens the popup; the second lets it run a frame before the key is pressed.
    halvorn_test::RunFrames(2);
    ASSERT_EQ(PopupNames(), std::vector<std::string>{GetParam().popup});
    const auto popup = scene->currentPopups[0];
    scene->HandleAndroidBackButton();
    RunSeconds(0.6);
    if (GetParam().takesTheBackKey) {
        EXPECT_TRUE(scene->currentPopups.empty());
        EXPECT_TRUE(scene->currentPanels.empty());
        EXPECT_FALSE(popup);
    } else {
        // The press must neither close the popup nor fall through to opening an exit popup over
        // it.
        EXPECT_EQ(PopupNames(), std::vector<std::string>{GetParam().popup}) << "the back key is swallowed";
        EXPECT_EQ(scene->currentPanels.size(), 1u);
    }
}

// The popup's name doubles as the test's name, so it has to be unique and fit to be an identifier.
INSTANTIATE_TEST_SUITE_P(EveryKind, PopupBackKey,
                         ::testing::Values(BackKeyCase{"ExitGamePopup", true}, BackKeyCase{"InGameSettingsPopup", true},
                                           BackKeyCase{"BuyCoinsPopup", true}, BackKeyCase{"BuyLivesPopup", true},
                                           BackKeyCase{"NoMovesOrTimePopup", false}, BackKeyCase{"WinPopup", false},
                                           BackKeyCase{"LosePopup", false}, BackKeyCase{"BuyBoostersPopup", false},
                                           BackKeyCase{"RegenLevelPopup", false},
                                           BackKeyCase{"SpecialCandiesAwardPopup", false}),
                         [](const testing::TestParamInfo<BackKeyCase>& p) { return std::string(p.param.popup); });

TEST_F(PopupStack, TheGoalsPreviewIgnoresTheBackKey) {
    OpenScene(1);
    halvorn_test::RunFrames(1);
    scene->HandleAndroidBackButton();
    // Two frames, so that an exit popup wrongly asked for by the press would have had time to
    // show.
    halvorn_test::RunFrames(2);
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"LevelGoalsPopup"});
}
