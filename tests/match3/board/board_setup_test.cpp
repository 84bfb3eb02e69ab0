// A level file becomes a centred board: pieces, checkered backgrounds,
// obstacles with their layers, the camera showing ten cells, and random
// candies that never line up three at set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "../LevelSceneFixture.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "halvorn_test/LogCapture.h"
#include "match3/analytics/EventLogger.h"
#include "match3/pieces/Tile.h"
#include "match3/scenes/GameScene.h"
#include "match3/ui/GameUi.h"

using namespace Cobbleton::Game::Common;

namespace {

// Checks what set-up makes of a level: the grid, its pieces and obstacles, the camera, the object
// pools, the HUD and the logged events. OpenLevel loads the scene and hands back its board; the
// tests then read the board's parallel vectors, which share one row-by-row index from
// GetTileIndex. Some tests change the level data or the random seed and run set-up again on the
// same board. Errors that a step will log are declared before that step runs, and a test that
// opens a second level resets the engine in between.
class BoardSetup : public match3_test::LevelSceneTest {};

// Names what stands in a cell of any of the board's object vectors, so tests can compare pieces
// and backgrounds by template. An empty cell gives "none".
std::string NameAt(const GameBoard& board, const std::vector<GameBoard::TileObject>& cells, int x, int y) {
    auto* object = cells[board.GetTileIndex(x, y)];
    if (!object) return "none";
    // Instances carry their template's name with " (Clone)" or "(Clone)" after it.
    std::string name = object->Name();
    // Cutting at "(Clone)" handles both spellings; for "X (Clone)" it leaves "X " and the loop
    // below drops the space.
    if (auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Whether any row or column holds three equal candies in a row.
bool HasThreeInARow(const GameBoard& board) {
    // Gives a candy its colour number and any other cell a negative one made from its coordinates,
    // such as -103 for (2, 1). Cells without a candy therefore never pass for a run of equal
    // colours.
    auto color = [&](int x, int y) -> int {
        auto* object = board.GetTile(x, y);
        const Candy* candy = object ? object->GetComponent<Candy>() : nullptr;
        return candy ? static_cast<int>(candy->color) : -1 - x - y * 100;
    };
    for (int y = 0; y < board.level->height; ++y)
        for (int x = 0; x < board.level->width; ++x) {
            // The width test comes first so that no cell past the row's end is read: in a row of 9
            // the last start is x = 6. Looking only right and down is enough, because a run is
            // found from its leftmost or top cell.
            if (x + 2 < board.level->width && color(x, y) >= 0 && color(x, y) == color(x + 1, y) &&
                color(x, y) == color(x + 2, y))
                return true;
            if (y + 2 < board.level->height && color(x, y) >= 0 && color(x, y) == color(x, y + 1) &&
                color(x, y) == color(x, y + 2))
                return true;
        }
    return false;
}

}  // namespace

TEST_F(BoardSetup, EverySampleLevelSetsUpCentredWithCheckerAndTenCellCamera) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        if (n > 1) halvorn_test::RunBeforeEachTest();  // a fresh engine per level scene
        GameBoard* board = OpenLevel(n);
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->level, nullptr);
        const int width = board->level->width, height = board->level->height;
        const auto cells = static_cast<std::size_t>(width * height);
        // The loops below use one index for all four vectors, so they must have the same length
        // before any cell is read.
        ASSERT_EQ(board->tiles.size(), cells);
        ASSERT_EQ(board->backgroundTiles.size(), cells);
        ASSERT_EQ(board->obstacles.size(), cells);
        ASSERT_EQ(board->tilePositions.size(), cells);
        EXPECT_FLOAT_EQ(board->tileW, 1.0f);
        EXPECT_FLOAT_EQ(board->tileH, 1.0f);

