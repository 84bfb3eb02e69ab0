// Goal icons on the virtual clock: the flight from the piece's cell through
// its hover to its goal on the HUD, which counts when the last icon lands; a
// target that moves is followed, one that goes away ends the flight with its
// completion; a start off the screen is clamped onto it; the scene keeps its
// first doober manager; and the curves the doober template names.
#include <gtest/gtest.h>

#include "DooberFixture.h"
#include "engine/random/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "match3/doobers/DooberManager.h"

using namespace Cobbleton::Game::Common;

namespace {

class DooberFlight : public match3_test::DooberTest {};

}  // namespace

TEST_F(DooberFlight, AnIconRisesFromItsCellHoversAndLandsOnItsGoalWhichThenCounts) {
    engine::Random::SeedForTests(4);
    board = OpenBoard({"rgb", "gbr", "brg"}, {}, "[" + CandyGoal("Red", 3) + "]");
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    ASSERT_EQ(board->gameUi->goalUiElements.size(), 1u);
    EXPECT_EQ(Shown(0), "3");

    MatchHit(*board, 0, 0);
    EXPECT_EQ(board->gameUi->dooberCount, 1);
    EXPECT_EQ(board->gameState->CollectedCandies(CandyColor::Red), 1);
    // The piece goes on with its own explosion; the icon carries its picture.
    EXPECT_TRUE(IsEmptyAt(*board, 0, 0));
    ASSERT_EQ(Flying().size(), 1u);
    Doober& doober = *Flying().front();
    ASSERT_NE(doober.image->CurrentSprite(), nullptr);
    EXPECT_EQ(doober.image->CurrentSprite()->name, "RedCandy");

    halvorn_test::RunFrames(1);
    const engine::Vector3 start = WorldToDooberScreen(board->tilePositions[0]);
    EXPECT_LT(Distance(doober.ScreenPosition(), start), 0.5f);

    // The hover ends near a point 40 to 80 above the cell and up to 50 either side.
    RunSeconds(doober.hoverTime - 2 * FrameStep);
    const engine::Vector3 hover = doober.ScreenPosition();
    EXPECT_GE(hover.y - start.y, 39.0f);
    EXPECT_LE(hover.y - start.y, 80.5f);
    EXPECT_LE(std::abs(hover.x - start.x), 50.5f);
    EXPECT_EQ(Shown(0), "3");

    // Halfway through the travel the goal moves; the icon follows it.
    RunSeconds(doober.travelTime / 2);
    auto* group = board->gameUi->goalGroup->GetComponent<engine::ui::RectTransform>();
    group->anchoredPosition.y -= 600;
    halvorn_test::RunFrames(1);
    const engine::Vector3 target = UiElementScreenPosition(Element(0).GetObject());
    engine::Vector3 last = doober.ScreenPosition();
    int frames = 0;
    while (board->gameUi->dooberCount > 0 && frames++ < 64) {
        last = doober.ScreenPosition();
        halvorn_test::RunFrames(1);
    }
    EXPECT_EQ(board->gameUi->dooberCount, 0);
    // Where the easing left it on its last frame: close, not snapped on.
    EXPECT_LT(Distance(last, target), 0.15f * Distance(hover, target));
    EXPECT_GT(Distance(last, target), 0.0f);
    EXPECT_EQ(Shown(0), "2");
    EXPECT_FALSE(doober.GetObject().ActiveSelf());
    EXPECT_TRUE(Flying().empty());
}

TEST_F(DooberFlight, TheCounterChangesOnceWhenTheLastOfThreeLands) {
    engine::Random::SeedForTests(6);
    board = OpenBoard({"rrr", "gbg", "bgb", "gbr"}, {}, "[" + CandyGoal("Red", 4) + "]");
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    for (int x = 0; x < 3; ++x) PieceAt<Tile>(*board, x, 0)->Explode(false, true, false, true, true, 0.1f * x, 1.0f, 1);
    EXPECT_EQ(board->gameUi->dooberCount, 3);
    std::vector<int> countsSeen;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 2 * 64 && board->gameUi->dooberCount > 0; ++frame) {
        halvorn_test::RunFrames(1);
        if (countsSeen.empty() || countsSeen.back() != board->gameUi->dooberCount) {
            countsSeen.push_back(board->gameUi->dooberCount);
            shown.push_back(Shown(0));
        }
    }
    EXPECT_EQ(countsSeen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "4", "4", "1"}));

    // Once the goal is met a red piece sends no icon and the HUD shows it at once.
    board->gameState->AddCandy(CandyColor::Red);
    PutCandy(*board, 0, 0, CandyColor::Red);
    MatchHit(*board, 0, 0);
    EXPECT_EQ(board->gameUi->dooberCount, 0);
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(Shown(0), "0");
}

