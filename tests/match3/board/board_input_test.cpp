// The player's pointer on small boards, fed as pointer events at the pieces'
// screen positions and handed to the board by the level scene once a frame,
// on the virtual clock: valid, refused and diagonal swaps, a press while the
// board settles, double taps, the three tap boosters and the switch, the
// booster counts in the preferences, the pointer's ray and the tutorial's
// gating, and the end checks of a chain of settles.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "../PieceBoardFixture.h"
#include "engine/audio/Audio.h"
#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteMask.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/analytics/EventLogger.h"
#include "match3/board/GameBoard.h"
#include "match3/matches/MatchPriority.h"
#include "match3/pieces/Tile.h"
#include "match3/scenes/GameScene.h"
#include "match3/tutorial/Tutorial.h"
#include "match3/tutorial/TutorialManager.h"
#include "match3/tutorial/TutorialStep.h"
#include "match3/ui/BuyBoosterButton.h"

using namespace Cobbleton::Game::Common;
using Cobbleton::Game::UI::BuyBoosterButton;
using engine::input::Input;
using engine::input::PointerAction;

namespace {

// No line of three anywhere; swapping (2, 2) and (2, 3) makes a red row.
const std::vector<std::string> kQuietBoard = {"brgy", "gybr", "rrbg", "ygry"};

// Tests feed a pointer event, run a frame so that the scene passes it to the board, and then read
// the board's own fields. Input, preferences, audio record and event logger are shared by the
// whole process, so they are reset both before and after each test.
class BoardInput : public match3_test::PieceBoardTest {
protected:
    void SetUp() override {
        PieceBoardTest::SetUp();
        Input::Reset();
        engine::Prefs::Reload();
        engine::audio::Audio::SetRecording(true);
        engine::audio::Audio::ClearRecord();
        // Only the table name is kept, so tests can check which events were logged and in what
        // order, but not their fields.
        EventLogger::instance().loggingCallback = [this](const std::string& table, const EventLogger::Fields&) {
            events.push_back(table);
        };
    }
    void TearDown() override {
        // The callback holds a pointer to this fixture and the logger outlives it, so it has to be
        // cleared before the fixture is destroyed.
        EventLogger::instance().loggingCallback = nullptr;
        Input::Reset();
        engine::audio::Audio::Reset();
        engine::Prefs::Reload();
        PieceBoardTest::TearDown();
    }

    // A score no level reaches: the end checks of the settles keep the level
    // running, and no piece counts for it.
    static constexpr const char* Unreached = R"([{"$type": "Cobbleton.Game.Common.ReachScoreGoal", "score": 1000000}])";

    // Returns null when the board could not be built, so callers assert on the result. The limit
    // of 10 lets a counted move show as 9.
    GameBoard* Open(const std::vector<std::string>& rows, const std::vector<std::string>& obstacles = {}) {
        board = OpenBoard(rows, obstacles, Unreached);
        if (!board) return nullptr;
        board->currentLimit = 10;
        events.clear();  // the level's own start
        return board;
    }

    // Another board on the same level scene.
    void Rebuild(const std::vector<std::string>& rows) {
        // The board object stays the same, but its pieces are new, so piece pointers taken earlier
        // must be fetched again. Unlike Open, this does not clear the events.
        SetUpBoard(*board, BoardJson(rows, {}, Unreached));
        board->currentLimit = 10;
    }

