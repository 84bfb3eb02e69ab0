// The outfit menu. Until the meta game's outfit menu is built, this holds the
// two set-ups the menu manager calls: the options of one spot without tabs,
// or the tabbed view of the client's spots.
#pragma once

#include "engine/core/Object.h"
#include "frame/menus/DefaultMenu.h"
#include "supergame/apparel/ApparelSpot.h"

class UIApparelOptionsMenu : public DefaultMenu {
public:
    void SetupForSpot(ApparelSpot* spot);
    void SetupWithTabs();

    ApparelSpot* Spot() const { return _spot.Get(); }
    bool HasTabs() const { return _withTabs; }

private:
    engine::Ref<ApparelSpot> _spot;
    bool _withTabs = false;
};
