// Opens the shipped level scene on one level, the way the meta game does (the
// puzzle manager knows the level, then "GameScene" loads), and builds small
// boards from text, one character a cell:
//   c random candy   b g o p r y fixed candy   # hole   _ plain cell
//   e empty cell     U unbreakable   M marshmallow   C chocolate   h cherry
//   H V horizontal and vertical rocket   B bomb   A airplane   X colour bomb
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

    static std::string LevelJson(
        const std::vector<std::string>& rows, int id = 100,
        const std::string& extra = R"("availableColorWeights": {"Blue": 1, "Green": 1, "Red": 1, "Yellow": 1})") {
        const std::string ns = "Cobbleton.Game.Common.";
        auto candy = [&](const char* type) {
            return R"({"$type": ")" + ns + R"(CandyTile", "type": ")" + type + R"("})";
        };
        auto special = [&](const char* type) {
            return R"({"$type": ")" + ns + R"(SpecialCandyTile", "type": ")" + type + R"("})";
        };
        std::string tiles;
        for (const auto& row : rows) {
            for (char c : row) {
                if (!tiles.empty()) tiles += ",";
                switch (c) {
                    case 'c':
                        tiles += candy("RandomCandy");
                        break;
                    case 'b':
                        tiles += candy("BlueCandy");
                        break;
                    case 'g':
                        tiles += candy("GreenCandy");
                        break;
                    case 'o':
                        tiles += candy("OrangeCandy");
                        break;
                    case 'p':
                        tiles += candy("PurpleCandy");
                        break;
                    case 'r':
                        tiles += candy("RedCandy");
                        break;
                    case 'y':
                        tiles += candy("YellowCandy");
                        break;
                    case 'H':
                        tiles += special("HorizontalUniversalRocket");
                        break;
                    case 'V':
                        tiles += special("VerticalUniversalRocket");
                        break;
                    case 'B':
                        tiles += special("UniversalBomb");
                        break;
                    case 'A':
                        tiles += special("Airplane");
                        break;
                    case 'X':
                        tiles += special("ColorBomb");
                        break;
                    case '#':
                        tiles += R"({"$type": ")" + ns + R"(HoleTile"})";
                        break;
                    case 'e':
                        tiles += R"({"$type": ")" + ns + R"(EmptyBlockTile"})";
                        break;
                    case 'U':
                        tiles += R"({"$type": ")" + ns + R"(SpecialBlockTile", "type": "Unbreakable"})";
                        break;
                    case 'M':
                        tiles += R"({"$type": ")" + ns + R"(SpecialBlockTile", "type": "Marshmallow"})";
                        break;
                    case 'C':
                        tiles += R"({"$type": ")" + ns + R"(SpecialBlockTile", "type": "Chocolate"})";
                        break;
                    case 'h':
                        tiles += R"({"$type": ")" + ns + R"(CollectableTile", "type": "Cherry"})";
                        break;
                    default:
                        tiles += "{}";
                        break;
                }
            }
        }
        return "{\"id\": " + std::to_string(id) + ", \"width\": " + std::to_string(rows.front().size()) +
               ", \"height\": " + std::to_string(rows.size()) + ", \"tiles\": [" + tiles + "], " + extra + "}";
    }

    // Puts a level read from `json` on an open scene's board and sets it up.
    static void SetUpBoard(Cobbleton::Game::Common::GameBoard& board, const std::string& json) {
        board.level = Cobbleton::Core::PuzzleJsonReader().ReadLevel(json, "fixture");
        board.InitializeObjectPools();
        board.SetupLevel();
    }
};

}  // namespace match3_test
