// The pieces that occupy a board cell: candies, power-ups, collectables,
// cookies, cherry apples, fixed blocks and the placeholder of an emptied cell.
// Each is a component on a pooled object made from its template; the template
// gives the sprite, the animator and the values named here.
//
// Every piece leaves the board through one procedure, Tile::Explode: it may
// be spared, it blinks, flies to its goal or shows its effect, damages what
// lies around it, reports to the level's progress, leaves an empty block (or
// a hole) behind and, for a power-up, sets off its neighbours in timed waves.
// Matches, combos, boosters and the end-of-level award all go through it.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Coroutine.h"
#include "match3/levels/LevelEnums.h"
#include "match3/pools/EaseType.h"

namespace Cobbleton::Core {
class ObjectPool;
}

namespace Cobbleton::Game::Common {

class FxPool;
class GameBoard;
class GameState;

enum class UniversalRocketDirection : int { Horizontal = 0, Vertical };

// Swap animation settings a piece's template may carry.
struct MovableEffectSettings {
    bool swapStretch = false;
    float swapTime = 0.15f;
    EaseType swapMove = EaseType::EaseInOutQuad;
    EaseType swapRotation = EaseType::EaseInOutQuad;
};

class Tile : public engine::Component {
public:
    // A wave: the objects of its cells when the explosion started; none for cells off the board.
    using Wave = std::vector<engine::SceneObject*>;

    GameBoard* board = nullptr;
    int x = 0;
    int y = 0;
    int itemCount = 1;
    float softKillTime = 0;
    bool destructable = true;

    // The one explosion procedure (see the file's header).
    virtual void Explode(bool didAnySpecialCandyExplode, bool async, bool blinkCausedByPowerup,
                         bool shouldExplodeAdjacentCells, bool explodingDueToMatch, float dooberDelay, float sfxVolume,
                         int numberOfTilesInExplosion);
    // `pool` may be null; then no effect object is placed.
    virtual void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) = 0;
    // Reports the piece's destruction to the level's progress.
    virtual void UpdateGameState(GameState& state) = 0;
    virtual void StopExplosionFx(FxPool*, float) {}
    virtual engine::Coroutine StopExplosionFxAsync(FxPool* pool, float delay);
    virtual bool ShouldBlink() const { return false; }
    virtual void UpdateImage() {}
    virtual bool PlayerSwappable() const { return true; }
    virtual std::vector<Wave> GetTilesToExplodeAsync() { return {}; }
    virtual bool UsableWithoutMatching() const { return false; }
    // Pooled pieces come back drawn, unscaled and unrotated, whatever their last explosion left.
    void OnEnable() override;
    void OnDisable() override;
    virtual bool ShouldDooberForGoal() const { return itemCount == 1; }

    // The first half of Explode: true when the piece is spared (a protecting
    // obstacle takes the hit instead, or the piece is inactive, already
    // exploding or indestructible).
    bool ShouldSkipExploding(int idx);
    // The second half: the waves, the stay on screen, then back to the pool or one layer less.
    engine::Coroutine ExplodeNeighboringTilesAsynchronously(bool didAnySpecialCandyExplode, bool async);

    // True from the start of this piece's own Explode to its end, so that the
    // damage it deals around itself does not take it a second time.
    bool InsideOwnExplosion() const { return _insideExplode; }

    // An object from `pool` placed at `position` with its particles playing; null without one.
    static engine::SceneObject* PlaceEffectAt(Core::ObjectPool* pool, engine::Vector3 position);

protected:
    Tile() = default;
    // The sound of a power-up's explosion at `volume` (the sound manager may be absent).
    static void PlayExplosionSound(const char* name, float volume);
    // An object from `pool` placed at this piece with its particles playing; null without one.
    engine::SceneObject* PlaceEffect(Core::ObjectPool* pool) const;

private:
    bool _insideExplode = false;
};

// Pieces that fall and can be swapped.
class Movable : public Tile {
public:
    std::optional<MovableEffectSettings> effectSettings;

protected:
    Movable() = default;
};

class Candy : public Movable {
public:
    CandyColor color = CandyColor::Blue;

    void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) override;
    void UpdateGameState(GameState& state) override;
};

