// Opens the shipped level scene on one level, the way the meta game does (the
// puzzle manager knows the level, then "GameScene" loads), and builds small
// boards from text, one character a cell, with an optional obstacle over it:
//   pieces:    c random candy   b g o p r y fixed candy   _ plain cell   # hole
//              e empty cell   H V horizontal and vertical rocket   B bomb
//              A airplane   X colour bomb   K cookie of three layers
//              k cookie of one   a cherry apple   M marshmallow   C chocolate
//              U unbreakable   h cherry
//   obstacles: . none   h honey   i ice   s syrup 1   S syrup 2   l chain 1
//              L chain 2   j jelly 1   J jelly 3
#pragma once

#include <string>
#include <vector>

#include "Match3TestSupport.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "halvorn_test/Fixtures.h"
#include "match3/board/GameBoard.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/levels/PuzzleJsonReader.h"
#include "match3/popups/Popup.h"
#include "match3/scenes/GameScene.h"

namespace match3_test {

class LevelSceneTest : public GameContentTest {
protected:
    // Whether OpenLevel waits for the goals preview to close and play to start.
    enum class Preview { WaitForStart, KeepOpen };

    Cobbleton::Game::Common::GameBoard* OpenLevel(int level, Preview preview = Preview::WaitForStart) {
        const engine::Template* managers = engine::Templates::Load("templates/Match3/Match3Managers");
        EXPECT_NE(managers, nullptr);
        auto* manager = engine::Instantiate(*managers)->GetComponent<Cobbleton::Game::Common::PuzzleMatchManager>();
        manager->lastSelectedLevel = level;
        std::string error;
        EXPECT_NE(engine::SceneLoader::LoadScene("GameScene", &error), nullptr) << error;
        halvorn_test::RunFrames(1);  // the scene's first frame loads and sets up the level
        if (preview == Preview::WaitForStart) WaitForPlay();
        auto* object = engine::SceneManager::FindObject("GameBoard");
        return object ? object->GetComponent<Cobbleton::Game::Common::GameBoard>() : nullptr;
    }

    // The goals preview shows for 2.4 s, then closes itself and starts play.
    // Returns in the frame play starts, as the level did before it had a
    // preview, with the preview's closing remains gone from the canvas.
    static void WaitForPlay() {
        auto* object = engine::SceneManager::FindObject("GameScene");
        auto* scene = object ? object->GetComponent<Cobbleton::Game::Scenes::GameScene>() : nullptr;
        if (!scene || !scene->level) return;  // no level, no preview
        // By game time: the fixtures run clocks of different frame lengths.
        const double until = engine::Time::TimeSinceStart() + 10;
        while (!scene->gameStarted && engine::Time::TimeSinceStart() < until) halvorn_test::RunFrames(1);
        if (!scene->gameStarted) {
            ADD_FAILURE() << "the level did not start behind its goals preview";
            return;
        }
        if (!scene->canvas) return;
        for (auto* child : scene->canvas->GetObject().Children())
            if (child->GetComponent<Cobbleton::Core::Popup>() || child->Name() == "Panel") engine::Destroy(child);
    }

    // A level of the text board, `extra` its further fields; `obstacleRows`
    // lay obstacles over the pieces, '.' or nothing where there are none.
    static std::string LevelJson(
        const std::vector<std::string>& rows, int id = 100,
        const std::string& extra = R"("availableColorWeights": {"Blue": 1, "Green": 1, "Red": 1, "Yellow": 1})",
        const std::vector<std::string>& obstacleRows = {}) {
        std::string tiles;
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                const char obstacle = y < obstacleRows.size() && x < obstacleRows[y].size() ? obstacleRows[y][x] : '.';
                if (!tiles.empty()) tiles += ",";
                tiles += CellJson(rows[y][x], obstacle);
            }
        return "{\"id\": " + std::to_string(id) + ", \"width\": " + std::to_string(rows.front().size()) +
               ", \"height\": " + std::to_string(rows.size()) + ", \"tiles\": [" + tiles + "], " + extra + "}";
    }

    // One cell of a text board, with the obstacle over it; a character the
    // board text does not know is a plain cell, or no obstacle.
    static std::string CellJson(char piece, char obstacle = '.') {
        struct Piece {
            char letter;
            const char* kind;
            const char* fields;
        };
        static constexpr Piece kPieces[] = {
            {'c', "CandyTile", R"("type": "RandomCandy")"},
            {'b', "CandyTile", R"("type": "BlueCandy")"},
            {'g', "CandyTile", R"("type": "GreenCandy")"},
            {'o', "CandyTile", R"("type": "OrangeCandy")"},
            {'p', "CandyTile", R"("type": "PurpleCandy")"},
            {'r', "CandyTile", R"("type": "RedCandy")"},
            {'y', "CandyTile", R"("type": "YellowCandy")"},
            {'H', "SpecialCandyTile", R"("type": "HorizontalUniversalRocket")"},
            {'V', "SpecialCandyTile", R"("type": "VerticalUniversalRocket")"},
            {'B', "SpecialCandyTile", R"("type": "UniversalBomb")"},
            {'A', "SpecialCandyTile", R"("type": "Airplane")"},
            {'X', "SpecialCandyTile", R"("type": "ColorBomb")"},
            {'K', "CookieTile", R"("itemCount": 3)"},
            {'k', "CookieTile", nullptr},
            {'a', "CherryAppleTile", nullptr},
            {'M', "SpecialBlockTile", R"("type": "Marshmallow")"},
            {'C', "SpecialBlockTile", R"("type": "Chocolate")"},
            {'U', "SpecialBlockTile", R"("type": "Unbreakable")"},
            {'h', "CollectableTile", R"("type": "Cherry")"},
            {'#', "HoleTile", nullptr},
            {'e', "EmptyBlockTile", nullptr},
        };
        struct Cover {
            char letter;
            const char* type;
            int count;
        };
        static constexpr Cover kCovers[] = {
            {'h', "Honey", 1}, {'i', "Ice", 1},   {'s', "Syrup", 1}, {'S', "Syrup", 2},
            {'l', "Chain", 1}, {'L', "Chain", 2}, {'j', "Jelly", 1}, {'J', "Jelly", 3},
        };
        std::vector<std::string> fields;
        for (const Piece& p : kPieces)
            if (p.letter == piece) {
                fields.push_back(R"("$type": "Cobbleton.Game.Common.)" + std::string(p.kind) + "\"");
                if (p.fields) fields.emplace_back(p.fields);
            }
        for (const Cover& c : kCovers)
            if (c.letter == obstacle)
                fields.push_back(R"("obstacleType": ")" + std::string(c.type) + R"(", "obstacleCount": )" +
                                 std::to_string(c.count));
        std::string body;
        for (const std::string& field : fields) body += (body.empty() ? "" : ", ") + field;
        return "{" + body + "}";
    }

    // Puts a level read from `json` on an open scene's board and sets it up.
    static void SetUpBoard(Cobbleton::Game::Common::GameBoard& board, const std::string& json) {
        board.level = Cobbleton::Core::PuzzleJsonReader().ReadLevel(json, "fixture");
        board.InitializeObjectPools();
        board.SetupLevel();
    }
};

}  // namespace match3_test
