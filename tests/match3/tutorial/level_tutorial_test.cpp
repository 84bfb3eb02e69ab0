// The level tutorial on the shipped level scene: Levels/5's speech, the
// demonstrated swap with its mask and finger, taps through the input layer,
// the whitelisted cells, delays between steps, the finger's checks, and a
// booster picked during a tool-select step.
#include <gtest/gtest.h>

#include <cmath>

#include "../LevelSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/EventSystem.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/tutorial/Tutorial.h"
#include "match3/tutorial/TutorialManager.h"
#include "match3/tutorial/TutorialStep.h"
#include "match3/tutorial/UISpeech.h"
#include "match3/tutorial/UITutorialFinger.h"
#include "match3/ui/BuyBoosterButton.h"

using namespace Cobbleton::Game;
using Common::GameBoard;
using Tutorial::LevelTutorialStep;
using StepType = LevelTutorialStep::TutorialStepType;
using State = Tutorial::Tutorial::TutorialState;

namespace {

constexpr int FramesPerSecond = 30;

class LevelTutorial : public match3_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(1.0 / FramesPerSecond));
    }

    void Open(int level) {
        board = OpenLevel(level);
        ASSERT_NE(board, nullptr);
        manager = Tutorial::TutorialManager::instance();
        ASSERT_NE(manager, nullptr);
        tutorial = manager->levelTutorial.Get();
        ASSERT_NE(tutorial, nullptr);
        speech = Tutorial::UISpeech::instance();
        ASSERT_NE(speech, nullptr);
        mask = TutorialMask::instance();
        ASSERT_NE(mask, nullptr);
    }

    // A board of fixed candies with these tutorial steps, the tutorial ready to
    // run again once the opened level's own (empty) tutorial has completed.
    void SetUpSteps(const std::vector<std::string>& rows, const std::string& steps) {
        RunSeconds(1);
        manager->EndAll();
        SetUpBoard(*board,
                   LevelJson(rows, 100, R"("availableColorWeights": {"Blue": 1}, "tutorialSteps": [)" + steps + "]"));
        manager->Reload();
    }

    static void RunSeconds(double seconds) {
        halvorn_test::RunFrames(static_cast<int>(std::ceil(seconds * FramesPerSecond)));
    }
    // Runs frames until the level tutorial's current step is active (at most `seconds`).
    void RunUntilStepActive(double seconds = 3) {
        for (int i = 0; i < seconds * FramesPerSecond; ++i) {
            if (auto* step = tutorial->CurrentStep(); step && step->isActive) return;
            halvorn_test::RunFrames(1);
        }
    }

    bool MaskShown() const { return mask->root->ActiveInHierarchy(); }
    bool BubbleShown() const { return speech->root->ActiveInHierarchy(); }
    std::size_t Holes() const { return engine::render::SpriteMask::AllMasks().size(); }

    engine::Vector2 CellOnScreen(int x, int y) const {
        return engine::render::Camera::Main()->WorldToScreenPoint(board->tilePositions.at(board->GetTileIndex(x, y)));
    }
    // A scripted tap: pressed on the next frame, released on the one after.
    void Tap(engine::Vector2 screen) {
        input.SetScript(std::make_unique<engine::input::ScriptedInput>(
            std::vector<engine::input::ScriptedEvent>{{0, engine::input::ScriptedKind::Tap, screen}}));
        halvorn_test::RunFrames(2);
    }
    bool Whitelisted(int x, int y) const {
        return manager->IsLevelTutorialWhitelistingTileObject(board->GetTile(x, y));
    }

    halvorn_test::TempDataFolder data;
    engine::input::FrameInput input;  // the input layer, as the display hooks it into the frame
    GameBoard* board = nullptr;
    Tutorial::TutorialManager* manager = nullptr;
    Tutorial::Tutorial* tutorial = nullptr;
    Tutorial::UISpeech* speech = nullptr;
    TutorialMask* mask = nullptr;
};

}  // namespace

