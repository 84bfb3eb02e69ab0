// The outline of the board's shape, drawn once per level from corner pieces:
// each board cell draws the corners it owns, and each corner the pieces its
// three neighbours call for. Holes and plain cells are outside the board.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Template.h"

namespace Cobbleton::Game::Common {

class GameBoard;
class Level;

class GameBoardBorder : public engine::Component {
public:
    enum class TileCorner : int { TopLeft = 0, TopRight, BottomLeft, BottomRight };
    enum class CornerShape : int { Convex = 0, Concave_0, Concave_1, Concave_2, Straight_0_1, Straight_1_2 };

    engine::TemplateRef borderPrefab;
    std::string spriteAtlas;  // the atlas file holding the border sprites by name
    GameBoard* gameBoard = nullptr;
    const Level* level = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> borderSprites;

    // A replay of the level it was drawn for keeps the border as it is.
    void GenerateBorder(GameBoard& board, const Level& drawnLevel);

    std::vector<TileCorner> CornersToDraw(int x, int y) const;
    std::array<bool, 3> TileCornerNeighbors(int x, int y, TileCorner corner) const;
    static std::vector<CornerShape> CornerShapesForNeighbors(const std::array<bool, 3>& neighbors);
    void DrawBordersForCorner(engine::SceneObject& tile, int x, int y, TileCorner corner);
    engine::SceneObject* CreateBorderSprite(engine::SceneObject& tile, TileCorner corner, CornerShape shape);
    bool CheckValidTile(int x, int y) const;

    static const char* SpriteName(TileCorner corner, CornerShape shape);

private:
    std::optional<int> _drawnLevelId;
};

}  // namespace Cobbleton::Game::Common