    // Aims at the cell's fixed place in the layout rather than at the piece, so it stays right
    // while pieces are sliding or falling.
    engine::Vector2 At(int x, int y) const {
        return engine::render::Camera::Main()->WorldToScreenPoint(
            board->tilePositions[static_cast<std::size_t>(board->GetTileIndex(x, y))]);
    }
    // A frame with the pointer's event; the scene hands it to the board.
    void Pointer(PointerAction action, engine::Vector2 at) {
        // The event is queued first and read by the frame that follows, so every call costs one
        // frame of game time.
        Input::FeedPointer(action, at);
        halvorn_test::RunFrames(1);
    }
    void Tap(int x, int y) {
        Pointer(PointerAction::Down, At(x, y));
        Pointer(PointerAction::Up, At(x, y));
    }
    // Press on one piece, move onto another, release there: three frames.
    void Drag(int ax, int ay, int bx, int by) {
        Pointer(PointerAction::Down, At(ax, ay));
        // A swap starts on this move and not on the release, so the release below already arrives
        // while the pieces are sliding.
        Pointer(PointerAction::Move, At(bx, by));
        Pointer(PointerAction::Up, At(bx, by));
    }
    void RunUntilUnlocked() {
        // Both flags are needed: during the slide only currentlySwapping is set, and inputLocked
        // takes over once the matches resolve. The loop gives up silently after 1920 frames, so a
        // test that relies on the unlock checks inputLocked afterwards.
        for (int frames = 0; (board->inputLocked || board->currentlySwapping) && frames < 64 * 30; ++frames)
            halvorn_test::RunFrames(1);
    }

    // The swap sounds played so far, with their volumes.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        // The prefix matches both TileSwap and TileSwapFail and leaves out the sounds of matches
        // and falls.
        for (const auto& entry : engine::audio::Audio::Record())
            if (entry.event == "play" && entry.clip.rfind("TileSwap", 0) == 0) names.push_back(entry.clip);
        return names;
    }
    static float VolumeOf(const std::string& clip) {
        for (const auto& entry : engine::audio::Audio::Record())
            if (entry.event == "play" && entry.clip == clip) return entry.volume;
        // No clip is expected at a volume of -1, so a sound that was never played fails the
        // comparison.
        return -1;
    }
    int Collected() const {
        int sum = 0;
        // Adds up every colour, so a booster's expected count does not depend on which colours it
        // hits.
        for (const auto& [color, count] : board->gameState->collectedCandies) sum += count;
        return sum;
    }

    BuyBoosterButton* Booster(ToolType tool, int stock) {
        // The key ends in the tool's enum number, so reordering ToolType would change which key a
        // tool uses. The button is only created here; the test switches booster mode on itself.
        engine::Prefs::SetInt("num_boosters_" + std::to_string(static_cast<int>(tool)), stock);
        auto* button = engine::SceneObject::Create("Booster")->AddComponent<BuyBoosterButton>();
        button->toolType = tool;
        button->gameScene = board->gameScene;
        return button;
    }
    static int Stock(ToolType tool) {
        // The default of -99 tells a key that was never written from a stock that was used up to
        // 0.
        return engine::Prefs::GetInt("num_boosters_" + std::to_string(static_cast<int>(tool)), -99);
    }

    halvorn_test::TempDataFolder data{"halvorn-board-input"};
    engine::input::FrameInput frameInput;
    GameBoard* board = nullptr;
    std::vector<std::string> events;
};

TEST_F(BoardInput, AValidSwapExchangesThePiecesCountsTheMoveAndSettles) {
    ASSERT_NE(Open(kQuietBoard), nullptr);
    engine::Random::SeedForTests(11);
    // Row 2 reads rrbg and row 3 ygry, so exchanging the blue at (2, 2) with the red at (2, 3)
    // turns row 2 into rrrg.
    auto* dragged = board->GetTile(2, 2);
    auto* other = board->GetTile(2, 3);
    const engine::Vector3 otherFrom = other->Position();

    Pointer(PointerAction::Down, At(2, 2));
    EXPECT_EQ(board->selectedTile, dragged);
    EXPECT_TRUE(board->drag);
    Pointer(PointerAction::Move, At(2, 3));
    // The grid changes at once; the pieces then move.
    EXPECT_EQ(board->GetTile(2, 3), dragged);
    EXPECT_EQ(board->GetTile(2, 2), other);
    EXPECT_EQ(dragged->GetComponent<Tile>()->y, 3);
    EXPECT_EQ(other->GetComponent<Tile>()->y, 2);
    EXPECT_TRUE(board->currentlySwapping);
    EXPECT_EQ(board->selectedTile, nullptr);
    EXPECT_EQ(board->swapDirection, GameBoard::SwapDirection::Vertical);
    EXPECT_EQ(board->lastSelectedTile, dragged);
    // After an ordinary swap the record holds the row the piece moved to, 3, and not the row 2 it
    // was dragged from.
    EXPECT_EQ(board->lastSelectedTileY, 3);
    EXPECT_EQ(board->lastSelectedCandyColor, CandyColor::Blue);
    EXPECT_EQ(board->lastOtherSelectedTile, other);
    EXPECT_EQ(board->lastOtherSelectedCandyColor, CandyColor::Red);
    // The move is counted when the swap starts. The same value is checked again after the settle,
    // because cascades must not cost moves.
    EXPECT_EQ(board->currentLimit, 9);
    EXPECT_EQ(events, (std::vector<std::string>{"puzzleactions"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"TileSwap"}));
    EXPECT_FLOAT_EQ(VolumeOf("TileSwap"), 1.0f);
    Pointer(PointerAction::Up, At(2, 3));

    // 0.15 s of swap: each piece reached the other's place, and the red row resolves.
    RunSeconds(0.15);
    EXPECT_FALSE(board->currentlySwapping);
    EXPECT_TRUE(board->inputLocked);
    EXPECT_EQ(dragged->Position(), otherFrom);
    RunUntilUnlocked();
    EXPECT_FALSE(board->inputLocked);
    // At least 3 and not exactly 3, since refilled candies may cascade and add more red.
    EXPECT_GE(board->gameState->collectedCandies.at(CandyColor::Red), 3);
    EXPECT_TRUE(MatchPriority::GetAllValidMatches(*board).empty());
    EXPECT_EQ(board->currentLimit, 9);
}