TEST_F(LevelTutorial, LevelFiveSpeaksThenDemonstratesTheOneSwapItAllows) {
    Open(5);
    EXPECT_EQ(tutorial->steps.size(), 3u);

    // At once, the first speech over the goals' hole.
    RunUntilStepActive();
    ASSERT_EQ(tutorial->State, State::Active);
    ASSERT_EQ(tutorial->currentStepIndex, 0);
    RunSeconds(1);
    EXPECT_TRUE(BubbleShown());
    EXPECT_TRUE(MaskShown());
    EXPECT_EQ(speech->speechText->text, "Swap two neighbouring candies to make a line of three!");
    EXPECT_EQ(Holes(), 1u);
    EXPECT_TRUE(speech->tapCollector->ActiveSelf());
    EXPECT_TRUE(manager->IsLevelTutorialActive());

    // A tap anywhere, through the input layer, continues.
    Tap({100, 100});
    EXPECT_EQ(tutorial->currentStepIndex, 1);
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(MaskShown());
    RunUntilStepActive();
    RunSeconds(0.2);
    ASSERT_TRUE(tutorial->CurrentTutorialStepIsType(StepType::SwapOrDoubleTap));
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(speech->speechText->text, "Drag the yellow candy up.");
    EXPECT_FALSE(speech->tapCollector->ActiveSelf());
    EXPECT_EQ(Holes(), 4u);

    // The finger moves between the two cells of the move.
    auto* finger = Tutorial::UITutorialFinger::instance();
    ASSERT_NE(finger, nullptr);
    const auto start = board->tilePositions.at(board->GetTileIndex(2, 3));
    const auto end = board->tilePositions.at(board->GetTileIndex(2, 2));
    const float y = finger->imageContainer->Position().y;
    EXPECT_GE(y, std::min(start.y, end.y) - 1e-4f);
    EXPECT_LE(y, std::max(start.y, end.y) + 1e-4f);
    EXPECT_NEAR(finger->imageContainer->Position().x, start.x, 1e-4f);

    // Only the two cells of the move take input; another uncovered cell does not.
    const struct {
        int x, y;
        bool allowed;
    } cells[] = {{2, 3, true}, {2, 2, true}, {0, 2, false}, {1, 2, false}, {4, 4, false}, {0, 0, false}};
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(Whitelisted(c.x, c.y), c.allowed);
    }
    EXPECT_FALSE(manager->IsLevelTutorialWhitelistingTileObject(nullptr));

    // The overlay is drawn around the holes and lets the pointer through them only.
    const auto frame = engine::render::FrameBuilder::Build();
    auto panelCovers = [&](engine::Vector2 p) {
        for (const auto& c : frame)
            if (c.source.ends_with("TutorialMask/Root/Canvas/Panel") && c.rect.Contains(p)) return true;
        return false;
    };
    EXPECT_FALSE(panelCovers(CellOnScreen(2, 3)));
    EXPECT_FALSE(panelCovers(CellOnScreen(0, 2)));
    EXPECT_TRUE(panelCovers(CellOnScreen(4, 4)));
    const auto overHole = engine::ui::EventSystem::Raycast(CellOnScreen(2, 3));
    EXPECT_TRUE(!overHole || overHole->object->Name() != "Panel");
    const auto elsewhere = engine::ui::EventSystem::Raycast(CellOnScreen(4, 4));
    ASSERT_TRUE(elsewhere.has_value());
    EXPECT_EQ(elsewhere->object->Name(), "Panel");

    // A tap elsewhere does nothing: the step stays, the board is as it was.
    const auto tilesBefore = board->tiles;
    Tap(CellOnScreen(4, 4));
    Tap(CellOnScreen(0, 0));
    EXPECT_EQ(tutorial->currentStepIndex, 1);
    EXPECT_TRUE(tutorial->CurrentStep()->isActive);
    EXPECT_EQ(board->tiles, tilesBefore);

    // The board ends the step once the player has swapped; the last speech uncovers the moves.
    tutorial->CurrentStep()->End();
    RunUntilStepActive();
    EXPECT_EQ(tutorial->currentStepIndex, 2);
    RunSeconds(0.5);
    EXPECT_EQ(speech->speechText->text, "Watch your moves here.");
    EXPECT_EQ(Holes(), 1u);
    Tap({100, 100});
    EXPECT_EQ(tutorial->State, State::Completed);
    EXPECT_TRUE(board->gameState->completedTutorials.contains("LevelTutorial"));
    EXPECT_FALSE(manager->IsLevelTutorialActive());
    EXPECT_FALSE(MaskShown());

    // A restart sets the board up again; the completed tutorial does not run again.
    board->SetupLevel();
    RunSeconds(2);
    EXPECT_EQ(tutorial->State, State::Completed);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(LevelTutorial, AStepsDelayKeepsTheMaskAndBubbleAwayUntilItRunsOut) {
    Open(1);
    SetUpSteps({"bgo", "gob", "obg"}, R"({"dialog": "One"}, {"dialog": "Two", "beginningDelayInSeconds": 2})");
    RunUntilStepActive();
    RunSeconds(0.2);
    ASSERT_EQ(speech->speechText->text, "One");
    speech->Continue();
    // Just short of two seconds: nothing shows.
    for (int i = 0; i < 2 * FramesPerSecond - 3; ++i) {
        halvorn_test::RunFrames(1);
        ASSERT_FALSE(MaskShown()) << "frame " << i;
        ASSERT_FALSE(BubbleShown()) << "frame " << i;
    }
    RunSeconds(0.3);
    EXPECT_TRUE(MaskShown());
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(speech->speechText->text, "Two");
}