// The power-ups: they blink when they go, can be used without a match, never
// fly to a goal and report nothing themselves.
class SpecialCandy : public Movable {
public:
    void UpdateGameState(GameState&) override {}
    bool ShouldBlink() const override { return true; }
    bool UsableWithoutMatching() const override { return true; }
    bool ShouldDooberForGoal() const override { return false; }

protected:
    SpecialCandy() = default;
    // sfxVolume over the count of pieces, softened further during the end-of-level award.
    float PowerupVolume(float sfxVolume, int numberOfTilesInExplosion) const;
};

class UniversalRocket : public SpecialCandy {
public:
    UniversalRocketDirection direction = UniversalRocketDirection::Horizontal;

    void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) override;
    // Its whole row or column, outwards from its cell, two cells a wave.
    std::vector<Wave> GetTilesToExplodeAsync() override;
};

class UniversalBomb : public SpecialCandy {
public:
    // The bomb effect, the lens distortion swelling and fading, and the sound.
    void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) override;
    // The bomb effect and the lens distortion at `position`, without the sound:
    // the airplane pair's combo shows the same blast.
    static void ShowBlast(FxPool* pool, engine::Vector3 position);
    // Four rings: the 5 x 5 square around the bomb without its corners.
    std::vector<Wave> GetTilesToExplodeAsync() override;
};

class Airplane : public SpecialCandy {
public:
    void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) override;
    // Its four orthogonal neighbours at once.
    std::vector<Wave> GetTilesToExplodeAsync() override;
};

class ColorBomb : public SpecialCandy {
public:
    // Set off by anything but a swap, the colour bomb hands its work to the
    // colour-bomb-with-candy combo (which picks the colour) and leaves an
    // empty block; it neither blinks, flies nor reports here.
    void Explode(bool didAnySpecialCandyExplode, bool async, bool blinkCausedByPowerup, bool shouldExplodeAdjacentCells,
                 bool explodingDueToMatch, float dooberDelay, float sfxVolume, int numberOfTilesInExplosion) override;
    void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) override;
    void StopExplosionFx(FxPool* pool, float delay) override;
    engine::Coroutine StopExplosionFxAsync(FxPool* pool, float delay) override;
};

// Collected at the bottom of its column instead of exploding.
class Collectable : public Movable {
public:
    CollectableType type = CollectableType::Cherry;

    void Explode(bool, bool, bool, bool, bool, float, float, int) override {}
    void ShowExplosionFx(FxPool*, float, int) override {}
    void UpdateGameState(GameState&) override {}
};

class Cookie : public Movable {
public:
    static constexpr const char* PrefixOfImage = "Cookie";

    void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) override;
    // Only the last layer counts.
    void UpdateGameState(GameState& state) override;
    // Shows the sprite of the layers left ("Game/Cookie2" for two).
    void UpdateImage() override;
};

// Marks a cell waiting to be refilled; nothing happens when it explodes.
class EmptyBlock : public Movable {
public:
    void Explode(bool, bool, bool, bool, bool, float, float, int) override {}
    void ShowExplosionFx(FxPool*, float, int) override {}
    void UpdateGameState(GameState&) override {}
};

// Collected when the obstacle over it is destroyed.
class CherryApple : public Tile {
public:
    void ShowExplosionFx(FxPool*, float, int) override {}
    void UpdateGameState(GameState& state) override;
    bool PlayerSwappable() const override { return false; }
};

class SpecialBlock : public Tile {
public:
    SpecialBlockType type = SpecialBlockType::Marshmallow;

    void ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) override;
    void UpdateGameState(GameState& state) override;
    bool PlayerSwappable() const override { return false; }
    bool ShouldDooberForGoal() const override { return false; }

protected:
    SpecialBlock() = default;
};

class Marshmallow : public SpecialBlock {
public:
    Marshmallow() { type = SpecialBlockType::Marshmallow; }
};
class Chocolate : public SpecialBlock {
public:
    Chocolate() { type = SpecialBlockType::Chocolate; }
};
class Unbreakable : public SpecialBlock {
public:
    Unbreakable() { type = SpecialBlockType::Unbreakable; }
};

}  // namespace Cobbleton::Game::Common
