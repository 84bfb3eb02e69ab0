/*
 * Builds one shop row per configured offer and carries each row's purchase through the store to
 * the coins system. The popup's Start shows the balance, subscribes to coin changes and fills the
 * rows; a press on a row adds listeners to the store's shared events and then starts the purchase.
 * On success the row passes the offer's coin count to BuyCoins, while the popup's counter is
 * updated through its own subscription. Both classes hold tokens for events they do not own and
 * give them back in OnDestroy.
 */
#include "match3/popups/BuyCoinsPopup.h"

#include "engine/purchasing/PurchaseStore.h"
#include "match3/currency/CoinsSystem.h"
#include "match3/popups/detail/PopupHelpers.h"

namespace Cobbleton::Game::Popups {

void BuyCoinsPopup::Start() {
    Popup::Start();
    if (numCoinsText) numCoinsText->text = detail::GroupDigits(detail::Coins());
    // The callback captures this, so its token is kept for OnDestroy to unsubscribe with.
    if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->coinsSystem)
        _coinsToken = manager->coinsSystem->Subscribe([this](int coins) { OnCoinsChanged(coins); });
    const Common::GameConfiguration* config = detail::Config();
    const engine::Template* prefab = iapRowPrefab.Empty() ? nullptr : iapRowPrefab.Load();
    // The balance and the subscription are already in place, so a missing configuration, template
    // or parent only leaves the shop without rows.
    if (!config || !prefab || !iapItemsParent) return;
    for (const auto& item : config->iapItems) {
        if (!item) continue;
        engine::SceneObject* row = engine::Instantiate(*prefab, iapItemsParent.Get());
        if (!row) continue;
        row->SetParent(iapItemsParent.Get(), false);
        if (auto* iap = row->GetComponent<UI::IapRow>()) {
            iap->Fill(*item);
            iap->buyCoinsPopup = this;
        }
    }
}

void BuyCoinsPopup::OnDestroy() {
    // A token of 0 means Start found no coins system and nothing was subscribed.
    if (!_coinsToken) return;
    if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->coinsSystem)
        manager->coinsSystem->Unsubscribe(_coinsToken);
    _coinsToken = 0;
}

void BuyCoinsPopup::OnCoinsChanged(int coins) {
    if (numCoinsText) numCoinsText->text = detail::GroupDigits(coins);
    if (coinsParticles) coinsParticles->Play();
    detail::PlayUiSound("CoinsPopButton");
}

void BuyCoinsPopup::OnBuyButtonPressed(int numCoins) {
    if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->coinsSystem)
        manager->coinsSystem->BuyCoins(numCoins);
}

}  // namespace Cobbleton::Game::Popups

namespace Cobbleton::Game::UI {

using engine::purchasing::PurchaseStore;

void IapRow::Fill(const Common::IapItem& item) {
    // The row keeps its own offer because the store's handlers read the id and the coin count long
    // after Fill has returned.
    cachedItem = item;
    if (numCoinsText) numCoinsText->text = Popups::detail::GroupDigits(item.numCoins);
    // A discount of 0 hides the badge; 25 shows it with the text "25%".
    if (discount) discount->SetActive(item.discount >= 1);
    if (item.discount >= 1 && discountText) discountText->text = std::to_string(item.discount) + "%";
    if (mostPopular) mostPopular->SetActive(item.mostPopular);
    // The two badges exclude each other: an offer flagged as both shows only the most popular one.
    if (bestValue) bestValue->SetActive(item.bestValue && !item.mostPopular);
    // An index past the list, or a negative value that the cast turns into a huge one, fails the
    // size check and leaves the image unchanged.
    const auto icon = static_cast<std::size_t>(item.coinIcon);
    if (coinsImage && icon < coinIcons.size()) {
        coinsImage->sprite = coinIcons[icon];
        coinsImage->SetNativeSize();
    }
    if (priceText) priceText->text = "$5,99";
}

// The offer is paid for through the store; its coins are credited only when
// the store reports this purchase as done, never on the press alone.
void IapRow::OnPurchaseButtonPressed() {
    // One purchase at a time per row: a second press while waiting would add another pair of
    // listeners and overwrite the tokens needed to remove the first.
    if (_purchasePending || cachedItem.storeId.empty()) return;
    if (!PurchaseStore::FindProduct(cachedItem.storeId))
        PurchaseStore::AddProduct({cachedItem.storeId, std::to_string(cachedItem.numCoins) + " coins"});
    _purchasePending = true;
    engine::Ref<IapRow> self(this);
    _succeededToken = PurchaseStore::PurchaseSucceeded.Add([self](const engine::purchasing::Product& product) {
        IapRow* row = self.Get();
        // The store's events are shared by all rows, so reports for other products are ignored.
        if (!row || !row->_purchasePending || product.id != row->cachedItem.storeId) return;
        // Clearing the pending flag before the coins are credited makes a repeated report fail the
        // check above.
        row->StopListening();
        if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->coinsSystem)
            manager->coinsSystem->BuyCoins(row->cachedItem.numCoins);
        Popups::detail::PlayUiSound("Button");
    });
    _failedToken = PurchaseStore::PurchaseFailed.Add(
        [self](const engine::purchasing::Product& product, engine::purchasing::PurchaseFailureReason) {
            IapRow* row = self.Get();
            if (!row || !row->_purchasePending || product.id != row->cachedItem.storeId) return;
            // The pending flag drops here too, so the row can be pressed again after a failure.
            row->StopListening();
        });
    // Comes last, so that an answer given during the call finds both listeners and tokens in
    // place.
    PurchaseStore::InitiatePurchase(cachedItem.storeId);
}

// Tokens of 0 are skipped and then reset, so this may run from either handler and again from
// OnDestroy.
void IapRow::StopListening() {
    _purchasePending = false;
    if (_succeededToken) PurchaseStore::PurchaseSucceeded.Remove(_succeededToken);
    if (_failedToken) PurchaseStore::PurchaseFailed.Remove(_failedToken);
    _succeededToken = _failedToken = 0;
}

void IapRow::OnDestroy() { StopListening(); }

}  // namespace Cobbleton::Game::UI
