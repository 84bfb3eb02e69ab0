// What the popups share: the coin count, the puzzle configuration, the level
// scene behind a popup, the UI sounds, and numbers with digit grouping.
#pragma once

#include <string>

#include "match3/analytics/EventLogger.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/levels/GameConfiguration.h"
#include "match3/popups/Popup.h"
#include "match3/scenes/GameScene.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Game::Popups::detail {

inline int Coins() {
    return Common::CurrencyManager::instance().GetCurrency(Common::CurrencyManager::CurrencyType::Coins);
}
inline int Lives() {
    return Common::CurrencyManager::instance().GetCurrency(Common::CurrencyManager::CurrencyType::Lives);
}

inline const Common::GameConfiguration* Config() {
    const auto* manager = Common::PuzzleMatchManager::instance();
    return manager && manager->gameConfig ? manager->gameConfig.get() : nullptr;
}

// The popup's scene when it is a level scene.
inline Scenes::GameScene* LevelScene(const Core::Popup& popup) {
    return dynamic_cast<Scenes::GameScene*>(popup.parentScene.Get());
}

inline void PlayUiSound(const std::string& name) {
    if (auto* sound = Core::SoundManager::instance()) sound->PlaySound(name, false, 1.0f);
}

inline void Log(Common::EventLogger::Match3LoggingEvent event, const Scenes::GameScene* scene) {
    Common::EventLogger::instance().LogCustomEvent(event, scene);
}

// The number with a comma between groups of three digits ("n0").
inline std::string GroupDigits(int value) {
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return value < 0 ? "-" + digits : digits;
}

inline void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace Cobbleton::Game::Popups::detail
