/*
 * Offers extra moves or seconds for coins when a level's limit has run out. Whoever opens the
 * popup must call SetGameScene, which stores the scene that Play and Exit rely on and fills the
 * texts for the limit type; Start only shows the balance. With enough coins, Play spends the cost,
 * closes and lets the scene continue. With too few, it closes and opens the coin shop, and a new
 * offer follows when the shop closes.
 */
#include "match3/popups/NoMovesOrTimePopup.h"

#include "match3/currency/CoinsSystem.h"
#include "match3/levels/Level.h"
#include "match3/popups/BuyCoinsPopup.h"
#include "match3/popups/detail/PopupHelpers.h"

namespace Cobbleton::Game::Popups {

using Logging = Common::EventLogger::Match3LoggingEvent;

namespace {

// The pattern "+{0}" with the value 5 gives "+5".
std::string Fill(const std::string& pattern, int value) { return engine::Log::Format(pattern, value); }

void ReopenAfterShop(engine::Ref<Scenes::GameScene> scene) {
    scene->OpenPopup<BuyCoinsPopup>("Popups/BuyCoinsPopup", [scene](BuyCoinsPopup* shop) {
        // Runs on each close of the shop, with or without a purchase, so the player gets the offer
        // back with a freshly read balance. The scene is checked again because it may have gone
        // while the shop was open.
        shop->onClose.Add([scene] {
            if (!scene) return;
            scene->OpenPopup<NoMovesOrTimePopup>(
                "Popups/NoMovesOrTimePopup", [scene](NoMovesOrTimePopup* offer) { offer->SetGameScene(scene.Get()); });
        });
    });
}

}  // namespace

void NoMovesOrTimePopup::Start() {
    Popup::Start();
    if (numCoinsText) numCoinsText->text = detail::GroupDigits(detail::Coins());
    detail::SetActive(girl, false);
}

void NoMovesOrTimePopup::SetGameScene(Scenes::GameScene* scene) {
    gameScene = scene;
    const Common::GameConfiguration* config = detail::Config();
    const Common::Level* level = scene ? scene->CurrentLevel() : nullptr;
    if (!level || !config) return;
    // Each case hides the other case's group and leaves its own as it was.
    if (level->limitType == Common::LimitType::Moves) {
        detail::SetActive(timeGroup, false);
        if (title1Text) title1Text->text = "Out of moves!";
        if (title2Text) title2Text->text = Fill("Add +{0} extra moves to continue.", config->numExtraMoves);
        if (costText) costText->text = std::to_string(config->extraMovesCost);
        if (numExtraMovesText) numExtraMovesText->text = Fill("+{0}", config->numExtraMoves);
        return;
    }
    detail::SetActive(movesGroup, false);
    if (title1Text) title1Text->text = "Out of time!";
    if (title2Text) title2Text->text = Fill("Add +{0} extra seconds to continue.", config->numExtraTime);
    if (costText) costText->text = std::to_string(config->extraTimeCost);
}

void NoMovesOrTimePopup::Play() {
    const Common::GameConfiguration* config = detail::Config();
    Scenes::GameScene* scene = gameScene.Get();
    const Common::Level* level = scene ? scene->CurrentLevel() : nullptr;
    // Without a scene from SetGameScene there is no level, and the press does nothing.
    if (!config || !level) return;
    const Common::LimitType limit = level->limitType;
    if (limit != Common::LimitType::Moves && limit != Common::LimitType::Time) return;
    const int cost = limit == Common::LimitType::Moves ? config->extraMovesCost : config->extraTimeCost;
    // The exact price is enough: with a cost of 900, a balance of 900 pays and 899 leads to the
    // shop.
    if (detail::Coins() < cost) {
        detail::PlayUiSound("Button");
        if (Scenes::GameScene* levelScene = detail::LevelScene(*this)) {
            // Held in a local because the close may destroy this popup, and the shop is opened on
            // the scene afterwards.
            engine::Ref<Scenes::GameScene> held(levelScene);
            levelScene->CloseCurrentPopup();
            ReopenAfterShop(held);
        }
        return;
    }
    if (auto* manager = Common::PuzzleMatchManager::instance(); manager && manager->coinsSystem)
        manager->coinsSystem->SpendCoins(cost);
    if (coinParticles) coinParticles->Play();
    detail::PlayUiSound("CoinsPopButton");
    if (limit == Common::LimitType::Moves) detail::Log(Logging::OutOfMovesContinue, scene);
    // Without an animator, Close destroys the popup, so the scene is held first and the member is
    // not read again.
    engine::Ref<Scenes::GameScene> held(scene);
    Close();
    if (held) held->Continue();
}

void NoMovesOrTimePopup::Exit() {
    // Copied from the member before Close for the same reason as in Play; the lose popup opens
    // only after this one has closed.
    engine::Ref<Scenes::GameScene> scene(gameScene);
    detail::Log(Logging::OutOfMovesX, scene.Get());
    Close();
    if (scene) scene->OpenLosePopup();
}

}  // namespace Cobbleton::Game::Popups
