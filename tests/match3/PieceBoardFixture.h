// Small boards for the pieces' and obstacles' tests, one character a cell,
// with an optional second grid of obstacles over them:
//   pieces:    c random candy   b g o p r y fixed candy   _ plain cell   # hole
//              H V horizontal and vertical rocket   B bomb   A airplane   X colour bomb
//              K cookie of three layers   k cookie of one   a cherry apple
//              M marshmallow   C chocolate   U unbreakable   h cherry
//   obstacles: . none   h honey   i ice   s syrup 1   S syrup 2   l chain 1   L chain 2
//              j jelly 1   J jelly 3
// The level scene runs on a clock of 1/64 s frames, so timings that are
// binary fractions (0.125 s, 0.0625 s) fall exactly on whole frames.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "LevelSceneFixture.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/TilePool.h"

namespace match3_test {

class PieceBoardTest : public LevelSceneTest {
protected:
    static constexpr double FrameStep = 1.0 / 64;

    void SetUp() override {
        LevelSceneTest::SetUp();
        engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(FrameStep));
    }

    // Opens the level scene and puts the fixture board on it. `goals` is the
    // JSON of the level's goal list.
    Cobbleton::Game::Common::GameBoard* OpenBoard(const std::vector<std::string>& rows,
                                                  const std::vector<std::string>& obstacleRows = {},
                                                  const std::string& goals = "[]") {
        Cobbleton::Game::Common::GameBoard* board = OpenLevel(1);
        if (!board) return nullptr;
        board->level = Cobbleton::Core::PuzzleJsonReader().ReadLevel(BoardJson(rows, obstacleRows, goals), "fixture");
        board->InitializeObjectPools();
        board->SetupLevel();
        return board;
    }

    static std::string BoardJson(const std::vector<std::string>& rows, const std::vector<std::string>& obstacleRows,
                                 const std::string& goals) {
        std::string tiles;
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                const char obstacle = y < obstacleRows.size() && x < obstacleRows[y].size() ? obstacleRows[y][x] : '.';
                if (!tiles.empty()) tiles += ",";
                tiles += CellJson(rows[y][x], obstacle);
            }
        return "{\"id\": 100, \"width\": " + std::to_string(rows.front().size()) +
               ", \"height\": " + std::to_string(rows.size()) + ", \"tiles\": [" + tiles +
               R"(], "availableColorWeights": {"Blue": 1, "Green": 1, "Red": 1, "Yellow": 1}, "goals": )" + goals + "}";
    }

    static std::string Goal(const std::string& kind, const std::string& fields) {
        return R"({"$type": "Cobbleton.Game.Common.)" + kind + "\"" + (fields.empty() ? "" : ", " + fields) + "}";
    }

    // Seconds of game time, in whole frames.
    static void RunSeconds(double seconds) { halvorn_test::RunFrames(static_cast<int>(seconds / FrameStep + 0.5)); }

    template <class T>
    static T* PieceAt(const Cobbleton::Game::Common::GameBoard& board, int x, int y) {
        auto* object = board.GetTile(x, y);
        return object ? object->GetComponent<T>() : nullptr;
    }

    static bool IsEmptyAt(const Cobbleton::Game::Common::GameBoard& board, int x, int y) {
        return board.IsEmptyBlock(board.GetTile(x, y));
    }

    // Everything in the grid that the test's explosions may reach: the default
    // explosion of a piece as a power-up's wave sets it off.
    static void Hit(Cobbleton::Game::Common::GameBoard& board, int x, int y, bool async = true) {
        if (auto* tile = PieceAt<Cobbleton::Game::Common::Tile>(board, x, y))
            tile->Explode(false, async, false, true, false, 0, 1.0f, 1);
    }

    // The explosion of a piece of a plain match.
    static void MatchHit(Cobbleton::Game::Common::GameBoard& board, int x, int y) {
        if (auto* tile = PieceAt<Cobbleton::Game::Common::Tile>(board, x, y))
            tile->Explode(false, false, false, true, true, 0, 1.0f, 1);
    }

    // A candy of `color` takes the cell, as one falling in would.
    static void PutCandy(Cobbleton::Game::Common::GameBoard& board, int x, int y,
                         Cobbleton::Game::Common::CandyColor color = Cobbleton::Game::Common::CandyColor::Blue);

