/*
 * Keeps products and pending failures in one process-wide state, keyed by product id. A purchase
 * settles its result at the call and hands copies to a callback that raises one of the two events
 * a frame later, so a Reset in between does not change it.
 */
#include "engine/purchasing/PurchaseStore.h"

#include "engine/scene/detail/NextFrame.h"

namespace engine::purchasing {

namespace {

struct StoreState {
    std::map<std::string, Product> products;
    std::map<std::string, PurchaseFailureReason> failures;
};

StoreState& State() {
    static StoreState state;
    return state;
}

}  // namespace

void PurchaseStore::AddProduct(Product product) {
    auto id = product.id;
    State().products[id] = std::move(product);
}

std::optional<Product> PurchaseStore::FindProduct(const std::string& id) {
    const auto it = State().products.find(id);
    if (it == State().products.end()) return std::nullopt;
    return it->second;
}

void PurchaseStore::SetNextOutcome(const std::string& id, std::optional<PurchaseFailureReason> failure) {
    if (failure)
        State().failures[id] = *failure;
    else
        State().failures.erase(id);
}

void PurchaseStore::InitiatePurchase(const std::string& id) {
    std::optional<PurchaseFailureReason> failure;
    Product product{id, id};
    if (auto known = FindProduct(id)) {
        product = *known;
        // A set failure is used up by the purchase that reads it, so the next one succeeds unless
        // it is set again. An unknown id never gets here, and a failure set for it stays stored.
        if (auto it = State().failures.find(id); it != State().failures.end()) {
            failure = it->second;
            State().failures.erase(it);
        }
    } else {
        failure = PurchaseFailureReason::ProductUnavailable;
    }
    detail::RunNextFrame([product, failure] {
        if (failure)
            PurchaseFailed.Invoke(product, *failure);
        else
            PurchaseSucceeded.Invoke(product);
    });
}

void PurchaseStore::Reset() { State() = {}; }

}  // namespace engine::purchasing
