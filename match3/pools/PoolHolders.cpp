// The four pool holders: their derived lists, their lookups and their
// registration with every pool field in order.
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "match3/pools/ComboPool.h"
#include "match3/pools/DooberPool.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/TilePool.h"

namespace Cobbleton::Game::Common {

using Core::ObjectPool;

namespace {

// Called from the default branch of both obstacle switches, so a kind without a case leaves its
// name in the log and not just a null pool.
void LogUnhandledObstacle(ObstacleType type) {
    engine::Log::Error("You need to handle the ObstacleType {0}", EnumName(type));
}

}  // namespace

// The index is checked against the list's current size, so a list that Awake has not filled yet
// gives null for every index. Null can also mean that the slot exists but its Ref is unset;
// callers cannot tell the two apart.
ObjectPool* PoolAt(const std::vector<engine::Ref<ObjectPool>>& pools, int index) {
    if (index < 0 || index >= static_cast<int>(pools.size())) return nullptr;
    return pools[index].Get();
}

// The search follows the object tree and not the holder's fields: a pool that a field refers to
// but that sits elsewhere in the scene is left out, and a pool here that no field names is
// included. Inactive objects count too, so a switched-off pool is still found.
std::vector<ObjectPool*> PoolsUnder(const engine::Component& holder) {
    return holder.GetObject().GetComponentsInChildren<ObjectPool>(engine::Inactive::Include);
}

// Copies the pool Refs into lists that the lookups index by enum number. The copies are taken
// once, so a field assigned after this changes the getters that read fields but not the lookups
// through the lists.
void TilePool::Awake() {
    // The order must match the numbers of CandyColor, because GetCandyPool casts the colour to an
    // index: 0 gives the blue pool, 3 the purple one, and 6 is past the end and gives null.
    candies = {blueCandyPool, greenCandyPool, orangeCandyPool, purpleCandyPool, redCandyPool, yellowCandyPool};
    // The position is the number of the SpecialBlockType: 0 marshmallow, 1 chocolate, 2
    // unbreakable. A new kind needs its place here and the same place in the explosion list of
    // FxPool::Awake.
    specialBlocks = {marshmallowPool, chocolatePool, unbreakablePool};
    // cherryApplePool is not in this list and is reached only through its own getter.
    collectables = {cherryPool, watermelonPool};
}

ObjectPool* TilePool::GetCandyPool(CandyColor color) const { return PoolAt(candies, static_cast<int>(color)); }

// There are just two outcomes: a direction other than Horizontal, even a bad number, gets the
// vertical pool.
ObjectPool* TilePool::GetUniversalRocketPool(UniversalRocketDirection direction) const {
    return direction == UniversalRocketDirection::Horizontal ? horizontalUniversalRocketPool.Get()
                                                             : verticalUniversalRocketPool.Get();
}

ObjectPool* TilePool::GetSpecialBlockPool(SpecialBlockType block) const {
    return PoolAt(specialBlocks, static_cast<int>(block));
}

// A kind outside the list gives null without a log entry, unlike GetObstaclePool.
ObjectPool* TilePool::GetCollectablePool(CollectableType collectable) const {
    return PoolAt(collectables, static_cast<int>(collectable));
}

// Reads the fields directly, so it does not depend on Awake having run. A kind with a case whose
// field is unset gives null without the log.
ObjectPool* TilePool::GetObstaclePool(ObstacleType obstacleType) const {
    switch (obstacleType) {
        case ObstacleType::Honey:
            return honeyPool.Get();
        case ObstacleType::Ice:
            return icePool.Get();
        case ObstacleType::Syrup:
            return syrupPool.Get();
        case ObstacleType::Chain:
            return chainPool.Get();
        case ObstacleType::Jelly:
            return jellyPool.Get();
        default:
            LogUnhandledObstacle(obstacleType);
            return nullptr;
    }
}

// Fills the tables behind GetCandyExplosionPool, GetObstacleExplosion and
// GetSpecialBlockExplosion, which give null until this has run. GetObstacleFxPool and the rocket
// lookup read the fields and do not need it.
void FxPool::Awake() {
    // Same colour order as TilePool::candies, so one CandyColor picks both the piece and its
    // matching explosion.
    candyExplosions = {blueCandyExplosion,   greenCandyExplosion, orangeCandyExplosion,
                       purpleCandyExplosion, redCandyExplosion,   yellowCandyExplosion};
    // Clearing first leaves no old entries if this runs again; the two vectors are replaced whole
    // by their assignments.
    obstacleExplosions.clear();
    obstacleExplosions[ObstacleType::Honey] = honeyExplosion;
    obstacleExplosions[ObstacleType::Ice] = iceExplosion;
    obstacleExplosions[ObstacleType::Syrup] = syrupExplosion;
    // Chain has an entry but no effect, so GetObstacleExplosion gives null for it quietly, while
    // GetObstacleFxPool logs the same kind as unhandled.
    obstacleExplosions[ObstacleType::Chain] = nullptr;
    obstacleExplosions[ObstacleType::Jelly] = jellyExplosion;
    // The null keeps place 2 for the unbreakable block, in step with TilePool::specialBlocks;
    // without it, a kind added later would slip down one index and answer for the wrong block.
    specialBlockExplosions = {marshmallowExplosion, chocolateExplosion, nullptr};
}

ObjectPool* FxPool::GetCandyExplosionPool(CandyColor color) const {
    return PoolAt(candyExplosions, static_cast<int>(color));
}

ObjectPool* FxPool::GetUniversalRocketExplosionPool(UniversalRocketDirection direction) const {
    return direction == UniversalRocketDirection::Horizontal ? horizontalUniversalRocketExplosion.Get()
                                                             : verticalUniversalRocketExplosion.Get();
}

// Uses find because the method is const and a lookup must not add an entry. Null means either that
// the kind has no entry or that its entry holds no pool.
ObjectPool* FxPool::GetObstacleExplosion(ObstacleType type) const {
    auto entry = obstacleExplosions.find(type);
    return entry == obstacleExplosions.end() ? nullptr : entry->second.Get();
}

ObjectPool* FxPool::GetSpecialBlockExplosion(SpecialBlockType block) const {
    return PoolAt(specialBlockExplosions, static_cast<int>(block));
}

// Differs from GetObstacleExplosion in what it does with a kind that has no effect: this one logs
// an error, the other stays silent. Use the other where such a kind is expected.
ObjectPool* FxPool::GetObstacleFxPool(ObstacleType obstacleType) const {
    switch (obstacleType) {
        case ObstacleType::Honey:
            return honeyExplosion.Get();
        case ObstacleType::Ice:
            return iceExplosion.Get();
        case ObstacleType::Syrup:
            return syrupExplosion.Get();
        case ObstacleType::Jelly:
            return jellyExplosion.Get();
        default:
            LogUnhandledObstacle(obstacleType);
            return nullptr;
    }
}

// The strings are the names under which scene data gives each pool, so a member can be renamed
// freely but its string cannot. The lists built in Awake are not registered, as they are derived
// from these fields.
ENGINE_REGISTER_TYPES {
    using T = TilePool;
    engine::RegisterComponent<TilePool>("Cobbleton.Game.Common.TilePool")
        .Field("blueCandyPool", &T::blueCandyPool)
        .Field("greenCandyPool", &T::greenCandyPool)
        .Field("orangeCandyPool", &T::orangeCandyPool)
        .Field("purpleCandyPool", &T::purpleCandyPool)
        .Field("redCandyPool", &T::redCandyPool)
        .Field("yellowCandyPool", &T::yellowCandyPool)
        .Field("emptyBlockTilePool", &T::emptyBlockTilePool)
        .Field("colorBombCandyPool", &T::colorBombCandyPool)
        .Field("honeyPool", &T::honeyPool)
        .Field("icePool", &T::icePool)
        .Field("syrupPool", &T::syrupPool)
        .Field("chainPool", &T::chainPool)
        .Field("jellyPool", &T::jellyPool)
        .Field("marshmallowPool", &T::marshmallowPool)
        .Field("chocolatePool", &T::chocolatePool)
        .Field("unbreakablePool", &T::unbreakablePool)
        .Field("cherryPool", &T::cherryPool)
        .Field("watermelonPool", &T::watermelonPool)
        .Field("cherryApplePool", &T::cherryApplePool)
        .Field("lightBgTilePool", &T::lightBgTilePool)
        .Field("darkBgTilePool", &T::darkBgTilePool)
        .Field("horizontalUniversalRocketPool", &T::horizontalUniversalRocketPool)
        .Field("verticalUniversalRocketPool", &T::verticalUniversalRocketPool)
        .Field("universalBombPool", &T::universalBombPool)
        .Field("airplanePool", &T::airplanePool)
        .Field("cookiePool", &T::cookiePool);

    using F = FxPool;
    engine::RegisterComponent<FxPool>("Cobbleton.Game.Common.FxPool")
        .Field("spawnParticles", &F::spawnParticles)
        .Field("swapParticles", &F::swapParticles)
        .Field("blueCandyExplosion", &F::blueCandyExplosion)
        .Field("greenCandyExplosion", &F::greenCandyExplosion)
        .Field("orangeCandyExplosion", &F::orangeCandyExplosion)
        .Field("purpleCandyExplosion", &F::purpleCandyExplosion)
        .Field("redCandyExplosion", &F::redCandyExplosion)
        .Field("yellowCandyExplosion", &F::yellowCandyExplosion)
        .Field("horizontalUniversalRocketExplosion", &F::horizontalUniversalRocketExplosion)
        .Field("verticalUniversalRocketExplosion", &F::verticalUniversalRocketExplosion)
        .Field("universalBombExplosion", &F::universalBombExplosion)
        .Field("twoUniversalBombExplosionPool", &F::twoUniversalBombExplosionPool)
        .Field("rocketBombLightningStrikePool", &F::rocketBombLightningStrikePool)
        .Field("rocketFirecrackerExplosionPool", &F::rocketFirecrackerExplosionPool)
        .Field("colorBombExplosion", &F::colorBombExplosion)
        .Field("rainbowTrailPool", &F::rainbowTrailPool)
        .Field("electricTrailPool", &F::electricTrailPool)
        .Field("rainbowSpawnPool", &F::rainbowSpawnPool)
        .Field("electricSpawnPool", &F::electricSpawnPool)
        .Field("honeyExplosion", &F::honeyExplosion)
        .Field("iceExplosion", &F::iceExplosion)
        .Field("syrupExplosion", &F::syrupExplosion)
        .Field("jellyExplosion", &F::jellyExplosion)
        .Field("cookieExplosion", &F::cookieExplosion)
        .Field("marshmallowExplosion", &F::marshmallowExplosion)
        .Field("chocolateExplosion", &F::chocolateExplosion)
        .Field("collectableExplosion", &F::collectableExplosion)
        .Field("complimentTextPool", &F::complimentTextPool)
        .Field("lensDistortionPool", &F::lensDistortionPool);

    using C = ComboPool;
    engine::RegisterComponent<ComboPool>("Cobbleton.Game.Common.ComboPool")
        .Field("airplaneWithUniversalBombCombo", &C::airplaneWithUniversalBombCombo)
        .Field("airplaneWithUniversalRocketCombo", &C::airplaneWithUniversalRocketCombo)
        .Field("colorBombWithAirplaneCombo", &C::colorBombWithAirplaneCombo)
        .Field("colorBombWithCandyCombo", &C::colorBombWithCandyCombo)
        .Field("colorBombWithUniversalBombCombo", &C::colorBombWithUniversalBombCombo)
        .Field("colorBombWithUniversalRocketCombo", &C::colorBombWithUniversalRocketCombo)
        .Field("twoAirplaneCombo", &C::twoAirplaneCombo)
        .Field("twoColorBombCombo", &C::twoColorBombCombo)
        .Field("twoUniversalBombCombo", &C::twoUniversalBombCombo)
        .Field("twoUniversalRocketCombo", &C::twoUniversalRocketCombo)
        .Field("universalBombWithUniversalRocketCombo", &C::universalBombWithUniversalRocketCombo);

    engine::RegisterComponent<DooberPool>("Cobbleton.Game.Common.DooberPool")
        .Field("genericDooberPool", &DooberPool::genericDooberPool);
}

}  // namespace Cobbleton::Game::Common
