/*
 * Fills the configuration's default bonus and booster tables and answers questions about scores
 * and screen overrides. Each lookup walks its list in order and the first match wins; when none
 * fits, a default field or a null pointer is the answer. Tile and obstacle scores share one
 * polymorphic list and are told apart by dynamic_cast, so each score lookup passes over the other
 * kind and over null entries.
 */
#include "match3/levels/GameConfiguration.h"

#include "engine/render/Screen.h"
#include "match3/board/Obstacle.h"
#include "match3/pieces/Tile.h"

namespace Cobbleton::Game::Common {

namespace {

// A template because the two item types are unrelated structs with the same fields. Each call
// builds its own objects, so the daily bonus and the spin wheel lists can change independently.
template <class Item>
std::vector<std::unique_ptr<Item>> DefaultBonusItems() {
    // The fourth entry is Coins3 again, not Coins4: that is the shipped table.
    const std::pair<DailyBonusType, int> table[] = {
        {DailyBonusType::Coins1, 10},  {DailyBonusType::Coins2, 20}, {DailyBonusType::Coins3, 30},
        {DailyBonusType::Coins3, 40},  {DailyBonusType::Coins4, 50}, {DailyBonusType::Coins5, 100},
        {DailyBonusType::Coins6, 300},
    };
    std::vector<std::unique_ptr<Item>> items;
    for (const auto& [type, amount] : table) {
        auto item = std::make_unique<Item>();
        item->type = type;
        item->amount = amount;
        items.push_back(std::move(item));
    }
    return items;
}

// Cookies, cherry apples and empty cells fit no score type.
std::optional<TileScoreType> ScoreTypeOf(const Tile& tile) {
    // A dynamic_cast also succeeds for derived classes, so Candy is asked last; asked first, it
    // would claim any special kind derived from it.
    if (dynamic_cast<const SpecialCandy*>(&tile)) return TileScoreType::SpecialCandy;
    if (dynamic_cast<const SpecialBlock*>(&tile)) return TileScoreType::SpecialBlock;
    if (dynamic_cast<const Collectable*>(&tile)) return TileScoreType::Collectable;
    if (dynamic_cast<const Candy*>(&tile)) return TileScoreType::NormalCandy;
    return std::nullopt;
}

}  // namespace

std::string TileScore::ToString() const { return EnumName(type) + ": " + std::to_string(score); }
std::string ObstacleScore::ToString() const { return EnumName(type) + ": " + std::to_string(score); }

GameConfiguration::GameConfiguration()
    : dailyBonus(DefaultBonusItems<DailyBonusItem>()), spinWheelItems(DefaultBonusItems<SpinWheelItem>()) {
    // Relies on the tool types being numbered from 0 without gaps. Each tool starts with an amount
    // of 1 and a cost of 100.
    for (std::size_t tool = 0; tool < EnumCount<ToolType>(); ++tool) {
        ingameBoosterAmount[static_cast<ToolType>(tool)] = 1;
        ingameBoosterCost[static_cast<ToolType>(tool)] = 100;
    }
}

int GameConfiguration::GetTileScore(const Tile& tile) const {
    const auto wanted = ScoreTypeOf(tile);
    // A tile without a score type gets the default without a search, as no override could name it.
    if (!wanted) return defaultTileScore;
    for (const auto& entry : scoreOverrides) {
        const auto* score = dynamic_cast<const TileScore*>(entry.get());
        // With a default of 10 and one SpecialCandy entry of 50, a special candy scores 50 and a
        // collectable 10.
        if (score && score->type == *wanted) return score->score;
    }
    return defaultTileScore;
}

int GameConfiguration::GetObstacleScore(const Obstacle& obstacle) const {
    for (const auto& entry : scoreOverrides) {
        const auto* score = dynamic_cast<const ObstacleScore*>(entry.get());
        if (score && score->type == obstacle.obstacleType) return score->score;
    }
    return defaultTileScore;
}

// Both sides must match exactly, so an entry for 1080 by 1920 does not serve a screen of 1920 by
// 1080.
const ResolutionOverride* GameConfiguration::FindResolutionOverride(int screenWidth, int screenHeight) const {
    for (const auto& entry : resolutionOverrides)
        if (entry && entry->width == screenWidth && entry->height == screenHeight) return entry.get();
    return nullptr;
}

float GameConfiguration::GetZoomLevel() const {
    const auto* match = FindResolutionOverride(engine::render::Screen::Width(), engine::render::Screen::Height());
    // A matching override's zoom is taken as it stands, even 0; the default applies only when no
    // entry matches.
    return match ? match->zoomLevel : defaultZoomLevel;
}

}  // namespace Cobbleton::Game::Common
