/*
 * Takes the layers off a cell's cover and keeps picture, animation and sound in step with the
 * count. The constructors hand the level's values to the shared base, and syrup, chain and jelly
 * also report a count outside their range. From then on each Explode removes one layer and calls
 * the overridable steps in a fixed order around the decrement, so a kind changes its reaction by
 * overriding a step. A cover that has lost its last layer remains as an object of kind None.
 */
#include "match3/board/Obstacle.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Animator.h"
#include "match3/pieces/GameSprites.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Game::Common {

namespace {

// Out-of-range counts are reported and kept: the designer fixes the file.
void CheckLayers(int count, int low, int high, const char* message) {
    if (count < low || count > high) engine::Log::Info("{0}{1}", message, count);
}

}  // namespace

Obstacle::Obstacle(ObstacleType type, int count, engine::SceneObject* instance, int cellX, int cellY)
    : x(cellX), y(cellY), obstacleCount(count), obstacleType(type), instanceOfPrefab(instance) {}

void Obstacle::Explode(engine::SceneObject* explosionFx, engine::Vector3 explosionFxPosition) {
    // Must run before the decrement: a chain picks its link by the count before the hit, so 2
    // breaks ChainLink2 and 1 breaks ChainLink1.
    TriggerDestroyAnimation();
    --obstacleCount;
    if (explosionFx) {
        explosionFx->SetPosition(explosionFxPosition);
        // The list already includes nested systems, so each is played without its children;
        // otherwise a nested one would be started again by its parent.
        for (auto* particles : explosionFx->GetComponentsInChildren<engine::fx::ParticleSystem>())
            particles->Play(engine::fx::WithChildren::No);
    }
    PlaySound();
    // A jelly hit at 3 now shows "Jelly2". At 0 no layer is left to draw, so the kind becomes None
    // instead.
    if (obstacleCount > 0)
        UpdateImage();
    else
        obstacleType = ObstacleType::None;
}

void Obstacle::Play(const char* sound, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound(sound, false, volume);
}

std::string Obstacle::NameWithCount() const { return EnumName(obstacleType) + std::to_string(obstacleCount); }

void Obstacle::ShowLayerImage() {
    if (engine::SceneObject* instance = instanceOfPrefab.Get()) ShowGameSprite(*instance, NameWithCount());
}

Honey::Honey(int count, engine::SceneObject* instance, int cellX, int cellY)
    : Obstacle(ObstacleType::Honey, count, instance, cellX, cellY) {}

Ice::Ice(int count, engine::SceneObject* instance, int cellX, int cellY)
    : Obstacle(ObstacleType::Ice, count, instance, cellX, cellY) {}

Syrup::Syrup(int count, engine::SceneObject* instance, int cellX, int cellY)
    : Obstacle(ObstacleType::Syrup, count, instance, cellX, cellY) {
    CheckLayers(count, 1, 2,
                "Obstacle count for Syrups must be 1 or 2 initially. Go and change your json level file to fix this. "
                "Count is ");
    // Called here because in the base constructor the virtual call would still reach the empty
    // base version.
    UpdateImage();
}

Chain::Chain(int count, engine::SceneObject* instance, int cellX, int cellY)
    : Obstacle(ObstacleType::Chain, count, instance, cellX, cellY) {
    CheckLayers(count, 1, 2,
                "Obstacle count for Chains must be 1 or 2 initially. Go and change your json level file to fix this. "
                "Count is ");
    // Pooled instances come back with whatever links the last chain left (one
    // hidden, or both broken), so the links are mended and the second one is
    // switched on again for a two-layer chain.
    if (!instance) return;
    for (const char* name : {"ChainLink1", "ChainLink2"})
        if (engine::SceneObject* link = instance->FindChild(name))
            if (auto* animator = link->GetComponent<engine::ui::Animator>()) animator->WriteDefaultValues();
    if (engine::SceneObject* second = instance->FindChild("ChainLink2")) second->SetActive(count != 1);
}

void Chain::TriggerDestroyAnimation() {
    engine::SceneObject* instance = instanceOfPrefab.Get();
    // Only counts 1 and 2 have a link of their own: a chain that starts at 3 loses its first layer
    // without an animation.
    if (!instance || (obstacleCount != 1 && obstacleCount != 2)) return;
    engine::SceneObject* link = instance->FindChild(obstacleCount == 2 ? "ChainLink2" : "ChainLink1");
    if (link && engine::ui::Animator::HasAnimator(*link))
        link->GetComponent<engine::ui::Animator>()->SetTrigger("Brake");
}

Jelly::Jelly(int count, engine::SceneObject* instance, int cellX, int cellY)
    : Obstacle(ObstacleType::Jelly, count, instance, cellX, cellY) {
    CheckLayers(count, 1, 3,
                "Obstacle count for Jellies must be between 1 and 3 initially. Go and change your json level file to "
                "fix this. Count is ");
    UpdateImage();
}

}  // namespace Cobbleton::Game::Common