TEST_F(BoardInput, ARefusedSwapSlidesBackAndCountsNothing) {
    ASSERT_NE(Open(kQuietBoard), nullptr);
    // Exchanging these gives rbgy in row 0 and leaves no three alike in either column, so the swap
    // has to be refused.
    auto* dragged = board->GetTile(0, 0);
    auto* other = board->GetTile(1, 0);
    const engine::Vector3 draggedFrom = dragged->Position();
    const engine::Vector3 otherFrom = other->Position();
    Drag(0, 0, 1, 0);
    EXPECT_TRUE(board->currentlySwapping);
    EXPECT_EQ(board->GetTile(0, 0), dragged);
    EXPECT_EQ(board->GetTile(1, 0), other);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"TileSwapFail"}));
    EXPECT_FLOAT_EQ(VolumeOf("TileSwapFail"), 0.85f);
    // The pieces meet each other's places, then slide back.
    bool reached = false;
    // The pieces stand exactly on each other's places only at the turning point, so every frame is
    // sampled. The limit of 24 frames stops the loop if the slide never ends.
    for (int frame = 0; frame < 24 && board->currentlySwapping; ++frame) {
        halvorn_test::RunFrames(1);
        if (dragged->Position() == otherFrom && other->Position() == draggedFrom) reached = true;
    }
    EXPECT_TRUE(reached);
    EXPECT_FALSE(board->currentlySwapping);
    EXPECT_EQ(dragged->Position(), draggedFrom);
    EXPECT_EQ(other->Position(), otherFrom);
    EXPECT_EQ(board->currentLimit, 10);
    // A refused swap never reaches the matching stage, so there is nothing to settle and input
    // stays open.
    EXPECT_FALSE(board->inputLocked);
    EXPECT_TRUE(events.empty());
}

