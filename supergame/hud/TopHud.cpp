/*
 * Fades the currency bar out for a puzzle level and back in afterwards, and finds its counters by
 * currency id. Visibility lives in the group fader that ShowBar sets, so IsShown reads it from
 * there.
 */
#include "supergame/hud/TopHud.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "match3/GameSwitchManager.h"
#include "supergame/hud/UICurrencyDisplay.h"
#include "supergame/hud/detail/BarFader.h"

void TopHud::Awake() {
    // The bar is hidden under a level and comes back with the meta game; the
    // return flights may show it earlier.
    _startToken = GameSwitchManager::OnMatch3Start.Add([this] { hud_detail::ShowBar(GetObject(), false); });
    _endToken = GameSwitchManager::OnMatch3End.Add([this] { hud_detail::ShowBar(GetObject(), true); });
}

void TopHud::TempForceShow() {
    // ShowBar changes only the fader, and a bar counts as shown only while its object is active
    // too.
    GetObject().SetActive(true);
    hud_detail::ShowBar(GetObject(), true);
}

bool TopHud::IsShown() const { return hud_detail::IsBarShown(GetObject()); }

void TopHud::OnDestroy() {
    GameSwitchManager::OnMatch3Start.Remove(_startToken);
    GameSwitchManager::OnMatch3End.Remove(_endToken);
}

UICurrencyDisplay* TopHud::CurrencyDisplayForId(const std::string& currencyID) const {
    // Inactive counters are searched as well, so a hidden one can still be found. If two share an
    // id, the first found wins.
    for (UICurrencyDisplay* display : GetObject().GetComponentsInChildren<UICurrencyDisplay>(engine::Inactive::Include))
        if (display->currencyID == currencyID) return display;
    engine::Log::Warning("No UICurrencyDisplay found for currency with ID: {0}", currencyID);
    return nullptr;
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<TopHud>("TopHud"); }