        // Centred on x = 0 and on the board centre's height, one cell apart.
        const float centre = engine::SceneManager::FindObject("BoardCenter")->Position().y;
        const auto& first = board->tilePositions.front();
        const auto& last = board->tilePositions.back();
        // Opposite corners mirror each other around x = 0, which holds for odd and even widths
        // alike.
        EXPECT_FLOAT_EQ(first.x, -last.x);
        EXPECT_FLOAT_EQ((first.y + last.y) / 2, centre);
        EXPECT_FLOAT_EQ(board->tilePositions[1].x - first.x, 1.0f);
        // Index width is the first cell of the second row. It lies one unit lower, so y in the
        // grid grows downwards while y in the world falls.
        EXPECT_FLOAT_EQ(first.y - board->tilePositions[width].y, 1.0f);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int i = board->GetTileIndex(x, y);
                const bool hole = dynamic_cast<const HoleTile*>(board->level->tiles[i].get()) != nullptr;
                // An even sum of coordinates is dark: (0, 0) is dark, (1, 0) and (0, 1) are light.
                // A hole has no background at all, but the colours around it keep their pattern.
                const std::string expected = hole ? "none" : (x + y) % 2 == 0 ? "DarkBackground" : "LightBackground";
                ASSERT_EQ(NameAt(*board, board->backgroundTiles, x, y), expected) << x << "," << y;
                // Cells may be without a piece, so only those that have one are checked. The piece
                // must know its board and its own coordinates, and stand exactly on the cell's
                // position.
                if (auto* piece = board->tiles[i]) {
                    const auto* tile = piece->GetComponent<Tile>();
                    EXPECT_EQ(tile->board, board);
                    EXPECT_EQ(tile->x, x);
                    EXPECT_EQ(tile->y, y);
                    EXPECT_FLOAT_EQ(piece->Position().x, board->tilePositions[i].x);
                    EXPECT_FLOAT_EQ(piece->Position().y, board->tilePositions[i].y);
                }
            }
        // Ten cells of width 1 span the screen's width; times height over width that gives the
        // visible height, and the camera takes half of it. A screen twice as high as wide gives 10
        // * 2 * 0.5 = 10. The cast keeps the division from being done in integers.
        const float expectedSize =
            1.0f * 10 * (static_cast<float>(engine::render::Screen::Height()) / engine::render::Screen::Width()) * 0.5f;
        EXPECT_FLOAT_EQ(engine::render::Camera::Main()->orthographicSize, expectedSize);
        EXPECT_FALSE(HasThreeInARow(*board)) << "level " << n;
    }
}

TEST_F(BoardSetup, PiecesOfEveryCellKind) {
    GameBoard* board = OpenLevel(4);
    ASSERT_NE(board, nullptr);
    // Row 0 holds an airplane beside a bomb, row 6 a colour bomb beside a green candy.
    EXPECT_EQ(NameAt(*board, board->tiles, 0, 0), "Airplane");
    EXPECT_EQ(NameAt(*board, board->tiles, 1, 0), "UniversalBomb");
    EXPECT_EQ(NameAt(*board, board->tiles, 3, 6), "ColorBomb");
    EXPECT_EQ(NameAt(*board, board->tiles, 4, 6), "GreenCandy");

    halvorn_test::RunBeforeEachTest();
    board = OpenLevel(2);
    EXPECT_EQ(NameAt(*board, board->tiles, 2, 2), "none") << "a hole holds no piece";
    EXPECT_EQ(NameAt(*board, board->tiles, 1, 7), "Unbreakable");
    EXPECT_EQ(NameAt(*board, board->tiles, 3, 0), "Cherry");
    // The goal owes three cherries and the file places one: two stay owed to the refill.
    EXPECT_EQ(board->eligibleCollectables,
              (std::vector<CollectableType>{CollectableType::Cherry, CollectableType::Cherry}));
    // Rows count from the top, so the lowest cell has the largest y. The search passes over rows 7
    // and 6 of this column and stops at 5.
    EXPECT_EQ(board->GetBottommostYCoordinateForColumn(1), 5) << "the unbreakable pair is not the bottom";
    EXPECT_EQ(board->GetBottommostYCoordinateForColumn(7), 5) << "holes are not the bottom";
    // Nothing is passed over in column 0, so its bottom is the last row, 7, and the row above it
    // does not count.
    EXPECT_TRUE(board->AreCoordinatesAtBoardBottom(0, 7));
    EXPECT_FALSE(board->AreCoordinatesAtBoardBottom(0, 6));
    // The board is 8 wide, so 7 is the last valid column. Asking for 8 logs an error and returns
    // -1 instead of reading outside the board.
    halvorn_test::ExpectError("GetBottommostYCoordinateForColumn(int x) -- column index is invalid: 8");
    EXPECT_EQ(board->GetBottommostYCoordinateForColumn(8), -1);
}

