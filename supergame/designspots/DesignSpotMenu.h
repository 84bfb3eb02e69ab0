// The decoration menu of a design spot. Until the meta game's menu is built,
// this holds what the menu manager sets and calls: the spot shown, whether
// the spot tabs show, the show animation's flags, and the chosen tab and option.
#pragma once

#include "engine/core/Object.h"
#include "frame/menus/DefaultMenu.h"
#include "supergame/designspots/DesignSpot.h"
#include "supergame/items/Item.h"

class DesignSpotMenu : public DefaultMenu {
public:
    engine::Ref<DesignSpot> currentDesignSpot;
    bool showDesignOptionTab = false;

    void TriggerAnimator(bool show, bool showDesignSpotTabs);
    void UpdateLastSelectedOption(Item* item);
    void UpdateLastSelectedTab(DesignSpot* designSpot);

    Item* LastSelectedItem() const { return _lastSelectedItem.Get(); }

private:
    engine::Ref<Item> _lastSelectedItem;
};
