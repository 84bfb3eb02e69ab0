// The puzzle's configuration "game_configuration": lives, coin costs, extra
// moves and time, boosters, the score table, screen overrides and the coin
// shop's offers. Read by the board at every level start and by the puzzle
// manager once; nothing in the game writes it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class Tile;
class Obstacle;

class ScoreOverride {
public:
    virtual ~ScoreOverride() = default;
    int score = 0;

protected:
    ScoreOverride() = default;
};

class TileScore : public ScoreOverride {
public:
    TileScoreType type = TileScoreType::NormalCandy;
    std::string ToString() const;  // "SpecialCandy: 50"
};

class ObstacleScore : public ScoreOverride {
public:
    ObstacleType type = ObstacleType::None;
    std::string ToString() const;
};

struct ResolutionOverride {
    std::string name;
    int width = 0;
    int height = 0;
    float zoomLevel = 0;
    float canvasScalingMatch = 0;
};

struct IapItem {
    std::string storeId;
    int numCoins = 0;
    int discount = 0;
    bool mostPopular = false;
    bool bestValue = false;
    CoinIcon coinIcon = CoinIcon::VerySmall;
};

struct DailyBonusItem {
    DailyBonusType type = DailyBonusType::Coins1;
    int amount = 0;
};

struct SpinWheelItem {
    DailyBonusType type = DailyBonusType::Coins1;
    int amount = 0;
};

class GameConfiguration {
public:
    GameConfiguration();

    int maxLives = 0;
    int timeToNextLife = 0;
    int livesRefillCost = 0;
    int initialCoins = 0;
    int numExtraMoves = 0;
    int extraMovesCost = 0;
    int numExtraTime = 0;
    int extraTimeCost = 0;
    int defaultTileScore = 0;
    std::vector<std::unique_ptr<ScoreOverride>> scoreOverrides;
    engine::OrderedMap<ToolType, int> ingameBoosterAmount;
    engine::OrderedMap<ToolType, int> ingameBoosterCost;
    float defaultZoomLevel = 0;
    float defaultCanvasScalingMatch = 0;
    std::vector<std::unique_ptr<ResolutionOverride>> resolutionOverrides;
    std::optional<std::string> adsGameIdIos;
    std::optional<std::string> adsGameIdAndroid;
    bool adsTestMode = false;
    int rewardedAdCoins = 0;
    std::vector<std::unique_ptr<IapItem>> iapItems;
    std::vector<std::unique_ptr<DailyBonusItem>> dailyBonus;
    int spinWheelCost = 0;
    int spinWheelCostIncrement = 0;
    std::vector<std::unique_ptr<SpinWheelItem>> spinWheelItems;

    // What the score fields mean; nothing in the level flow asks them.
    int GetTileScore(const Tile& tile) const;
    int GetObstacleScore(const Obstacle& obstacle) const;
    // For the screen's current size in pixels.
    float GetZoomLevel() const;
    // The first override for this screen size, or none.
    const ResolutionOverride* FindResolutionOverride(int screenWidth, int screenHeight) const;
};

}  // namespace Cobbleton::Game::Common
