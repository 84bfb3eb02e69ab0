/*
 * Hides the bar when a puzzle level starts and shows it when the level ends, keeping isVisible in
 * step.
 */
#include "supergame/hud/BottomHud.h"

#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"
#include "match3/GameSwitchManager.h"
#include "supergame/hud/detail/BarFader.h"

void BottomHud::Awake() {
    // The first bar to wake stays the instance; later ones still follow the events.
    if (!instance) instance = this;
    isVisible = GetObject().ActiveInHierarchy();
    _startToken = GameSwitchManager::OnMatch3Start.Add([this] { SetShown(false); });
    _endToken = GameSwitchManager::OnMatch3End.Add([this] { SetShown(true); });
}

void BottomHud::OnDestroy() {
    // Both handlers capture this, so they must not outlive the bar.
    GameSwitchManager::OnMatch3Start.Remove(_startToken);
    GameSwitchManager::OnMatch3End.Remove(_endToken);
    if (instance.Get() == this) instance = nullptr;
}

void BottomHud::SetShown(bool shown) {
    isVisible = shown;
    hud_detail::ShowBar(GetObject(), shown);
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<BottomHud>("BottomHud"); }
