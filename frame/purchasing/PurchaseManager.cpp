/*
 * Turns the store's purchase events into result dialogs. Enabling adds two handlers and keeps
 * their tokens, and disabling removes the handlers by those tokens. Each handler opens a dialog
 * through OpenDialog and then fills it with the product, and with the reason after a failure.
 */
#include "frame/purchasing/PurchaseManager.h"

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/IAPDialogMenu.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<PurchaseManager>("PurchaseManager"); }

using engine::purchasing::PurchaseStore;

void PurchaseManager::OnEnable() {
    // Both lambdas capture this, so they must be removed before the component goes away; OnDisable
    // does so with the tokens stored here.
    _succeeded = PurchaseStore::PurchaseSucceeded.Add([this](const auto& product) { OnPurchaseSucceeded(product); });
    _failed = PurchaseStore::PurchaseFailed.Add(
        [this](const auto& product, auto reason) { OnPurchaseFailed(product, reason); });
}

void PurchaseManager::OnDisable() {
    PurchaseStore::PurchaseSucceeded.Remove(_succeeded);
    PurchaseStore::PurchaseFailed.Remove(_failed);
}

namespace {

IAPDialogMenu* OpenDialog(engine::SceneObject& object) {
    auto* menus = object.GetComponent<AppMenuManager>();
    if (!menus) {
        engine::Log::Error("{0} has no AppMenuManager to show the purchase result on", object.ToString());
        // Null makes the handlers skip the dialog update, so a missing manager costs the dialog
        // but does not break the event.
        return nullptr;
    }
    return menus->ShowIAPDialogMenu();
}

}  // namespace

void PurchaseManager::OnPurchaseSucceeded(const engine::purchasing::Product& product) {
    if (auto* dialog = OpenDialog(GetObject())) dialog->UpdateIAPSucceeded(product);
}

void PurchaseManager::OnPurchaseFailed(const engine::purchasing::Product& product,
                                       engine::purchasing::PurchaseFailureReason reason) {
    if (auto* dialog = OpenDialog(GetObject())) dialog->UpdateIAPFailed(product, reason);
}
