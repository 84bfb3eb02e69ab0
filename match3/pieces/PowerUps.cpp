// The four power-ups: their waves, effects and sounds, and the colour bomb's
// hand-over to its combo.
#include <algorithm>
#include <optional>

#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "match3/board/GameBoard.h"
#include "match3/combos/ColorBombCombo.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ComboPool.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/ObjectPool.h"
#include "match3/pools/VFXTimingManager.h"

namespace Cobbleton::Game::Common {

namespace {

// The lens distortion's material float, as the distortion material names it.
constexpr const char* DistortionProperty = "Vector1_489BE3A6";

// During the end-of-level award many power-ups go off together; each is quieter.
constexpr float AwardSoftening = 1.35f;

// Gives null where HasAnimator says no, so callers need a single test. The rocket looks its
// animator up directly instead, as its trigger must be set even while the animator is held off.
engine::ui::Animator* AnimatorOf(engine::SceneObject& object) {
    return engine::ui::Animator::HasAnimator(object) ? object.GetComponent<engine::ui::Animator>() : nullptr;
}

// A count of pieces used as a divisor: an empty count must not give an infinite volume.
float Divisor(int numberOfTilesInExplosion) { return static_cast<float>(std::max(1, numberOfTilesInExplosion)); }

// Keeps one entry for each coordinate pair, in order. Coordinates off the board are passed to
// GetTile unchecked, and the explosion coroutine skips the null entries.
Tile::Wave CellsAt(const GameBoard& board, std::initializer_list<std::pair<int, int>> cells) {
    Tile::Wave wave;
    for (auto [cx, cy] : cells) wave.push_back(board.GetTile(cx, cy));
    return wave;
}

}  // namespace

// Shares the volume among the pieces going off together. At sfxVolume 1 with four pieces the
// result is 0.25; during the award the divisor becomes 4 * 1.35 = 5.4, which gives about 0.19. A
// missing board just means no softening.
float SpecialCandy::PowerupVolume(float sfxVolume, int numberOfTilesInExplosion) const {
    float divisor = Divisor(numberOfTilesInExplosion);
    if (board && board->CurrentlyAwarding()) divisor *= AwardSoftening;
    return sfxVolume / divisor;
}

// ---- Rocket ----------------------------------------------------------------------------------

void UniversalRocket::ShowExplosionFx(FxPool*, float sfxVolume, int numberOfTilesInExplosion) {
    // Even while its spawn effect still holds the animator off (a combo's
    // rocket goes off that soon): the trigger waits for it to come back on.
    if (auto* animator = GetObject().GetComponent<engine::ui::Animator>(); animator && !animator->states.empty())
        animator->SetTrigger(direction == UniversalRocketDirection::Vertical ? "VerticalFlying" : "HorizontalFlying");
    PlayExplosionSound("RocketExplosion", PowerupVolume(sfxVolume, numberOfTilesInExplosion));
}

std::vector<Tile::Wave> UniversalRocket::GetTilesToExplodeAsync() {
    std::vector<Wave> waves;
    if (!board || !board->level) return waves;
    const int width = board->level->width;
    const int height = board->level->height;
    if (direction == UniversalRocketDirection::Horizontal) {
        // Goes on until both sides have left the board, so the shorter side yields off-board
        // entries meanwhile. At x = 2 in a width of 9 there are six waves, and from k = 3 on the
        // left entry is off the board. Starting at k = 1 leaves out the rocket's own cell.
        for (int k = 1; x - k >= 0 || x + k < width; ++k) waves.push_back(CellsAt(*board, {{x - k, y}, {x + k, y}}));
    } else {
        for (int k = 1; y - k >= 0 || y + k < height; ++k) waves.push_back(CellsAt(*board, {{x, y - k}, {x, y + k}}));
    }
    return waves;
}

// ---- Bomb ------------------------------------------------------------------------------------

void UniversalBomb::ShowExplosionFx(FxPool* pool, float sfxVolume, int numberOfTilesInExplosion) {
    ShowBlast(pool, GetObject().Position());
    PlayExplosionSound("BombExplosion", PowerupVolume(sfxVolume, numberOfTilesInExplosion));
}

// Places the blast and the lens at the same position, then drives the lens with two tweens in a
// row: up to full distortion, back down, and then home to its pool. A missing lens ends the method
// with the blast already shown.
void UniversalBomb::ShowBlast(FxPool* pool, engine::Vector3 position) {
    if (!pool) return;
    PlaceEffectAt(pool->universalBombExplosion.Get(), position);
    engine::SceneObject* lens = PlaceEffectAt(pool->lensDistortionPool.Get(), position);
    if (!lens) return;
    // Without a live timing manager a default-constructed one supplies the values. It sits in this
    // optional so that the reference below stays valid until the method returns.
    std::optional<VFXTimingManager> defaults;
    const VFXTimingManager* live = VFXTimingManager::instance();
    const VFXTimingManager& t = live ? *live : defaults.emplace();
    // The settings the callbacks need are copied into locals, because the callbacks run after this
    // method has returned and `defaults` is gone by then.
    const float fromValue = t.valueToStopDistortion;
    const float toValue = t.valueToFullDistortion;
    const float smallScale = t.scaleToStopDistortion;
    const float fullScale = t.scaleToFullDistortion;
    // The callbacks capture this Ref and ask it again each time they run, doing nothing once it
    // gives null, since the lens may disappear while a tween is under way.
    engine::Ref<engine::SceneObject> target = lens;
    // The scale follows the value, so the ring swells as the distortion grows and shrinks as it fades.
    auto apply = [target, fromValue, toValue, smallScale, fullScale](float value) {
        engine::SceneObject* object = target.Get();
        if (!object) return;
        if (auto* renderer = object->GetComponent<engine::render::Renderer>())
            renderer->material.SetFloat(DistortionProperty, value);
        const float span = toValue - fromValue;
        // Maps the value linearly onto the scale: halfway between fromValue and toValue, scales of
        // 0.5 and 2 give 1.25. When both values are equal the fraction is taken as 1, which avoids
        // a division by zero and gives the full scale.
        const float s = smallScale + (span != 0 ? (value - fromValue) / span : 1.0f) * (fullScale - smallScale);
        object->GetTransform().localScale = {s, s, s};
    };
    // Sets the starting look at once instead of leaving it to the first step of the tween.
    apply(fromValue);
    const double stopTime = t.timeToStopDistortion;
    const EaseType stopEase = t.easeTypeToStopDistortion;
    engine::Tweens::Value(lens, fromValue, toValue, t.timeToFullDistortion, apply)
        .SetEase(t.easeTypeToFullDistortion)
        .SetOnComplete([target, apply, fromValue, toValue, stopTime, stopEase] {
            engine::SceneObject* object = target.Get();
            if (!object) return;
            // Started from the first tween's completion, so the fade begins at the full value and
            // the two tweens do not fight over the lens.
            engine::Tweens::Value(object, toValue, fromValue, stopTime, apply)
                .SetEase(stopEase)
                .SetOnComplete([target] {
                    // The lens goes back after the fade, not before, because the pool could
                    // otherwise hand it out while it is still being animated. A lens without a
                    // PooledObject or an owning pool is left where it is.
                    engine::SceneObject* done = target.Get();
                    auto* pooled = done ? done->GetComponent<Core::PooledObject>() : nullptr;
                    if (pooled && pooled->pool) pooled->pool->ReturnObject(done);
                });
        });
}

// The waves move outwards: direct neighbours, diagonals, cells two steps away in a straight line,
// then the eight cells a knight's move away. That makes 4 + 4 + 4 + 8 = 20 cells, which is 25 less
// the four corners and the bomb's own cell.
std::vector<Tile::Wave> UniversalBomb::GetTilesToExplodeAsync() {
    if (!board) return {};
    return {
        CellsAt(*board, {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}}),
        CellsAt(*board, {{x - 1, y - 1}, {x - 1, y + 1}, {x + 1, y - 1}, {x + 1, y + 1}}),
        CellsAt(*board, {{x, y - 2}, {x, y + 2}, {x - 2, y}, {x + 2, y}}),
        CellsAt(*board, {{x + 1, y + 2},
                         {x + 2, y + 1},
                         {x + 2, y - 1},
                         {x + 1, y - 2},
                         {x - 1, y - 2},
                         {x - 2, y - 1},
                         {x - 2, y + 1},
                         {x - 1, y + 2}}),
    };
}

