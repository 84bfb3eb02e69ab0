// Small boards for the match rules: text rows (see LevelSceneFixture.h, with
// '.' for a cell without a piece) set up on the level scene's board, obstacles
// laid over cells by hand, and matches written as text, "H 0,0 1,0 2,0": the
// type's initial and the cells of the tiles in match order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../LevelSceneFixture.h"
#include "match3/board/GameBoard.h"
#include "match3/board/Obstacle.h"
#include "match3/matches/Match.h"

namespace match3_test {

class MatchBoardTest : public LevelSceneTest {
protected:
    using GameBoard = Cobbleton::Game::Common::GameBoard;
    using Match = Cobbleton::Game::Common::Match;

    void SetUp() override {
        LevelSceneTest::SetUp();
        board = OpenLevel(1);
        ASSERT_NE(board, nullptr);
    }

    void Board(const std::vector<std::string>& rows) { SetUpBoard(*board, LevelJson(rows)); }

    // Sets the shipped level `n` up on the open board.
    void ShippedLevel(int n) {
        Cobbleton::Game::Common::PuzzleMatchManager::instance()->lastSelectedLevel = n;
        board->LoadLevelData();
        board->InitializeObjectPools();
        board->SetupLevel();
    }

    // Lays an obstacle of kind T over (x, y), drawn by nothing.
    template <class T>
    T* Cover(int x, int y, int layers = 1) {
        auto obstacle = std::make_unique<T>(layers, nullptr, x, y);
        T* raw = obstacle.get();
        board->obstacles[static_cast<std::size_t>(board->GetTileIndex(x, y))] = std::move(obstacle);
        return raw;
    }

    // "x,y" of the grid cell holding `object`, or "?" when it is in none.
    std::string CellOf(const engine::SceneObject* object) const {
        for (std::size_t i = 0; i < board->tiles.size(); ++i)
            if (board->tiles[i] == object) {
                const int w = board->level->width;
                return std::to_string(static_cast<int>(i) % w) + "," + std::to_string(static_cast<int>(i) / w);
            }
        return "?";
    }

    std::string Describe(const Match& match) const {
        static const char* initials[] = {"H", "V", "T", "L", "S"};
        std::string text = initials[static_cast<int>(match.type)];
        for (const auto* tile : match.tiles) text += " " + CellOf(tile);
        return text;
    }

    std::vector<std::string> Describe(const std::vector<Match>& matches) const {
        std::vector<std::string> texts;
        for (const Match& match : matches) texts.push_back(Describe(match));
        return texts;
    }

    GameBoard* board = nullptr;
};

}  // namespace match3_test
