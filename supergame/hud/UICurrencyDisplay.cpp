/*
 * Keeps one counter's text equal to the visible quantity by listening to the player's inventory
 * while enabled.
 */
#include "supergame/hud/UICurrencyDisplay.h"

#include "data/player/Player.h"
#include "engine/types/TypeRegistry.h"

void UICurrencyDisplay::OnEnable() { Follow(); }

// The main scene may be built before the player is made; the first frame
// catches up with it.
void UICurrencyDisplay::Start() { Follow(); }

void UICurrencyDisplay::Follow() {
    // A token other than zero means already subscribed, so OnEnable followed by Start adds one
    // handler, not two.
    if (!_inventoryToken && Player::instance)
        _inventoryToken = Player::instance->inventory.inventoryUpdate.Add([this] { Refresh(); });
    // Runs even when already subscribed or without a player, so the text is current from the
    // moment of enabling.
    Refresh();
}

void UICurrencyDisplay::OnDisable() {
    if (Player::instance) Player::instance->inventory.inventoryUpdate.Remove(_inventoryToken);
    // Back to zero, or the next OnEnable would not subscribe again.
    _inventoryToken = 0;
}

void UICurrencyDisplay::Refresh() {
    if (!amountText || !Player::instance) return;
    amountText->text = std::to_string(Player::instance->inventory.VisibleQuantity(currencyID));
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<UICurrencyDisplay>("UICurrencyDisplay")
        .Field("currencyID", &UICurrencyDisplay::currencyID)
        .Field("currencyIcon", &UICurrencyDisplay::currencyIcon)
        .Field("amountText", &UICurrencyDisplay::amountText);
}
