// The one in-memory state of the player's progress: currencies, where the
// player is, the last puzzle level and story script, task progress, tutorials,
// design and outfit choices, character looks, items per location, and the
// lives refill schedule. Everyone reads and writes it in place; the autosave
// writes whatever it holds, and a load replaces its collections wholesale.
//
// Collections keep insertion order: lookups that search several maps answer
// the first one created, and the save is written in that order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/characters/SavedCharacterInfo.h"
#include "data/config/PlayerConfig.h"
#include "data/inventory/Inventory.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/OrderedSet.h"
#include "match3/GameSwitchManager.h"
#include "story/StoryPlayer.h"
#include "supergame/tasks/PlayerTask.h"
#include "supergame/tasks/PlayerTaskSet.h"

class DesignSpot;

class Player {
public:
    using SpotSet = engine::OrderedSet<std::string>;
    using ChoiceMap = engine::OrderedMap<std::string, std::string>;  // spot id -> item id
    using UnlockedDesignSpotsMap = engine::OrderedMap<std::string, SpotSet>;
    using DesignSpotItemChoicesMap = engine::OrderedMap<std::string, ChoiceMap>;
    using ClientApparelSpotChoicesMap = engine::OrderedMap<std::string, ChoiceMap>;
    using CharacterStatesMap = engine::OrderedMap<std::string, SavedCharacterInfo>;
    using ItemsInLocationMap = engine::OrderedMap<std::string, std::vector<std::string>>;

    // The one player; null until the game manager has made it.
    static inline std::unique_ptr<Player> instance;

    explicit Player(const PlayerConfig& config);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player();

    Inventory inventory;
    std::optional<std::string> currentLocationID;
    std::optional<std::string> currentClientID;
    std::optional<std::string> firstLaunchStory;
    std::int32_t currentAnalyticsSessionID = 0;
    bool hasAcceptedToS = false;
    std::int32_t lastPlayedMatch3Level = 0;
    GameSwitchManager::LevelState lastPlayedMatch3LevelState = GameSwitchManager::LevelState::NotStarted;
    std::optional<std::string> lastPlayedNaninovelScriptName;
    StoryPlayer::StoryState lastPlayedNaninovelStoryState = StoryPlayer::StoryState::JustStarted;
    engine::OrderedMap<std::string, PlayerTask::TaskState> playerTaskProgress;
    engine::OrderedMap<std::string, PlayerTaskSet::TaskSetState> playerTaskSetProgress;
    engine::OrderedSet<std::string> CompletedTutorials;

    // Read-write access to the private collections; the save load replaces them.
    UnlockedDesignSpotsMap& UnlockedDesignSpots() { return _unlockedDesignSpots; }
    void SetUnlockedDesignSpots(UnlockedDesignSpotsMap value) { _unlockedDesignSpots = std::move(value); }
    DesignSpotItemChoicesMap& DesignSpotItemChoices() { return _designSpotItemChoices; }
    void SetDesignSpotItemChoices(DesignSpotItemChoicesMap value) { _designSpotItemChoices = std::move(value); }
    ClientApparelSpotChoicesMap& ClientApparelSpotChoices() { return _clientApparelSpotChoices; }
    void SetClientApparelSpotChoices(ClientApparelSpotChoicesMap value) {
        _clientApparelSpotChoices = std::move(value);
    }
    CharacterStatesMap& CharacterStates() { return _characterStates; }
    void SetCharacterStates(CharacterStatesMap value) { _characterStates = std::move(value); }
    ItemsInLocationMap& ItemsInLocation() { return _itemsInLocation; }
    void SetItemsInLocation(ItemsInLocationMap value) { _itemsInLocation = std::move(value); }
    std::vector<double>& LifeRefillTimestamps() { return _lifeRefillTimestamps; }
    void SetLifeRefillTimestamps(std::vector<double> value) { _lifeRefillTimestamps = std::move(value); }

    // Design spots, per currentLocationID.
    void UnlockDesignSpot(const std::string& spotID);
    bool IsSpotUnlocked(const std::string& spotID) const;
    void SaveDesignOptionChoice(const DesignSpot& spot, const std::string& optionID);
    // The item chosen for the spot in the location LocationManager shows
    // (not currentLocationID); absent when nothing is shown or chosen.
    std::optional<std::string> GetItemIDForSpotInCurrentLocation(const std::string& spotID) const;
    // The first location, in creation order, that holds the spot; "" when none does.
    std::string GetItemIDForSpot(const std::string& spotID) const;

    // Outfit choices per client. The map given becomes the client's whole
    // choice map, replacing any earlier one.
    void SaveApparelSpotsForClient(const std::string& clientID, ChoiceMap apparelItemChoices);
    // The client's choice map, to read or change in place; null when none.
    ChoiceMap* GetCompletedSpotsInfoForClient(const std::string& clientID);
    // "" when no client has a map; absent when maps exist but none holds the spot.
    std::optional<std::string> GetApparelItemIDForSpot(const std::string& spotID) const;

    // Task progress. The getters record an id never seen as Ready.
    PlayerTask::TaskState GetPlayerTaskProgress(const std::string& taskID);
    void SetPlayerTaskProgress(const std::string& taskID, PlayerTask::TaskState state);
    PlayerTaskSet::TaskSetState GetPlayerTaskSetProgress(const std::string& taskSetID);
    void SetPlayerTaskSetProgress(const std::string& taskSetID, PlayerTaskSet::TaskSetState state);

    // Character looks.
    std::optional<std::string> getCharacterIDForClient(const std::string& clientID) const;
    // The saved look, to read or change in place; null when none.
    SavedCharacterInfo* getStateForCharacter(const std::string& characterID);
    void UpdateCharacterState(const std::string& characterID, SavedCharacterInfo state);

    // The lives rule.
    bool IsFullOnLives();
    bool HasEnoughCoinsToRefillLives() const;
    void RefillLifeAfterTimerComplete();
    void RefillLivesToFull();
    void UpdateLifeRefillTimestamps();
    // The first scheduled refill, or 0 when none is scheduled.
    double GetNextLifeRefillTimestamp() const;

private:
    UnlockedDesignSpotsMap _unlockedDesignSpots;
    DesignSpotItemChoicesMap _designSpotItemChoices;
    ClientApparelSpotChoicesMap _clientApparelSpotChoices;
    CharacterStatesMap _characterStates;
    ItemsInLocationMap _itemsInLocation;
    engine::OrderedMap<std::string, std::string> _clientLook;  // nothing fills it
    // Unix seconds, earliest first, one per missing life.
    std::vector<double> _lifeRefillTimestamps;
    std::int32_t _refillTimeInSecPerLife = 0;
    std::int32_t _maxLives = 0;
    std::int32_t _coinCostToRefillLives = 0;
    engine::EventToken _livesToken = 0;
};
