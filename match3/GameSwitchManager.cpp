/*
 * Switches between the meta game and a puzzle level that lives in a scene of its own. Entering
 * takes the load lock, marks the level in progress, gives the puzzle manager its hooks and loads
 * the scene; the meta game is hidden only once that load succeeds. During the level, currency
 * changes reach the player's inventory through a callback, and inventory updates send coins and
 * lives back to the puzzle. Leaving takes the unload lock, flies won stars and coins to their
 * counters after a win, unloads the scene, and only then restores the meta game and releases both
 * locks.
 */
#include "match3/GameSwitchManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/camera/CameraManager.h"
#include "frame/config/GameConfig.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/params/ParamManager.h"
#include "match3/RefillLivesMenu.h"
#include "match3/analytics/AnalyticsBridge.h"
#include "match3/currency/CurrencyMapping.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/levels/FileUtils.h"
#include "match3/scenes/BaseScene.h"
#include "supergame/doobers/DooberManager.h"
#include "supergame/hud/TopHud.h"
#include "supergame/hud/UICurrencyDisplay.h"
#include "telemetry/analytics/AnalyticsManager.h"
#include "telemetry/analytics/LoggingUtil.h"

namespace {

using Cobbleton::Game::Common::CurrencyManager;
using Cobbleton::Game::Common::PuzzleMatchManager;

// Loading and unloading both go by this name, so they must keep using the same one.
constexpr const char* kLevelSceneName = "GameScene";

AppInterface* App() { return AppInterface::DoesInstanceExist() ? AppInterface::Instance() : nullptr; }

AppMenuManager* Menus() {
    AppInterface* app = App();
    return app ? app->AppMenuManager.Get() : nullptr;
}

AnalyticsManager* Analytics() {
    return Halvorn::Util::Singleton<AnalyticsManager>::DoesInstanceExist()
               ? Halvorn::Util::Singleton<AnalyticsManager>::Instance()
               : nullptr;
}

// Without AppInterface or its Config the answer is false, so currency changes are still logged
// then.
bool IsProduction() {
    AppInterface* app = App();
    return app && app->Config && app->Config->IsProduction;
}

// The first object of that name among the loaded scene's own objects.
engine::SceneObject* FindInScene(engine::Scene* scene, std::string_view name) {
    if (!scene) return nullptr;
    for (engine::SceneObject* root : scene->RootObjects()) {
        if (root->Name() == name) return root;
        if (engine::SceneObject* found = root->FindChild(name)) return found;
    }
    return nullptr;
}

// The key is checked before at(), which throws on a missing one; a currency without params gives
// an empty sprite name.
std::string CurrencySprite(const std::string& currencyID) {
    if (!ParamManager::instance) return {};
    const auto& params = ParamManager::instance->_currencyParams;
    return params.contains(currencyID) && params.at(currencyID) ? params.at(currencyID)->iconSprite : std::string();
}

}  // namespace

// A function-local static lives until the program exits, which the callbacks capturing `this`
// below rely on.
GameSwitchManager& GameSwitchManager::instance() {
    static GameSwitchManager manager;
    return manager;
}

// Only claimed rewards move the player on: level 7 in that state gives 8, while in any other
// state, an unsettled Win included, it gives 7 again. Stored values below 1 count as level 1.
int GameSwitchManager::PotentialLevel() const {
    if (!Player::instance) return 1;
    const Player& player = *Player::instance;
    const int level = player.lastPlayedMatch3Level < 1 ? 1 : player.lastPlayedMatch3Level;
    return player.lastPlayedMatch3LevelState == LevelState::WinRewardsClaimed ? level + 1 : level;
}

// The level file's existence decides, so once the player has passed the last level that has a
// file, CouldStartMatch3 turns false.
bool GameSwitchManager::HasLevelToPlay(int levelNo) {
    return Cobbleton::Core::FileUtils::FileExists(Cobbleton::Core::FileUtils::LevelPath(levelNo));
}

bool GameSwitchManager::CouldStartMatch3() const {
    return Player::instance && Player::instance->inventory.Lives() > 0 && HasLevelToPlay(PotentialLevel());
}

// The state stored here picks the way back in TransitGame: Win sends the rewards flying first.
void GameSwitchManager::OnCompleteCurrentMatch3Round(LevelState state) {
    if (Player::instance) Player::instance->lastPlayedMatch3LevelState = state;
}