TEST_F(DooberFlight, ATargetDestroyedMidFlightEndsTheFlightWithItsCompletion) {
    engine::Random::SeedForTests(8);
    board = OpenBoard({"rbg", "gbr", "brg"}, {}, "[" + CandyGoal("Red", 3) + "," + CandyGoal("Blue", 3) + "]");
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    MatchHit(*board, 0, 0);
    RunSeconds(0.25);
    // A blue icon starts and lands behind the red one; the HUD waits for both.
    MatchHit(*board, 1, 0);
    EXPECT_EQ(board->gameUi->dooberCount, 2);
    RunSeconds(0.25);
    EXPECT_EQ(Shown(1), "3");

    engine::Destroy(&Element(0).GetObject());
    halvorn_test::RunFrames(1);
    EXPECT_EQ(board->gameUi->dooberCount, 1);
    EXPECT_EQ(Flying().size(), 1u);
    RunSeconds(1.0);
    EXPECT_EQ(board->gameUi->dooberCount, 0);
    EXPECT_TRUE(Flying().empty());
    // The last landing refreshes what is left of the HUD.
    EXPECT_EQ(Shown(1), "2");
}

TEST_F(DooberFlight, AStartOffTheScreenIsClampedOntoIt) {
    board = OpenBoard({"r"}, {}, "[" + CandyGoal("Red", 1) + "]");
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    const float width = static_cast<float>(engine::render::Screen::Width());
    const float height = static_cast<float>(engine::render::Screen::Height());
    struct Case {
        engine::Vector3 world;
        bool checkX;
        float expected;
    };
    const Case cases[] = {{{-1000, 0, 0}, true, 0},
                          {{1000, 0, 0}, true, width},
                          {{0, -1000, 0}, false, 0},
                          {{0, 1000, 0}, false, height}};
    auto* pool = board->dooberPool->GetGenericDooberPool();
    for (const Case& c : cases) {
        auto* object = pool->GetObject();
        auto* doober = object->GetComponent<Doober>();
        bool landed = false;
        DooberManager::instance()->SpawnDoober(
            c.world.x, c.world.y, c.world.z, &Element(0).GetObject(), [&landed] { landed = true; }, 0, doober,
            std::nullopt, true);
        halvorn_test::RunFrames(1);
        const engine::Vector3 at = doober->ScreenPosition();
        EXPECT_NEAR(c.checkX ? at.x : at.y, c.expected, 0.5f);
        RunSeconds(1.2);
        EXPECT_TRUE(landed);
        pool->ReturnObject(object);
    }
}

TEST_F(DooberFlight, TheSceneKeepsItsFirstManagerAndFliesCopiesOfTheDefaultIcon) {
    board = OpenBoard({"r"}, {}, "[" + CandyGoal("Red", 1) + "]");
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    DooberManager* first = DooberManager::instance();
    ASSERT_NE(first, nullptr);
    auto* second = engine::SceneObject::Create("SecondDooberManager");
    second->AddComponent<DooberManager>();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(DooberManager::instance(), first);
    EXPECT_EQ(engine::SceneManager::FindObject("SecondDooberManager"), nullptr);

    // No doober given: a copy of the default template flies and is gone on landing.
    bool landed = false;
    EXPECT_FLOAT_EQ(
        first->SpawnDoober(
            0, 0, 0, &Element(0).GetObject(), [&landed] { landed = true; }, 0.25f, nullptr, std::nullopt, true),
        0.25f);
    RunSeconds(0.5);
    ASSERT_EQ(first->GetObject().GetComponentsInChildren<Doober>().size(), 1u);
    RunSeconds(1.0);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(first->GetObject().GetComponentsInChildren<Doober>().empty());
}

TEST(DooberCurves, TheTemplatesCurveNumbersEaseAsNamed) {
    struct Case {
        int number;
        float half;
    };
    // Ease-in quadratic 0, ease-out cubic 4, linear 21; an unknown number is linear.
    const Case cases[] = {{0, 0.25f}, {4, 0.875f}, {21, 0.5f}, {99, 0.5f}};
    for (const Case& c : cases) {
        const auto curve = static_cast<EasingFunction>(c.number);
        EXPECT_FLOAT_EQ(Ease(curve, 10, 20, 0), 10) << c.number;
        EXPECT_FLOAT_EQ(Ease(curve, 10, 20, 0.5f), 10 + 10 * c.half) << c.number;
        EXPECT_FLOAT_EQ(Ease(curve, 10, 20, 1), 20) << c.number;
    }
    const auto* defaults = engine::SceneObject::Create("Doober")->AddComponent<Doober>();
    EXPECT_EQ(defaults->hoverEasingFunctionX, EasingFunction::EaseOutCubic);
    EXPECT_EQ(defaults->hoverEasingFunctionY, EasingFunction::EaseOutCubic);
    EXPECT_EQ(defaults->travelEasingFunctionX, EasingFunction::Linear);
    EXPECT_EQ(defaults->travelEasingFunctionY, EasingFunction::EaseInQuad);
}
