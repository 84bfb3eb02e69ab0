#include "data/player/Player.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/time/GameClock.h"
#include "supergame/designspots/DesignSpot.h"
#include "supergame/hud/BottomHud.h"
#include "supergame/locations/LocationManager.h"
#include "telemetry/analytics/AnalyticsManager.h"
#include "telemetry/analytics/LoggingUtil.h"

namespace {

void RecordCurrencyChange(const std::string& currency, std::int32_t amount, const std::string& context,
                          const std::string& spendType, const std::string& category) {
    Halvorn::Util::Singleton<AnalyticsManager>::Instance()->RecordCurrencyChangeEvent(currency, amount, context,
                                                                                      spendType, category);
}

// The HUD may not be in the scene (a puzzle run without the meta game, tests);
// a missing bar has no badges to refresh, and the lives change stands.
void UpdateBottomHudBadges() {
    if (BottomHud::instance) BottomHud::instance->UpdateBadges();
}

}  // namespace

Player::Player(const PlayerConfig& config)
    : _refillTimeInSecPerLife(config.refillTimeInSecPerLife),
      _maxLives(config.initialLives),
      _coinCostToRefillLives(config.coinCostToRefillLives) {
    _livesToken = inventory.livesUpdate.Add([this] { UpdateLifeRefillTimestamps(); });
    // NOTE: subscribers see these four changes in this order.
    inventory.SetStars(config.initialStar);
    inventory.SetCash(config.initialCash);
    inventory.SetGems(config.initialGem);
    inventory.SetLives(config.initialLives);
    currentClientID = config.initialClient;
    firstLaunchStory = config.firstLaunchStory;
    currentAnalyticsSessionID = 0;
}

Player::~Player() { inventory.livesUpdate.Remove(_livesToken); }

// The design maps are keyed by the location the player is in; before any
// location was entered there is no key to file a choice under.
void Player::UnlockDesignSpot(const std::string& spotID) {
    if (!currentLocationID) {
        engine::Log::Error("Cannot unlock design spot {0}: the player is in no location yet.", spotID);
        return;
    }
    _unlockedDesignSpots[*currentLocationID].insert(spotID);
}

bool Player::IsSpotUnlocked(const std::string& spotID) const {
    if (!currentLocationID || !_unlockedDesignSpots.contains(*currentLocationID)) return false;
    return _unlockedDesignSpots.at(*currentLocationID).contains(spotID);
}

void Player::SaveDesignOptionChoice(const DesignSpot& spot, const std::string& optionID) {
    if (!currentLocationID) {
        engine::Log::Error("Cannot save item {0} for design spot {1}: the player is in no location yet.", optionID,
                           spot.spotID);
        return;
    }
    _designSpotItemChoices[*currentLocationID][spot.spotID] = optionID;
}

std::optional<std::string> Player::GetItemIDForSpotInCurrentLocation(const std::string& spotID) const {
    if (!AppInterface::DoesInstanceExist()) return std::nullopt;
    const auto& locations = AppInterface::Instance()->LocationManager;
    if (!locations || !locations->currentLocation) return std::nullopt;
    const std::string& location = locations->currentLocation->locationID;
    if (!_designSpotItemChoices.contains(location)) return std::nullopt;
    const ChoiceMap& choices = _designSpotItemChoices.at(location);
    if (!choices.contains(spotID)) return std::nullopt;
    return choices.at(spotID);
}

std::string Player::GetItemIDForSpot(const std::string& spotID) const {
    for (const auto& [location, choices] : _designSpotItemChoices)
        if (choices.contains(spotID)) return choices.at(spotID);
    return "";
}

void Player::SaveApparelSpotsForClient(const std::string& clientID, ChoiceMap apparelItemChoices) {
    _clientApparelSpotChoices[clientID] = std::move(apparelItemChoices);
}

Player::ChoiceMap* Player::GetCompletedSpotsInfoForClient(const std::string& clientID) {
    return _clientApparelSpotChoices.contains(clientID) ? &_clientApparelSpotChoices.at(clientID) : nullptr;
}

std::optional<std::string> Player::GetApparelItemIDForSpot(const std::string& spotID) const {
    if (_clientApparelSpotChoices.empty()) return std::string();
    for (const auto& [client, choices] : _clientApparelSpotChoices)
        if (choices.contains(spotID)) return choices.at(spotID);
    return std::nullopt;
}