bool GameSwitchManager::TransitGame(TransitType transitType) {
    if (transitType == TransitType::TransitFromSupergameToMatch3) {
        if (CannotLoadMatch3()) return false;
        // Taken before the remaining checks, so each refusal below has to release it. After a
        // successful load it stays held for the whole level, until OnLevelSceneUnloaded.
        AcquireLoadMatch3Lock();
        PuzzleMatchManager* puzzle = PuzzleMatchManager::instance();
        // Passing this check also proves that Player::instance is set, which the writes below and
        // HandOverHooks depend on.
        if (!CouldStartMatch3()) {
            ReleaseLoadMatch3Lock();
            return false;
        }
        if (!puzzle) {
            engine::Log::Error("Cannot enter a puzzle level: there is no puzzle manager");
            ReleaseLoadMatch3Lock();
            return false;
        }
        // Read once, before the writes: with level 7 claimed it gives 8, but asked again after
        // only the level number was stored it would give 9.
        const int level = PotentialLevel();
        Player::instance->lastPlayedMatch3Level = level;
        Player::instance->lastPlayedMatch3LevelState = LevelState::InProgress;
        puzzle->lastSelectedLevel = level;
        // Done before the load starts, so the puzzle manager has its coins, lives and callbacks by
        // the time the level scene is there.
        HandOverHooks();
        engine::SceneLoader::LoadSceneAsync(kLevelSceneName, [this](const engine::SceneOperation& operation) {
            if (!operation.Succeeded()) {
                // Nothing was hidden yet: the meta game stays as it was.
                StopReseeding();
                ReleaseLoadMatch3Lock();
                return;
            }
            OnLevelSceneLoaded(operation.GetScene());
        });
        return true;
    }

    // Each other transit type is treated as a return from the level.
    if (CannotUnloadMatch3()) return false;
    AcquireUnloadMatch3Lock();
    // Only an unsettled Win has rewards to fly; a state of WinRewardsClaimed goes straight to the
    // unload, so rewards are not settled twice.
    if (Player::instance && Player::instance->lastPlayedMatch3LevelState == LevelState::Win)
        StartReturnFlights();
    else
        StartCommonReturn();
    return true;
}

// Needs both the puzzle manager and the player to exist; TransitGame checks them before calling.
void GameSwitchManager::HandOverHooks() {
    PuzzleMatchManager* puzzle = PuzzleMatchManager::instance();
    puzzle->SetLoggingCallback(&Cobbleton::Game::Common::RecordPuzzleEventsOnAnalytics);
    // The tallies cover one level: an amount left from an earlier one would be taken off the
    // inventory's pending quantity again at the end of this one.
    _pendingStars = 0;
    _pendingCash = 0;
    ReseedFromInventory();
    puzzle->SetChangeCurrencyCallback(
        [this](const std::string& currency, bool isConsumed, std::int32_t deltaAmount, bool modifyPendingQuantity) {
            ChangeCurrencyPlayerInventory(currency, isConsumed, deltaAmount, modifyPendingQuantity);
        });
    // Lives bought or coins spent in the meta game's menus over the level
    // change the inventory directly; the puzzle's copies follow them, so it
    // neither misses a bought life nor spends coins the player no longer has.
    StopReseeding();
    // The former token has to be removed before this line overwrites it, or that subscription
    // could no longer be removed and would go on reseeding.
    _inventoryToken = Player::instance->inventory.inventoryUpdate.Add([this] { ReseedFromInventory(); });
}

// Runs at the hand-over and again on each inventory update, so it passes the current totals, not
// differences. The player and the puzzle manager are checked each time because an update can come
// at any later moment.
void GameSwitchManager::ReseedFromInventory() {
    if (!Player::instance) return;
    auto* puzzle = PuzzleMatchManager::instance();
    if (!puzzle) return;
    Inventory& inventory = Player::instance->inventory;
    puzzle->SetInitialCurrency(CurrencyManager::COINS_ID, inventory.Cash());
    puzzle->SetInitialCurrency(CurrencyManager::LIVES_ID, inventory.Lives());
}

// Token 0 stands for no subscription, so a second call does nothing. That lets the hand-over, a
// failed load and the unload all call it without asking first.
void GameSwitchManager::StopReseeding() {
    if (_inventoryToken && Player::instance) Player::instance->inventory.inventoryUpdate.Remove(_inventoryToken);
    _inventoryToken = 0;
}

void GameSwitchManager::OnLevelSceneLoaded(engine::Scene* scene) {
    SetSwitchConfiguration(SwitchConfiguration::Hide, scene);
    if (PuzzleMatchManager* puzzle = PuzzleMatchManager::instance()) {
        _buyLivesToken = puzzle->BuyLivesSupergameCallback.Add(
            [this](Cobbleton::Core::BaseScene* shown, const BuyLivesOpened& onOpened) {
                OpenRefillLivesMenu(shown, onOpened);
            });
        AppMenuManager* menus = Menus();
        if (auto handler = puzzle->GetMatch3AndroidBackButtonHandler(); handler && menus) {
            // The menu manager is kept beside the token because the handler must be removed from
            // the very object it was added to, whatever AppInterface holds by then.
            _backKeyMenus = menus;
            _backKeyToken = menus->SubstituteHandlerForAndroidBackButton.Add(std::move(handler));
        }
    }
    // Raised last, so listeners find the meta game hidden and the level's hooks in place.
    OnMatch3Start.Invoke();
}