TEST_F(LevelTutorial, OnlyAStepWithBothCellsSetRefusesPieces) {
    Open(1);
    const std::vector<std::string> rows = {"bgobgobgo", "gobgobgob", "obgobgobg", "bgobgobgo", "gobgobgob"};
    SetUpSteps(rows, R"({"type": "SwapOrDoubleTap", "onlyValidMoveStart": [2, 3], "onlyValidMoveEnd": [2, 4]})");
    RunUntilStepActive();
    ASSERT_TRUE(tutorial->CurrentTutorialStepIsType(StepType::SwapOrDoubleTap));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(Whitelisted(x, y), x == 2 && (y == 3 || y == 4));
        }

    // One cell set: the finger is refused with its reason, and no piece is.
    halvorn_test::ExpectError("Invalid Empty End Move specified for Tutorial");
    SetUpSteps(rows, R"({"type": "SwapOrDoubleTap", "onlyValidMoveStart": [2, 3]})");
    RunUntilStepActive();
    ASSERT_TRUE(tutorial->CurrentTutorialStepIsType(StepType::SwapOrDoubleTap));
    EXPECT_TRUE(Whitelisted(0, 0));
    EXPECT_TRUE(Whitelisted(2, 4));

    // A speech step refuses nothing either.
    SetUpSteps(rows, R"({"dialog": "Hello", "onlyValidMoveStart": [2, 3], "onlyValidMoveEnd": [2, 4]})");
    RunUntilStepActive();
    EXPECT_TRUE(Whitelisted(0, 0));
}

TEST_F(LevelTutorial, TheFingerChecksItsMoveAndDoubleTapsInPlace) {
    Open(1);
    SetUpSteps({"bg#", "gob", "obg"}, R"({"dialog": "Hello"})");
    auto* finger = Tutorial::UITutorialFinger::instance();
    ASSERT_NE(finger, nullptr);
    const struct {
        std::vector<int> start, end;
        const char* error;  // null: no message
        bool valid;
    } cases[] = {
        {{}, {}, nullptr, false},
        {{}, {1, 1}, "Invalid Empty Start Move specified for Tutorial", false},
        {{1, 1}, {}, "Invalid Empty End Move specified for Tutorial", false},
        {{3, 0},
         {1, 1},
         "Invalid Coordinates specified for Tutorial Start Move or End Move.  Coordinates out of bounds.",
         false},
        {{0, 0},
         {0, -1},
         "Invalid Coordinates specified for Tutorial Start Move or End Move.  Coordinates out of bounds.",
         false},
        {{1, 0}, {2, 0}, "Invalid Coordinates specified for Tutorial Start Move or End Move.  Tile is a hole.", false},
        {{0, 0}, {1, 0}, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error ? c.error : "no message");
        halvorn_test::LogCapture::Current().Clear();
        if (c.error) halvorn_test::ExpectError(c.error);
        EXPECT_EQ(finger->AreValidMoves(c.start, c.end), c.valid);
        EXPECT_EQ(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error).size(), c.error ? 1u : 0u);
    }

    // Equal cells: a double tap in place, with its particles.
    finger->Show({1, 1}, {1, 1});
    EXPECT_TRUE(finger->doubleTapParticleSystem->GetObject().ActiveSelf());
    EXPECT_TRUE(finger->doubleTapParticleSystem->IsPlaying());
    RunSeconds(0.5);
    const auto cell = board->tilePositions.at(board->GetTileIndex(1, 1));
    EXPECT_NEAR(finger->imageContainer->Position().x, cell.x, 1e-4f);
    EXPECT_NEAR(finger->imageContainer->Position().y, cell.y, 1e-4f);
    // Hidden during the first pass, shown from the second.
    EXPECT_FALSE(finger->image->Enabled());
    RunSeconds(0.883 + 1.0 + 0.1);
    EXPECT_TRUE(finger->image->Enabled());
    finger->Hide();
    EXPECT_FALSE(finger->doubleTapParticleSystem->GetObject().ActiveSelf());
}