TEST_F(BoardSetup, ObstaclesGetTheirKindLayersOrderAndImage) {
    GameBoard* board = OpenLevel(3);
    ASSERT_NE(board, nullptr);
    // One expected obstacle: its cell, kind, layers left and sorting order. Honey and syrup are at
    // -1; ice, chain and jelly are at 1.
    struct Row {
        int x, y;
        ObstacleType type;
        int layers;
        int order;
    };
    for (const Row& row : {Row{1, 1, ObstacleType::Honey, 1, -1}, Row{3, 1, ObstacleType::Ice, 1, 1},
                           Row{5, 1, ObstacleType::Syrup, 2, -1}, Row{7, 1, ObstacleType::Chain, 1, 1},
                           Row{1, 3, ObstacleType::Chain, 2, 1}, Row{4, 3, ObstacleType::Jelly, 3, 1}}) {
        SCOPED_TRACE(EnumName(row.type) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
        const Obstacle* obstacle = board->obstacles[board->GetTileIndex(row.x, row.y)].get();
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obstacle->obstacleType, row.type);
        EXPECT_EQ(obstacle->obstacleCount, row.layers);
        EXPECT_EQ(obstacle->x, row.x);
        EXPECT_EQ(obstacle->y, row.y);
        ASSERT_TRUE(obstacle->instanceOfPrefab);
        // An instance without a renderer on its root object skips this check; the order the
        // obstacle itself reports is compared below in either case.
        if (auto* renderer = obstacle->instanceOfPrefab->GetComponent<engine::render::SpriteRenderer>()) {
            EXPECT_EQ(renderer->sortingOrder, row.order);
        }
        EXPECT_EQ(obstacle->GetRenderingSortingOrder(), row.order);
        EXPECT_FLOAT_EQ(obstacle->instanceOfPrefab->Position().x,
                        board->tilePositions[board->GetTileIndex(row.x, row.y)].x);
    }
    EXPECT_EQ(board->obstacles[0], nullptr);
    // Follows the obstacle to its renderer without null checks, so it is only for cells known to
    // hold an obstacle with a sprite on its root.
    auto sprite = [&](int x, int y) {
        return board->obstacles[board->GetTileIndex(x, y)]
            ->instanceOfPrefab->GetComponent<engine::render::SpriteRenderer>()
            ->sprite;
    };
    // The layer count picks the image: two layers of syrup use Syrup2, three of jelly use Jelly3.
    EXPECT_EQ(sprite(5, 1), "resources/Game/Syrup2.png");
    EXPECT_EQ(sprite(4, 3), "resources/Game/Jelly3.png");
    // A chain shows its layers by a child object instead: the second link is hidden at one layer
    // and active at two.
    EXPECT_FALSE(board->obstacles[board->GetTileIndex(7, 1)]->instanceOfPrefab->FindChild("ChainLink2")->ActiveSelf());
    EXPECT_TRUE(board->obstacles[board->GetTileIndex(1, 3)]->instanceOfPrefab->FindChild("ChainLink2")->ActiveSelf());
    // Under the jelly a cherry apple; a three-layer cookie shows its three-layer sprite.
    EXPECT_EQ(NameAt(*board, board->tiles, 4, 3), "CherryApple");
    auto* cookie = board->GetTile(7, 3);
    EXPECT_EQ(cookie->GetComponent<Tile>()->itemCount, 3);
    EXPECT_EQ(cookie->GetComponent<engine::render::SpriteRenderer>()->sprite, "resources/Game/Cookie3.png");
}