void GameSwitchManager::StartReturnFlights() {
    // Copied to locals because the landing callback carries the amounts with it and may run after
    // this method has returned.
    const std::int32_t stars = _pendingStars;
    const std::int32_t cash = _pendingCash;
    AppMenuManager* menus = Menus();
    TopHud* topHud = menus ? menus->TopHud() : nullptr;
    if (topHud) topHud->TempForceShow();
    DooberManager* doobers = DooberManager::instance.Get();

    // A flight needs its start point, its counter and something to carry;
    // one that cannot fly is skipped, and the return goes on without it.
    auto fly = [&](const std::string& currencyID, engine::SceneObject* from, std::int32_t charges,
                   std::function<void()> landed) {
        UICurrencyDisplay* display = topHud && charges > 0 ? topHud->CurrencyDisplayForId(currencyID) : nullptr;
        if (!doobers || !from || !display || !display->currencyIcon) return false;
        doobers->SpawnTieredDoobers(DooberManager::ScreenPositionOf(*from), 0.25f, charges,
                                    DooberManager::DooberTierListForCharge(charges),
                                    &display->currencyIcon->GetObject(), 1.0f, std::move(landed),
                                    CurrencySprite(currencyID), true, 0.65f, 0.35f, -100, 100, 80, 160);
        return true;
    };
    // The stars get an empty landing callback: the coins' landing settles both amounts, so the
    // return is settled once. With 1 star and 0 coins the star may still fly, but the return does
    // not wait for it.
    fly(Inventory::StarsID, doobers ? doobers->d1TempM3VictoryStarTransform.Get() : nullptr, stars, {});
    const bool coinsFlying = fly(Inventory::CashID, doobers ? doobers->d1TempM3VictoryCoinTransform.Get() : nullptr,
                                 cash, [this, stars, cash] { SettleReturnFlights(stars, cash); });
    // The coin flight's landing ends the return: without one, it ends now.
    if (!coinsFlying) SettleReturnFlights(stars, cash);
}

// Takes back the pending amounts tallied during the level by passing them negated: 50 pending
// coins go in as -50. Then it starts the unload.
void GameSwitchManager::SettleReturnFlights(std::int32_t stars, std::int32_t cash) {
    if (Player::instance) {
        Inventory& inventory = Player::instance->inventory;
        if (stars != 0) inventory.ModifyPendingQuantity(Inventory::StarsID, -stars);
        if (cash != 0) inventory.ModifyPendingQuantity(Inventory::CashID, -cash);
    }
    _pendingStars = 0;
    _pendingCash = 0;
    StartCommonReturn();
    // From here on PotentialLevel answers the next level: after level 8 is won it gives 9.
    if (Player::instance) Player::instance->lastPlayedMatch3LevelState = LevelState::WinRewardsClaimed;
}

// Removes the level's hooks before the unload begins, so neither the buy-lives request nor the
// back key is routed to a level that is going away. Clearing the tokens and the menu pointer keeps
// a later return from removing them again.
void GameSwitchManager::StartCommonReturn() {
    if (PuzzleMatchManager* puzzle = PuzzleMatchManager::instance())
        puzzle->BuyLivesSupergameCallback.Remove(_buyLivesToken);
    _buyLivesToken = 0;
    if (_backKeyMenus) _backKeyMenus->SubstituteHandlerForAndroidBackButton.Remove(_backKeyToken);
    _backKeyMenus = nullptr;
    _backKeyToken = 0;
    // The operation's result is not looked at, so the meta game is restored and the locks are
    // released after a failed unload too.
    engine::SceneLoader::UnloadSceneAsync(kLevelSceneName,
                                          [this](const engine::SceneOperation&) { OnLevelSceneUnloaded(); });
}

void GameSwitchManager::OnLevelSceneUnloaded() {
    StopReseeding();
    SetSwitchConfiguration(SwitchConfiguration::Restore, nullptr);
    // Raised after the roots are back but before the locks are released, so a listener that asks
    // for a new level at once finds them still held.
    OnMatch3End.Invoke();
    ReleaseLoadMatch3Lock();
    ReleaseUnloadMatch3Lock();
}

