/*
 * Adds change events and pending amounts to the currency map. AddCurrency and ConsumeCurrency go
 * to the base class, whose virtual call comes back to SetCurrency here, so the events are raised
 * in that one place. Pending amounts live in a map of their own and never alter the stored
 * quantity.
 */
#include "data/inventory/Inventory.h"

#include <algorithm>

void Inventory::AddCurrency(const std::string& currencyID, std::int32_t quantity) {
    BaseInventory::AddCurrency(currencyID, quantity);
}

void Inventory::ConsumeCurrency(const std::string& currencyID, std::int32_t quantity) {
    BaseInventory::ConsumeCurrency(currencyID, quantity);
}

void Inventory::SetCurrency(const std::string& currencyID, std::int32_t newQuantity) {
    BaseInventory::SetCurrency(currencyID, newQuantity);
    // Subscribers of the specific events run before the general one, so a
    // lives counter sees the refill schedule already updated.
    if (currencyID == StarsID) starUpdate.Invoke();
    if (currencyID == LivesID) livesUpdate.Invoke();
    inventoryUpdate.Invoke();
}

void Inventory::ChangeCurrency(const std::string& currencyID, bool isConsumed, std::int32_t quantity,
                               bool modifyPendingQuantity) {
    if (isConsumed)
        ConsumeCurrency(currencyID, quantity);
    else
        AddCurrency(currencyID, quantity);
    // The change above has already raised inventoryUpdate with the old pending amount; this raises
    // it again. Adding 50 to 100 with nothing pending shows 150 at the first event and 100 at the
    // second.
    if (modifyPendingQuantity) ModifyPendingQuantity(currencyID, quantity);
}

void Inventory::ModifyPendingQuantity(const std::string& currencyID, std::int32_t quantity) {
    if (pendingQuantitiesByIdentifier.contains(currencyID)) {
        auto& pending = pendingQuantitiesByIdentifier.at(currencyID);
        // A pending 20 changed by -50 becomes 0, not -30.
        pending = std::max(pending + quantity, 0);
    } else {
        pendingQuantitiesByIdentifier[currencyID] = quantity;
    }
    inventoryUpdate.Invoke();
}

std::int32_t Inventory::VisibleQuantity(const std::string& currencyID) {
    const std::int32_t quantity = GetCurrency(currencyID);
    const std::int32_t pending =
        pendingQuantitiesByIdentifier.contains(currencyID) ? pendingQuantitiesByIdentifier.at(currencyID) : 0;
    return quantity - pending;
}

// Not const, because Cash() records a missing "cash" entry with 0.
bool Inventory::CanAfford(std::int32_t cost) { return Cash() >= cost; }

bool Inventory::CanAfford(const std::string& costID, std::int32_t costAmount) const {
    if (costAmount <= 0) return true;
    return contains(costID) && at(costID) >= costAmount;
}

bool Inventory::CanAffordBundle(const engine::OrderedMap<std::string, std::int32_t>& Costs) const {
    // Each currency is tested by itself, and an empty bundle is affordable.
    for (const auto& [currencyID, amount] : Costs)
        if (!contains(currencyID) || at(currencyID) < amount) return false;
    return true;
}

// Raises starUpdate and inventoryUpdate even when the stars were already 0.
void Inventory::ResetStars() { SetStars(0); }
