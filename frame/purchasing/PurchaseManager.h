// Shows the outcome of every in-app purchase: the store's success and failure
// results each open a new purchase-result dialog on the menu stack of the
// same object. Listens while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/purchasing/PurchaseStore.h"

class PurchaseManager : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPurchaseSucceeded(const engine::purchasing::Product& product);
    void OnPurchaseFailed(const engine::purchasing::Product& product, engine::purchasing::PurchaseFailureReason reason);

    engine::EventToken _succeeded = 0;
    engine::EventToken _failed = 0;
};
