// The top HUD bar with the currency counters. Until the meta game's HUD is
// built, only the bar itself is here, so the menu manager can find it.
#pragma once

#include "engine/core/Component.h"

class TopHud : public engine::Component {
public:
    // Shows the bar at once.
    void TempForceShow() { GetObject().SetActive(true); }
};
