/*
 * Keeps one puzzle manager reachable across scenes, fills it on waking, and passes the host's
 * hooks on to the event logger and the currency manager. When a level scene starts with no
 * manager, Loader instantiates one from its template, and CurrencyInit then seeds coins and lives
 * and installs a callback that writes later changes to the device preferences. The seeding reads
 * the configuration that the manager's Awake loads, so it has to come after the instantiation. On
 * quitting, the manager looks at the loaded board and the player's last level state to decide
 * whether a life is lost.
 */
#include "match3/currency/PuzzleMatchManager.h"

#include "match3/popups/BuyLivesPopup.h"

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Prefs.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/core/SceneInstance.h"
#include "match3/levels/FileUtils.h"
#include "match3/scenes/GameScene.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Game::Common {

namespace {

// The level scene's controller, while "GameScene" is loaded.
Scenes::GameScene* LoadedGameScene() {
    engine::SceneObject* object = engine::SceneManager::FindObject("GameScene");
    return object ? object->GetComponent<Scenes::GameScene>() : nullptr;
}

// A level already won has paid out; leaving it, by any way, is not a defeat.
bool LevelAlreadyWon() {
    // Without a player there is no recorded state, so the level counts as not won and quitting
    // after a move still costs a life.
    if (!Player::instance) return false;
    const auto state = Player::instance->lastPlayedMatch3LevelState;
    // Both states count, so claiming the rewards does not turn a won level back into one that can
    // cost a life.
    return state == GameSwitchManager::LevelState::Win || state == GameSwitchManager::LevelState::WinRewardsClaimed;
}

}  // namespace

PuzzleMatchManager* PuzzleMatchManager::instance() { return Core::SceneInstance<PuzzleMatchManager>::Get(); }

void PuzzleMatchManager::Awake() {
    // When the claim is refused nothing below runs: this object is not kept, reads no
    // configuration and leaves the preferences alone.
    if (!Core::SceneInstance<PuzzleMatchManager>::Claim(this)) return;
    if (!GetObject().Parent()) GetObject().KeepAcrossSceneLoads();
    livesSystem = GetObject().GetComponent<LivesSystem>();
    coinsSystem = GetObject().GetComponent<CoinsSystem>();
    try {
        // A JsonFileError leaves gameConfig null on a fresh manager and waking goes on, so users
        // must test the pointer, as SetInitialCurrencies does.
        gameConfig = Core::FileUtils::LoadJsonFile<GameConfiguration>(Core::PuzzleJsonReader(), "game_configuration");
    } catch (const Core::JsonFileError& error) {
        engine::Log::Error("Cannot read the puzzle configuration: {0}", error.what());
    }
    // A device that never chose starts with sound and music on.
    for (const char* key : {Core::SoundManager::SoundEnabledKey, Core::SoundManager::MusicEnabledKey})
        if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 1);
    // Without the stored key, lastSelectedLevel keeps the value it had before waking.
    if (engine::Prefs::HasKey("editor_selected_level"))
        lastSelectedLevel = engine::Prefs::GetInt("editor_selected_level");
}

void PuzzleMatchManager::OnDestroy() { Core::SceneInstance<PuzzleMatchManager>::Release(this); }

void PuzzleMatchManager::OnApplicationQuit() {
    // A manager that is not the instance must not charge as well, or one quit could cost two
    // lives.
    if (instance() != this || !livesSystem) return;
    const Scenes::GameScene* scene = LoadedGameScene();
    // A level that was opened but not played has madeMove unset and costs nothing.
    if (!scene || !scene->gameBoard || !scene->gameBoard->madeMove) return;
    if (LevelAlreadyWon()) return;
    livesSystem->RemoveLife();
}

void PuzzleMatchManager::SetLoggingCallback(EventLogger::Callback loggingCallback) {
    EventLogger::instance().loggingCallback = std::move(loggingCallback);
}

void PuzzleMatchManager::SetInitialCurrency(const std::string& currency, std::int32_t amount) {
    CurrencyManager::instance().SetInitialCurrency(CurrencyManager::GetCurrencyTypeFromName(currency), amount);
}

