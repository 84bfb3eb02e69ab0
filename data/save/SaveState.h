// The record written to and read from "gameState.dat". Field order is the
// file's key order. Collections are optional so that a key that is missing
// or null can be told apart and replaced by an empty collection on load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"

struct SaveStateManager::SaveState {
    std::optional<std::string> gameVersion;
    std::optional<std::string> country;
    std::int32_t session = 0;
    std::int32_t cash = 0;
    std::int32_t lives = 0;
    std::int32_t stars = 0;
    std::int32_t gems = 0;
    std::optional<std::string> currentLocationID;
    std::optional<std::string> currentClientID;
    bool hasFinishedOnboarding = false;
    std::int32_t currentAnalyticsSessionID = 0;
    bool hasAcceptedToS = false;
    std::int32_t lastPlayedMatch3Level = 0;
    GameSwitchManager::LevelState lastPlayedMatch3LevelState = GameSwitchManager::LevelState::NotStarted;
    std::optional<std::string> lastPlayedNaninovelScriptName;
    StoryPlayer::StoryState lastPlayedNaninovelStoryState = StoryPlayer::StoryState::JustStarted;
    std::optional<engine::OrderedMap<std::string, PlayerTask::TaskState>> playerTaskProgress;
    std::optional<Player::UnlockedDesignSpotsMap> unlockedDesignSpots;
    std::optional<Player::DesignSpotItemChoicesMap> designSpotItemChoices;
    std::optional<Player::ClientApparelSpotChoicesMap> clientApparelSpotChoices;
    std::optional<Player::CharacterStatesMap> characterStates;
    std::optional<Player::ItemsInLocationMap> itemsInLocation;
    std::optional<engine::OrderedSet<std::string>> completedTutorials;
    std::optional<std::vector<double>> lifeRefillTimestamps;
};
