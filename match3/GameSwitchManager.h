// The one switch between the meta game and a puzzle level. Going in it picks
// the level, hands the puzzle its coins, lives and hooks, loads "GameScene"
// over the meta game and hides the meta game. Going out it flies what a won
// level paid into the top HUD, unloads the level and restores the meta game.
// Two locks keep a second switch from starting while one is under way. The
// level's own flow (win, loss, popups) belongs to the level scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/events/Event.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
namespace Cobbleton::Core {
class BaseScene;
}
namespace Cobbleton::Game::Popups {
class BuyLivesPopup;
}
namespace Halvorn::UI {
class MenuManager;
}
class RefillLivesMenu;

class GameSwitchManager {
public:
    enum class LevelState : int { NotStarted = 0, InProgress = 1, Win = 2, Lose = 3, WinRewardsClaimed = 4 };
    enum class TransitType : int { TransitFromSupergameToMatch3 = 0, TransitFromMatch3ToSupergame = 1 };
    using BuyLivesOpened = std::function<void(Cobbleton::Game::Popups::BuyLivesPopup*)>;

    static GameSwitchManager& instance();

    // Raised once a level has been loaded and the meta game hidden.
    static inline engine::Event<> OnMatch3Start;
    // Raised once the level has been unloaded and the meta game restored.
    static inline engine::Event<> OnMatch3End;

    // True when the switch started; false while another is under way, or
    // going in without a life or without a level file.
    bool TransitGame(TransitType transitType);
    int PotentialLevel() const;
    static bool HasLevelToPlay(int levelNo);
    bool CouldStartMatch3() const;
    void OnCompleteCurrentMatch3Round(LevelState state);

    // The hooks handed to the puzzle while a level is shown.
    void ChangeCurrencyPlayerInventory(const std::string& currency, bool isConsumed, std::int32_t deltaAmount,
                                       bool modifyPendingQuantity);
    void OpenRefillLivesMenu(Cobbleton::Core::BaseScene* levelScene, const BuyLivesOpened& onOpened);
    void OnPMRefillMenuClosing();
    void OnUnsubscribe();

    void AcquireLoadMatch3Lock() { _Match3loadingLocked = true; }
    void ReleaseLoadMatch3Lock() { _Match3loadingLocked = false; }
    void AcquireUnloadMatch3Lock() { _Match3UnloadingLocked = true; }
    void ReleaseUnloadMatch3Lock() { _Match3UnloadingLocked = false; }
    bool CannotLoadMatch3() const { return _Match3loadingLocked; }
    bool CannotUnloadMatch3() const { return _Match3UnloadingLocked; }

private:
    enum class SwitchConfiguration { Hide, Restore };

    void HandOverHooks();
    void OnLevelSceneLoaded(engine::Scene* scene);
    void StartReturnFlights();
    void SettleReturnFlights(std::int32_t stars, std::int32_t cash);
    void StartCommonReturn();
    void OnLevelSceneUnloaded();
    void SetSwitchConfiguration(SwitchConfiguration configuration, engine::Scene* loadedLevel);
    void ReseedFromInventory();
    void StopReseeding();

    bool _Match3loadingLocked = false;
    bool _Match3UnloadingLocked = false;
    engine::Ref<engine::SceneObject> locationRoot;
    engine::Ref<engine::SceneObject> clientRoot;
    engine::Ref<engine::SceneObject> naninovelRoot;
    engine::Ref<engine::SceneObject> tutorialUIRoot;
    engine::Ref<Cobbleton::Core::BaseScene> levelScene;
    engine::Ref<RefillLivesMenu> refillMenu;

    engine::EventToken _refillClosingToken = 0;
    engine::EventToken _buyLivesToken = 0;
    engine::EventToken _backKeyToken = 0;
    engine::Ref<Halvorn::UI::MenuManager> _backKeyMenus;
    engine::EventToken _inventoryToken = 0;
    // What this level credited as pending amounts (the win's stars and
    // coins): the return flights carry and settle exactly these.
    std::int32_t _pendingStars = 0;
    std::int32_t _pendingCash = 0;
};
