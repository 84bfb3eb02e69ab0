// Regeneration of a board without any move, on the virtual clock: Levels/6
// (fixed candies, no move) comes back under its popup as a board with a move
// and no match; blockers, collectables and an iced power-up keep their cells;
// and a board on which no arrangement has a move gives up after a few tries
// instead of regenerating for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PieceBoardFixture.h"
#include "engine/random/Random.h"
#include "halvorn_test/LogCapture.h"
#include "match3/board/GameBoard.h"
#include "match3/board/GameBoardMatchLogic.h"
#include "match3/matches/MatchPriority.h"
#include "match3/pieces/Tile.h"
#include "match3/popups/RegenLevelPopup.h"
#include "match3/scenes/GameScene.h"

using namespace Cobbleton::Game::Common;
using Cobbleton::Game::Popups::RegenLevelPopup;

namespace {

class BoardRegeneration : public match3_test::ReusedBoardTest {
protected:
    static std::vector<engine::SceneObject*> Grid(const GameBoard& b) { return b.tiles; }

    static RegenLevelPopup* OpenPopup(const GameBoard& b) {
        const auto& popups = b.gameScene->currentPopups;
        if (popups.empty() || !popups.back()) return nullptr;
        return popups.back()->GetComponent<RegenLevelPopup>();
    }

    static bool HasAnyMatch(const GameBoard& b) {
        for (int y = 0; y < b.level->height; ++y)
            for (int x = 0; x < b.level->width; ++x)
                if (GameBoardMatchLogic::HasMatch(b, x, y)) return true;
        return !MatchPriority::GetAllValidMatches(b).empty();
    }
};

}  // namespace

TEST_F(BoardRegeneration, LevelSixComesBackWithAMoveAndNoMatch) {
    engine::Random::SeedForTests(6);
    GameBoard* b = OpenLevel(6);  // its first frame starts the level, and with it the hint
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->FindBestSuggestedMatches().empty());
    const auto before = Grid(*b);

    RunSeconds(1.0);
    ASSERT_TRUE(b->isRegeneratingLevel);
    halvorn_test::RunFrames(1);  // the popup's template comes a frame after the request
    ASSERT_NE(OpenPopup(*b), nullptr);
    halvorn_test::RunFrames(1);  // the popup's first frame
    EXPECT_EQ(OpenPopup(*b)->text->text, "Regenerating level.");
    RunSeconds(0.4);
    EXPECT_EQ(OpenPopup(*b)->text->text, "Regenerating level..");
    RunSeconds(0.4);
    EXPECT_EQ(OpenPopup(*b)->text->text, "Regenerating level...");
    EXPECT_EQ(Grid(*b), before) << "the candies stay while the popup shows its first second";

    RunSeconds(0.2);
    EXPECT_FALSE(b->isRegeneratingLevel);
    EXPECT_EQ(OpenPopup(*b), nullptr);
    const auto after = Grid(*b);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NE(after[i], before[i]) << "cell " << i;
        const auto* candy = after[i]->GetComponent<Candy>();
        ASSERT_NE(candy, nullptr) << "cell " << i;
        EXPECT_TRUE(b->level->availableColorWeights.contains(candy->color)) << "cell " << i;
        EXPECT_EQ(after[i]->Position(), b->tilePositions[i]) << "cell " << i;
        EXPECT_EQ(candy->x + candy->y * b->level->width, static_cast<int>(i));
    }
    EXPECT_FALSE(HasAnyMatch(*b));

    // A new arrangement without a move is regenerated again; a few rounds at most.
    for (int round = 0; round < 5 && b->FindBestSuggestedMatches().empty(); ++round) RunSeconds(2.0);
    ASSERT_FALSE(b->FindBestSuggestedMatches().empty());
    EXPECT_FALSE(b->possibleSwaps.empty());
    EXPECT_FALSE(HasAnyMatch(*b));
    EXPECT_FALSE(b->isRegeneratingLevel);
    EXPECT_FALSE(b->inputLocked);
    RunSeconds(1.0 + FrameStep);
    EXPECT_FALSE(b->suggestedMatch.empty()) << "the hint shows a second after the regeneration";
}