TEST_F(LevelTutorial, TappingTheBubbleCompletesTheRevealAndStopsTheVoice) {
    Open(1);
    SetUpSteps({"bgo", "gob", "obg"}, R"({"dialog": "A rather long line that takes a while to show."})");
    RunUntilStepActive();
    ASSERT_TRUE(BubbleShown());
    auto* voice = engine::SceneObject::Create("Voice")->AddComponent<engine::audio::AudioSource>();
    voice->clip = "Button";  // any clip of the game stands in for a voice
    voice->Play();
    ASSERT_TRUE(voice->IsPlaying());
    speech->audioSource = voice;
    ASSERT_LT(speech->charactersShown, static_cast<float>(speech->completeText.size()));
    speech->OnTap();
    EXPECT_EQ(speech->charactersShown, static_cast<float>(speech->completeText.size()));
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FALSE(speech->audioSource);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(speech->speechText->text, speech->completeText);
}

TEST_F(LevelTutorial, ALevelWithoutStepsCompletesItsTutorialOnTheFirstFrame) {
    Open(1);
    EXPECT_EQ(tutorial->State, State::Completed);
    EXPECT_FALSE(manager->IsLevelTutorialActive());
    EXPECT_FALSE(MaskShown());
    EXPECT_FALSE(BubbleShown());
    EXPECT_TRUE(Whitelisted(0, 0));
}

namespace {

// Picking a booster ends a tool-select step and the step current after it;
// with any other step current it ends nothing.
struct BoosterPickCase {
    const char* name;
    const char* steps;
    int currentAfter;  // the step index current after the pick
    State stateAfter;
};

class BoosterPick : public LevelTutorial, public ::testing::WithParamInterface<BoosterPickCase> {};

}  // namespace

TEST_P(BoosterPick, EndsAToolSelectStepAndTheOneAfterIt) {
    Open(1);
    SetUpSteps({"bgo", "gob", "obg"}, GetParam().steps);
    RunUntilStepActive();
    ASSERT_EQ(tutorial->currentStepIndex, 0);
    ASSERT_TRUE(tutorial->CurrentStep()->isActive);
    auto* scene = engine::SceneManager::FindObject("GameScene")->GetComponent<Scenes::GameScene>();
    ASSERT_TRUE(scene->gameStarted);
    auto* button =
        engine::SceneObject::Create("Booster", &scene->canvas->GetObject())->AddComponent<UI::BuyBoosterButton>();
    button->toolType = Common::ToolType::Bomb;
    button->gameScene = scene;

    scene->EnableBoosterMode(button);
    ASSERT_TRUE(scene->boosterMode);
    EXPECT_EQ(tutorial->currentStepIndex, GetParam().currentAfter);
    EXPECT_EQ(tutorial->State, GetParam().stateAfter);
    for (int i = 0; i < GetParam().currentAfter; ++i) EXPECT_FALSE(tutorial->steps.at(i)->isActive) << "step " << i;
    if (auto* current = tutorial->CurrentStep()) {
        EXPECT_TRUE(current->isActive);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BoosterPick,
    ::testing::Values(
        BoosterPickCase{"ToolSelectThenTwoMore", R"({"type": "ToolSelect"}, {"type": "ToolUse"}, {"dialog": "Three"})",
                        2, State::Active},
        BoosterPickCase{"ToolSelectThenOneMore", R"({"type": "ToolSelect"}, {"type": "ToolUse"})", 2, State::Completed},
        BoosterPickCase{"SpeechCurrent", R"({"dialog": "One"}, {"type": "ToolSelect"})", 0, State::Active},
        BoosterPickCase{"ToolUseCurrent", R"({"type": "ToolUse"}, {"type": "ToolSelect"})", 0, State::Active}),
    [](const testing::TestParamInfo<BoosterPickCase>& p) { return std::string(p.param.name); });
