#include "match3/combos/ExplodingCombo.h"

#include "match3/board/GameBoard.h"
#include "match3/board/detail/BoardTiming.h"
#include "match3/pieces/Tile.h"

namespace Cobbleton::Game::Common {

ExplodingCombo::Waves ExplodingCombo::GetTilesToExplode(GameBoard& board, int x, int y) const {
    const ExplodingPattern pattern = GetExplodingPattern();
    Waves waves(static_cast<std::size_t>(std::max(0, pattern.numberOfWaves)));
    const int half = static_cast<int>(pattern.grid.size()) / 2;
    for (int i = 0; i < static_cast<int>(pattern.grid.size()); ++i) {
        const auto& row = pattern.grid[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(row.size()); ++j) {
            const int w = row[static_cast<std::size_t>(j)];
            if (w < 1 || w > pattern.numberOfWaves) continue;
            auto& wave = waves[static_cast<std::size_t>(w - 1)];
            if (!wave) wave.emplace();
            wave->push_back(board.GetTile(x - half + j, y - half + i));
        }
    }
    return waves;
}

engine::Coroutine ExplodingCombo::ExplodeNeighboringTilesAsynchronously(GameBoard& board, Waves waves,
                                                                        bool didAnySpecialCandyExplode) {
    // Read now: the combo's object may go back to its pool, and out again, before the waves end.
    engine::SceneObject* const self = comboObject.Get();
    if (self) board.tilesProcessingExplosionCoroutine.insert(self);
    // Each wave holds what its cells held when the combo began; pooled objects outlive the board's use of them.
    std::vector<std::optional<std::vector<engine::Ref<engine::SceneObject>>>> held;
    for (const auto& wave : waves) {
        auto& entry = held.emplace_back();
        if (!wave) continue;
        entry.emplace();
        for (engine::SceneObject* object : *wave) entry->emplace_back(object);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (!held[i]) continue;
        co_await engine::WaitForSeconds{detail::WaveGap(i)};
        for (const auto& ref : *held[i]) {
            engine::SceneObject* object = ref.Get();
            if (!object || !object->ActiveInHierarchy()) continue;
            if (Tile* tile = object->GetComponent<Tile>())
                tile->Explode(didAnySpecialCandyExplode, true, true, true, false, 0, 1.0f, 1);
        }
    }
    // When several wave tasks of one combo run, the first to end takes the object out.
    if (self) board.tilesProcessingExplosionCoroutine.erase(self);
}

ExplodingCombo::Waves AllPresent(std::vector<ExplodingCombo::Wave> waves) {
    ExplodingCombo::Waves present;
    present.reserve(waves.size());
    for (auto& wave : waves) present.emplace_back(std::move(wave));
    return present;
}

}  // namespace Cobbleton::Game::Common
