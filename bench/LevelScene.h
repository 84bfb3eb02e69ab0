// The level scene with a shipped level set up on its board, for the
// benchmarks of the board's rules and of play on it.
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

// The board of the level scene with Levels/`level` set up, in an engine whose
// content path is set; null when the scene cannot open.
inline Cobbleton::Game::Common::GameBoard* OpenLevel(int level) {
    using Cobbleton::Game::Common::GameBoard;
    const engine::Template* managers = engine::Templates::Load("templates/Match3/Match3Managers");
    if (!managers) return nullptr;
    engine::Instantiate(*managers)->GetComponent<Cobbleton::Game::Common::PuzzleMatchManager>()->lastSelectedLevel =
        level;
    if (!engine::SceneLoader::LoadScene("GameScene")) return nullptr;
    engine::Application::Get().RunFrame();
    auto* object = engine::SceneManager::FindObject("GameBoard");
    return object ? object->GetComponent<GameBoard>() : nullptr;
}

// The board of the level scene with Levels/1 set up, opened on the first call
// from the game's content; null when the scene cannot open.
inline Cobbleton::Game::Common::GameBoard* OpenLevelOne() {
    static Cobbleton::Game::Common::GameBoard* board = [] {
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "content");
        return OpenLevel(1);
    }();
    return board;
}

}  // namespace bench_level
