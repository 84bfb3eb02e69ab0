// The top HUD bar with the currency counters. So far only what the puzzle
// switch needs: the counters by currency id, as targets of the return
// flights, and the bar stepping aside while a puzzle level is shown.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/events/Event.h"

class UICurrencyDisplay;

class TopHud : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Shows the bar at once.
    void TempForceShow();
    bool IsShown() const;
    // Null, after a warning, when the bar has no counter for the id.
    UICurrencyDisplay* CurrencyDisplayForId(const std::string& currencyID) const;

private:
    engine::EventToken _startToken = 0;
    engine::EventToken _endToken = 0;
};
