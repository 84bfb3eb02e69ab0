// One currency counter of the top HUD bar: it shows what the player can see of
// the currency (the quantity less what is still flying in), and its icon is
// where flying currency icons land.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UICurrencyDisplay : public engine::Component {
public:
    std::string currencyID;
    engine::Ref<engine::ui::Image> currencyIcon;
    engine::Ref<engine::ui::Text> amountText;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Refresh();

private:
    void Follow();

    engine::EventToken _inventoryToken = 0;
};
