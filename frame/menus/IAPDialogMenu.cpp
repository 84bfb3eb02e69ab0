/*
 * Turns the outcome of a purchase into one line of text for the dialog's label. Both update
 * methods build a sentence around the product's localized title and hand it to SetMessage; the
 * failure path adds the words picked by ReasonText. Neither of them shows or closes the dialog.
 */
#include "frame/menus/IAPDialogMenu.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<IAPDialogMenu, DefaultMenu>("IAPDialogMenu")
        .Field("IAPDialogText", &IAPDialogMenu::IAPDialogText);
}

using engine::purchasing::PurchaseFailureReason;

std::string IAPDialogMenu::ReasonText(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "The system purchasing feature is unavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "A purchase was already in progress when a new purchase was requested";
        case PurchaseFailureReason::ProductUnavailable:
            return "The product is not available to purchase on the store";
        case PurchaseFailureReason::SignatureInvalid:
            return "Signature validation of the purchase's receipt failed";
        case PurchaseFailureReason::UserCancelled:
            return "The user opted to cancel rather than proceed with the purchase";
        case PurchaseFailureReason::PaymentDeclined:
            return "There was a problem with the payment";
        case PurchaseFailureReason::DuplicateTransaction:
            // With no words here, the message for a duplicate ends right after "Reason: ".
            return "";
        case PurchaseFailureReason::Unknown:
            return "Unknown reason";
    }
    // Reached only by a value outside the cases above, since each of them returns.
    return "";
}

void IAPDialogMenu::SetMessage(std::string message) {
    // Without a bound label the message is dropped silently.
    if (IAPDialogText) IAPDialogText->text = std::move(message);
}

void IAPDialogMenu::UpdateIAPSucceeded(const engine::purchasing::Product& product) {
    SetMessage("IAP Purchase for " + product.localizedTitle + " Complete!");
}

void IAPDialogMenu::UpdateIAPFailed(const engine::purchasing::Product& product, PurchaseFailureReason reason) {
    // A product titled "Gems" that fails with PaymentDeclined reads "IAP Purchase for Gems failed!
    // Reason: There was a problem with the payment".
    SetMessage("IAP Purchase for " + product.localizedTitle + " failed! Reason: " + ReasonText(reason));
}
