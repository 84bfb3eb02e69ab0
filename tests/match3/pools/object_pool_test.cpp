// Pools: take and return order, growth when dry, the reset that sends every
// instance home, the timed return of effects, the holders' lookups and the
// one timing settings object per scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "../Match3TestSupport.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "match3/pools/AutoKillPooled.h"
#include "match3/pools/FxPool.h"
#include "match3/pools/ObjectPool.h"
#include "match3/pools/TilePool.h"
#include "match3/pools/VFXTimingManager.h"

using namespace Cobbleton::Game::Common;
using Cobbleton::Core::AutoKillPooled;
using Cobbleton::Core::ObjectPool;
using Cobbleton::Core::PooledObject;
using engine::SceneObject;

namespace {

// Counts the enable and disable callbacks an instance gets.
struct Switches : engine::Component {
    // The counts only grow, so a test reads them before a step and compares the difference.
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// No test adds this component in code; it arrives on the instances through the template data,
// which can only name a type that has been registered.
ENGINE_REGISTER_TYPES { engine::RegisterComponent<Switches>("Match3Test.Switches"); }

class PoolTest : public match3_test::ContentFolderTest {
protected:
    PoolTest() : ContentFolderTest("tests/match3/data/content") {}

    // Path and size are set after AddComponent, so the pool must not read them while it is being
    // created. With the default size of 0 the list stays empty and the first GetObject has to
    // build an instance.
    static ObjectPool* MakePool(const char* name, const char* templatePath, int size = 0) {
        auto* pool = SceneObject::Create(name)->AddComponent<ObjectPool>();
        pool->prefab.path = templatePath;
        pool->initialSize = size;
        return pool;
    }
    // ObjectPool's own GetObject takes an instance and hides the one from Component. The qualified
    // call reaches the scene object that carries the pool; without it this helper would take from
    // the pool instead.
    static SceneObject& Owner(ObjectPool* pool) { return pool->Component::GetObject(); }
};

}  // namespace

TEST_F(PoolTest, InitializeFillsInactiveAndTakesLastReturnedFirst) {
    ObjectPool* pool = MakePool("Candies", "templates/PoolTest/Piece", 3);
    EXPECT_EQ(Owner(pool).ChildCount(), 0u) << "a pool does nothing when created";
    pool->Initialize();
    ASSERT_EQ(pool->instances.size(), 3u);
    // Every idle instance is inactive, sits under the pool's object and points back to its pool,
    // which is how it can find its way home later.
    for (auto& instance : pool->instances) {
        EXPECT_FALSE(instance->ActiveSelf());
        EXPECT_EQ(instance->Parent(), &Owner(pool));
        EXPECT_EQ(instance->GetComponent<PooledObject>()->pool.Get(), pool);
    }
    // Read before the take, because taking removes the last entry from the list.
    SceneObject* top = pool->instances.back().Get();
    auto* switches = top->GetComponent<Switches>();
    // Filling the pool may already have fired callbacks, so the checks compare against these
    // readings and not against zero.
    const int enables = switches->enables, disables = switches->disables;
    SceneObject* taken = pool->GetObject();
    EXPECT_EQ(taken, top);
    EXPECT_TRUE(taken->ActiveSelf());
    EXPECT_EQ(switches->enables, enables + 1) << "taking enables the instance";

    // Going back in the order taken, second leaves second at the end of the list, so the next two
    // takes give second and then taken.
    SceneObject* second = pool->GetObject();
    pool->ReturnObject(taken);
    pool->ReturnObject(second);
    EXPECT_EQ(switches->disables, disables + 1) << "returning disables it";
    EXPECT_EQ(pool->GetObject(), second) << "the last returned is taken first";
    EXPECT_EQ(pool->GetObject(), taken);
}

TEST_F(PoolTest, DryPoolGrowsByOneAndKeepsItAndDoubleReturnKeepsOneEntry) {
    // Initialize is not called here, so the take below finds no entry and must instantiate.
    ObjectPool* pool = MakePool("Candies", "templates/PoolTest/Piece");
    SceneObject* made = pool->GetObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), &Owner(pool));
    EXPECT_TRUE(made->ActiveSelf());
    pool->ReturnObject(made);
    // A duplicate entry would let two later takes hand the same object to two users at once.
    pool->ReturnObject(made);
    EXPECT_EQ(pool->instances.size(), 1u);
    EXPECT_EQ(pool->GetObject(), made);
    // Still one child after two takes: the second reused the returned instance and built nothing
    // new.
    EXPECT_EQ(Owner(pool).ChildCount(), 1u);
}

