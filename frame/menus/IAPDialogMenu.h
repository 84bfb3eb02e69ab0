// The dialog that tells the player how an in-app purchase ended: completed,
// or failed with the store's reason in words.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/purchasing/PurchaseStore.h"
#include "engine/ui/Text.h"
#include "frame/menus/DefaultMenu.h"

class IAPDialogMenu : public DefaultMenu {
public:
    engine::Ref<engine::ui::Text> IAPDialogText;

    void UpdateIAPSucceeded(const engine::purchasing::Product& product);
    void UpdateIAPFailed(const engine::purchasing::Product& product, engine::purchasing::PurchaseFailureReason reason);

    // The words for a store failure reason; "" for a duplicate and for numbers the store does not use.
    static std::string ReasonText(engine::purchasing::PurchaseFailureReason reason);

private:
    void SetMessage(std::string message);
};
