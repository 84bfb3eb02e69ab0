// The one inventory of the run (Player::instance->inventory): the currency
// quantities, the pending amounts that the HUD counters subtract while a
// currency flight is under way, and the change events. Every change of a
// quantity raises inventoryUpdate; a change of "lives" raises livesUpdate
// first, a change of "star" starUpdate first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/inventory/BaseInventory.h"
#include "engine/core/OrderedMap.h"
#include "engine/events/Event.h"

class Inventory : public BaseInventory {
public:
    using starUpdateHandler = std::function<void()>;
    using inventoryUpdateHanlder = std::function<void()>;
    using livesUpdateHandler = std::function<void()>;

    static inline const std::string CashID = "cash";
    static inline const std::string LivesID = "lives";
    static inline const std::string StarsID = "star";
    static inline const std::string GemsID = "gem";
    static inline const std::string RoomKeysID = "key";

    engine::OrderedMap<std::string, std::int32_t> pendingQuantitiesByIdentifier;

    // Subscribe with Add, unsubscribe with Remove and the token Add gave.
    engine::Event<> starUpdate;
    engine::Event<> inventoryUpdate;
    engine::Event<> livesUpdate;

    void AddCurrency(const std::string& currencyID, std::int32_t quantity) override;
    void ConsumeCurrency(const std::string& currencyID, std::int32_t quantity) override;
    void SetCurrency(const std::string& currencyID, std::int32_t newQuantity) override;

    // The pending amount grows by `quantity` whether the change adds or consumes.
    void ChangeCurrency(const std::string& currencyID, bool isConsumed, std::int32_t quantity,
                        bool modifyPendingQuantity);
    // A first entry is stored as given (it may be negative); later changes
    // never take an existing entry below 0.
    void ModifyPendingQuantity(const std::string& currencyID, std::int32_t quantity);
    // What the HUD counters show: the quantity minus the pending amount.
    std::int32_t VisibleQuantity(const std::string& currencyID);

    std::int32_t Cash() { return GetCurrency(CashID); }
    void SetCash(std::int32_t value) { SetCurrency(CashID, value); }
    std::int32_t Lives() { return GetCurrency(LivesID); }
    void SetLives(std::int32_t value) { SetCurrency(LivesID, value); }
    std::int32_t Stars() { return GetCurrency(StarsID); }
    void SetStars(std::int32_t value) { SetCurrency(StarsID, value); }
    std::int32_t RoomKeys() { return GetCurrency(RoomKeysID); }
    void SetRoomKeys(std::int32_t value) { SetCurrency(RoomKeysID, value); }
    std::int32_t Gems() { return GetCurrency(GemsID); }
    void SetGems(std::int32_t value) { SetCurrency(GemsID, value); }

    bool CanAfford(std::int32_t cost);
    // Does not touch the id and ignores pending amounts; amounts of 0 or less
    // are always affordable.
    bool CanAfford(const std::string& costID, std::int32_t costAmount) const;
    // Every id must be present with enough, an amount of 0 included.
    bool CanAffordBundle(const engine::OrderedMap<std::string, std::int32_t>& Costs) const;

    void ResetStars();
};
