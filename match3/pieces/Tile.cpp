/*
 * Carries a piece through its explosion in two halves. Explode does the immediate work of showing
 * effects, damaging surroundings, reporting progress and emptying the cell; a coroutine then
 * explodes other pieces in waves and ends by pooling this one or removing a layer. Chain reactions
 * arise because a wave calls Explode on the pieces it holds. The board's
 * tilesProcessingExplosionCoroutine set marks pieces in the second half, which keeps them from
 * exploding again and, as OnDisable relies on, holds up the board's settle.
 */
#include "match3/pieces/Tile.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/ObjectPool.h"
#include "match3/pools/VFXTimingManager.h"
#include "match3/sound/SoundManager.h"
#include "match3/ui/GameUi.h"

namespace Cobbleton::Game::Common {

namespace {

// Undoes what an explosion animation may have left on a pooled object. Of the colour just the
// alpha is restored, so a tint survives.
void ResetLook(engine::SceneObject& object, bool visible) {
    if (auto* renderer = object.GetComponent<engine::render::SpriteRenderer>()) {
        renderer->SetEnabled(visible);
        renderer->color.a = 1;
    }
    object.GetTransform().localScale = engine::Vector3::One();
    object.GetTransform().localRotation = 0;
}

}  // namespace

// ---- The explosion procedure -----------------------------------------------------------------

void Tile::Explode(bool didAnySpecialCandyExplode, bool async, bool blinkCausedByPowerup,
                   bool shouldExplodeAdjacentCells, bool explodingDueToMatch, float dooberDelay, float sfxVolume,
                   int numberOfTilesInExplosion) {
    if (!board) return;
    const int idx = board->GetTileIndex(x, y);
    // This is more than a query: it can damage an obstacle, so it must run once per explosion and
    // before anything else happens to the piece.
    if (ShouldSkipExploding(idx)) return;
    _insideExplode = true;

    // Covers both a power-up going off itself and a piece struck by a power-up's wave.
    if (ShouldBlink() || blinkCausedByPowerup) board->BlinkTile(&GetObject());

    // A flying piece shows no explosion effect; it gets one or the other. During the end-of-level
    // award nothing flies, so effects are shown even for pieces that are goals.
    const bool flies = !board->CurrentlyAwarding() && ShouldDooberForGoal() && board->IsTileAnActiveLevelGoal(this);
    if (flies)
        board->SpawnDooberForTile(this, dooberDelay);
    else
        ShowExplosionFx(board->fxPool.Get(), sfxVolume, numberOfTilesInExplosion);

    // Waves pass true here and false for explodingDueToMatch, so a power-up damages obstacles and
    // special blocks but does not trigger the damage to adjacent jellies and cookies that a match
    // causes.
    if (shouldExplodeAdjacentCells) {
        board->DestroyObstacleAndCollectAnyUnderlyingCherryApple(idx, numberOfTilesInExplosion);
        board->DestroySpecialBlocks(&GetObject(), didAnySpecialCandyExplode);
    }
    if (explodingDueToMatch) board->DestroyAdjacentJelliesOrCookies(x, y, numberOfTilesInExplosion);

    if (board->gameState) {
        UpdateGameState(*board->gameState);
        // Progress has been counted at this point in either case; for a flying piece the goal
        // display is just not refreshed from here.
        if (!flies && board->gameUi) board->gameUi->UpdateGoals(*board->gameState);
    }

    // A rocket made at a free position (x and y -1) has no cell to leave.
    if (board->IsValidTileCoordinates(x, y) && board->GetTile(x, y) == &GetObject()) {
        // The test above makes sure that the cell still holds this piece, since the damage steps
        // may have changed it and a newcomer must not be overwritten.
        const auto& cells = board->level->tiles;
        // An empty block waits to be refilled, so a cell that the level defines as a hole gets
        // null instead. Elsewhere a piece with layers left keeps its cell: at itemCount 2 neither
        // branch applies.
        const bool hole = idx < static_cast<int>(cells.size()) && dynamic_cast<const HoleTile*>(cells[idx].get());
        if (hole)
            board->SetTile(nullptr, x, y);
        else if (itemCount == 1)
            board->CreateEmptyBlock(x, y);
    }
    _insideExplode = false;

    // However the last chocolate goes, the board then holds none.
    if (dynamic_cast<const Chocolate*>(this) && itemCount == 1) board->CheckForRemainingChocolates();

    // Comes last because the coroutine may pool the piece or lower itemCount, and the steps above
    // rely on the old count.
    StartCoroutine(ExplodeNeighboringTilesAsynchronously(didAnySpecialCandyExplode, async));
}

bool Tile::ShouldSkipExploding(int idx) {
    // Asked before the other tests, so a protecting obstacle takes the hit even when the piece
    // beneath is inactive, already exploding or indestructible.
    if (board && board->ContainsObstacleThatProtectsUnderlyingItemFromExploding(idx)) {
        board->DestroyObstacleAndCollectAnyUnderlyingCherryApple(idx, 1);
        return true;
    }
    if (!GetObject().ActiveInHierarchy()) return true;
    // Stops endless chains: when two rockets lie in each other's path, the second one's wave
    // reaches the first, finds it in this set and passes over it.
    if (board && board->tilesProcessingExplosionCoroutine.contains(&GetObject())) return true;
    return !destructable;
}

// With async false and a softKillTime of 0 there is no wait, so the waves and the clean-up run in
// one go. Otherwise the waits spread them over time and the board can change in between.
engine::Coroutine Tile::ExplodeNeighboringTilesAsynchronously(bool didAnySpecialCandyExplode, bool async) {
    engine::SceneObject* self = &GetObject();
    // Must come before the waves, as a piece they set off can reach back to this one.
    board->tilesProcessingExplosionCoroutine.insert(self);
    // Taken once: each wave holds what its cells held when the explosion began.
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> waves;
    for (const Wave& wave : GetTilesToExplodeAsync()) {
        // The raw pointers are turned into Refs before the first wait, so an object destroyed in
        // the meantime can be detected.
        auto& held = waves.emplace_back();
        for (engine::SceneObject* object : wave) held.emplace_back(object);
    }
    const bool blink = ShouldBlink();
    for (std::size_t i = 0; i < waves.size(); ++i) {
        // The gap comes before its wave, so even the first wave, at index 0, waits for WaveGap(0).
        if (async) co_await engine::WaitForSeconds{detail::WaveGap(i)};
        for (const auto& entry : waves[i]) {
            engine::SceneObject* object = entry.Get();
            // Skips empty cells and pieces that have been destroyed or pooled since the waves were
            // recorded.
            if (!object || !object->ActiveInHierarchy()) continue;
            if (Tile* tile = object->GetComponent<Tile>())
                tile->Explode(didAnySpecialCandyExplode, async, blink, true, false, 0, 1.0f, 1);
        }
    }
    if (softKillTime > 0) co_await engine::WaitForSeconds{softKillTime};

    // The piece leaves the set before its fate is decided, because one that keeps layers must be
    // open to the next hit.
    board->tilesProcessingExplosionCoroutine.erase(self);
    // The count is lowered here and not in Explode: a piece with three layers drops to two and
    // redraws itself, while one at its last layer goes back to the pool with the count still at 1.
    if (itemCount == 1) {
        board->ReturnTileToPool(self);
    } else {
        --itemCount;
        UpdateImage();
    }
}

// The bare co_return makes this a coroutine that finishes without waiting, for kinds that have
// nothing to stop.
engine::Coroutine Tile::StopExplosionFxAsync(FxPool*, float) { co_return; }

// ---- Pooling ---------------------------------------------------------------------------------

void Tile::OnEnable() { ResetLook(GetObject(), true); }

// Hides the piece and puts its look and animated values back as it leaves, so that its next use
// does not begin in the middle of an explosion.
void Tile::OnDisable() {
    ResetLook(GetObject(), false);
    if (auto* animator = GetObject().GetComponent<engine::ui::Animator>()) animator->WriteDefaultValues();
    // A piece that leaves for its pool in the middle of its explosion (its
    // task stops with it) no longer holds up the board's settle.
    if (board) board->tilesProcessingExplosionCoroutine.erase(&GetObject());
}

// ---- Helpers for the kinds -------------------------------------------------------------------

void Tile::PlayExplosionSound(const char* name, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound(name, false, volume);
}

engine::SceneObject* Tile::PlaceEffect(Core::ObjectPool* pool) const {
    return PlaceEffectAt(pool, GetObject().Position());
}

// The position is set before the particles play, so that they start from the right place. A null
// pool or one that gives no object yields null.
engine::SceneObject* Tile::PlaceEffectAt(Core::ObjectPool* pool, engine::Vector3 position) {
    engine::SceneObject* effect = pool ? pool->GetObject() : nullptr;
    if (!effect) return nullptr;
    effect->SetPosition(position);
    // The list already includes nested particle systems, so Play is told to leave children out;
    // otherwise a nested system would be started more than once.
    for (auto* particles : effect->GetComponentsInChildren<engine::fx::ParticleSystem>())
        particles->Play(engine::fx::WithChildren::No);
    return effect;
}

// Scene data reserves a component's "type" key for its class, so the pieces'
// own `type` fields go by their enumeration's name in content.
ENGINE_REGISTER_TYPES {
    using engine::RegisterComponent;
    engine::RegisterRecord<MovableEffectSettings>("Cobbleton.Game.Common.MovableEffectSettings")
        .Field("swapStretch", &MovableEffectSettings::swapStretch)
        .Field("swapTime", &MovableEffectSettings::swapTime)
        .Field("swapMove", &MovableEffectSettings::swapMove)
        .Field("swapRotation", &MovableEffectSettings::swapRotation);
    RegisterComponent<Tile>("Cobbleton.Game.Common.Tile")
        .Field("x", &Tile::x)
        .Field("y", &Tile::y)
        .Field("itemCount", &Tile::itemCount)
        .Field("softKillTime", &Tile::softKillTime)
        .Field("destructable", &Tile::destructable);
    RegisterComponent<Movable, Tile>("Cobbleton.Game.Common.Movable").Field("effectSettings", &Movable::effectSettings);
    RegisterComponent<Candy, Movable>("Cobbleton.Game.Common.Candy").Field("color", &Candy::color);
    RegisterComponent<SpecialCandy, Movable>("Cobbleton.Game.Common.SpecialCandy");
    RegisterComponent<UniversalRocket, SpecialCandy>("Cobbleton.Game.Common.UniversalRocket")
        .Field("direction", &UniversalRocket::direction);
    RegisterComponent<UniversalBomb, SpecialCandy>("Cobbleton.Game.Common.UniversalBomb");
    RegisterComponent<Airplane, SpecialCandy>("Cobbleton.Game.Common.Airplane");
    RegisterComponent<ColorBomb, SpecialCandy>("Cobbleton.Game.Common.ColorBomb");
    RegisterComponent<Collectable, Movable>("Cobbleton.Game.Common.Collectable")
        .Field("collectableType", &Collectable::type);
    RegisterComponent<Cookie, Movable>("Cobbleton.Game.Common.Cookie");
    RegisterComponent<EmptyBlock, Movable>("Cobbleton.Game.Common.EmptyBlock");
    RegisterComponent<CherryApple, Tile>("Cobbleton.Game.Common.CherryApple");
    RegisterComponent<SpecialBlock, Tile>("Cobbleton.Game.Common.SpecialBlock")
        .Field("specialBlockType", &SpecialBlock::type);
    RegisterComponent<Marshmallow, SpecialBlock>("Cobbleton.Game.Common.Marshmallow");
    RegisterComponent<Chocolate, SpecialBlock>("Cobbleton.Game.Common.Chocolate");
    RegisterComponent<Unbreakable, SpecialBlock>("Cobbleton.Game.Common.Unbreakable");
}

}  // namespace Cobbleton::Game::Common
