// Small boards for the pieces' and obstacles' tests in the board text of
// LevelSceneFixture.h, with an optional second grid of obstacles over them.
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
        SetUpBoard(*board, BoardJson(rows, obstacleRows, goals));
        return board;
    }

    static std::string BoardJson(const std::vector<std::string>& rows, const std::vector<std::string>& obstacleRows,
                                 const std::string& goals) {
        return LevelJson(
            rows, 100, R"("availableColorWeights": {"Blue": 1, "Green": 1, "Red": 1, "Yellow": 1}, "goals": )" + goals,
            obstacleRows);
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
        SetUpBoard(*board, BoardJson(rows, obstacleRows, goals));
        return board;
    }

    Cobbleton::Game::Common::GameBoard* board = nullptr;
};

}  // namespace match3_test