TEST_F(BoardRegeneration, OnlyOrdinaryCandiesAreReplaced) {
    engine::Random::SeedForTests(11);
    // No swap makes anything, and the rocket is held by its ice.
    GameBoard* b = Board({"bgM", "gbU", "hKH"}, {"...", "...", "..i"});
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->FindBestSuggestedMatches().empty());
    const auto before = Grid(*b);
    b->HighlightRandomMatch();
    EXPECT_TRUE(b->isRegeneratingLevel);
    EXPECT_TRUE(b->inputLocked) << "no swap while the candies are replaced";
    RunSeconds(1.0 + FrameStep);
    ASSERT_FALSE(b->isRegeneratingLevel);
    const auto after = Grid(*b);
    for (int i : {2, 5, 6, 7, 8}) EXPECT_EQ(after[i], before[i]) << "cell " << i << " keeps its piece";
    for (int i : {0, 1, 3, 4}) {
        EXPECT_NE(after[i], before[i]) << "cell " << i;
        EXPECT_NE(after[i]->GetComponent<Candy>(), nullptr) << "cell " << i;
    }
    EXPECT_FALSE(b->inputLocked);
}

// Candies walled apart by holes never have a move, however they are drawn.
TEST_F(BoardRegeneration, GivesUpOnABoardWhereNoArrangementHasAMove) {
    engine::Random::SeedForTests(5);
    GameBoard* b = Board({"b#g#b", "#####", "g#b#g"});
    ASSERT_NE(b, nullptr);
    b->StartGame();
    // Each round is a second of hint and a second of popup.
    RunSeconds(2.0 * GameBoard::MaxRegenerationsWithoutMove + 1.0 + FrameStep);
    EXPECT_EQ(b->RegenerationsWithoutMove(), GameBoard::MaxRegenerationsWithoutMove);
    auto warnings = [] {
        int count = 0;
        for (const auto& line : halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Warning))
            count += line.find("still has no move after 5 regenerations in a row") != std::string::npos;
        return count;
    };
    EXPECT_EQ(warnings(), 1);

    // Then it stays quiet: no popup, no lock, the candies where they are.
    const auto settled = Grid(*b);
    RunSeconds(20.0);
    EXPECT_EQ(Grid(*b), settled);
    EXPECT_FALSE(b->isRegeneratingLevel);
    EXPECT_EQ(OpenPopup(*b), nullptr);
    EXPECT_FALSE(b->inputLocked);
    EXPECT_FALSE(b->suggestedMatchCoroutine.IsRunning());
    EXPECT_EQ(warnings(), 1) << "said once";

    // A settle (after a booster, say) gives regeneration a fresh start.
    b->ApplyGravity();
    RunSeconds(1.0 + FrameStep);
    EXPECT_TRUE(b->isRegeneratingLevel);
    EXPECT_EQ(b->RegenerationsWithoutMove(), 1);

    // A replay starts counting anew.
    RunSeconds(1.0);
    ASSERT_FALSE(b->isRegeneratingLevel);
    b->SetupLevel();
    EXPECT_EQ(b->RegenerationsWithoutMove(), 0);
}

TEST(RegenLevelPopup, CyclesOneToThreeDots) {
    const std::vector<std::pair<int, std::string>> turns = {{0, "Regenerating level."},
                                                            {1, "Regenerating level.."},
                                                            {2, "Regenerating level..."},
                                                            {3, "Regenerating level."},
                                                            {99, "Regenerating level."}};
    for (const auto& [turn, text] : turns) EXPECT_EQ(RegenLevelPopup::TextOfTurn(turn), text) << turn;
}