TEST_F(PoolTest, ResetSendsEachActiveInstanceToItsOwnPool) {
    ObjectPool* pieces = MakePool("Pieces", "templates/PoolTest/Piece");
    ObjectPool* effects = MakePool("Effects", "templates/PoolTest/Effect");
    SceneObject* piece = pieces->GetObject();
    // One piece stays out and one is already home when the reset comes, so the reset must add the
    // first without entering the second twice.
    SceneObject* idle = pieces->GetObject();
    pieces->ReturnObject(idle);
    // A spawn effect rides on its piece, under the piece pool's object.
    SceneObject* effect = effects->GetObject();
    // The effect is now a descendant of the piece pool's object, so its place in the tree no
    // longer tells which pool it belongs to.
    effect->SetParent(piece);

    pieces->Reset();
    EXPECT_FALSE(piece->ActiveSelf());
    EXPECT_FALSE(effect->ActiveSelf());
    // The two entries are piece and idle. The three takes at the end use up both and then make the
    // pool grow once.
    ASSERT_EQ(pieces->instances.size(), 2u);
    EXPECT_EQ(effects->instances.size(), 1u);
    EXPECT_EQ(effects->instances[0].Get(), effect);
    for (auto& entry : pieces->instances) EXPECT_NE(entry.Get(), effect);
    // What the piece pool hands out next is always a piece.
    for (int i = 0; i < 3; ++i) EXPECT_NE(pieces->GetObject(), effect);
}

