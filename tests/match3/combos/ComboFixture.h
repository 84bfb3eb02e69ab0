// Combos on small fixture boards (see PieceBoardFixture.h for the letters),
// started the way the input starts them: the detector gives the pair's combo,
// both cells get empty blocks, the dragged piece lies on the other one, and
// the board runs the combo's resolution.
#pragma once

#include <map>
#include <utility>

#include "../PieceBoardFixture.h"
#include "match3/combos/Combo.h"
#include "match3/pools/ComboPool.h"
#include "match3/pools/VFXTimingManager.h"

namespace match3_test {

class ComboTest : public ReusedBoardTest {
protected:
    using GameBoard = Cobbleton::Game::Common::GameBoard;
    using Cell = std::pair<int, int>;

    // Null when the pair is no combo (the test fails then).
    static Cobbleton::Game::Common::Combo* StartCombo(GameBoard& board, Cell dragged, Cell droppedOn) {
        using Cobbleton::Game::Common::Tile;
        Tile* a = PieceAt<Tile>(board, dragged.first, dragged.second);
        Tile* b = PieceAt<Tile>(board, droppedOn.first, droppedOn.second);
        engine::SceneObject* object = board.comboDetector.GetComboObject(board.comboPool.Get(), a, b);
        EXPECT_NE(object, nullptr) << "no combo for the pair";
        if (!object) return nullptr;
        board.CreateEmptyBlock(dragged.first, dragged.second);
        board.CreateEmptyBlock(droppedOn.first, droppedOn.second);
        a->GetObject().SetPosition(b->GetObject().Position());
        board.inputLocked = true;
        board.StartCombo(object);
        return object->GetComponent<Cobbleton::Game::Common::Combo>();
    }

    static Cobbleton::Game::Common::VFXTimingManager& Timing() {
        return *Cobbleton::Game::Common::VFXTimingManager::instance();
    }

    // Runs `seconds` frame by frame and notes, for every cell, the time (from
    // now) at which its object first changed: when the piece there exploded.
    static std::map<Cell, double> ExplosionTimes(const GameBoard& board, double seconds) {
        std::map<Cell, engine::SceneObject*> start;
        for (int y = 0; y < board.level->height; ++y)
            for (int x = 0; x < board.level->width; ++x) start[{x, y}] = board.GetTile(x, y);
        std::map<Cell, double> times;
        const int frames = static_cast<int>(seconds / FrameStep + 0.5);
        for (int frame = 1; frame <= frames; ++frame) {
            halvorn_test::RunFrames(1);
            for (const auto& [cell, object] : start)
                if (!times.contains(cell) && board.GetTile(cell.first, cell.second) != object)
                    times[cell] = frame * FrameStep;
        }
        return times;
    }

    // Runs frames until `done` holds, for at most `seconds` of game time;
    // answers whether it came. Cascades after a settle take as long as they take.
    template <class Predicate>
    static bool RunUntil(Predicate done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / FrameStep); ++frame) {
            if (done()) return true;
            halvorn_test::RunFrames(1);
        }
        return done();
    }

    // Objects of `pool` that are out and in use.
    static int ActiveIn(const Cobbleton::Core::ObjectPool* pool) {
        int n = 0;
        for (const auto* child : pool->Component::GetObject().Children()) n += child->ActiveSelf();
        return n;
    }
};

}  // namespace match3_test
