// The cell operations the other board rules build on, the refill's random
// pieces with the collectables the goals still owe, the cell backgrounds'
// highlight, and the level canvas's fit to the screen.
#include <gtest/gtest.h>

#include "../LevelSceneFixture.h"
#include "engine/random/Random.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "match3/board/BackgroundTile.h"
#include "match3/board/GameBoardBorder.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ObjectPool.h"

using namespace Cobbleton::Game::Common;

namespace {

class BoardCells : public match3_test::LevelSceneTest {
protected:
    // Rounds to the nearest whole frame at 30 frames a second: 0.2 s gives 6 frames, and 0.25 s
    // gives 7.5, which becomes 8.
    static void RunSeconds(double seconds) { halvorn_test::RunFrames(static_cast<int>(seconds * 30 + 0.5)); }
};

}  // namespace

TEST_F(BoardCells, QueriesAndPlacementKeepToTheGrid) {
    GameBoard* board = OpenLevel(1);
    EXPECT_EQ(board->GetTile(-1, 0), nullptr);
    EXPECT_EQ(board->GetTile(9, 0), nullptr);
    // Cells are stored row after row, so on this board, nine cells wide, (2, 3) is index 2 + 27 =
    // 29.
    EXPECT_EQ(board->GetTileIndex(2, 3), 2 + 3 * 9);
    EXPECT_TRUE(board->IsValidTileCoordinates(8, 8));
    EXPECT_FALSE(board->IsValidTileCoordinates(0, 9));

    GameBoard::TileObject piece = board->GetTile(4, 4);
    auto* tile = piece->GetComponent<Tile>();
    // SetTile stores the object only, and only inside the grid; the piece keeps its own cell.
    board->SetTile(piece, 0, 0);
    // The same object now sits in two cells, (0, 0) and (4, 4), because SetTile does not clear the
    // cell the piece came from.
    EXPECT_EQ(board->GetTile(0, 0), piece);
    EXPECT_EQ(tile->x, 4);
    // (9, 9) would be index 90 of 81, so the write has to be dropped; the size check shows the
    // list was not grown to take it.
    board->SetTile(piece, 9, 9);
    EXPECT_EQ(board->tiles.size(), 81u);

    // The empty block takes over cell (4, 4) in the grid, but the piece that was there stays alive
    // and is put back further down.
    GameBoard::TileObject empty = board->CreateEmptyBlock(4, 4);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(board->IsEmptyBlock(empty));
    EXPECT_FALSE(board->IsEmptyBlock(piece));
    EXPECT_FALSE(board->IsEmptyBlock(nullptr));
    EXPECT_EQ(board->GetTile(4, 4), empty);
    EXPECT_FLOAT_EQ(empty->Position().x, board->tilePositions[board->GetTileIndex(4, 4)].x);

    // Any count other than 1 will do here; it makes the reset by PositionTileAndSetItemCount
    // visible.
    tile->itemCount = 3;
    board->PositionTileAndSetItemCount(piece, 4, 4);
    EXPECT_EQ(board->GetTile(4, 4), piece);
    EXPECT_EQ(tile->itemCount, 1);
    EXPECT_EQ(tile->x, 4);
    EXPECT_EQ(tile->board, board);

    // Returning a piece switches it off and appends it to its pool's list without destroying it,
    // which is why the pointer can still be read below.
    board->ReturnTileToPool(empty);
    EXPECT_FALSE(empty->ActiveSelf());
    auto* pool = empty->GetComponent<Cobbleton::Core::PooledObject>()->pool.Get();
    EXPECT_EQ(pool->instances.back().Get(), empty);
}

