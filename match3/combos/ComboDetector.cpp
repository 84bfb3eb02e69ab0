/*
 * Turns a pair of pieces into a ready combo object, or null when the two do not combine. Each
 * piece is reduced to a kind, the two kinds are sorted, and the sorted pair is looked up in a
 * table that names the pool to draw from. The object then receives both pieces and a reference to
 * itself, which Combo needs later to return itself.
 */
#include "match3/combos/ComboDetector.h"

#include <algorithm>
#include <utility>

#include "match3/combos/Combo.h"
#include "match3/pieces/Tile.h"
#include "match3/pools/ComboPool.h"
#include "match3/pools/ObjectPool.h"

namespace Cobbleton::Game::Common {

namespace {

// Ordered so that each row below names the smaller kind first.
enum class Kind { Other, Candy, ColorBomb, Bomb, Rocket, Airplane };

// The first matching component decides. Null and unknown pieces become Other, which no row names,
// so they never form a combo.
Kind KindOf(const Tile* tile) {
    if (!tile) return Kind::Other;
    const engine::SceneObject& object = tile->GetObject();
    if (object.GetComponent<ColorBomb>()) return Kind::ColorBomb;
    if (object.GetComponent<UniversalBomb>()) return Kind::Bomb;
    if (object.GetComponent<UniversalRocket>()) return Kind::Rocket;
    if (object.GetComponent<Airplane>()) return Kind::Airplane;
    if (object.GetComponent<Candy>()) return Kind::Candy;
    return Kind::Other;
}

struct Row {
    Kind first, second;
    // A pointer to member, so the table can be constant and is applied to whichever ComboPool the
    // caller passes.
    ComboPool::Pool ComboPool::*pool;
};

// Bomb and airplane share the bomb-and-rocket combo: three rows, then three columns.
constexpr Row Rows[] = {
    {Kind::ColorBomb, Kind::ColorBomb, &ComboPool::twoColorBombCombo},
    {Kind::ColorBomb, Kind::Bomb, &ComboPool::colorBombWithUniversalBombCombo},
    {Kind::ColorBomb, Kind::Rocket, &ComboPool::colorBombWithUniversalRocketCombo},
    {Kind::ColorBomb, Kind::Airplane, &ComboPool::colorBombWithAirplaneCombo},
    {Kind::Candy, Kind::ColorBomb, &ComboPool::colorBombWithCandyCombo},
    {Kind::Bomb, Kind::Bomb, &ComboPool::twoUniversalBombCombo},
    {Kind::Bomb, Kind::Rocket, &ComboPool::universalBombWithUniversalRocketCombo},
    {Kind::Rocket, Kind::Rocket, &ComboPool::twoUniversalRocketCombo},
    {Kind::Airplane, Kind::Airplane, &ComboPool::twoAirplaneCombo},
    {Kind::Rocket, Kind::Airplane, &ComboPool::airplaneWithUniversalRocketCombo},
    {Kind::Bomb, Kind::Airplane, &ComboPool::universalBombWithUniversalRocketCombo},
};

}  // namespace

engine::SceneObject* ComboDetector::GetComboObject(ComboPool* pool, Tile* tileA, Tile* tileB) const {
    const Kind a = KindOf(tileA), b = KindOf(tileB);
    // Makes the lookup independent of the drag direction: a rocket dropped on a bomb and a bomb
    // dropped on a rocket both give (Bomb, Rocket). A row with its larger kind first would never
    // be found.
    const std::pair<Kind, Kind> kinds = std::minmax(a, b);
    const auto row = std::find_if(std::begin(Rows), std::end(Rows),
                                  [&](const Row& r) { return r.first == kinds.first && r.second == kinds.second; });
    // Pairs without a row, such as two candies or a candy and a bomb, end here before any object
    // is taken from a pool.
    if (row == std::end(Rows) || !pool) return nullptr;
    Core::ObjectPool* combos = (pool->*(row->pool)).Get();
    engine::SceneObject* object = combos ? combos->GetObject() : nullptr;
    if (!object) return nullptr;
    auto* combo = object->GetComponent<Combo>();
    if (!combo) {
        // Given back so that an object without a combo component is not lost to its pool.
        combos->ReturnObject(object);
        return nullptr;
    }
    // Stored in the caller's order, not the sorted one, because tileB decides the combo's cell.
    combo->tileA = tileA;
    combo->tileB = tileB;
    combo->comboObject = object;
    return object;
}

}  // namespace Cobbleton::Game::Common
