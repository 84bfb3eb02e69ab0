// The level scene with a shipped level set up on its board, opened once per
// benchmark process, for the benchmarks of the board's rules.
#pragma once

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "match3/board/GameBoard.h"
#include "match3/currency/PuzzleMatchManager.h"

namespace bench_level {

// The board of the level scene with Levels/1 set up; null when the scene cannot open.
inline Cobbleton::Game::Common::GameBoard* OpenLevelOne() {
    using Cobbleton::Game::Common::GameBoard;
    static GameBoard* board = [] {
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "content");
        const engine::Template* managers = engine::Templates::Load("templates/Match3/Match3Managers");
        if (!managers) return static_cast<GameBoard*>(nullptr);
        engine::Instantiate(*managers)->GetComponent<Cobbleton::Game::Common::PuzzleMatchManager>()->lastSelectedLevel =
            1;
        if (!engine::SceneLoader::LoadScene("GameScene")) return static_cast<GameBoard*>(nullptr);
        engine::Application::Get().RunFrame();
        auto* object = engine::SceneManager::FindObject("GameBoard");
        return object ? object->GetComponent<GameBoard>() : nullptr;
    }();
    return board;
}

}  // namespace bench_level
