// Obstacles and blockers on small boards: each kind's layers and the hits
// that take them, protection of the piece below, the cherry apple freed by
// the last layer, jellies and cookies hit only by matches next to them, fixed
// blocks next to an explosion, chocolate that spreads after a quiet move and
// the count of goal pieces next to a group.
#include "match3/board/Obstacle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../PieceBoardFixture.h"
#include "engine/random/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"

using namespace Cobbleton::Game::Common;
using Cell = std::pair<int, int>;

namespace {

// Base of the parameterised fixtures below as well, which add WithParamInterface to it and so keep
// the board helpers and the chocolate count.
class Obstacles : public match3_test::PieceBoardTest {
protected:
    // Looks at the components of the objects lying on the board, so a chocolate that has left its
    // cell no longer counts, wherever its object is now. Null entries of the tile list are
    // skipped.
    static int Chocolates(const GameBoard& board) {
        int count = 0;
        for (auto* object : board.tiles)
            if (object && object->GetComponent<Chocolate>()) ++count;
        return count;
    }
};

// ---- What each kind lets its piece do ----------------------------------------------------------

struct KindCase {
    const char* name;
    // A factory, not an obstacle: ValuesIn copies the rows and a unique_ptr cannot be copied, so
    // the test makes its own obstacle from the row.
    std::function<std::unique_ptr<Obstacle>()> make;
    ObstacleType type;
    // The flags are separate answers. A chain, for instance, bars swapping and falling and
    // protects its piece, yet leaves it free to be part of a match; a jelly bars all of that.
    bool interactable, protects, stopsFalling, blocksMatch;
    int drawingOrder;
};

// The first constructor argument is the number of layers. The null instance means no scene object
// stands behind these obstacles, so the answers checked here must not need one.
const KindCase kKinds[] = {
    {"Honey", [] { return std::make_unique<Honey>(1, nullptr, 0, 0); }, ObstacleType::Honey, true, false, false, false,
     -1},
    {"Ice", [] { return std::make_unique<Ice>(1, nullptr, 0, 0); }, ObstacleType::Ice, false, false, false, false, 1},
    {"Syrup", [] { return std::make_unique<Syrup>(2, nullptr, 0, 0); }, ObstacleType::Syrup, true, false, false, false,
     -1},
    {"Chain", [] { return std::make_unique<Chain>(2, nullptr, 0, 0); }, ObstacleType::Chain, false, true, true, false,
     1},
    {"Jelly", [] { return std::make_unique<Jelly>(3, nullptr, 0, 0); }, ObstacleType::Jelly, false, true, true, true,
     1},
};

// Derives from the plain gtest class because no board is opened: the obstacles stand alone and
// IsSwappable is static.
class ObstacleKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ObstacleKinds, DecideWhatThePieceBelowMayDo) {
    const KindCase& c = GetParam();
    auto obstacle = c.make();
    EXPECT_EQ(obstacle->obstacleType, c.type);
    EXPECT_EQ(obstacle->IsInteractable(), c.interactable);
    EXPECT_EQ(obstacle->ProtectsUnderlyingItemFromExploding(), c.protects);
    EXPECT_EQ(obstacle->PreventsUnderlyingItemFromFalling(), c.stopsFalling);
    EXPECT_EQ(obstacle->PreventsUnderlyingElementFromBeingPartOfMatch(), c.blocksMatch);
    EXPECT_EQ(obstacle->GetRenderingSortingOrder(), c.drawingOrder);
    // The chain is the one kind with a wait. ObstacleLayers relies on the same 6 seconds when it
    // checks the chain's object just before and just after it goes back.
    EXPECT_FLOAT_EQ(obstacle->SecondsToWaitForAnimationToCompleteBeforeReturningToPool(),
                    c.type == ObstacleType::Chain ? 6.0f : 0.0f);

