#include "match3/currency/PuzzleMatchManager.h"

#include "engine/io/Prefs.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "match3/core/SceneInstance.h"
#include "match3/levels/FileUtils.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Game::Common {

PuzzleMatchManager* PuzzleMatchManager::instance() { return Core::SceneInstance<PuzzleMatchManager>::Get(); }

void PuzzleMatchManager::Awake() {
    if (!Core::SceneInstance<PuzzleMatchManager>::Claim(this)) return;
    if (!GetObject().Parent()) GetObject().KeepAcrossSceneLoads();
    try {
        gameConfig = Core::FileUtils::LoadJsonFile<GameConfiguration>(Core::PuzzleJsonReader(), "game_configuration");
    } catch (const Core::JsonFileError& error) {
        engine::Log::Error("Cannot read the puzzle configuration: {0}", error.what());
    }
    // A device that never chose starts with sound and music on.
    for (const char* key : {Core::SoundManager::SoundEnabledKey, Core::SoundManager::MusicEnabledKey})
        if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 1);
}

void PuzzleMatchManager::OnDestroy() { Core::SceneInstance<PuzzleMatchManager>::Release(this); }

void PuzzleMatchManager::SetLoggingCallback(EventLogger::Callback loggingCallback) {
    EventLogger::instance().loggingCallback = std::move(loggingCallback);
}

void Loader::Awake() {
    if (PuzzleMatchManager::instance()) return;
    const engine::Template* source = gameManager.Load();
    if (!source) return;
    engine::Instantiate(*source);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<PuzzleMatchManager>("Cobbleton.Game.Common.PuzzleMatchManager")
        .Field("lastSelectedLevel", &PuzzleMatchManager::lastSelectedLevel);
    engine::RegisterComponent<Loader>("Cobbleton.Game.Common.Loader").Field("gameManager", &Loader::gameManager);
}

}  // namespace Cobbleton::Game::Common