// ---- Airplane --------------------------------------------------------------------------------

void Airplane::ShowExplosionFx(FxPool*, float sfxVolume, int numberOfTilesInExplosion) {
    if (auto* animator = AnimatorOf(GetObject())) animator->SetTrigger("Kill");
    // Divides by the count alone, without the award softening that PowerupVolume adds for the
    // rocket and the bomb.
    PlayExplosionSound("FirecrackerExplosion", sfxVolume / Divisor(numberOfTilesInExplosion));
}

std::vector<Tile::Wave> Airplane::GetTilesToExplodeAsync() {
    if (!board) return {};
    return {CellsAt(*board, {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}})};
}

// ---- Colour bomb -----------------------------------------------------------------------------

void ColorBomb::Explode(bool, bool, bool, bool, bool, float, float, int) {
    if (!board) return;
    // This override replaces Tile::Explode, so it has to make the sparing test itself. The test
    // can also damage a protecting obstacle, in which case the bomb stays in its cell.
    if (ShouldSkipExploding(board->GetTileIndex(x, y))) return;
    ComboPool* combos = board->comboPool.Get();
    Core::ObjectPool* pool = combos ? combos->colorBombWithCandyCombo.Get() : nullptr;
    engine::SceneObject* object = pool ? pool->GetObject() : nullptr;
    auto* combo = object ? object->GetComponent<ColorBombWithCandyCombo>() : nullptr;
    if (combo) {
        // No piece was swapped with the bomb, so tileA is null and the bomb stands as tileB. These
        // fields are set before StartCombo, which receives the combo by reference.
        combo->tileA = nullptr;
        combo->tileB = this;
        combo->comboObject = object;
        board->StartCombo(*combo);
    } else if (object) {
        // An object that lacks the combo component is handed back, so it is not lost to the pool.
        pool->ReturnObject(object);
    }
    // Reached whether or not a combo was started, so a bomb that is not spared gives up its cell
    // even when the pool is missing.
    board->CreateEmptyBlock(x, y);
}

void ColorBomb::ShowExplosionFx(FxPool*, float, int) {
    // This is a bool, not a trigger, so the animation state holds until StopExplosionFx clears it.
    // The sound plays at full volume whatever the arguments say.
    if (auto* animator = AnimatorOf(GetObject())) animator->SetBool("RainbowBomb", true);
    PlayExplosionSound("ColorBomb", 1.0f);
}

void ColorBomb::StopExplosionFx(FxPool* pool, float delay) { StartCoroutine(StopExplosionFxAsync(pool, delay)); }

engine::Coroutine ColorBomb::StopExplosionFxAsync(FxPool*, float delay) {
    // A delay of zero or less clears the flag without waiting. The animator is looked up after the
    // wait, so no pointer is held across it.
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    if (auto* animator = AnimatorOf(GetObject())) animator->SetBool("RainbowBomb", false);
}

}  // namespace Cobbleton::Game::Common