TEST_F(PoolTest, AutoKillReturnsAfterItsTimeOnScaledTime) {
    ObjectPool* effects = MakePool("Effects", "templates/PoolTest/Effect");
    SceneObject* effect = effects->GetObject();
    auto* kill = effect->GetComponent<AutoKillPooled>();
    EXPECT_FLOAT_EQ(kill->time, 2.0f);
    halvorn_test::RunFrames(1);  // its first frame finds the pool
    // The loop's virtual clock steps 1/30 s per frame; at half speed 2 s take 120 frames.
    engine::Time::SetTimeScale(0.5);
    // 110 frames at half speed make about 1.83 s, still short of 2 s; the 15 further frames bring
    // it to about 2.08 s.
    halvorn_test::RunFrames(110);
    EXPECT_TRUE(effect->ActiveSelf());
    halvorn_test::RunFrames(15);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(effects->instances.size(), 1u);
    // The time scale is global, so it goes back to 1 for the second round here and for the tests
    // that follow.
    engine::Time::SetTimeScale(1.0);

    // Taken again, it counts from zero.
    EXPECT_EQ(effects->GetObject(), effect);
    // The first round ended past 2 s; a total carried over would send the effect home almost at
    // once. From zero, 30 frames are 1 s and 65 are about 2.17 s.
    EXPECT_EQ(kill->accTime, 0.0f);
    halvorn_test::RunFrames(30);
    EXPECT_TRUE(effect->ActiveSelf());
    halvorn_test::RunFrames(35);
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(PoolTest, HolderLookupsByColourAndKind) {
    auto* root = SceneObject::Create("Pools");
    // The lookups are compared by pointer alone, so these pools need no template and are never
    // filled.
    auto pool = [&](const char* name) { return SceneObject::Create(name, root)->AddComponent<ObjectPool>(); };
    ObjectPool* red = pool("Red");
    ObjectPool* chocolate = pool("Chocolate");
    ObjectPool* watermelon = pool("Watermelon");
    ObjectPool* vertical = pool("Vertical");
    ObjectPool* chain = pool("Chain");
    ObjectPool* jellyFx = pool("JellyFx");
    ObjectPool* marshmallowFx = pool("MarshmallowFx");

    // Fields are scene data, set before the holder wakes.
    auto holderObject = SceneObject::CreateTemplateRoot("Holders");
    auto* tiles = holderObject->AddComponent<TilePool>();
    tiles->redCandyPool = red;
    tiles->chocolatePool = chocolate;
    tiles->watermelonPool = watermelon;
    tiles->verticalUniversalRocketPool = vertical;
    tiles->chainPool = chain;
    auto* fx = holderObject->AddComponent<FxPool>();
    fx->jellyExplosion = jellyFx;
    fx->marshmallowExplosion = marshmallowFx;
    SceneObject* placed = engine::Instantiate(*holderObject);
    // Instantiate makes a copy, so both pointers move from the template's components to the placed
    // ones. The copy still refers to the same pools, which lie outside the template.
    tiles = placed->GetComponent<TilePool>();
    fx = placed->GetComponent<FxPool>();

    EXPECT_EQ(tiles->GetCandyPool(CandyColor::Red), red);
    // A colour whose field was left unset gives null.
    EXPECT_EQ(tiles->GetCandyPool(CandyColor::Blue), nullptr);
    EXPECT_EQ(tiles->GetSpecialBlockPool(SpecialBlockType::Chocolate), chocolate);
    EXPECT_EQ(tiles->GetCollectablePool(CollectableType::Watermelon), watermelon);
    EXPECT_EQ(tiles->GetUniversalRocketPool(UniversalRocketDirection::Vertical), vertical);
    EXPECT_EQ(tiles->GetObstaclePool(ObstacleType::Chain), chain);
    EXPECT_EQ(fx->GetObstacleExplosion(ObstacleType::Jelly), jellyFx);
    // Chain gives null here with no error line expected, while GetObstacleFxPool below must log
    // one for the same type.
    EXPECT_EQ(fx->GetObstacleExplosion(ObstacleType::Chain), nullptr);
    EXPECT_EQ(fx->GetSpecialBlockExplosion(SpecialBlockType::Marshmallow), marshmallowFx);
    EXPECT_EQ(fx->GetSpecialBlockExplosion(SpecialBlockType::Unbreakable), nullptr);
    EXPECT_EQ(fx->GetObstacleFxPool(ObstacleType::Jelly), jellyFx);

    // One lookup that must fail: tilePool picks the holder to ask, and line is the error text
    // expected from it.
    struct Unhandled {
        bool tilePool;
        ObstacleType type;
        const char* line;
    };
    for (const Unhandled& row :
         {Unhandled{false, ObstacleType::Chain, "You need to handle the ObstacleType Chain"},
          Unhandled{false, ObstacleType::None, "You need to handle the ObstacleType None"},
          Unhandled{true, ObstacleType::None, "You need to handle the ObstacleType None"},
          Unhandled{true, static_cast<ObstacleType>(9), "You need to handle the ObstacleType 9"}}) {
        // Announced before the lookup, since the error is logged during that call.
        halvorn_test::ExpectError(row.line);
        EXPECT_EQ(row.tilePool ? tiles->GetObstaclePool(row.type) : fx->GetObstacleFxPool(row.type), nullptr);
    }
}

TEST(VFXTimingManagerTest, DefaultsAndASecondCopyDestroysItself) {
    auto* first = SceneObject::Create("Timings")->AddComponent<VFXTimingManager>();
    EXPECT_EQ(VFXTimingManager::instance(), first);
    EXPECT_FLOAT_EQ(first->delayBetweenTileDrops, 0.075f);
    EXPECT_FLOAT_EQ(first->endGamePopupDelay, 0.75f);
    EXPECT_EQ(first->easeTypeToFullDistortion, EaseType::EaseOutQuint);
    // The number is checked besides the name, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(first->easeTypeToFullDistortion), 12);
    EXPECT_EQ(first->mergeEaseType, EaseType::Linear);
    EXPECT_EQ(first->numberOfPowerupsToExplodeAtOneTime, 3);
    EXPECT_TRUE(first->explodePropagationDelay.empty());
    // Read back through instance() once the second copy is gone, this shows that the first one's
    // settings survived.
    first->delayBeforeCrush = 0.5f;

    auto* secondObject = SceneObject::Create("Timings 2");
    secondObject->AddComponent<VFXTimingManager>();
    // The whole object goes, not just the component, and it does so without a frame being run.
    EXPECT_FALSE(secondObject->IsAlive());
    EXPECT_EQ(VFXTimingManager::instance(), first);
    EXPECT_FLOAT_EQ(VFXTimingManager::instance()->delayBeforeCrush, 0.5f);

    // Destroying the holder must clear the static pointer, or later callers would reach a dead
    // component.
    engine::Destroy(&first->GetObject());
    EXPECT_EQ(VFXTimingManager::instance(), nullptr);
}