void GameSwitchManager::SetSwitchConfiguration(SwitchConfiguration configuration, engine::Scene* loadedLevel) {
    // Doubles as the enabled state: false switches the meta game's cameras, audio listener and
    // roots off, true switches them on again.
    const bool restore = configuration == SwitchConfiguration::Restore;
    if (CameraManager* cameras = CameraManager::instance.Get()) {
        if (cameras->SupergameCamera) cameras->SupergameCamera->SetEnabled(restore);
        if (cameras->AudioListener) cameras->AudioListener->SetEnabled(restore);
        if (cameras->Supergame3DCamera) cameras->Supergame3DCamera->SetEnabled(restore);
    }
    if (!restore) {
        // The level's own camera and canvas, not the meta game's namesakes.
        if (engine::SceneObject* camera = FindInScene(loadedLevel, "Main Camera"))
            if (auto* component = camera->GetComponent<engine::render::Camera>()) component->depth = 1;
        // The roots are looked up when hiding and kept in members, since Restore reactivates these
        // same objects without searching. Only the first two are reported when missing; the other
        // two may be absent without an error.
        locationRoot = engine::SceneManager::FindObject("LocationRoot");
        clientRoot = engine::SceneManager::FindObject("ClientRoot");
        naninovelRoot = engine::SceneManager::FindObject("Naninovel<Runtime>");
        tutorialUIRoot = engine::SceneManager::FindObject("Tutorial UI");
        if (!locationRoot) engine::Log::Error("Cannot hide the meta game: there is no LocationRoot");
        if (!clientRoot) engine::Log::Error("Cannot hide the meta game: there is no ClientRoot");
    }
    for (engine::Ref<engine::SceneObject>* root : {&locationRoot, &clientRoot, &naninovelRoot, &tutorialUIRoot})
        if (*root) (*root)->SetActive(restore);
}

void GameSwitchManager::ChangeCurrencyPlayerInventory(const std::string& currency, bool isConsumed,
                                                      std::int32_t deltaAmount, bool modifyPendingQuantity) {
    // An unknown currency throws before the inventory, the tallies or the analytics are touched.
    const auto* mapping = Cobbleton::Game::Common::FindCurrencyMapping(currency);
    if (!mapping)
        throw std::invalid_argument(
            fmt::format("Invalid currencyID in ChangeCurrencyPlayerInventory ('{0}')", currency));
    if (!Player::instance) return;
    Player::instance->inventory.ChangeCurrency(mapping->inventoryID, isConsumed, deltaAmount, modifyPendingQuantity);
    // Tallied for the return flights: pending rewards of 20 and 30 coins leave _pendingCash at 50,
    // the amount that flies and is then taken back. Changes that are not pending stay out of the
    // tally.
    if (modifyPendingQuantity) {
        if (mapping->inventoryID == Inventory::StarsID) _pendingStars += deltaAmount;
        if (mapping->inventoryID == Inventory::CashID) _pendingCash += deltaAmount;
    }
    if (AnalyticsManager* analytics = Analytics()) {
        const PuzzleMatchManager* puzzle = PuzzleMatchManager::instance();
        analytics->RecordCurrencyChangeEvent(
            mapping->inventoryID, deltaAmount,
            LoggingUtil::CreateContextForPuzzles("puzzle_level", puzzle ? puzzle->lastSelectedLevel : 0),
            isConsumed ? mapping->spendTypeConsumed : mapping->spendTypeAdded,
            isConsumed ? LoggingUtil::SPEND : LoggingUtil::REWARD);
    }
    if (!IsProduction()) Cobbleton::Game::Common::LogCurrencyChange(mapping->inventoryID, isConsumed, deltaAmount);
}

// Runs when the puzzle asks for lives. Without a menu manager it returns before the level is
// darkened, so no panel is left waiting for a menu that never closes.
void GameSwitchManager::OpenRefillLivesMenu(Cobbleton::Core::BaseScene* scene, const BuyLivesOpened& onOpened) {
    AppMenuManager* menus = Menus();
    if (!menus) {
        engine::Log::Error("Cannot open the refill-lives menu over the level: there is no menu manager");
        return;
    }
    // Kept so that OnPMRefillMenuClosing can pop the black panel from the same scene it was pushed
    // on.
    levelScene = scene;
    if (scene) scene->PushBlackPanel();
    refillMenu = menus->ShowRefillLivesMenu();
    if (onOpened) onOpened(nullptr);
    if (refillMenu) _refillClosingToken = refillMenu->OnClosingFromMinigame.Add([this] { OnPMRefillMenuClosing(); });
}

void GameSwitchManager::OnPMRefillMenuClosing() {
    if (levelScene) levelScene->PopBlackPanel();
}

// The handler is removed while the menu pointer is still held, and only then are the references
// dropped. With levelScene null, a closing event that still arrives pops nothing.
void GameSwitchManager::OnUnsubscribe() {
    if (refillMenu) refillMenu->OnClosingFromMinigame.Remove(_refillClosingToken);
    _refillClosingToken = 0;
    refillMenu = nullptr;
    levelScene = nullptr;
}