private:
    static std::string CellJson(char piece, char obstacle) {
        const std::string ns = "Cobbleton.Game.Common.";
        std::string body;
        auto typed = [&](const std::string& kind, const std::string& fields = "") {
            body = R"("$type": ")" + ns + kind + "\"" + (fields.empty() ? "" : ", " + fields);
        };
        auto candy = [&](const char* type) { typed("CandyTile", std::string(R"("type": ")") + type + "\""); };
        auto special = [&](const char* type) { typed("SpecialCandyTile", std::string(R"("type": ")") + type + "\""); };
        auto block = [&](const char* type) { typed("SpecialBlockTile", std::string(R"("type": ")") + type + "\""); };
        switch (piece) {
            case 'c':
                candy("RandomCandy");
                break;
            case 'b':
                candy("BlueCandy");
                break;
            case 'g':
                candy("GreenCandy");
                break;
            case 'o':
                candy("OrangeCandy");
                break;
            case 'p':
                candy("PurpleCandy");
                break;
            case 'r':
                candy("RedCandy");
                break;
            case 'y':
                candy("YellowCandy");
                break;
            case 'H':
                special("HorizontalUniversalRocket");
                break;
            case 'V':
                special("VerticalUniversalRocket");
                break;
            case 'B':
                special("UniversalBomb");
                break;
            case 'A':
                special("Airplane");
                break;
            case 'X':
                special("ColorBomb");
                break;
            case 'K':
                typed("CookieTile", R"("itemCount": 3)");
                break;
            case 'k':
                typed("CookieTile");
                break;
            case 'a':
                typed("CherryAppleTile");
                break;
            case 'M':
                block("Marshmallow");
                break;
            case 'C':
                block("Chocolate");
                break;
            case 'U':
                block("Unbreakable");
                break;
            case 'h':
                typed("CollectableTile", R"("type": "Cherry")");
                break;
            case '#':
                typed("HoleTile");
                break;
            default:
                break;
        }
        std::string cover;
        switch (obstacle) {
            case 'h':
                cover = R"("obstacleType": "Honey", "obstacleCount": 1)";
                break;
            case 'i':
                cover = R"("obstacleType": "Ice", "obstacleCount": 1)";
                break;
            case 's':
                cover = R"("obstacleType": "Syrup", "obstacleCount": 1)";
                break;
            case 'S':
                cover = R"("obstacleType": "Syrup", "obstacleCount": 2)";
                break;
            case 'l':
                cover = R"("obstacleType": "Chain", "obstacleCount": 1)";
                break;
            case 'L':
                cover = R"("obstacleType": "Chain", "obstacleCount": 2)";
                break;
            case 'j':
                cover = R"("obstacleType": "Jelly", "obstacleCount": 1)";
                break;
            case 'J':
                cover = R"("obstacleType": "Jelly", "obstacleCount": 3)";
                break;
            default:
                break;
        }
        if (!cover.empty()) body += (body.empty() ? "" : ", ") + cover;
        return "{" + body + "}";
    }
};

inline void PieceBoardTest::PutCandy(Cobbleton::Game::Common::GameBoard& board, int x, int y,
                                     Cobbleton::Game::Common::CandyColor color) {
    if (auto* old = board.GetTile(x, y)) board.ReturnTileToPool(old);
    auto* candy = board.tilePool->GetCandyPool(color)->GetObject();
    board.PositionTileAndSetItemCount(candy, x, y);
}

// Tests that walk through several boards: the level scene is opened once per
// test and each further board is set up on it anew.
class ReusedBoardTest : public PieceBoardTest {
protected:
    Cobbleton::Game::Common::GameBoard* Board(const std::vector<std::string>& rows,
                                              const std::vector<std::string>& obstacleRows = {},
                                              const std::string& goals = "[]") {
        if (!board) return board = OpenBoard(rows, obstacleRows, goals);
        board->level = Cobbleton::Core::PuzzleJsonReader().ReadLevel(BoardJson(rows, obstacleRows, goals), "fixture");
        board->InitializeObjectPools();
        board->SetupLevel();
        return board;
    }

    Cobbleton::Game::Common::GameBoard* board = nullptr;
};

}  // namespace match3_test