TEST_F(BoardInput, AColourBombDraggedOntoACandyIsACombo) {
    ASSERT_NE(Open({"Xgb", "gyr", "ybg"}), nullptr);
    auto* bomb = board->GetTile(0, 0);
    auto* candy = board->GetTile(1, 0);
    Pointer(PointerAction::Down, At(0, 0));
    Pointer(PointerAction::Move, At(1, 0));
    // Both cells are emptied at once; the bomb moves onto the candy.
    EXPECT_TRUE(IsEmptyAt(*board, 0, 0));
    EXPECT_TRUE(IsEmptyAt(*board, 1, 0));
    EXPECT_TRUE(board->currentlySwapping);
    EXPECT_EQ(board->lastSelectedTile, bomb);
    // In a combo neither piece takes a new cell, so the record keeps the cells they started from:
    // 0 for the bomb and 1 for the candy.
    EXPECT_EQ(board->lastSelectedTileX, 0);
    EXPECT_EQ(board->lastOtherSelectedTile, candy);
    EXPECT_EQ(board->lastOtherSelectedTileX, 1);
    EXPECT_EQ(board->currentLimit, 9);
    EXPECT_EQ(events, (std::vector<std::string>{"puzzleactions"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"TileSwap"}));
    Pointer(PointerAction::Up, At(1, 0));
    RunSeconds(0.15);
    EXPECT_FALSE(board->currentlySwapping);
    // Index 1 is cell (1, 0), where the candy was, so the bomb made the whole journey although the
    // grid no longer holds it.
    EXPECT_EQ(bomb->Position(), board->tilePositions[1]);
    RunUntilUnlocked();
    EXPECT_FALSE(board->inputLocked);
    // Both cells were emptied by the combo, so finding them filled shows that the refill ran.
    EXPECT_FALSE(IsEmptyAt(*board, 0, 0));
    EXPECT_FALSE(IsEmptyAt(*board, 1, 0));
}

TEST_F(BoardInput, ADiagonalDragKeepsTheSelectionForALaterSwap) {
    ASSERT_NE(Open(kQuietBoard), nullptr);
    auto* dragged = board->GetTile(2, 2);
    Pointer(PointerAction::Down, At(2, 2));
    // (3, 3) differs from (2, 2) in both column and row, so the two are not neighbours and no swap
    // starts. The selection has to outlast the release too.
    Pointer(PointerAction::Move, At(3, 3));
    EXPECT_EQ(board->selectedTile, dragged);
    EXPECT_FALSE(board->currentlySwapping);
    Pointer(PointerAction::Up, At(3, 3));
    // A press beside the pieces keeps the tapped piece, and a drag swaps it.
    Pointer(PointerAction::Down, {-50, -50});
    // (2, 3) is next to the piece still selected at (2, 2), so this is the valid swap that makes
    // the red row.
    Pointer(PointerAction::Move, At(2, 3));
    EXPECT_EQ(board->GetTile(2, 3), dragged);
    EXPECT_EQ(board->currentLimit, 9);
}

TEST_F(BoardInput, APressWhileTheBoardSettlesIsIgnored) {
    ASSERT_NE(Open(kQuietBoard), nullptr);
    engine::Random::SeedForTests(5);
    Drag(2, 2, 2, 3);
    RunSeconds(0.15);
    ASSERT_TRUE(board->inputLocked);
    // Column 3 holds nothing that falls in this settle.
    auto* first = board->GetTile(3, 0);
    // On the starting layout this swap makes no line and would slide back, so an unchanged grid
    // alone proves little. The sound list is the stronger check: an accepted drag would add a
    // TileSwapFail.
    Drag(3, 0, 3, 1);
    EXPECT_EQ(board->GetTile(3, 0), first);
    EXPECT_EQ(board->selectedTile, nullptr);
    EXPECT_FALSE(board->currentlySwapping);
    EXPECT_EQ(board->currentLimit, 9);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"TileSwap"}));
}