    Candy candy;
    // With a candy in the cell, the obstacle's IsInteractable alone decides: honey and syrup let
    // it be swapped, ice, chain and jelly do not.
    EXPECT_EQ(GameBoard::IsSwappable(&candy, obstacle.get()), c.interactable);
    EXPECT_TRUE(GameBoard::IsSwappable(&candy, nullptr));
    CherryApple apple;
    // A cherry apple is refused even with nothing covering it, and so is a cell without a piece.
    EXPECT_FALSE(GameBoard::IsSwappable(&apple, nullptr));
    EXPECT_FALSE(GameBoard::IsSwappable(nullptr, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleKinds, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

TEST_F(Obstacles, BoardQueriesAnswerPerCell) {
    // The cover puts honey on cell 0, a one-layer chain on cell 1 and a jelly of three on cell 2,
    // and leaves cell 3 bare. With a single row, index and x are the same number.
    GameBoard* board = OpenBoard({"bbbb"}, {"hlJ."});
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->ContainsObstacleThatProtectsUnderlyingItemFromExploding(0));
    EXPECT_TRUE(board->ContainsObstacleThatProtectsUnderlyingItemFromExploding(1));
    EXPECT_FALSE(board->ContainsObstacleThatPreventsUnderlyingItemFromFalling(0));
    EXPECT_TRUE(board->ContainsObstacleThatPreventsUnderlyingItemFromFalling(1));
    // The chain at (1, 0) protects and holds its piece, as checked above, but does not take it out
    // of matches; the jelly at (2, 0) does.
    EXPECT_FALSE(board->ObstacleAtCoordsPreventsMatch(1, 0));
    EXPECT_TRUE(board->ObstacleAtCoordsPreventsMatch(2, 0));
    EXPECT_TRUE(board->IndexContainsJelly(2));
    // Index 3 is on the board but has no obstacle, while -1 and 4 lie just outside its four cells.
    // All three must answer false instead of reading past the obstacle list.
    for (int idx : {3, -1, 4}) {
        EXPECT_FALSE(board->ContainsObstacleThatProtectsUnderlyingItemFromExploding(idx));
        EXPECT_FALSE(board->IndexContainsJelly(idx));
    }
    EXPECT_FALSE(board->ObstacleAtCoordsPreventsMatch(9, 9));
}

// ---- Layers and hits ---------------------------------------------------------------------------

enum class HitBy { PieceInCell, MatchNextDoor };

// One obstacle at (0, 0) and the hits it takes. layersAfter and pieceStays run in parallel, one
// entry per hit, and must have the same length because the test indexes both with the same
// counter.
struct LayerCase {
    const char* name;
    std::vector<std::string> rows, cover;
    // PieceInCell explodes the piece under the obstacle at (0, 0); MatchNextDoor explodes the one
    // at (1, 0) as a match and leaves the obstacle's cell alone.
    HitBy hit;
    ObstacleType type;
    std::vector<int> layersAfter;  // after each hit; 0 once the obstacle is gone
    std::vector<bool> pieceStays;  // whether the piece under it survived each hit
    const char* imageAfterFirst;   // the layer sprite after the first hit, or null
};

// The chain rows have one hit more than layers. ChainOfTwo goes 1, 0, 0: two hits take the links
// while the piece stays, and the third finds the piece bare and removes it. The obstacle's count
// must still be 1 after that extra hit.
const LayerCase kLayers[] = {
    {"Honey", {"bc"}, {"h."}, HitBy::PieceInCell, ObstacleType::Honey, {0}, {false}, nullptr},
    {"Ice", {"bc"}, {"i."}, HitBy::PieceInCell, ObstacleType::Ice, {0}, {false}, nullptr},
    {"SyrupOfTwo", {"bc"}, {"S."}, HitBy::PieceInCell, ObstacleType::Syrup, {1, 0}, {false, false}, "Game/Syrup1"},
    {"ChainOfOne", {"bc"}, {"l."}, HitBy::PieceInCell, ObstacleType::Chain, {0, 0}, {true, false}, nullptr},
    {"ChainOfTwo", {"bc"}, {"L."}, HitBy::PieceInCell, ObstacleType::Chain, {1, 0, 0}, {true, true, false}, nullptr},
    {"JellyOfThreeOverACherryApple",
     {"ab"},
     {"J."},
     HitBy::MatchNextDoor,
     ObstacleType::Jelly,
     {2, 1, 0},
     {true, true, false},
     "Game/Jelly2"},
};

class ObstacleLayers : public Obstacles, public testing::WithParamInterface<LayerCase> {};

TEST_P(ObstacleLayers, OneHitTakesOneLayerAndTheLastCountsTheObstacle) {
    const LayerCase& c = GetParam();
    GameBoard* board = OpenBoard(c.rows, c.cover);
    ASSERT_NE(board, nullptr);
    // Kept from before the first hit, because the board's obstacle entry is null once the last
    // layer is gone and the object could no longer be reached through it.
    engine::SceneObject* instance = board->obstacles[0]->instanceOfPrefab.Get();
    ASSERT_NE(instance, nullptr);
    for (std::size_t i = 0; i < c.layersAfter.size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        if (c.hit == HitBy::PieceInCell) {
            // Syrup does not protect, so the first of its two hits already removes the piece.
            // Without a new candy the second hit would find an empty cell and no piece to carry it
            // to the syrup.
            if (IsEmptyAt(*board, 0, 0)) PutCandy(*board, 0, 0);  // as a piece falling into the cell
            auto* piece = board->GetTile(0, 0);
            Hit(*board, 0, 0);
            // Compared with the piece read just before this hit, so a candy put in for the second
            // syrup hit is judged on its own and not against the first one.
            EXPECT_EQ(board->GetTile(0, 0) == piece, c.pieceStays[i]);
        } else {
            // The match removes the candy next to the jelly, so a new one is needed before the
            // next of the three hits.
            if (IsEmptyAt(*board, 1, 0)) PutCandy(*board, 1, 0);
            auto* piece = board->GetTile(0, 0);
            MatchHit(*board, 1, 0);
            EXPECT_EQ(board->GetTile(0, 0) == piece, c.pieceStays[i]);
        }
        // Read again after each hit, since the last layer destroys the obstacle and leaves null in
        // its entry.
        const Obstacle* obstacle = board->obstacles[0].get();
        if (c.layersAfter[i] > 0) {
            ASSERT_NE(obstacle, nullptr);
            EXPECT_EQ(obstacle->obstacleCount, c.layersAfter[i]);
            // Taking a layer is not yet collecting: a syrup going from 2 to 1 leaves the count at
            // 0, and going from 1 to 0 makes it 1.
            EXPECT_EQ(board->gameState->collectedObstacles[c.type], 0);
        } else {
            EXPECT_EQ(obstacle, nullptr);
            EXPECT_EQ(board->gameState->collectedObstacles[c.type], 1);
        }
        // The number in the sprite's name is the layers left: syrup of two shows Syrup1 after one
        // hit, jelly of three shows Jelly2. It is looked up as part of the name, so what surrounds
        // it does not matter.
        if (i == 0 && c.imageAfterFirst) {
            const std::string sprite = instance->GetComponent<engine::render::SpriteRenderer>()->sprite;
            EXPECT_NE(sprite.find(c.imageAfterFirst), std::string::npos) << sprite;
        }
    }
    // The freed cherry apple is collected with the last layer.
    const bool apple = c.rows[0][0] == 'a';
    // The apple is under the jelly in one row of the table; in the others this checks that no
    // apple is counted by mistake.
    EXPECT_EQ(board->gameState->collectedCherryApples, apple ? 1 : 0);
    if (apple) {
        EXPECT_TRUE(IsEmptyAt(*board, 0, 0));
    }
    // The obstacle's object goes back to its pool, a chain's after its breaking animation.
    if (c.type == ObstacleType::Chain) {
        // 5.9 seconds fall just short of the chain's 6 and the further 0.2 pass them, so the
        // object is seen both still breaking and gone.
        RunSeconds(5.9);
        EXPECT_TRUE(instance->ActiveSelf());
        RunSeconds(0.2);
    }
    // For the other kinds no time has been run here, so their objects must be inactive right after
    // the last hit.
    EXPECT_FALSE(instance->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleLayers, testing::ValuesIn(kLayers),
                         [](const testing::TestParamInfo<LayerCase>& param) { return std::string(param.param.name); });

TEST_F(Obstacles, JelliesAndCookiesAreHitByMatchesNextToThemNotByWaves) {
    GameBoard* board = OpenBoard({"bbKb"}, {"J..."});
    ASSERT_NE(board, nullptr);
    // This also empties the cell between jelly and cookie, which is why a candy is put back before
    // the match.
    Hit(*board, 1, 0);  // as a power-up's wave: neither neighbour is touched
    EXPECT_EQ(board->obstacles[0]->obstacleCount, 3);
    EXPECT_EQ(PieceAt<Cookie>(*board, 2, 0)->itemCount, 3);

    PutCandy(*board, 1, 0);
    MatchHit(*board, 1, 0);  // a match between them hits both
    EXPECT_EQ(board->obstacles[0]->obstacleCount, 2);
    EXPECT_EQ(PieceAt<Cookie>(*board, 2, 0)->itemCount, 2);
    // From the other side in the same move: one more layer of the cookie.
    MatchHit(*board, 3, 0);
    // The match at (3, 0) touches the cookie but not the jelly, which is three cells away. The
    // cookie has gone 3, 2, 1 and the jelly still has 2.
    EXPECT_EQ(PieceAt<Cookie>(*board, 2, 0)->itemCount, 1);
    EXPECT_EQ(board->gameState->collectedCookies, 0);
    PutCandy(*board, 1, 0);
    MatchHit(*board, 1, 0);
    EXPECT_TRUE(IsEmptyAt(*board, 2, 0));
    EXPECT_EQ(board->gameState->collectedCookies, 1);
    // The jelly was next to two of the three matches, so it went 3, 2, 1 and is still on the board
    // when the cookie is collected.
    EXPECT_EQ(board->obstacles[0]->obstacleCount, 1);
}

TEST_F(Obstacles, AJellyTouchedFromTwoSidesInOneMoveLosesTwoLayers) {
    GameBoard* board = OpenBoard({"bgb"}, {".J."});
    ASSERT_NE(board, nullptr);
    // Two separate explosions on either side of the jelly, with no new move between them: 3
    // becomes 2, then 1. A limit of one layer per move would leave 2 here.
    MatchHit(*board, 0, 0);
    MatchHit(*board, 2, 0);
    ASSERT_NE(board->obstacles[1], nullptr);
    EXPECT_EQ(board->obstacles[1]->obstacleCount, 1);
    EXPECT_NE(PieceAt<Candy>(*board, 1, 0), nullptr);
}

// ---- Fixed blocks ------------------------------------------------------------------------------

struct BlockCase {
    const char* name;
    std::string row;
    // Passed as the first argument of Explode. The two marshmallow rows differ in nothing else,
    // which shows that this flag alone spares the block.
    bool powerupInMove;
    bool destroyed;
    SpecialBlockType type;
};

const BlockCase kBlocks[] = {
    {"MarshmallowNextToAMatch", "bM", false, true, SpecialBlockType::Marshmallow},
    {"MarshmallowInAMoveWithAPowerup", "bM", true, false, SpecialBlockType::Marshmallow},
    {"ChocolateNextToAMatch", "bC", false, true, SpecialBlockType::Chocolate},
    {"UnbreakableNextToAMatch", "bU", false, false, SpecialBlockType::Unbreakable},
};

class FixedBlocks : public Obstacles, public testing::WithParamInterface<BlockCase> {};

TEST_P(FixedBlocks, GoWhenAPieceNextToThemExplodesOutsideAPowerupMove) {
    const BlockCase& c = GetParam();
    GameBoard* board = OpenBoard({c.row});
    ASSERT_NE(board, nullptr);
    // Held before the explosion: once the block is destroyed its cell holds an empty block, and
    // GetTile would no longer give the object whose state is checked.
    auto* block = board->GetTile(1, 0);
    PieceAt<Tile>(*board, 0, 0)->Explode(c.powerupInMove, false, false, true, true, 0, 1.0f, 1);
    EXPECT_EQ(IsEmptyAt(*board, 1, 0), c.destroyed);
    EXPECT_EQ(block->ActiveSelf(), !c.destroyed);
    EXPECT_EQ(board->gameState->collectedSpecialBlocks[c.type], c.destroyed ? 1 : 0);
    // Set by a destroyed chocolate and not by a destroyed marshmallow. ExpandChocolate reads this
    // flag and does not spread while it is set.
    EXPECT_EQ(board->explodedChocolate, c.destroyed && c.type == SpecialBlockType::Chocolate);
    // A plain explosion also settles whether any chocolate is left.
    EXPECT_EQ(board->gameState->destroyedAllChocolates, !c.powerupInMove);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FixedBlocks, testing::ValuesIn(kBlocks),
                         [](const testing::TestParamInfo<BlockCase>& param) { return std::string(param.param.name); });

TEST_F(Obstacles, ABlockHitDirectlyIsCountedOnce) {
    GameBoard* board = OpenBoard({"MM"});
    ASSERT_NE(board, nullptr);
    // Both blocks go in one hit and each is next to the other, so the second explosion could come
    // back to the first. Counting that again would give more than 2.
    Hit(*board, 0, 0);
    // The block itself and its neighbouring marshmallow, each counted once.
    EXPECT_EQ(board->gameState->collectedSpecialBlocks[SpecialBlockType::Marshmallow], 2);
    EXPECT_TRUE(IsEmptyAt(*board, 0, 0));
    EXPECT_TRUE(IsEmptyAt(*board, 1, 0));
    // The board has two cells, so exactly two empty blocks may be active. A block exploded twice
    // could take a second one from the pool for the same cell and leave the first on screen.
    int activeEmpty = 0;
    for (auto* object : board->tilePool->GetEmptyTilePool()->Component::GetObject().Children())
        if (object->ActiveSelf()) ++activeEmpty;
    EXPECT_EQ(activeEmpty, 2);  // no stray empty block left on screen
}

TEST_F(Obstacles, TheChocolateGoalIsMetWhenARocketTakesTheLastChocolate) {
    GameBoard* board = OpenBoard({"HcC", "ccC"}, {}, "[" + Goal("DestroyAllChocolateGoal", "") + "]");
    ASSERT_NE(board, nullptr);
    // A rocket of a move with a power-up in it, as the resolution sets it off:
    // fixed blocks next to its explosions are left alone.
    PieceAt<Tile>(*board, 0, 0)->Explode(true, false, false, true, false, 0, 1.0f, 1);
    // The rocket's row takes the chocolate at (2, 0). The one at (2, 1) touches it but stays,
    // because the first argument marks a move with a power-up.
    EXPECT_EQ(Chocolates(*board), 1);
    EXPECT_FALSE(board->gameState->destroyedAllChocolates);
    // Now the remaining chocolate is exploded itself, with the same flag. The flag spares
    // neighbours, not the piece that is hit, and the goal must be settled on this path too.
    PieceAt<Tile>(*board, 2, 1)->Explode(true, false, false, true, false, 0, 1.0f, 1);
    EXPECT_EQ(Chocolates(*board), 0);
    EXPECT_EQ(board->gameState->collectedSpecialBlocks[SpecialBlockType::Chocolate], 2);
    EXPECT_TRUE(board->gameState->destroyedAllChocolates);
}

// ---- Chocolate spreading -----------------------------------------------------------------------

TEST_F(Obstacles, ChocolateTakesOneNeighbourAfterAMoveWithoutAChocolateDestroyed) {
    engine::Random::SeedForTests(5);
    GameBoard* board = OpenBoard({"ccc", "cCc", "ccc"});
    ASSERT_NE(board, nullptr);
    // The centre chocolate is at (1, 1), so (0, 1) is the candy to its left. It is kept to check
    // that its object is switched off and not left behind under the new chocolate.
    auto* taken = board->GetTile(0, 1);
    board->ExpandChocolate();
    EXPECT_EQ(Chocolates(*board), 2);
    EXPECT_NE(PieceAt<Chocolate>(*board, 0, 1), nullptr);  // its first neighbour, to the left
    EXPECT_FALSE(taken->ActiveSelf());
    // Two chocolates are on the board now, yet one more cell is taken, not two: the spread is one
    // per call, however many chocolates there are.
    board->ExpandChocolate();
    EXPECT_EQ(Chocolates(*board), 3);

    // Set by hand in place of a destroyed chocolate; the same call that spread twice above must
    // now leave the count at 3.
    board->explodedChocolate = true;
    board->ExpandChocolate();
    EXPECT_EQ(Chocolates(*board), 3);
}

TEST_F(Obstacles, AMoveThatDestroysAChocolateStopsTheSpreading) {
    GameBoard* board = OpenBoard({"bCcC", "cccc"});
    ASSERT_NE(board, nullptr);
    // Takes the chocolate at (1, 0). The one at (3, 0) still has candies beside it, so it is the
    // flag and not a lack of room that keeps the count at 1 afterwards.
    MatchHit(*board, 0, 0);
    EXPECT_TRUE(board->explodedChocolate);
    board->ExpandChocolate();
    EXPECT_EQ(Chocolates(*board), 1);
}

TEST_F(Obstacles, ChocolateSpreadsNeitherIntoHolesNorOverBlocks) {
    // The chocolate at (1, 1) has a hole on one side and marshmallows or an unbreakable block on
    // the other three. The candies of the last row are two cells away, out of its reach.
    GameBoard* board = OpenBoard({"#M#", "#CM", "#U#", "ccc"});
    ASSERT_NE(board, nullptr);
    board->ExpandChocolate();
    EXPECT_EQ(Chocolates(*board), 1);
}

// ---- Goal pieces next to a group ---------------------------------------------------------------

struct CountCase {
    const char* name;
    std::vector<std::string> rows, cover;
    std::string goals;
    // Cells as x, y. The group need not be a valid match; its cells are just the places whose
    // neighbours are looked at.
    std::vector<Cell> group;
    int count;
};

// The amount of 5 is above the highest count in the table, so the goal is still open in each case.
const std::string kCookieGoal = R"([{"$type": "Cobbleton.Game.Common.CollectCookieGoal", "amount": 5}])";
const std::string kAppleGoal = R"([{"$type": "Cobbleton.Game.Common.CollectCherryAppleGoal", "amount": 5}])";

// In the fifth case the cookie at (0, 1) touches both (0, 0) and (1, 1) of the group and still
// counts as 1. A single jelly layer hides a cookie from the count but not a cherry apple, which
// that layer's removal would collect.
const CountCase kCounts[] = {
    {"CookiesOnBothSides", {"kbk"}, {}, kCookieGoal, {{1, 0}}, 2},
    {"CookiesWithoutTheirGoal", {"kbk"}, {}, "[]", {{1, 0}}, 0},
    {"ACookieOfSeveralLayersIsNotYetAGoalPiece", {"Kbk"}, {}, kCookieGoal, {{1, 0}}, 1},
    {"ACookieUnderJellyIsNot", {"kbk"}, {"j.."}, kCookieGoal, {{1, 0}}, 1},
    {"ACellNextToTwoOfTheGroupCountsOnce", {"bc", "kb"}, {}, kCookieGoal, {{0, 0}, {1, 1}}, 1},
    {"ACherryAppleUnderItsLastJellyLayer", {"ab"}, {"j."}, kAppleGoal, {{1, 0}}, 1},
    {"ACherryAppleUnderThreeLayers", {"ab"}, {"J."}, kAppleGoal, {{1, 0}}, 0},
};

class GoalPiecesNextToAGroup : public Obstacles, public testing::WithParamInterface<CountCase> {};

TEST_P(GoalPiecesNextToAGroup, AreCountedOncePerCell) {
    const CountCase& c = GetParam();
    GameBoard* board = OpenBoard(c.rows, c.cover, c.goals);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->CountAdjacentSpecialTilesToReachGoal(c.group), c.count);
    // The same group given as board objects instead of cells; both overloads must agree.
    std::vector<GameBoard::TileObject> objects;
    for (auto [x, y] : c.group) objects.push_back(board->GetTile(x, y));
    EXPECT_EQ(board->CountAdjacentSpecialTilesToReachGoal(objects), c.count);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, GoalPiecesNextToAGroup, testing::ValuesIn(kCounts),
                         [](const testing::TestParamInfo<CountCase>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

TEST_F(Obstacles, AChainsLinksBreakOneAHitAndComeBackWholeFromThePool) {
    GameBoard* board = OpenBoard({"bc"}, {"L."});
    ASSERT_NE(board, nullptr);
    engine::SceneObject* chain = board->obstacles[0]->instanceOfPrefab.Get();
    // Looks the link up by name on each call, so the same lambda serves before the hits, after
    // them and for the reused chain.
    auto link = [&](const char* name) { return chain->FindChild(name)->GetComponent<engine::ui::Animator>(); };
    Hit(*board, 0, 0);
    RunSeconds(0.1);
    // The links break from the highest number down: a chain of two loses ChainLink2 first and
    // keeps ChainLink1 for its last layer. The short run before this gives the animator time to
    // enter the state.
    EXPECT_EQ(link("ChainLink2")->CurrentStateName(), "Broken");
    EXPECT_NE(link("ChainLink1")->CurrentStateName(), "Broken");
    Hit(*board, 0, 0);
    RunSeconds(0.1);
    EXPECT_EQ(link("ChainLink1")->CurrentStateName(), "Broken");

    // The same object as a new two-layer chain: both links whole and drawn.
    Chain again(2, chain, 1, 0);
    // Both links were broken by the hits above, so each has to be reset in full: animator state,
    // opacity and active flag. One left out would show a new chain with a missing link.
    for (const char* name : {"ChainLink1", "ChainLink2"}) {
        EXPECT_EQ(link(name)->CurrentStateName(), "Whole") << name;
        EXPECT_FLOAT_EQ(chain->FindChild(name)->GetComponent<engine::render::SpriteRenderer>()->color.a, 1.0f);
        EXPECT_TRUE(chain->FindChild(name)->ActiveSelf());
    }
}

}  // namespace
