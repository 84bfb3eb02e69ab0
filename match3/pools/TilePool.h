// The level scene's pools of pieces, obstacles and cell backgrounds, with the
// lookups by colour and kind that the board uses. The pools themselves are
// scene data.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "match3/levels/LevelEnums.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Game::Common {

class TilePool : public engine::Component {
public:
    using Pool = engine::Ref<Core::ObjectPool>;

    Pool blueCandyPool, greenCandyPool, orangeCandyPool, purpleCandyPool, redCandyPool, yellowCandyPool;
    Pool emptyBlockTilePool;
    Pool colorBombCandyPool;
    Pool honeyPool, icePool, syrupPool, chainPool, jellyPool;
    Pool marshmallowPool, chocolatePool, unbreakablePool;
    Pool cherryPool, watermelonPool;
    Pool cherryApplePool;
    Pool lightBgTilePool, darkBgTilePool;
    Pool horizontalUniversalRocketPool, verticalUniversalRocketPool;
    Pool universalBombPool;
    Pool airplanePool;
    Pool cookiePool;

    // Built when the holder is created, before any lookup.
    std::vector<Pool> candies;        // CandyColor order
    std::vector<Pool> specialBlocks;  // SpecialBlockType order
    std::vector<Pool> collectables;   // CollectableType order

    void Awake() override;

    Core::ObjectPool* GetCandyPool(CandyColor color) const;
    Core::ObjectPool* GetEmptyTilePool() const { return emptyBlockTilePool.Get(); }
    Core::ObjectPool* GetUniversalRocketPool(UniversalRocketDirection direction) const;
    Core::ObjectPool* GetUniversalBombPool() const { return universalBombPool.Get(); }
    Core::ObjectPool* GetAirplanePool() const { return airplanePool.Get(); }
    Core::ObjectPool* GetSpecialBlockPool(SpecialBlockType block) const;
    Core::ObjectPool* GetCollectablePool(CollectableType collectable) const;
    Core::ObjectPool* GetCookiePool() const { return cookiePool.Get(); }
    Core::ObjectPool* GetCherryApplePool() const { return cherryApplePool.Get(); }
    // Honey, Ice, Syrup, Chain or Jelly; any other kind is logged and gives none.
    Core::ObjectPool* GetObstaclePool(ObstacleType obstacleType) const;
};

// Every pool of every holder under `holder`'s object, in child order.
std::vector<Core::ObjectPool*> PoolsUnder(const engine::Component& holder);

// At `index` of a holder's list; none outside it (a cast from a bad number).
Core::ObjectPool* PoolAt(const std::vector<engine::Ref<Core::ObjectPool>>& pools, int index);

}  // namespace Cobbleton::Game::Common
