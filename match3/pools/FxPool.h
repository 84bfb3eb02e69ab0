// The level scene's pools of effects: explosions per colour and kind, the
// power-ups' and combos' effects, compliments and the lens distortion.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OrderedMap.h"
#include "match3/levels/LevelEnums.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Game::Common {

class FxPool : public engine::Component {
public:
    using Pool = engine::Ref<Core::ObjectPool>;

    Pool spawnParticles, swapParticles;
    Pool blueCandyExplosion, greenCandyExplosion, orangeCandyExplosion, purpleCandyExplosion, redCandyExplosion,
        yellowCandyExplosion;
    Pool horizontalUniversalRocketExplosion, verticalUniversalRocketExplosion;
    Pool universalBombExplosion;
    Pool twoUniversalBombExplosionPool, rocketBombLightningStrikePool, rocketFirecrackerExplosionPool;
    Pool colorBombExplosion;
    Pool rainbowTrailPool, electricTrailPool, rainbowSpawnPool, electricSpawnPool;
    Pool honeyExplosion, iceExplosion, syrupExplosion, jellyExplosion;
    Pool cookieExplosion;
    Pool marshmallowExplosion, chocolateExplosion;
    Pool collectableExplosion;
    Pool complimentTextPool;
    Pool lensDistortionPool;

    // Built when the holder is created, before any lookup.
    std::vector<Pool> candyExplosions;                          // CandyColor order
    engine::OrderedMap<ObstacleType, Pool> obstacleExplosions;  // Chain maps to none
    std::vector<Pool> specialBlockExplosions;                   // none for Unbreakable

    void Awake() override;

    Core::ObjectPool* GetCandyExplosionPool(CandyColor color) const;
    Core::ObjectPool* GetUniversalRocketExplosionPool(UniversalRocketDirection direction) const;
    Core::ObjectPool* GetObstacleExplosion(ObstacleType type) const;
    Core::ObjectPool* GetSpecialBlockExplosion(SpecialBlockType block) const;
    // Honey, Ice, Syrup or Jelly; Chain, None and anything else are logged and give none.
    Core::ObjectPool* GetObstacleFxPool(ObstacleType obstacleType) const;
    Core::ObjectPool* GetCookieFxPool() const { return cookieExplosion.Get(); }
};

}  // namespace Cobbleton::Game::Common
