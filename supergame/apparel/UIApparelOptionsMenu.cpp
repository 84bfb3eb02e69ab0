/*
 * Stores which spot the outfit menu is for and whether it has tabs. The two set-ups share the tab
 * flag, so the later call decides it.
 */
#include "supergame/apparel/UIApparelOptionsMenu.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ApparelSpot>("ApparelSpot").Field("spotID", &ApparelSpot::spotID);
    engine::RegisterComponent<UIApparelOptionsMenu, DefaultMenu>("UIApparelOptionsMenu");
}

void UIApparelOptionsMenu::SetupForSpot(ApparelSpot* spot) {
    _spot = spot;
    _withTabs = false;
}

// The spot of an earlier SetupForSpot stays in place.
void UIApparelOptionsMenu::SetupWithTabs() { _withTabs = true; }