TEST_F(BoardCells, RefillGivesOwedCollectablesUntilPaidThenCandies) {
    GameBoard* board = OpenLevel(2);
    engine::Random::SeedForTests(11);
    board->level->collectableChance = 99;  // always, while owed
    // Two collectables are owed, and each refill piece that is one pays off an entry, so the third
    // call finds the list empty and has to give a candy.
    ASSERT_EQ(board->eligibleCollectables.size(), 2u);
    GameBoard::TileObject first = board->CreateTile(0, 0, true);
    GameBoard::TileObject second = board->CreateTile(1, 0, true);
    GameBoard::TileObject third = board->CreateTile(2, 0, true);
    EXPECT_NE(first->GetComponent<Collectable>(), nullptr);
    EXPECT_NE(second->GetComponent<Collectable>(), nullptr);
    EXPECT_NE(third->GetComponent<Candy>(), nullptr);
    EXPECT_TRUE(board->eligibleCollectables.empty());
    EXPECT_EQ(third->GetComponent<Tile>()->itemCount, 1);
    // The set-up's random candies never take a collectable.
    board->SetupLevel();
    // Set again after the set-up, so that only the false argument can keep a collectable from the
    // next call.
    board->level->collectableChance = 99;
    EXPECT_EQ(board->CreateTile(0, 0, false)->GetComponent<Collectable>(), nullptr);
}

TEST_F(BoardCells, BackgroundHighlightCoversNineTenthsAndBlinksOnce) {
    GameBoard* board = OpenLevel(1);
    halvorn_test::RunFrames(1);  // backgrounds' first frame sizes their highlight
    auto* background = board->backgroundTiles[0]->GetComponent<Cobbleton::Core::BackgroundTile>();
    engine::SceneObject* highlight = background->blinkingBackgroundPrefab.Get();
    ASSERT_NE(highlight, nullptr);
    EXPECT_FLOAT_EQ(highlight->GetTransform().localScale.x, 0.9f);
    EXPECT_FALSE(highlight->ActiveSelf());

    background->Blink();
    EXPECT_TRUE(highlight->ActiveSelf());
    RunSeconds(0.2);
    background->Blink();  // a second blink does not prolong the first
    // This ends 14 frames after the first blink but only 8 after the second, so a highlight
    // restarted by the second call could still be showing here.
    RunSeconds(0.25);
    EXPECT_FALSE(highlight->ActiveSelf());
}

TEST_F(BoardCells, TheAtlasHoldsEveryBorderSprite) {
    GameBoard* board = OpenLevel(1);
    const auto* atlas = engine::render::SpriteAtlas::Load(board->gameBoardBorder->spriteAtlas);
    ASSERT_NE(atlas, nullptr);
    using Border = GameBoardBorder;
    // The casts walk the enums by number, 4 corners by 6 shapes; a new enumerator is covered only
    // if these bounds grow with it.
    for (int corner = 0; corner < 4; ++corner)
        for (int shape = 0; shape < 6; ++shape) {
            const char* name =
                Border::SpriteName(static_cast<Border::TileCorner>(corner), static_cast<Border::CornerShape>(shape));
            EXPECT_TRUE(atlas->FindSprite(name).has_value()) << name;
        }
}

TEST_F(BoardCells, LevelCanvasTakesTheScreensOverride) {
    struct Row {
        int width, height;
        float match;
    };
    // Width over height is about 0.46, 0.75 and 0.45. The first and last differ by little yet
    // expect different values, so they pin the boundary between them closely.
    for (const Row& row : {Row{1170, 2532, 0.5f}, Row{1536, 2048, 1.0f}, Row{1080, 2400, 0.0f}}) {
        // One test body opens the level three times, so each row needs its own reset. The size is
        // set after the reset and before the level opens, so the canvas starts on the right
        // screen.
        halvorn_test::RunBeforeEachTest();
        engine::render::Screen::SetSize(row.width, row.height);
        OpenLevel(1);
        auto* canvas = engine::SceneManager::FindObject("Canvas")->GetComponent<engine::ui::CanvasScaler>();
        EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, row.match) << row.width << "x" << row.height;
    }
    // The screen size is shared by all tests in the process. The checks in the loop do not return
    // early, so this line restores it even when one fails.
    engine::render::Screen::SetSize(engine::render::Screen::ReferenceWidth, engine::render::Screen::ReferenceHeight);
}
