/*
 * Shows the lives held and the countdown, and refills them when the coins cover the price. A
 * subscription to the lives system drives the display through two callbacks, one for a running
 * countdown and one for full lives, and both redraw the life images. When coins are short, Refill
 * closes this popup and opens the coin shop, whose close handler opens a new lives popup. State
 * that must survive that round trip travels in the lambda captures, not in the popup.
 */
#include "match3/popups/BuyLivesPopup.h"

#include <algorithm>

#include "match3/popups/BuyCoinsPopup.h"
#include "match3/popups/detail/PopupHelpers.h"

namespace Cobbleton::Game::Popups {

using Logging = Common::EventLogger::Match3LoggingEvent;

namespace {

Common::LivesSystem* Lives() {
    auto* manager = Common::PuzzleMatchManager::instance();
    return manager ? manager->livesSystem.Get() : nullptr;
}

// Gives 0 without a configuration, which makes Start's comparison true for a count of 0 or more
// and disables the refill button.
int MaxLives() {
    const Common::GameConfiguration* config = detail::Config();
    return config ? config->maxLives : 0;
}

}  // namespace

void BuyLivesPopup::Start() {
    Popup::Start();
    if (Common::LivesSystem* lives = Lives()) {
        _subscription = lives->Subscribe(
            [this](Common::LivesSystem::Duration left, int count) {
                // A count of 125 gives 125 / 60 = 2 and 125 % 60 = 5, shown as "02:05".
                const auto seconds = left.count();
                if (timeToNextLifeText)
                    timeToNextLifeText->text = engine::Log::Format("{0:02}:{1:02}", seconds / 60, seconds % 60);
                UpdateLifeImages(count);
            },
            [this](int count) {
                if (timeToNextLifeText) timeToNextLifeText->text = "Full";
                UpdateLifeImages(count);
            });
        // OnDestroy unsubscribes only when this is set; it has to, because both callbacks capture
        // this.
        _subscribed = true;
    }
    const int lives = detail::Lives();
    if (lives >= MaxLives()) DisableRefillButton();
    UpdateLifeImages(lives);
    if (const Common::GameConfiguration* config = detail::Config(); config && refillCostText)
        refillCostText->text = std::to_string(config->livesRefillCost);
}

void BuyLivesPopup::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    if (Common::LivesSystem* lives = Lives()) lives->Unsubscribe(_subscription);
}

void BuyLivesPopup::UpdateLifeImages(int lives) {
    // At most five images are lit: 7 lives light five, 3 lives light the first three. The second
    // loop bound covers a shorter image list.
    const int shown = std::min(lives, 5);
    for (int i = 0; i < shown && i < static_cast<int>(lifeImages.size()); ++i)
        if (lifeImages[static_cast<std::size_t>(i)]) lifeImages[static_cast<std::size_t>(i)]->sprite = lifeSprite;
    if (shown == MaxLives()) DisableRefillButton();
}

void BuyLivesPopup::DisableRefillButton() {
    if (refillButtonImage) refillButtonImage->sprite = refillButtonDisabledSprite;
    if (refillButton) refillButton->interactable = false;
}

void BuyLivesPopup::Refill() {
    const Common::GameConfiguration* config = detail::Config();
    const int cost = config ? config->livesRefillCost : 0;
    Scenes::GameScene* scene = detail::LevelScene(*this);
    if (detail::Coins() >= cost) {
        if (openedPopupAfterFailingLevelAndRunningOutOfLives) detail::Log(Logging::OutOfHeartsBuy, scene);
        if (Common::LivesSystem* lives = Lives()) lives->RefillLives();
        if (lifeParticles) lifeParticles->Play();
        detail::PlayUiSound("BuyPopButton");
        // Disabled right away, so that a second press cannot ask for another refill.
        DisableRefillButton();
        return;
    }
    // The scene and the flag are copied out first because closing the current popup may destroy
    // this one; after the close only these locals are used.
    engine::Ref<Core::BaseScene> held(parentScene);
    const bool afterFailing = openedPopupAfterFailingLevelAndRunningOutOfLives;
    if (scene) scene->CloseCurrentPopup();
    detail::PlayUiSound("Button");
    if (!held) return;
    held->OpenPopup<BuyCoinsPopup>("Popups/BuyCoinsPopup", [held, afterFailing](BuyCoinsPopup* shop) {
        // Runs when the shop closes, whether or not coins were bought. The new lives popup gets
        // the old flag, so its purchase or close is still logged as following a failed level.
        shop->onClose.Add([held, afterFailing] {
            auto* manager = Common::PuzzleMatchManager::instance();
            if (!held || !manager) return;
            manager->OpenBuyLivesPopUp(held.Get(), [afterFailing](BuyLivesPopup* again) {
                if (again) again->openedPopupAfterFailingLevelAndRunningOutOfLives = afterFailing;
            });
        });
    });
}

void BuyLivesPopup::CloseButtonPressed() {
    if (openedPopupAfterFailingLevelAndRunningOutOfLives) detail::Log(Logging::OutOfHeartsX, detail::LevelScene(*this));
    Close();
}

}  // namespace Cobbleton::Game::Popups
