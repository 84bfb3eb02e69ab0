// A new player's starting values and the lives rules: a configuration asset
// (record "PlayerConfig") that Player's constructor copies. `initialLives` is
// both a new player's lives and the number up to which lives refill.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PlayerConfig {
    std::int32_t initialCash = 0;
    std::int32_t initialGem = 0;
    std::int32_t initialStar = 0;
    std::int32_t initialLives = 0;
    std::optional<std::string> initialClient;
    std::optional<std::string> firstLaunchStory;
    std::int32_t refillTimeInSecPerLife = 0;
    std::int32_t coinCostToRefillLives = 0;
};
