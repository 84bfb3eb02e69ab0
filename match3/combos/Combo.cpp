/*
 * Holds the steps that the combos share: reading the combo's cell, giving back the pieces and the
 * combo object, and placing effects and sounds. The order matters to a resolution: GetOrigin and
 * ReturnPieces work from the two tile pointers, which ReturnComboObject clears, so it has to come
 * last of the three. The end of the file registers the combo classes under their type names.
 */
#include "match3/combos/Combo.h"

#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/combos/ColorBombCombo.h"
#include "match3/combos/TwoAirplaneCombo.h"
#include "match3/combos/TwoColorBombCombo.h"
#include "match3/combos/TwoUniversalBombCombo.h"
#include "match3/combos/TwoUniversalRocketCombo.h"
#include "match3/combos/UniversalBombWithUniversalRocketCombo.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ObjectPool.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Game::Common {

Combo::Origin Combo::GetOrigin() const {
    // Without a second piece the result is the default Origin, with cell (0, 0).
    if (!tileB) return {};
    return {tileB->x, tileB->y, tileB->GetObject().Position()};
}

void Combo::ReturnPieces(GameBoard& board) const {
    // Either piece may be missing. The pointers are left set, so a second call would hand the same
    // pieces back again.
    for (Tile* tile : {tileA, tileB})
        if (tile) board.RemoveTileFromBoard(&tile->GetObject(), 0);
}

void Combo::ReturnComboObject(GameBoard& board) {
    // Cleared before the object is returned, because from then on the pool may hand it out and
    // ComboDetector may fill in a new pair.
    tileA = nullptr;
    tileB = nullptr;
    // Empty if the object has been destroyed, and then there is nothing to return.
    if (engine::SceneObject* own = comboObject.Get()) board.ReturnTileToPool(own);
}

engine::SceneObject* Combo::PlaceEffect(Core::ObjectPool* pool, engine::Vector3 position, float scale) {
    engine::SceneObject* effect = Tile::PlaceEffectAt(pool, position);
    // Set on every use, since a pooled effect may still carry the scale of its last one: 2 at a
    // colour bomb, 1 where a trail lands.
    if (effect) effect->GetTransform().localScale = {scale, scale, scale};
    return effect;
}

void Combo::PlaySound(const char* name, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySound(name, false, volume);
}

void Combo::PlaySoundDelayed(const char* name, float delay, float volume) {
    if (auto* sounds = Core::SoundManager::instance()) sounds->PlaySoundDelayed(name, delay, false, volume);
}

// The second template argument is the base class, and a base is listed before the classes that
// name it. Keep that order when adding a combo.
ENGINE_REGISTER_TYPES {
    using engine::RegisterComponent;
    RegisterComponent<Combo>("Cobbleton.Game.Common.Combo");
    RegisterComponent<ColorBombCombo, Combo>("Cobbleton.Game.Common.ColorBombCombo");
    RegisterComponent<ColorBombWithCandyCombo, ColorBombCombo>("Cobbleton.Game.Common.ColorBombWithCandyCombo");
    RegisterComponent<ColorBombWithAirplaneCombo, ColorBombCombo>("Cobbleton.Game.Common.ColorBombWithAirplaneCombo");
    RegisterComponent<ColorBombWithUniversalBombCombo, ColorBombCombo>(
        "Cobbleton.Game.Common.ColorBombWithUniversalBombCombo");
    RegisterComponent<ColorBombWithUniversalRocketCombo, ColorBombCombo>(
        "Cobbleton.Game.Common.ColorBombWithUniversalRocketCombo");
    RegisterComponent<TwoColorBombCombo, ColorBombCombo>("Cobbleton.Game.Common.TwoColorBombCombo");
    RegisterComponent<ExplodingCombo, Combo>("Cobbleton.Game.Common.ExplodingCombo");
    RegisterComponent<TwoAirplaneCombo, ExplodingCombo>("Cobbleton.Game.Common.TwoAirplaneCombo");
    RegisterComponent<TwoUniversalBombCombo, ExplodingCombo>("Cobbleton.Game.Common.TwoUniversalBombCombo");
    RegisterComponent<UniversalBombWithUniversalRocketCombo, ExplodingCombo>(
        "Cobbleton.Game.Common.UniversalBombWithUniversalRocketCombo");
    RegisterComponent<TwoUniversalRocketCombo, Combo>("Cobbleton.Game.Common.TwoUniversalRocketCombo");
    RegisterComponent<AirplaneWithUniversalRocketCombo, Combo>(
        "Cobbleton.Game.Common.AirplaneWithUniversalRocketCombo");
}

}  // namespace Cobbleton::Game::Common
