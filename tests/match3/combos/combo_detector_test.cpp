// The combo detector: every pair of its table gives its combo from its own
// pool in either order, with both pieces and the combo's object set; any
// other pair is an ordinary swap.
#include <gtest/gtest.h>

#include "ComboFixture.h"
#include "match3/combos/ColorBombCombo.h"
#include "match3/combos/TwoAirplaneCombo.h"
#include "match3/combos/TwoColorBombCombo.h"
#include "match3/combos/TwoUniversalBombCombo.h"
#include "match3/combos/TwoUniversalRocketCombo.h"
#include "match3/combos/UniversalBombWithUniversalRocketCombo.h"

using namespace Cobbleton::Game::Common;

namespace {

// One row per pair, run in both orders. The name goes into the trace, so a failure tells which row
// and order broke.
struct DetectorCase {
    const char* name;
    std::string pair;  // the two pieces, side by side
    // A pointer to a member, because the table is built before a board exists. The test applies it
    // to the pool set of the board it has just made.
    ComboPool::Pool ComboPool::*pool;
    bool (*isKind)(const Combo&);
};

// Accepts T and anything derived from it: dynamic_cast yields null when the object is of another
// kind.
template <class T>
bool Is(const Combo& combo) {
    return dynamic_cast<const T*>(&combo) != nullptr;
}

// Exact kinds: each colour-bomb variant is also a ColorBombCombo.
template <class T>
bool IsExactly(const Combo& combo) {
    // typeid on a reference to a polymorphic object gives its run-time type, so a class derived
    // from T fails here although Is<T> would accept it.
    return typeid(combo) == typeid(T);
}

const DetectorCase kCombos[] = {
    {"TwoColourBombs", "XX", &ComboPool::twoColorBombCombo, IsExactly<TwoColorBombCombo>},
    {"ColourBombAndBomb", "XB", &ComboPool::colorBombWithUniversalBombCombo,
     IsExactly<ColorBombWithUniversalBombCombo>},
    {"ColourBombAndHorizontalRocket", "XH", &ComboPool::colorBombWithUniversalRocketCombo,
     IsExactly<ColorBombWithUniversalRocketCombo>},
    {"ColourBombAndVerticalRocket", "XV", &ComboPool::colorBombWithUniversalRocketCombo,
     IsExactly<ColorBombWithUniversalRocketCombo>},
    {"ColourBombAndAirplane", "XA", &ComboPool::colorBombWithAirplaneCombo, IsExactly<ColorBombWithAirplaneCombo>},
    {"ColourBombAndCandy", "Xr", &ComboPool::colorBombWithCandyCombo, IsExactly<ColorBombWithCandyCombo>},
    {"TwoBombs", "BB", &ComboPool::twoUniversalBombCombo, Is<TwoUniversalBombCombo>},
    {"BombAndRocket", "BV", &ComboPool::universalBombWithUniversalRocketCombo,
     Is<UniversalBombWithUniversalRocketCombo>},
    {"TwoRockets", "HV", &ComboPool::twoUniversalRocketCombo, Is<TwoUniversalRocketCombo>},
    {"TwoRocketsOfOneDirection", "HH", &ComboPool::twoUniversalRocketCombo, Is<TwoUniversalRocketCombo>},
    {"TwoAirplanes", "AA", &ComboPool::twoAirplaneCombo, Is<TwoAirplaneCombo>},
    {"AirplaneAndRocket", "AH", &ComboPool::airplaneWithUniversalRocketCombo, Is<AirplaneWithUniversalRocketCombo>},
    // The same combo as a bomb and a rocket.
    {"BombAndAirplane", "BA", &ComboPool::universalBombWithUniversalRocketCombo,
     Is<UniversalBombWithUniversalRocketCombo>},
};

class Detector : public match3_test::ComboTest {};

TEST_F(Detector, EveryPairOfTheTableGivesItsComboInEitherOrder) {
    for (const DetectorCase& c : kCombos) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? " reversed" : ""));
            // A fresh board for every order, so the pieces and pool counts of one run can't affect
            // the next.
            GameBoard* b = Board({c.pair});
            ASSERT_NE(b, nullptr);
            Tile* first = PieceAt<Tile>(*b, 0, 0);
            Tile* second = PieceAt<Tile>(*b, 1, 0);
            // Reversing swaps the roles and leaves the board alone: for "XB" the X stays at (0, 0)
            // and is the dropped-on piece in the second run.
            Tile* dragged = swapped ? second : first;
            Tile* droppedOn = swapped ? first : second;
            Cobbleton::Core::ObjectPool* pool = ((*b->comboPool).*(c.pool)).Get();
            ASSERT_NE(pool, nullptr);
            // Counted before the call, so the check below measures the one object taken, whatever
            // was active already.
            const int before = ActiveIn(pool);

            engine::SceneObject* object = b->comboDetector.GetComboObject(b->comboPool.Get(), dragged, droppedOn);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->GetComponent<Cobbleton::Core::PooledObject>()->pool.Get(), pool);
            EXPECT_EQ(ActiveIn(pool), before + 1);
            auto* combo = object->GetComponent<Combo>();
            ASSERT_NE(combo, nullptr);
            EXPECT_TRUE(c.isKind(*combo));
            // The kind of combo ignores the order but these fields don't: tileA is the dragged
            // piece and tileB the one it was dropped on.
            EXPECT_EQ(combo->tileA, dragged);
            EXPECT_EQ(combo->tileB, droppedOn);
            EXPECT_EQ(combo->comboObject.Get(), object);
            pool->ReturnObject(object);
        }
    }
}

TEST_F(Detector, AnyOtherPairIsNoComboAndTakesNothingFromThePools) {
    // Plain candies, a power-up with a candy, and pieces that are no power-ups.
    const std::string kPairs[] = {"rb", "rr", "Hr", "Br", "Ar", "Xh", "XK", "Bh", "AK", "XU", "HM"};
    for (const std::string& pair : kPairs) {
        SCOPED_TRACE(pair);
        GameBoard* b = Board({pair});
        ASSERT_NE(b, nullptr);
        for (bool swapped : {false, true}) {
            // Both orders run on the same board, since a refused pair must leave it as it was.
            Tile* a = PieceAt<Tile>(*b, swapped ? 1 : 0, 0);
            Tile* c = PieceAt<Tile>(*b, swapped ? 0 : 1, 0);
            EXPECT_EQ(b->comboDetector.GetComboObject(b->comboPool.Get(), a, c), nullptr);
        }
        // Goes two levels down: the children of the pool object are holders, and their children
        // are the instances. An active one would mean that a refused pair had still taken an
        // object.
        for (auto* holder : b->comboPool->GetObject().Children())
            for (auto* instance : holder->Children()) EXPECT_FALSE(instance->ActiveSelf()) << holder->Name();
    }
    // No piece on either side.
    GameBoard* b = Board({"Xc"});
    // The dragged side is null while the other is the colour bomb at (0, 0), so a piece that
    // combines with candies still gives null when it has no partner.
    EXPECT_EQ(b->comboDetector.GetComboObject(b->comboPool.Get(), nullptr, PieceAt<Tile>(*b, 0, 0)), nullptr);
}

}  // namespace
