/*
 * Outlines the board by placing sprites on the corner points of its cells. GenerateBorder walks
 * the level's cells; CornersToDraw picks the corners a cell is responsible for, the three
 * neighbours around each corner decide its shapes, and each shape becomes one sprite object. A
 * corner point can be shared by four cells, and the ownership rule gives it to exactly one of
 * them, so no piece is drawn twice. The neighbour tests read the stored board pointer, so it has
 * to be set before any corner is examined. Rows count downwards: y - 1 is the cell above.
 */
#include "match3/board/GameBoardBorder.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"

namespace Cobbleton::Game::Common {

namespace {

using Corner = GameBoardBorder::TileCorner;
using Shape = GameBoardBorder::CornerShape;

// Rows: TopLeft, TopRight, BottomLeft, BottomRight. Columns: the shapes in order.
constexpr const char* kSprites[4][6] = {
    {"board_border_convex_top_left", "board_border_concave_top_right", "board_border_concave_bottom_right",
     "board_border_concave_bottom_left", "board_border_left", "board_border_top"},
    {"board_border_convex_top_right", "board_border_concave_bottom_right", "board_border_concave_bottom_left",
     "board_border_concave_top_left", "board_border_top", "board_border_right"},
    {"board_border_convex_bottom_left", "board_border_concave_top_left", "board_border_concave_top_right",
     "board_border_concave_bottom_right", "board_border_bottom", "board_border_left"},
    {"board_border_convex_bottom_right", "board_border_concave_bottom_left", "board_border_concave_top_left",
     "board_border_concave_top_right", "board_border_right", "board_border_bottom"},
};

}  // namespace

// The enum values are the table indices, so a new corner or shape needs its row or column in the
// same place. TopLeft with Straight_0_1 reads row 0, column 4: "board_border_left".
const char* GameBoardBorder::SpriteName(TileCorner corner, CornerShape shape) {
    return kSprites[static_cast<int>(corner)][static_cast<int>(shape)];
}

// Edge cells ask for coordinates one step outside the level, so the outline relies on GetTile
// answering null there. Without a board every cell counts as outside.
bool GameBoardBorder::CheckValidTile(int x, int y) const { return gameBoard && gameBoard->GetTile(x, y) != nullptr; }

void GameBoardBorder::GenerateBorder(GameBoard& board, const Level& drawnLevel) {
    // The list must also be non-empty, so a level whose sprites could not be made is tried again
    // on the next call.
    if (_drawnLevelId == drawnLevel.id && !borderSprites.empty()) return;
    gameBoard = &board;
    level = &drawnLevel;
    // The references are checked one by one because a sprite object may already be gone by the
    // time the border is redrawn.
    for (auto& piece : borderSprites)
        if (piece) engine::Destroy(piece.Get());
    borderSprites.clear();
    _drawnLevelId = drawnLevel.id;
    for (int y = 0; y < drawnLevel.height; ++y) {
        for (int x = 0; x < drawnLevel.width; ++x) {
            engine::SceneObject* tile = board.GetTile(x, y);
            if (!tile) continue;
            // Sprites are placed relative to the tile object, so the tiles must be at their
            // resting positions when the border is made.
            for (Corner corner : CornersToDraw(x, y)) DrawBordersForCorner(*tile, x, y, corner);
        }
    }
}

// Gives each corner point to the first existing cell around it, in the order upper left, upper
// right, lower left, lower right. The upper-left cell sees the point as its BottomRight and
// therefore always draws it; the others draw it only if every cell before them in that order is
// missing.
std::vector<GameBoardBorder::TileCorner> GameBoardBorder::CornersToDraw(int x, int y) const {
    std::vector<Corner> corners{Corner::BottomRight};
    if (!CheckValidTile(x, y - 1) && !CheckValidTile(x + 1, y - 1)) corners.push_back(Corner::TopRight);
    // With a cell on the left, that cell already draws this one's bottom-left point as its
    // BottomRight, and it or a cell above draws the top-left one.
    if (CheckValidTile(x - 1, y)) return corners;
    corners.push_back(Corner::BottomLeft);
    if (!CheckValidTile(x, y - 1) && !CheckValidTile(x - 1, y - 1)) corners.push_back(Corner::TopLeft);
    return corners;
}

// Lists the neighbours clockwise around the corner. The first and third share a side with the cell
// and the middle one is the diagonal; CornerShapesForNeighbors depends on this order.
std::array<bool, 3> GameBoardBorder::TileCornerNeighbors(int x, int y, TileCorner corner) const {
    switch (corner) {
        case Corner::TopLeft:
            return {CheckValidTile(x - 1, y), CheckValidTile(x - 1, y - 1), CheckValidTile(x, y - 1)};
        case Corner::TopRight:
            return {CheckValidTile(x, y - 1), CheckValidTile(x + 1, y - 1), CheckValidTile(x + 1, y)};
        case Corner::BottomRight:
            return {CheckValidTile(x + 1, y), CheckValidTile(x + 1, y + 1), CheckValidTile(x, y + 1)};
        case Corner::BottomLeft:
            return {CheckValidTile(x, y + 1), CheckValidTile(x - 1, y + 1), CheckValidTile(x - 1, y)};
    }
    return {false, false, false};
}

// The digits in a shape's name are the positions of the empty neighbours it borders. At a TopLeft
// corner with only the upper cell present, left and diagonal (0 and 1) are empty, which gives
// Straight_0_1.
std::vector<GameBoardBorder::CornerShape> GameBoardBorder::CornerShapesForNeighbors(
    const std::array<bool, 3>& neighbors) {
    const auto [first, second, third] = neighbors;
    if (!first && !second && !third) return {Shape::Convex};
    if (!first && !second && third) return {Shape::Straight_0_1};
    if (first && !second && !third) return {Shape::Straight_1_2};
    if (first && !second && third) return {Shape::Concave_1};
    // Only the diagonal cell exists, so two cells meet at a point and both gaps between them need
    // a piece of their own.
    if (!first && second && !third) return {Shape::Concave_0, Shape::Concave_2};
    if (!first && second && third) return {Shape::Concave_0};
    if (first && second && !third) return {Shape::Concave_2};
    // Reached only when all three neighbours exist: the point lies inside the board and needs no
    // border.
    return {};
}

void GameBoardBorder::DrawBordersForCorner(engine::SceneObject& tile, int x, int y, TileCorner corner) {
    for (Shape shape : CornerShapesForNeighbors(TileCornerNeighbors(x, y, corner)))
        if (engine::SceneObject* piece = CreateBorderSprite(tile, corner, shape)) borderSprites.emplace_back(piece);
}

engine::SceneObject* GameBoardBorder::CreateBorderSprite(engine::SceneObject& tile, TileCorner corner,
                                                         CornerShape shape) {
    const engine::Template* source = borderPrefab.Load();
    if (!source) return nullptr;
    // The new piece becomes a child of the border's own object, not of the tile, so it stays when
    // the tile is moved or pooled.
    engine::SceneObject* piece = engine::Instantiate(*source, &GetObject());
    if (!piece) return nullptr;
    const float halfW = gameBoard ? gameBoard->tileW / 2 : 0;
    const float halfH = gameBoard ? gameBoard->tileH / 2 : 0;
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool up = corner == Corner::TopLeft || corner == Corner::TopRight;
    const engine::Vector3 at = tile.Position();
    // Half a cell from the tile's centre is the corner point. World y grows upwards while rows
    // count down, so the upper corners add halfH.
    piece->SetPosition({at.x + (left ? -halfW : halfW), at.y + (up ? halfH : -halfH), at.z});
    if (auto* renderer = piece->GetComponent<engine::render::SpriteRenderer>())
        renderer->sprite = spriteAtlas + "#" + SpriteName(corner, shape);
    return piece;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<GameBoardBorder>("Cobbleton.Game.Common.GameBoardBorder")
        .Field("borderPrefab", &GameBoardBorder::borderPrefab)
        .Field("spriteAtlas", &GameBoardBorder::spriteAtlas);
}

}  // namespace Cobbleton::Game::Common
