// The goal icons' flight and the end-of-level award drawn headless: an icon
// in flight shows the piece's picture where it is on the screen, over the
// board and the HUD; the award shows its power-ups, the counted-down moves
// and the tap-to-skip text.
#include <gtest/gtest.h>

#include "../ScreenPixels.h"
#include "DooberFixture.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/UiTree.h"
#include "halvorn_test/TempDataFolder.h"

using namespace Cobbleton::Game::Common;

namespace {

using Shot = match3_test::Pixels;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The mean colour of a box of pixels, top left origin.
Rgb Mean(const Shot& shot, const engine::render::RectF& box) {
    Rgb sum;
    int n = 0;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(shot.height, static_cast<int>(box.y + box.h)); ++y)
        for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(shot.width, static_cast<int>(box.x + box.w));
             ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
            sum.r += shot.rgba[i];
            sum.g += shot.rgba[i + 1];
            sum.b += shot.rgba[i + 2];
            ++n;
        }
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}

// The inner half of a box, away from its edges.
engine::render::RectF Inner(const engine::render::RectF& box) {
    return {box.x + box.w / 4, box.y + box.h / 4, box.w / 2, box.h / 2};
}

class FlightScreenshot : public match3_test::DooberTest {};

}  // namespace

TEST_F(FlightScreenshot, AnIconInFlightShowsThePiecesPictureWhereItIs) {
    const halvorn_test::TempFolder folder{"halvorn-doober-shot"};
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Random::SeedForTests(4);
    board = OpenBoard({"gbgb", "bgrg", "gbgb"}, {}, "[" + CandyGoal("Red", 2) + "]");
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    MatchHit(*board, 2, 1);
    ASSERT_EQ(Flying().size(), 1u);
    // Mid-travel, between the board and the goal.
    RunSeconds(0.8);
    const auto box = engine::ui::UiTree::ScreenRectOf(Flying().front()->GetObject());
    const Shot during = match3_test::TakeShot(*display, folder.Path() / "flight.png");
    ASSERT_GT(during.width, 0);
    ASSERT_GT(box.w, 4.0f);
    const Rgb icon = Mean(during, Inner(box));
    EXPECT_GT(icon.r, 150);
    EXPECT_GT(icon.r, icon.g + 60);
    EXPECT_GT(icon.r, icon.b + 60);

    // Landed: the icon is gone from there.
    RunSeconds(0.5);
    const Shot after = match3_test::TakeShot(*display, folder.Path() / "landed.png");
    const Rgb empty = Mean(after, Inner(box));
    EXPECT_LT(empty.r, icon.r - 60);
}

TEST_F(FlightScreenshot, TheAwardShowsItsPowerupsAndTheTapToSkipText) {
    const halvorn_test::TempFolder folder{"halvorn-award-shot"};
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Random::SeedForTests(12);
    board = OpenBoard({"ccccc", "ccccc", "ccccc", "ccccc", "ccccc"});
    ASSERT_NE(board, nullptr);
    board->currentLimit = 5;
    board->UpdateLimitText();
    halvorn_test::RunFrames(2);
    const Shot before = match3_test::TakeShot(*display, folder.Path() / "before.png");
    ASSERT_GT(before.width, 0);
    const auto skipBox = engine::ui::UiTree::ScreenRectOf(board->gameUi->tapToSkipText->GetObject());

    board->AwardSpecialCandies();
    RunSeconds(2.97);  // the fifth power-up is made at 2.94 s
    ASSERT_TRUE(board->gameUi->TapToSkipTextActive());
    const Shot during = match3_test::TakeShot(*display, folder.Path() / "award.png");
    ASSERT_EQ(during.width, before.width);
    // The text: light pixels where there were none.
    const Rgb text = Mean(during, skipBox), plain = Mean(before, skipBox);
    EXPECT_GT(text.r + text.g + text.b, plain.r + plain.g + plain.b + 15);
    // Each power-up made so far is drawn in its cell: the cells differ from their candies.
    int changedCells = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            auto* tile = board->GetTile(x, y);
            if (!GameBoard::IsSpecialCandy(tile)) continue;
            const auto* camera = engine::render::Camera::Main();
            const auto centre = camera->WorldToScreenPoint(board->tilePositions[board->GetTileIndex(x, y)]);
            const float half = camera->PixelsPerUnit() * board->tileW / 4;
            const engine::render::RectF cell{centre.x - half, centre.y - half, 2 * half, 2 * half};
            const Rgb now = Mean(during, cell), then = Mean(before, cell);
            changedCells += std::abs(now.r - then.r) + std::abs(now.g - then.g) + std::abs(now.b - then.b) > 30;
        }
    EXPECT_EQ(changedCells, 5);
}
