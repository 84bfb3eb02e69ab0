// The in-app purchase store as the game sees it: products with the titles the
// store gives them, a purchase started by product id, and its result told a
// frame later to whoever listens (success with the product, or failure with
// the product and a reason). There is no payment on the desktop: the outcome
// of each purchase is what was set for it (success unless told otherwise),
// so the game's handling of every result can be shown and tested.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/events/Event.h"

namespace engine::purchasing {

struct Product {
    std::string id;
    std::string localizedTitle;
};

// The store's failure reasons, numbered as the store numbers them.
enum class PurchaseFailureReason : int {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

class PurchaseStore {
public:
    static inline Event<const Product&> PurchaseSucceeded;
    static inline Event<const Product&, PurchaseFailureReason> PurchaseFailed;

    static void AddProduct(Product product);
    static std::optional<Product> FindProduct(const std::string& id);
    // The outcome of the next purchase of `id`: nullopt for success.
    static void SetNextOutcome(const std::string& id, std::optional<PurchaseFailureReason> failure);
    // Starts a purchase; its result is raised at the start of the next frame.
    // An unknown product fails with ProductUnavailable under its own id.
    static void InitiatePurchase(const std::string& id);
    // Forgets the products and outcomes (tests).
    static void Reset();
};

}  // namespace engine::purchasing