TEST_F(BoardSetup, OutOfRangeLayerCountsAreReportedAndKept) {
    GameBoard* board = OpenLevel(1);
    // A row of three cells, each with a count outside its kind's range: a chain one above its
    // limit of 2, a syrup below 1 and a jelly one above 3.
    const std::string tiles = R"({"width": 3, "height": 1, "availableColorWeights": {"Red": 1}, "tiles": [
        {"obstacleType": "Chain", "obstacleCount": 3}, {"obstacleType": "Syrup", "obstacleCount": 0},
        {"obstacleType": "Jelly", "obstacleCount": 4}]})";
    // Syrup and jelly build the sprite's name from the count, so a bad count also asks for an
    // image that does not exist.
    halvorn_test::ExpectError("Unable to find sprite at Resources/Game/Syrup0");
    halvorn_test::ExpectError("Unable to find sprite at Resources/Game/Jelly4");
    SetUpBoard(*board, tiles);
    auto& log = halvorn_test::LogCapture::Current();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "Obstacle count for Chains must be 1 or 2 initially. Go and change your json level file "
                             "to fix this. Count is 3"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Obstacle count for Syrups must be 1 or 2 initially."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Obstacle count for Jellies must be between 1 and 3 initially."));
    // The count is reported but not clamped: the obstacle still has the 4 from the level text.
    EXPECT_EQ(board->obstacles[2]->obstacleCount, 4);

    // A value outside the handled kinds is written into the loaded level, and running set-up again
    // builds the board from it. The cell must end up without an obstacle.
    board->level->tiles[0]->obstacleType = static_cast<ObstacleType>(9);
    halvorn_test::ExpectError("You need to handle the ObstacleType 9");
    // The syrup and jelly cells still have their bad counts, so this second set-up can report
    // their sprites again; the shared start of the message covers both.
    halvorn_test::AllowErrors("Unable to find sprite at Resources/Game/");
    board->SetupLevel();
    EXPECT_EQ(board->obstacles[0], nullptr);
}

TEST_F(BoardSetup, ThousandSeededSetUpsOfLevelOneNeverLineUpThree) {
    GameBoard* board = OpenLevel(1);
    ASSERT_NE(board, nullptr);
    for (int seed = 1; seed <= 1000; ++seed) {
        // Seeding before each set-up makes a failure repeatable: the seed named in the message
        // rebuilds the same board.
        engine::Random::SeedForTests(static_cast<std::uint64_t>(seed));
        board->SetupLevel();
        ASSERT_FALSE(HasThreeInARow(*board)) << "seed " << seed;
    }
    // Replays take their pieces from the pools: a colour never needs more than the board holds.
    EXPECT_LE(engine::SceneManager::FindObject("blueCandyPool")->ChildCount(), 81u);
}

TEST_F(BoardSetup, WeightedColoursFollowTheirWeightsAndAllZeroIsUniform) {
    GameBoard* board = OpenLevel(1);
    engine::Random::SeedForTests(7);
    // The draw needs only the weights, so a level without tiles will do. Red 1 and Blue 3 give
    // blue a share of 3 / 4 = 0.75.
    board->level =
        Cobbleton::Core::PuzzleJsonReader().ReadLevel(R"({"availableColorWeights": {"Red": 1, "Blue": 3}})", "weights");
    int blue = 0;
    const std::vector<CandyColor> both{CandyColor::Red, CandyColor::Blue};
    for (int i = 0; i < 4000; ++i) blue += board->GetRandomCandyColorBasedOnWeights(both) == CandyColor::Blue;
    // With 4000 draws the share's standard deviation is about 0.007, so 0.03 leaves room for
    // chance and still tells weighted draws from uniform ones.
    EXPECT_NEAR(blue / 4000.0, 0.75, 0.03);

    // With a total weight of zero there are no shares to follow, so both colours must be equally
    // likely, not the first always chosen or none.
    board->level =
        Cobbleton::Core::PuzzleJsonReader().ReadLevel(R"({"availableColorWeights": {"Red": 0, "Blue": 0}})", "zero");
    blue = 0;
    for (int i = 0; i < 4000; ++i) blue += board->GetRandomCandyColorBasedOnWeights(both) == CandyColor::Blue;
    EXPECT_NEAR(blue / 4000.0, 0.5, 0.03);
}

