/*
 * Keeps one timing settings object within reach of the board while a level scene runs. Awake
 * claims the shared slot in SceneInstance, instance() reads it and OnDestroy gives it up, so
 * callers should ask again and not keep the pointer across a scene change. The registration ties
 * each setting to its name in scene data. Nothing here checks or clamps the values, so a reader
 * gets exactly what the scene holds.
 */
#include "match3/pools/VFXTimingManager.h"

#include "engine/types/TypeRegistry.h"
#include "match3/core/SceneInstance.h"

namespace Cobbleton::Game::Common {

// Null until a settings object has claimed the slot, so a caller must check the result and cannot
// count on it in an Awake that may run earlier.
VFXTimingManager* VFXTimingManager::instance() { return Core::SceneInstance<VFXTimingManager>::Get(); }

void VFXTimingManager::Awake() {
    // Claim fails for a second settings object. The early return keeps any setup added below it
    // from running on that duplicate.
    if (!Core::SceneInstance<VFXTimingManager>::Claim(this)) return;
}

// A rejected duplicate passes through here as well when it is destroyed, which is why Release is
// told which object is leaving.
void VFXTimingManager::OnDestroy() { Core::SceneInstance<VFXTimingManager>::Release(this); }

// These strings must stay exactly as spelled, because a setting whose name no longer matches the
// scene data keeps its default from the header. explodePropagationDelay is a list that starts
// empty, so a reader must check its size before indexing. The ease fields depend on the numbers
// fixed in EaseType.h, where 12 is EaseOutQuint.
ENGINE_REGISTER_TYPES {
    using V = VFXTimingManager;
    engine::RegisterComponent<VFXTimingManager>("Cobbleton.Game.Common.VFXTimingManager")
        .Field("delayBeforeApplyGravity", &V::delayBeforeApplyGravity)
        .Field("delayBetweenNewlyGeneratedTile", &V::delayBetweenNewlyGeneratedTile)
        .Field("delayBetweenTileDrops", &V::delayBetweenTileDrops)
        .Field("delayIfDestroyingCollectable", &V::delayIfDestroyingCollectable)
        .Field("unitDistanceForOneTile", &V::unitDistanceForOneTile)
        .Field("initialVelocity", &V::initialVelocity)
        .Field("acceleration", &V::acceleration)
        .Field("maximumVelocity", &V::maximumVelocity)
        .Field("delayBeforeCrush", &V::delayBeforeCrush)
        .Field("delayBeforeShowingCompliment", &V::delayBeforeShowingCompliment)
        .Field("timeToFullDistortion", &V::timeToFullDistortion)
        .Field("timeToStopDistortion", &V::timeToStopDistortion)
        .Field("valueToFullDistortion", &V::valueToFullDistortion)
        .Field("valueToStopDistortion", &V::valueToStopDistortion)
        .Field("scaleToFullDistortion", &V::scaleToFullDistortion)
        .Field("scaleToStopDistortion", &V::scaleToStopDistortion)
        .Field("easeTypeToFullDistortion", &V::easeTypeToFullDistortion)
        .Field("easeTypeToStopDistortion", &V::easeTypeToStopDistortion)
        .Field("mergeDuration", &V::mergeDuration)
        .Field("mergeEaseType", &V::mergeEaseType)
        .Field("minScaleDuringMerge", &V::minScaleDuringMerge)
        .Field("timeToScaleDownAfterMerge", &V::timeToScaleDownAfterMerge)
        .Field("minScaleAfterMerge", &V::minScaleAfterMerge)
        .Field("delayAfterMergeAndScale", &V::delayAfterMergeAndScale)
        .Field("spawnParticleScaleFactor", &V::spawnParticleScaleFactor)
        .Field("maxScaleExpandPowerup", &V::maxScaleExpandPowerup)
        .Field("timeToExpandToMaxScale", &V::timeToExpandToMaxScale)
        .Field("timeToShrinkToNormalScale", &V::timeToShrinkToNormalScale)
        .Field("delayAfterPowerupCreation", &V::delayAfterPowerupCreation)
        .Field("explodePropagationDelay", &V::explodePropagationDelay)
        .Field("delayBetweenTrails", &V::delayBetweenTrails)
        .Field("delayBeforeShootingRainbows", &V::delayBeforeShootingRainbows)
        .Field("rainbowTrailMovingSpeed", &V::rainbowTrailMovingSpeed)
        .Field("delayBeforeExplodingGeneratedTiles", &V::delayBeforeExplodingGeneratedTiles)
        .Field("delayBeforeShootingElectricTrails", &V::delayBeforeShootingElectricTrails)
        .Field("electricTrailMovingSpeed", &V::electricTrailMovingSpeed)
        .Field("delayBeforeExplodingTiles", &V::delayBeforeExplodingTiles)
        .Field("delayBeforeRocketBombComboExplosion", &V::delayBeforeRocketBombComboExplosion)
        .Field("delayBeforeLaunchingAfterSpawningRockets", &V::delayBeforeLaunchingAfterSpawningRockets)
        .Field("delayBetweenHorizontalAndVerticaRockets", &V::delayBetweenHorizontalAndVerticaRockets)
        .Field("delayBeforeRocketFireCrackerComboExplosion", &V::delayBeforeRocketFireCrackerComboExplosion)
        .Field("numberOfPowerupsToExplodeAtOneTime", &V::numberOfPowerupsToExplodeAtOneTime)
        .Field("timeBetweenRewardedPowerupsCreation", &V::timeBetweenRewardedPowerupsCreation)
        .Field("timeBetweenRewardedPowerupsExplosion", &V::timeBetweenRewardedPowerupsExplosion)
        .Field("endGamePopupDelay", &V::endGamePopupDelay);
}

}  // namespace Cobbleton::Game::Common
