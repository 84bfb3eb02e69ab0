// The board's outline: which pieces each board shape gets, the concave pair
// where two cells touch only at a corner, and one border per level id.
#include <gtest/gtest.h>

#include <algorithm>

#include "../LevelSceneFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "match3/board/GameBoardBorder.h"

using namespace Cobbleton::Game::Common;

namespace {

class BoardBorder : public match3_test::LevelSceneTest {
protected:
    // The border's sprite names in creation order, without their common prefix.
    static std::vector<std::string> Pieces(const GameBoardBorder& border) {
        std::vector<std::string> names;
        for (const auto& piece : border.borderSprites) {
            std::string sprite = piece->GetComponent<engine::render::SpriteRenderer>()->sprite;
            names.push_back(sprite.substr(sprite.find("#board_border_") + 14));
        }
        return names;
    }
};

struct Shape {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> pieces;
};

class BorderShapes : public BoardBorder, public ::testing::WithParamInterface<Shape> {};

}  // namespace

TEST_P(BorderShapes, DrawThePiecesTheShapeCallsFor) {
    GameBoard* board = OpenLevel(1);
    ASSERT_NE(board, nullptr);
    SetUpBoard(*board, LevelJson(GetParam().rows));
    EXPECT_EQ(Pieces(*board->gameBoardBorder), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Board, BorderShapes,
    ::testing::Values(
        // Four convex corners, straight pieces along the edges, none inside.
        Shape{"Rectangle3x2",
              {"ccc", "ccc"},
              {"top", "left", "convex_top_left", "top", "right", "convex_top_right", "bottom", "convex_bottom_left",
               "bottom", "convex_bottom_right"}},
        Shape{"OneCell", {"c"}, {"convex_bottom_right", "convex_top_right", "convex_bottom_left", "convex_top_left"}},
        // Two cells touching only at a corner: the shared point gets Concave_0 and Concave_2.
        Shape{"DiagonalPair",
              {"c#", "#c"},
              {"concave_bottom_left", "concave_top_right", "convex_top_right", "convex_bottom_left", "convex_top_left",
               "convex_bottom_right", "convex_top_right", "convex_bottom_left"}},
        // A plain cell is outside the board like a hole.
        Shape{"PlainCellIsOutside",
              {"c_"},
              {"convex_bottom_right", "convex_top_right", "convex_bottom_left", "convex_top_left"}}),
    [](const ::testing::TestParamInfo<Shape>& row) { return std::string(row.param.name); });

TEST_F(BoardBorder, AHoleInTheMiddleGetsFourConcavePieces) {
    GameBoard* board = OpenLevel(1);
    SetUpBoard(*board, LevelJson({"ccc", "c#c", "ccc"}));
    const auto pieces = Pieces(*board->gameBoardBorder);
    EXPECT_EQ(
        std::count_if(pieces.begin(), pieces.end(), [](const std::string& p) { return p.rfind("concave", 0) == 0; }),
        4);
    EXPECT_EQ(
        std::count_if(pieces.begin(), pieces.end(), [](const std::string& p) { return p.rfind("convex", 0) == 0; }), 4);
}

TEST_F(BoardBorder, PiecesSitOnTheCellCornersAndAReplayDrawsNoSecondBorder) {
    GameBoard* board = OpenLevel(1);
    SetUpBoard(*board, LevelJson({"c"}, 200));
    auto& border = *board->gameBoardBorder;
    ASSERT_EQ(border.borderSprites.size(), 4u);
    const auto cell = board->tilePositions[0];
    const auto bottomRight = border.borderSprites[0]->Position();
    EXPECT_FLOAT_EQ(bottomRight.x, cell.x + 0.5f);
    EXPECT_FLOAT_EQ(bottomRight.y, cell.y - 0.5f);
    const auto topLeft = border.borderSprites[3]->Position();
    EXPECT_FLOAT_EQ(topLeft.x, cell.x - 0.5f);
    EXPECT_FLOAT_EQ(topLeft.y, cell.y + 0.5f);

    engine::SceneObject* first = border.borderSprites[0].Get();
    const std::size_t children = border.GetObject().ChildCount();
    board->SetupLevel();
    EXPECT_EQ(border.borderSprites.size(), 4u);
    EXPECT_EQ(border.borderSprites[0].Get(), first);
    EXPECT_EQ(border.GetObject().ChildCount(), children);
}

TEST_F(BoardBorder, LevelTwoOutlinesItsHolesAndCornerCells) {
    GameBoard* board = OpenLevel(2);
    const auto pieces = Pieces(*board->gameBoardBorder);
    auto count = [&](const std::string& name) { return std::count(pieces.begin(), pieces.end(), name); };
    // The 2 x 2 hole, the cut corners at the right, and the point where (7, 0) and (6, 1) meet.
    EXPECT_EQ(count("concave_bottom_left") + count("concave_top_right") + count("concave_top_left") +
                  count("concave_bottom_right"),
              9);
    // Outer corners: the board's top left and bottom left, (5, 0) before the hole at (6, 0), three of
    // the lone cell (7, 0), (7, 2) under the hole at (7, 1), (7, 5) and (6, 7) beside the cut bottom right.
    EXPECT_EQ(count("convex_top_left") + count("convex_top_right") + count("convex_bottom_left") +
                  count("convex_bottom_right"),
              9);
}
