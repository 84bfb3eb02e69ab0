// The board's timing settings: every delay, speed, scale and ease that the
// board's animations read. One per level scene; the values are scene data and
// the defaults below apply where the scene gives none.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "match3/pools/EaseType.h"

namespace Cobbleton::Game::Common {

class VFXTimingManager : public engine::Component {
public:
    // The live settings of the running level scene, or null.
    static VFXTimingManager* instance();

    float delayBeforeApplyGravity = 0;
    float delayBetweenNewlyGeneratedTile = 0.1f;
    float delayBetweenTileDrops = 0.075f;
    float delayIfDestroyingCollectable = 0.1f;
    float unitDistanceForOneTile = 1;
    float initialVelocity = 10;
    float acceleration = 5;
    float maximumVelocity = 20;
    float delayBeforeCrush = 0;
    float delayBeforeShowingCompliment = 0;
    float timeToFullDistortion = 0.2f;
    float timeToStopDistortion = 0.4f;
    float valueToFullDistortion = 0.4f;
    float valueToStopDistortion = 0;
    float scaleToFullDistortion = 1.2f;
    float scaleToStopDistortion = 0.3f;
    EaseType easeTypeToFullDistortion = EaseType::EaseOutQuint;
    EaseType easeTypeToStopDistortion = EaseType::EaseOutQuint;
    float mergeDuration = 0.1f;
    EaseType mergeEaseType = EaseType::Linear;
    float minScaleDuringMerge = 1;
    float timeToScaleDownAfterMerge = 0.2f;
    float minScaleAfterMerge = 0;
    float delayAfterMergeAndScale = 0.1f;
    float spawnParticleScaleFactor = 1.5f;
    float maxScaleExpandPowerup = 1.5f;
    float timeToExpandToMaxScale = 0.2f;
    float timeToShrinkToNormalScale = 0.05f;
    float delayAfterPowerupCreation = 0.3f;
    std::vector<float> explodePropagationDelay;
    float delayBetweenTrails = 0.1f;
    float delayBeforeShootingRainbows = 1;
    float rainbowTrailMovingSpeed = 20;
    float delayBeforeExplodingGeneratedTiles = 1;
    float delayBeforeShootingElectricTrails = 1.5f;
    float electricTrailMovingSpeed = 60;
    float delayBeforeExplodingTiles = 0.5f;
    float delayBeforeRocketBombComboExplosion = 0.2f;
    float delayBeforeLaunchingAfterSpawningRockets = 0.2f;
    float delayBetweenHorizontalAndVerticaRockets = 1;
    float delayBeforeRocketFireCrackerComboExplosion = 0.2f;
    int numberOfPowerupsToExplodeAtOneTime = 3;
    float timeBetweenRewardedPowerupsCreation = 0.1f;
    float timeBetweenRewardedPowerupsExplosion = 0.25f;
    float endGamePopupDelay = 0.75f;

    // A second settings object in a scene destroys its own object; the first stays in force.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Cobbleton::Game::Common