PlayerTask::TaskState Player::GetPlayerTaskProgress(const std::string& taskID) {
    if (!playerTaskProgress.contains(taskID)) playerTaskProgress[taskID] = PlayerTask::TaskState::Ready;
    return playerTaskProgress.at(taskID);
}

void Player::SetPlayerTaskProgress(const std::string& taskID, PlayerTask::TaskState state) {
    playerTaskProgress[taskID] = state;
}

PlayerTaskSet::TaskSetState Player::GetPlayerTaskSetProgress(const std::string& taskSetID) {
    if (!playerTaskSetProgress.contains(taskSetID))
        playerTaskSetProgress[taskSetID] = PlayerTaskSet::TaskSetState::Ready;
    return playerTaskSetProgress.at(taskSetID);
}

void Player::SetPlayerTaskSetProgress(const std::string& taskSetID, PlayerTaskSet::TaskSetState state) {
    playerTaskSetProgress[taskSetID] = state;
}

std::optional<std::string> Player::getCharacterIDForClient(const std::string& clientID) const {
    if (!_clientLook.contains(clientID)) return std::nullopt;
    return _clientLook.at(clientID);
}

SavedCharacterInfo* Player::getStateForCharacter(const std::string& characterID) {
    return _characterStates.contains(characterID) ? &_characterStates.at(characterID) : nullptr;
}

void Player::UpdateCharacterState(const std::string& characterID, SavedCharacterInfo state) {
    _characterStates[characterID] = std::move(state);
}

bool Player::IsFullOnLives() { return inventory.Lives() >= _maxLives; }

bool Player::HasEnoughCoinsToRefillLives() const {
    return inventory.CanAfford(Inventory::CashID, _coinCostToRefillLives);
}

void Player::RefillLifeAfterTimerComplete() {
    inventory.AddCurrency(Inventory::LivesID, 1);
    UpdateBottomHudBadges();
    RecordCurrencyChange(Inventory::LivesID, 1, LoggingUtil::CreateContextForFreeLivesRefill(),
                         LoggingUtil::FREE_LIVES_REFILL, LoggingUtil::REWARD);
}

void Player::RefillLivesToFull() {
    // The refill-lives menu tests affordability first; this does not.
    inventory.ConsumeCurrency(Inventory::CashID, _coinCostToRefillLives);
    RecordCurrencyChange(Inventory::CashID, _coinCostToRefillLives, LoggingUtil::CreateContextForCoinLivesRefill(),
                         LoggingUtil::PURCHASED_LIVES, LoggingUtil::SPEND);
    const std::int32_t livesBefore = inventory.Lives();
    inventory.SetLives(_maxLives);
    UpdateBottomHudBadges();
    RecordCurrencyChange(Inventory::LivesID, _maxLives - livesBefore, LoggingUtil::CreateContextForCoinLivesRefill(),
                         LoggingUtil::PURCHASED_LIVES, LoggingUtil::REWARD);
}

void Player::UpdateLifeRefillTimestamps() {
    // Before the clock exists (the constructor, the save load) the schedule is
    // left as it is, so a loaded schedule survives the load's lives change.
    if (!GameClock::IsRunning()) return;

    // In 64 bits, and never more than the maximum: lives that went below 0
    // (a reward taken back, a damaged save) must neither overflow the
    // difference nor schedule one refill per life owed.
    const std::int64_t owed = std::int64_t{_maxLives} - std::int64_t{inventory.Lives()};
    const std::size_t missing = static_cast<std::size_t>(std::clamp<std::int64_t>(owed, 0, std::max(0, _maxLives)));
    if (_lifeRefillTimestamps.size() >= missing) {
        // Lives went up: the earliest refills are the ones used up.
        _lifeRefillTimestamps.erase(_lifeRefillTimestamps.begin(),
                                    _lifeRefillTimestamps.end() - static_cast<std::ptrdiff_t>(missing));
        return;
    }
    // A life lost while others are refilling comes back after the last one
    // already scheduled, not after the loss.
    while (_lifeRefillTimestamps.size() < missing) {
        const double from =
            _lifeRefillTimestamps.empty() ? GameClock::Timestamp().value_or(0) : _lifeRefillTimestamps.back();
        _lifeRefillTimestamps.push_back(from + _refillTimeInSecPerLife);
    }
}

double Player::GetNextLifeRefillTimestamp() const {
    return _lifeRefillTimestamps.empty() ? 0.0 : _lifeRefillTimestamps.front();
}
