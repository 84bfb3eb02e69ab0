// The move hint drawn headless: a bright ring shows around each piece of the
// suggested move, none around the others, and the regeneration popup's text
// is drawn over the board.
#include <gtest/gtest.h>

#include <algorithm>

#include "../PieceBoardFixture.h"
#include "../ScreenPixels.h"
#include "engine/random/Random.h"
#include "engine/render/Display.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/board/GameBoard.h"

namespace {

using Shot = match3_test::Pixels;

// Pixels of the ring's pale yellow in the box (fractions of the picture).
int RingPixels(const Shot& shot, double left, double top, double right, double bottom) {
    int count = 0;
    for (int y = static_cast<int>(top * shot.height); y < static_cast<int>(bottom * shot.height); ++y)
        for (int x = static_cast<int>(left * shot.width); x < static_cast<int>(right * shot.width); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
            const int r = shot.rgba[i], g = shot.rgba[i + 1], b = shot.rgba[i + 2];
            count += r > 225 && g > 220 && b > 90 && b < 190;
        }
    return count;
}

// The box of column `column` of a board `width` cells wide: the camera shows
// ten cell widths across, centred on the board. Only the middle of the column
// is looked at, so a neighbour's ring swelling over the edge does not count.
double ColumnLeft(int column, int width) { return 0.5 + (column - width / 2.0 + 0.3) / 10.0; }
double ColumnRight(int column, int width) { return 0.5 + (column - width / 2.0 + 0.7) / 10.0; }

class MoveHintScreenshot : public match3_test::PieceBoardTest {};

}  // namespace

TEST_F(MoveHintScreenshot, RingsShowAroundTheSuggestedPiecesOnly) {
    const halvorn_test::TempFolder folder{"halvorn-hint-shot"};
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Random::SeedForTests(4);
    // Yellow is left out: its candies are the colour nearest the ring's.
    auto* board = OpenBoard({"bgbbr", "rrgpo", "gbpro"});
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->FindBestSuggestedMatches().size(), 1u);
    halvorn_test::RunFrames(2);
    const Shot before = match3_test::TakeShot(*display, folder.Path() / "before.png");
    ASSERT_GT(before.width, 0);
    EXPECT_LT(RingPixels(before, 0, 0, 1, 1), 20);

    board->HighlightRandomMatch();
    halvorn_test::RunFrames(3);
    const Shot after = match3_test::TakeShot(*display, folder.Path() / "after.png");
    ASSERT_EQ(after.width, before.width);
    for (int column : {0, 2, 3})
        EXPECT_GT(RingPixels(after, ColumnLeft(column, 5), 0, ColumnRight(column, 5), 1), 100) << column;
    for (int column : {1, 4})
        EXPECT_LT(RingPixels(after, ColumnLeft(column, 5), 0, ColumnRight(column, 5), 1), 20) << column;
}

TEST_F(MoveHintScreenshot, TheRegenerationPopupCoversTheBoard) {
    const halvorn_test::TempFolder folder{"halvorn-regen-shot"};
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Random::SeedForTests(6);
    auto* board = OpenLevel(6);
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    const Shot before = match3_test::TakeShot(*display, folder.Path() / "before.png");
    RunSeconds(1.0);
    ASSERT_TRUE(board->isRegeneratingLevel);
    RunSeconds(0.3);  // the popup's template a frame later, then its panel's fade-in
    const Shot during = match3_test::TakeShot(*display, folder.Path() / "during.png");
    ASSERT_GT(during.width, 0);
    ASSERT_EQ(during.width, before.width);

    // The darkened picture is much darker on average, and white text sits in the middle.
    auto brightness = [](const Shot& shot, double top, double bottom) {
        double sum = 0;
        std::size_t n = 0;
        for (int y = static_cast<int>(top * shot.height); y < static_cast<int>(bottom * shot.height); ++y)
            for (int x = 0; x < shot.width; ++x, ++n) {
                const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
                sum += shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2];
            }
        return n ? sum / n : 0;
    };
    EXPECT_LT(brightness(during, 0.7, 0.9), brightness(before, 0.7, 0.9) * 0.4);
    int white = 0;
    for (int y = static_cast<int>(0.45 * during.height); y < static_cast<int>(0.55 * during.height); ++y)
        for (int x = 0; x < during.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * during.width + x) * 4;
            white += during.rgba[i] > 240 && during.rgba[i + 1] > 240 && during.rgba[i + 2] > 240;
        }
    EXPECT_GT(white, 200) << "the popup's text";
}
