// A layered cover bound to one board cell: honey and syrup under the cell's
// piece, ice, chains and jelly over it. A plain object, drawn by a pooled
// instance that the board places at the cell. One hit takes one layer; the
// kind decides whether the piece below can be swapped, fall, match or be
// exploded at all. The board deals the hits (GameBoard's obstacle rules).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class Obstacle {
public:
    virtual ~Obstacle() = default;

    int x = 0;
    int y = 0;
    int rendererSortingOrder = 0;  // not set; the drawing order comes from GetRenderingSortingOrder
    int obstacleCount = 0;
    ObstacleType obstacleType = ObstacleType::None;
    engine::Ref<engine::SceneObject> instanceOfPrefab;

    // Whether the piece in the cell may be selected and swapped.
    virtual bool IsInteractable() const { return false; }
    virtual void PlaySound() = 0;
    virtual void UpdateImage() {}
    // Runs before the layer is taken.
    virtual void TriggerDestroyAnimation() {}
    // Drawing order of the obstacle's renderer relative to the piece: negative under, positive over.
    virtual int GetRenderingSortingOrder() const = 0;
    // A hit on the piece goes to the obstacle and spares the piece.
    virtual bool ProtectsUnderlyingItemFromExploding() const { return false; }
    // Gravity treats the cell as fixed: its piece stays and nothing falls through it.
    virtual bool PreventsUnderlyingItemFromFalling() const { return true; }
    virtual float SecondsToWaitForAnimationToCompleteBeforeReturningToPool() const { return 0; }
    virtual bool PreventsUnderlyingElementFromBeingPartOfMatch() const { return false; }

    // One hit: the animation, one layer less, the effect (may be null) placed, the sound, the image.
    void Explode(engine::SceneObject* explosionFx, engine::Vector3 explosionFxPosition);
    // The kind's member name and the layers left: "Jelly3".
    std::string NameWithCount() const;

protected:
    Obstacle(ObstacleType type, int count, engine::SceneObject* instance, int cellX, int cellY);
    // The sprite "Game/" + NameWithCount() on the instance; logged and kept when missing.
    void ShowLayerImage();
    static void Play(const char* sound, float volume);
};

class Honey : public Obstacle {
public:
    Honey(int count, engine::SceneObject* instance, int cellX, int cellY);
    bool IsInteractable() const override { return true; }
    void PlaySound() override { Play("Honey", 1.0f); }
    int GetRenderingSortingOrder() const override { return -1; }
    bool PreventsUnderlyingItemFromFalling() const override { return false; }
};

class Ice : public Obstacle {
public:
    Ice(int count, engine::SceneObject* instance, int cellX, int cellY);
    void PlaySound() override { Play("Ice", 1.0f); }
    int GetRenderingSortingOrder() const override { return 1; }
    bool PreventsUnderlyingItemFromFalling() const override { return false; }
};

class Syrup : public Obstacle {
public:
    Syrup(int count, engine::SceneObject* instance, int cellX, int cellY);
    bool IsInteractable() const override { return true; }
    void PlaySound() override { Play("Ice", 0.65f); }
    void UpdateImage() override { ShowLayerImage(); }
    int GetRenderingSortingOrder() const override { return -1; }
    bool PreventsUnderlyingItemFromFalling() const override { return false; }
};

class Chain : public Obstacle {
public:
    // The breaking animation of the last link plays out before the object goes back.
    static constexpr float BreakSeconds = 6.0f;

    Chain(int count, engine::SceneObject* instance, int cellX, int cellY);
    void PlaySound() override {}
    void TriggerDestroyAnimation() override;
    int GetRenderingSortingOrder() const override { return 1; }
    bool ProtectsUnderlyingItemFromExploding() const override { return true; }
    float SecondsToWaitForAnimationToCompleteBeforeReturningToPool() const override { return BreakSeconds; }
};

class Jelly : public Obstacle {
public:
    Jelly(int count, engine::SceneObject* instance, int cellX, int cellY);
    void PlaySound() override {}
    void UpdateImage() override { ShowLayerImage(); }
    int GetRenderingSortingOrder() const override { return 1; }
    bool ProtectsUnderlyingItemFromExploding() const override { return true; }
    bool PreventsUnderlyingElementFromBeingPartOfMatch() const override { return true; }
};

}  // namespace Cobbleton::Game::Common
