#include "match3/board/Booster.h"

#include <algorithm>

#include "match3/board/GameBoard.h"
#include "match3/pieces/Tile.h"

namespace Cobbleton::Game::Common {

namespace {

// Every booster explodes as a tap, not as part of a match.
void Explode(GameBoard& board, engine::SceneObject* tile) { board.ExplodeTile(tile, false, true, false, 0, 1.0f, 1); }

}  // namespace

std::unique_ptr<Booster> Booster::For(ToolType tool) {
    switch (tool) {
        case ToolType::Lollipop:
            return std::make_unique<LollipopBooster>();
        case ToolType::Bomb:
            return std::make_unique<BombBooster>();
        case ToolType::ColorBomb:
            return std::make_unique<ColorBombBooster>();
        case ToolType::Switch:
            break;
    }
    return nullptr;
}

void LollipopBooster::Resolve(GameBoard& board, engine::SceneObject* tile) { Explode(board, tile); }

void BombBooster::Resolve(GameBoard& board, engine::SceneObject* tile) {
    const Tile* centre = tile ? tile->GetComponent<Tile>() : nullptr;
    if (!centre) return;
    // The cells are read before any explosion, so a piece that an explosion
    // puts into a cell is not taken too.
    std::vector<engine::SceneObject*> hit;
    for (int y = centre->y - 1; y <= centre->y + 1; ++y)
        for (int x = centre->x - 1; x <= centre->x + 1; ++x) {
            if (!board.IsValidTileCoordinates(x, y)) continue;
            engine::SceneObject* object = board.GetTile(x, y);
            const Tile* piece = object ? object->GetComponent<Tile>() : nullptr;
            if (piece && piece->destructable) hit.push_back(object);
        }
    for (engine::SceneObject* object : hit) Explode(board, object);
}

void ColorBombBooster::Resolve(GameBoard& board, engine::SceneObject* tile) {
    const Tile* piece = tile ? tile->GetComponent<Tile>() : nullptr;
    if (!piece) return;
    const int x = piece->x;
    const int y = piece->y;
    Explode(board, tile);
    // The explosion left an empty block, which the bomb replaces; a piece an
    // obstacle spared keeps its cell.
    engine::SceneObject* left = board.GetTile(x, y);
    if (!board.IsEmptyBlock(left)) return;
    board.ReturnTileToPool(left);
    board.CreateColorBomb(x, y);
}

}  // namespace Cobbleton::Game::Common