TEST_F(BoardSetup, FewerThanThreeColoursStillFillTheBoard) {
    GameBoard* board = OpenLevel(1);
    engine::Random::SeedForTests(3);
    // With two colours a cell may have no good choice: two reds to its left and two blues above
    // rule out both. The test therefore asks only that every cell gets a piece, not that no three
    // line up.
    SetUpBoard(*board, LevelJson({"cccc", "cccc", "cccc"}, 101, R"("availableColorWeights": {"Red": 1, "Blue": 1})"));
    for (auto* piece : board->tiles) ASSERT_NE(piece, nullptr);
}

TEST_F(BoardSetup, EventsFireInOrderAndTheHudShowsTheLimit) {
    std::vector<std::string> tables;
    std::vector<int> levels;
    // The callback has to be in place before the level opens, because the events fire while it
    // loads.
    EventLogger::instance().loggingCallback = [&](const std::string& table, const EventLogger::Fields& fields) {
        tables.push_back(table);
        levels.push_back(std::get<int>(fields.at("level")));
    };
    GameBoard* board = OpenLevel(4);
    // The logger is shared and outlives this test, while the callback holds references to local
    // vectors, so it is cleared once the level is open.
    EventLogger::instance().loggingCallback = nullptr;
    EXPECT_EQ(tables, (std::vector<std::string>{"puzzlestarts", "puzzleuievents", "puzzlelevelinfo"}));
    EXPECT_EQ(levels, (std::vector<int>{4, 4, 4}));
    auto* ui = board->gameUi.Get();
    EXPECT_EQ(ui->limitTitleText->text, "TIME");
    EXPECT_EQ(ui->limitText->fontSize, 110);
}

TEST_F(BoardSetup, PoolsAreFilledBeforePlayAndNeedALevel) {
    GameBoard* board = OpenLevel(1);
    auto made = [](const char* name) { return engine::SceneManager::FindObject(name)->ChildCount(); };
    // These are lower bounds, because a pool may grow when more pieces are asked for.
    EXPECT_GE(made("redCandyPool"), 20u);
    EXPECT_GE(made("darkBgTilePool"), 50u);
    EXPECT_GE(made("lensDistortionPool"), 3u);
    EXPECT_GE(made("genericDooberPool"), 5u);
    EXPECT_EQ(made("honeyPool"), 0u) << "level 1 has no honey: that pool fills on demand";

    // Dropping the level leaves a null pointer, which InitializeObjectPools must report instead of
    // following.
    board->level.reset();
    halvorn_test::ExpectError("Level data has to be loaded before initializing the object pools.");
    board->InitializeObjectPools();
}

TEST_F(BoardSetup, AMissingLevelLeavesNoLevelAndNoBoard) {
    halvorn_test::ExpectError("Cannot start level 7: Levels/7: no such resource");
    // The same message is listed twice because it is expected twice during this one opening.
    halvorn_test::ExpectError("Level data has to be loaded before");
    halvorn_test::ExpectError("Level data has to be loaded before");
    GameBoard* board = OpenLevel(7);
    // The board object itself comes with the scene, so it exists even though no level could be
    // read; its level stays null and its cells empty.
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->level, nullptr);
    EXPECT_TRUE(board->tiles.empty());
    auto* scene = engine::SceneManager::FindObject("GameScene")->GetComponent<Cobbleton::Game::Scenes::GameScene>();
    // A failed load must not leave the scene marked as started.
    EXPECT_FALSE(scene->gameStarted);
}