void PuzzleMatchManager::SetChangeCurrencyCallback(CurrencyManager::ChangeCurrencyCallback changeCurrencyCallback) {
    CurrencyManager::instance().changeCurrencyCallback = std::move(changeCurrencyCallback);
}

PuzzleMatchManager::BackButtonHandler PuzzleMatchManager::GetMatch3AndroidBackButtonHandler() const {
    engine::SceneObject* object = engine::SceneManager::FindObject("GameScene");
    auto* scene = object ? object->GetComponent<Core::BaseScene>() : nullptr;
    // The empty function is the signal for "no level scene"; callers must test it, since calling
    // an empty std::function throws std::bad_function_call.
    if (!scene) return {};
    // Held weakly: a key pressed after the scene is gone does nothing.
    return [target = engine::Ref<Core::BaseScene>(scene)] {
        if (target) target->HandleAndroidBackButton();
    };
}

void PuzzleMatchManager::OpenBuyLivesPopUp(Core::BaseScene* levelScene, BuyLivesOpened onOpened) {
    // An installed hook wins over the popup and gets the scene even when it is null.
    if (!BuyLivesSupergameCallback.Empty()) {
        BuyLivesSupergameCallback.Invoke(levelScene, onOpened);
        return;
    }
    // With neither a hook nor a scene nothing opens, and onOpened is not called.
    if (levelScene) levelScene->OpenPopup<Popups::BuyLivesPopup>("Popups/BuyLivesPopup", onOpened, true);
}

void Loader::Awake() {
    // An existing manager may already carry the host's seeded currencies and callback; seeding
    // again would overwrite both.
    if (PuzzleMatchManager::instance()) return;
    const engine::Template* source = gameManager.Load();
    if (!source) return;
    engine::Instantiate(*source);
    CurrencyInit::SetInitialCurrencies();
}

void CurrencyInit::SetInitialCurrencies() {
    const auto* manager = PuzzleMatchManager::instance();
    // The configured coins count only until a value is stored. With initialCoins 100 and no stored
    // coins, 100 is stored and used; with 40 stored, 40 is used. Without a manager or a
    // configuration the first value is 0.
    int coins = manager && manager->gameConfig ? manager->gameConfig->initialCoins : 0;
    if (engine::Prefs::HasKey(CurrencyManager::COINS_ID))
        coins = engine::Prefs::GetInt(CurrencyManager::COINS_ID);
    else
        engine::Prefs::SetInt(CurrencyManager::COINS_ID, coins);
    // Unlike the coins, lives go back to 99 on every call, so a stored change to them lasts only
    // until the next seeding.
    engine::Prefs::SetInt(CurrencyManager::LIVES_ID, 99);
    auto& currencies = CurrencyManager::instance();
    currencies.SetInitialCurrency(CurrencyManager::CurrencyType::Coins, coins);
    currencies.SetInitialCurrency(CurrencyManager::CurrencyType::Lives, 99);
    currencies.changeCurrencyCallback = &CurrencyInit::ChangeCurrencyPlayerPref;
}

// The currency id doubles as the preference key, so it must be the id the seeding stored under.
// The amount is a size and isConsumed gives its direction: with 120 stored, consuming 30 leaves 90
// and gaining 30 leaves 150. A key not yet stored counts as 0.
void CurrencyInit::ChangeCurrencyPlayerPref(const std::string& currency, bool isConsumed, std::int32_t deltaAmount,
                                            bool) {
    const int stored = engine::Prefs::GetInt(currency, 0);
    engine::Prefs::SetInt(currency, isConsumed ? stored - deltaAmount : stored + deltaAmount);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<PuzzleMatchManager>("Cobbleton.Game.Common.PuzzleMatchManager")
        .Field("lastSelectedLevel", &PuzzleMatchManager::lastSelectedLevel);
    engine::RegisterComponent<Loader>("Cobbleton.Game.Common.Loader").Field("gameManager", &Loader::gameManager);
}

}  // namespace Cobbleton::Game::Common
