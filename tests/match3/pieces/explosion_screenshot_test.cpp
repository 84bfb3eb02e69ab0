// An exploding bomb drawn headless: its effect's particles, the popping
// effect sprites and the lens ring show over the board where it went off,
// and the rest of the board is drawn as before.
#include <gtest/gtest.h>

#include "../PieceBoardFixture.h"
#include "../ScreenPixels.h"
#include "engine/random/Random.h"
#include "engine/render/Display.h"
#include "halvorn_test/TempDataFolder.h"

namespace {

using Shot = match3_test::Pixels;

// The share of pixels inside the box (fractions of the picture) whose colour changed clearly.
double Changed(const Shot& a, const Shot& b, double left, double top, double right, double bottom) {
    std::size_t changed = 0, total = 0;
    for (int y = static_cast<int>(top * a.height); y < static_cast<int>(bottom * a.height); ++y)
        for (int x = static_cast<int>(left * a.width); x < static_cast<int>(right * a.width); ++x) {
            changed += match3_test::ClearlyChanged(a, b, x, y);
            ++total;
        }
    return total ? static_cast<double>(changed) / total : 0;
}

class ExplosionScreenshot : public match3_test::PieceBoardTest {};

}  // namespace

TEST_F(ExplosionScreenshot, ABombGoingOffShowsItsEffectsWhereItIs) {
    const halvorn_test::TempFolder folder{"halvorn-explosion-shot"};
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Random::SeedForTests(3);
    auto* board = OpenBoard({"ccccc", "ccccc", "ccBcc", "ccccc", "ccccc"});
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    const Shot before = match3_test::TakeShot(*display, folder.Path() / "before.png");
    ASSERT_GT(before.width, 0);

    Hit(*board, 2, 2);
    RunSeconds(0.125);
    const Shot during = match3_test::TakeShot(*display, folder.Path() / "during.png");
    ASSERT_EQ(during.width, before.width);
    // The board sits in the middle of the picture; the bomb in its centre.
    EXPECT_GT(Changed(before, during, 0.45, 0.45, 0.55, 0.55), 0.3);
    // Far from the board nothing moved.
    EXPECT_LT(Changed(before, during, 0.0, 0.9, 1.0, 1.0), 0.01);
}
