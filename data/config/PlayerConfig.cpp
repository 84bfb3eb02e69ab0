/*
 * Enters PlayerConfig in the type registry under its record name and ties each text key to one
 * member, so a changed key no longer meets values stored under the old one.
 */
#include "data/config/PlayerConfig.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<PlayerConfig>("PlayerConfig")
        .Field("initialCash", &PlayerConfig::initialCash)
        .Field("initialGem", &PlayerConfig::initialGem)
        .Field("initialStar", &PlayerConfig::initialStar)
        .Field("initialLives", &PlayerConfig::initialLives)
        .Field("initialClient", &PlayerConfig::initialClient)
        .Field("firstLaunchStory", &PlayerConfig::firstLaunchStory)
        .Field("refillTimeInSecPerLife", &PlayerConfig::refillTimeInSecPerLife)
        .Field("coinCostToRefillLives", &PlayerConfig::coinCostToRefillLives);
}