TEST_F(BoardInput, TwoTapsOnAPowerupWithinTwoSecondsDetonateIt) {
    struct TapCase {
        const char* name;
        char piece;
        double gap;
        bool detonates;
    };
    // The gaps lie on either side of the two-second limit. The candy is tapped well inside it, so
    // only the kind of piece can keep it from going off.
    const TapCase cases[] = {
        {"a rocket tapped twice in a second", 'H', 1.0, true},
        {"a rocket tapped 2.5 s apart", 'H', 2.5, false},
        {"a candy tapped twice", 'r', 0.5, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = {"bgyb", "gybg", "ybgy"};
        // Only the centre differs between the cases, and none of the three pieces makes a line
        // with its neighbours, so nothing resolves before the taps.
        rows[1][1] = c.piece;
        if (!board) {
            ASSERT_NE(Open(rows), nullptr);
        } else {
            Rebuild(rows);
        }
        auto* piece = board->GetTile(1, 1);
        Tap(1, 1);
        // The second tap adds its own two frames, so the releases are the gap plus two frames
        // apart.
        RunSeconds(c.gap);
        Tap(1, 1);
        if (c.detonates) {
            EXPECT_NE(board->GetTile(1, 1), piece);
            EXPECT_EQ(board->currentLimit, 9);
            // A detonation forgets the remembered release, so a further tap begins a new pair
            // instead of completing this one.
            EXPECT_EQ(board->lastMouseButtonUpTile, nullptr);
            EXPECT_EQ(board->timeOfLastMouseButtonUpTile, -1);
            EXPECT_EQ(events, (std::vector<std::string>{"puzzleactions"}));
        } else {
            EXPECT_EQ(board->GetTile(1, 1), piece);
            EXPECT_EQ(board->currentLimit, 10);
            // When nothing goes off, the later tap replaces the earlier one as the first of a
            // possible pair, so the stored time is that of the last release.
            EXPECT_EQ(board->lastMouseButtonUpTile, piece);
            EXPECT_NEAR(board->timeOfLastMouseButtonUpTile, engine::Time::TimeSinceStart(), 2 * FrameStep);
        }
        // Cleared for the next case, which would otherwise inherit this one's events.
        events.clear();
        RunUntilUnlocked();
    }
}

// The last field is the number of candies collected in the frame of the press, before cascades can
// add to it.
struct BoosterCase {
    const char* name;
    ToolType tool;
    int x, y;
    int collected;
};

class TapBoosters : public BoardInput, public testing::WithParamInterface<BoosterCase> {};

TEST_P(TapBoosters, APressAppliesTheBoosterAndUsesOne) {
    const BoosterCase& c = GetParam();
    ASSERT_NE(Open(kQuietBoard), nullptr);
    BuyBoosterButton* button = Booster(c.tool, 3);
    // Booster mode has to be on before the press; otherwise the press would just select the piece.
    board->gameScene->EnableBoosterMode(button);
    ASSERT_TRUE(board->gameScene->boosterMode);
    Pointer(PointerAction::Down, At(c.x, c.y));
    // The bomb clears the pressed cell and the eight around it, 9 in the middle but only the 4
    // inside the grid at corner (0, 0). The colour bomb collects 1, the candy it replaces.
    EXPECT_EQ(Collected(), c.collected);
    EXPECT_EQ(Stock(c.tool), 2);
    EXPECT_FALSE(board->gameScene->boosterMode);
    // Using a booster is paid from its stock and never from the moves.
    EXPECT_EQ(board->currentLimit, 10);
    if (c.tool == ToolType::ColorBomb) {
        EXPECT_NE(PieceAt<ColorBomb>(*board, c.x, c.y), nullptr);
    }
    RunUntilUnlocked();
    EXPECT_FALSE(board->inputLocked);
}

INSTANTIATE_TEST_SUITE_P(Boosters, TapBoosters,
                         testing::Values(BoosterCase{"Lollipop", ToolType::Lollipop, 2, 1, 1},
                                         BoosterCase{"BombInTheMiddle", ToolType::Bomb, 1, 1, 9},
                                         BoosterCase{"BombInACorner", ToolType::Bomb, 0, 0, 4},
                                         BoosterCase{"ColorBomb", ToolType::ColorBomb, 3, 3, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BoardInput, ABoosterOnABlockWaitsAndOneBesideTheBoardIsCancelled) {
    ASSERT_NE(Open({"brU", "gyb", "rrg"}), nullptr);
    BuyBoosterButton* button = Booster(ToolType::Lollipop, 3);
    board->gameScene->EnableBoosterMode(button);
    // (2, 0) holds the unbreakable block, so the press finds nothing to work on and the booster
    // stays armed for another try.
    Pointer(PointerAction::Down, At(2, 0));
    EXPECT_TRUE(board->gameScene->boosterMode);
    EXPECT_NE(PieceAt<Unbreakable>(*board, 2, 0), nullptr);
    Pointer(PointerAction::Up, At(2, 0));
    // A press outside the board leaves booster mode. The stock checked below is still 3, so
    // neither press used one up.
    Pointer(PointerAction::Down, {-50, -50});
    EXPECT_FALSE(board->gameScene->boosterMode);
    EXPECT_EQ(Stock(ToolType::Lollipop), 3);
    EXPECT_EQ(Collected(), 0);
}

TEST_F(BoardInput, ASwitchExchangesAnyNeighboursOnceEvenWhenDraggedAgainDuringItsMove) {
    ASSERT_NE(Open(kQuietBoard), nullptr);
    BuyBoosterButton* button = Booster(ToolType::Switch, 1);
    board->gameScene->EnableBoosterMode(button);
    auto* a = board->GetTile(0, 0);
    auto* b = board->GetTile(1, 0);
    // An ordinary drag between these two cells is refused on this board, so only the switch can
    // make the exchange stay.
    Drag(0, 0, 1, 0);
    EXPECT_EQ(board->GetTile(1, 0), a);
    EXPECT_EQ(board->GetTile(0, 0), b);
    // The switch moves its pieces without setting currentlySwapping, so that flag cannot be what
    // blocks the second drag below.
    EXPECT_FALSE(board->currentlySwapping);
    // A second switch while the pieces still move is ignored.
    auto* c = board->GetTile(0, 1);
    auto* d = board->GetTile(1, 1);
    Drag(0, 1, 1, 1);
    EXPECT_EQ(board->GetTile(0, 1), c);
    EXPECT_EQ(board->GetTile(1, 1), d);
    RunSeconds(0.15);
    // Mode and stock are checked after the slide, by which time the switch has ended the mode and
    // used its only item.
    EXPECT_FALSE(board->gameScene->boosterMode);
    EXPECT_EQ(Stock(ToolType::Switch), 0);
    RunUntilUnlocked();
    // No match came of it; the two stay where they went, and no move counted.
    EXPECT_EQ(board->GetTile(1, 0), a);
    EXPECT_EQ(board->GetTile(0, 0), b);
    EXPECT_EQ(board->currentLimit, 10);
    EXPECT_TRUE(events.empty());
}

TEST_F(BoardInput, TheRayFindsTheLastPieceAndTheTutorialMaskGatesIt) {
    ASSERT_NE(Open(kQuietBoard), nullptr);
    auto* manager = Cobbleton::Game::Tutorial::TutorialManager::instance();
    // The manager is a singleton that may already exist in the scene, so one is created only if
    // needed, and the assert below confirms it is the one the board will find.
    if (!manager)
        manager = engine::SceneObject::Create("Tutorials")->AddComponent<Cobbleton::Game::Tutorial::TutorialManager>();
    ASSERT_EQ(Cobbleton::Game::Tutorial::TutorialManager::instance(), manager);
    manager->board = board;
    auto* tutorialObject = engine::SceneObject::Create("BoardInputTutorial");
    auto* tutorial = tutorialObject->AddComponent<Cobbleton::Game::Tutorial::Tutorial>();
    auto* step = tutorialObject->AddComponent<Cobbleton::Game::Tutorial::TutorialStep>();
    step->tutorial = tutorial;
    step->type = Cobbleton::Game::Tutorial::LevelTutorialStep::TutorialStepType::SwapOrDoubleTap;
    // The step allows only the swap from (2, 2) to (2, 3), which also makes the red row, so the
    // board accepts it at the end of the test.
    step->onlyValidMoveStart = {2, 2};
    step->onlyValidMoveEnd = {2, 3};
    tutorial->steps = {step};

    // Begins an input frame without running a game frame, so the scene never hands the move to the
    // board and the query has no side effects on the selection.
    auto pointAt = [&](int x, int y) {
        Input::FeedPointer(PointerAction::Move, At(x, y));
        Input::BeginFrame();
        return board->GetTileObjectHitByRaycast();
    };
    // No tutorial: the piece, or the one enabled last over it.
    EXPECT_EQ(pointAt(1, 1), board->GetTile(1, 1));
    auto* over = engine::SceneObject::Create("Over");
    over->SetTag("Tile");
    over->AddComponent<engine::physics::BoxCollider2D>();
    over->SetPosition(board->GetTile(1, 1)->Position());
    EXPECT_EQ(pointAt(1, 1), over);
    engine::Destroy(over);

    // A running tutorial: only through a hole of its mask, and only its two cells.
    manager->levelTutorial = tutorial;
    tutorial->State = Cobbleton::Game::Tutorial::Tutorial::TutorialState::Active;
    // No mask has a hole yet, so even a cell the step allows is out of reach.
    EXPECT_EQ(pointAt(2, 2), nullptr);
    // The third hole, over (1, 1), separates the two conditions: that cell is open in the mask but
    // not part of the step, so it must still be refused.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{2, 3}, std::pair{1, 1}}) {
        auto* hole = engine::SceneObject::Create("Hole");
        hole->AddComponent<engine::render::SpriteMask>();
        hole->AddComponent<engine::physics::BoxCollider2D>();
        hole->SetPosition(board->GetTile(x, y)->Position());
    }
    EXPECT_EQ(pointAt(2, 2), board->GetTile(2, 2));
    EXPECT_EQ(pointAt(2, 3), board->GetTile(2, 3));
    EXPECT_EQ(pointAt(1, 1), nullptr);
    EXPECT_EQ(pointAt(0, 0), nullptr);

    // The allowed swap ends the step.
    engine::Random::SeedForTests(2);
    // Drops the pointer state left by the queries above, so the drag starts from a clean press.
    Input::Reset();
    Drag(2, 2, 2, 3);
    RunSeconds(0.15);
    // The tutorial has a single step, so index 1 means it has moved past its end.
    EXPECT_EQ(tutorial->currentStepIndex, 1);
    EXPECT_EQ(board->currentLimit, 9);
}

// Counts the board's end checks: the frame of each, and whether input was locked.
class CountingScene : public Cobbleton::Game::Scenes::GameScene {
public:
    struct Check {
        long long frame;
        bool locked;
    };
    // Left empty so that adding the component does not run the real scene's start-up.
    void Start() override {}
    void CheckEndGame() override { checks.push_back({engine::Time::FrameCount(), board && board->inputLocked}); }
    GameBoard* board = nullptr;
    std::vector<Check> checks;
};

TEST_F(BoardInput, EverySettleOfACascadeChainEndsWithOneEndCheck) {
    // The green row goes; the red at the top falls onto the two reds below,
    // and whatever the refill makes may cascade further.
    ASSERT_NE(Open({"rby", "ggg", "ryb", "rby"}), nullptr);
    auto* scene = engine::SceneObject::Create("Counting")->AddComponent<CountingScene>();
    scene->board = board;
    board->gameScene = scene;
    for (std::uint64_t seed : {3u, 4u, 9u}) {
        SCOPED_TRACE(seed);
        // Puts the original rows back for each seed. The record is cleared after it, and the seed
        // set last, so that neither checks nor random draws from the set-up affect the chain.
        board->SetupLevel();
        scene->checks.clear();
        engine::Random::SeedForTests(seed);
        // HandleMatches is started directly, without a swap, so the piece a swap would have
        // recorded is filled in by hand; (1, 1) is the middle of the green row.
        board->lastSelectedTile = board->GetTile(1, 1);
        board->StartCoroutine(board->HandleMatches(true));
        // Waits for the lock first, because RunUntilUnlocked returns at once if called before the
        // settle has locked input.
        for (int frames = 0; !board->inputLocked && frames < 64; ++frames) halvorn_test::RunFrames(1);
        ASSERT_TRUE(board->inputLocked);
        RunUntilUnlocked();
        // The extra second lets the outer settles finish their checks and would also expose any
        // surplus one.
        RunSeconds(1.0);
        ASSERT_FALSE(board->inputLocked);
        ASSERT_GE(board->consecutiveCascades, 1);
        // The player's pass and each cascade settle once. Each settle waits
        // for the cascade below it, so the checks come once the last one
        // unlocked input, the innermost first and the player's own last.
        ASSERT_EQ(scene->checks.size(), static_cast<std::size_t>(board->consecutiveCascades + 1));
        for (std::size_t i = 0; i < scene->checks.size(); ++i) {
            EXPECT_FALSE(scene->checks[i].locked) << i;
            if (i > 0) {
                // Nested settles may finish within the same frame, so equal frame numbers are
                // allowed.
                EXPECT_GE(scene->checks[i].frame, scene->checks[i - 1].frame);
            }
        }
    }
}

}  // namespace
