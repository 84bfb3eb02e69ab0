// Every combo of the combo level (Levels/4) drawn headless: while it plays,
// its effects, trails, rockets and cleared cells change the picture around
// its cell beyond the two pieces that made it.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ScreenPixels.h"
#include "ComboFixture.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "halvorn_test/TempDataFolder.h"

using namespace Cobbleton::Game::Common;
using Cell = std::pair<int, int>;

namespace {

struct ShotCase {
    const char* name;
    Cell dragged, droppedOn;
};

// The pairs as the level places them, one per row of the detector's table.
const ShotCase kPairs[] = {
    {"BombOntoAirplane", {1, 0}, {0, 0}},
    {"AirplaneOntoRocket", {3, 0}, {4, 0}},
    {"ColourBombOntoAirplane", {6, 0}, {7, 0}},
    {"ColourBombOntoBomb", {0, 2}, {1, 2}},
    {"ColourBombOntoRocket", {3, 2}, {4, 2}},
    {"TwoAirplanes", {6, 2}, {7, 2}},
    {"TwoColourBombs", {0, 4}, {1, 4}},
    {"TwoBombs", {3, 4}, {4, 4}},
    {"TwoRockets", {6, 4}, {7, 4}},
    {"BombOntoRocket", {0, 6}, {1, 6}},
    {"ColourBombOntoCandy", {3, 6}, {4, 6}},
};

class ComboScreenshot : public match3_test::ComboTest, public testing::WithParamInterface<ShotCase> {
protected:
    using Shot = match3_test::Pixels;

    // The share of pixels of the cells within two of `around`, but the pair's
    // own cells, whose colour changed clearly.
    static double ChangedAround(const GameBoard& board, const Shot& a, const Shot& b, Cell around,
                                std::initializer_list<Cell> pair) {
        const auto* camera = engine::render::Camera::Main();
        const float half = board.tileW * camera->PixelsPerUnit() / 2;
        std::size_t changed = 0, total = 0;
        for (int cy = around.second - 2; cy <= around.second + 2; ++cy)
            for (int cx = around.first - 2; cx <= around.first + 2; ++cx) {
                if (!board.IsValidTileCoordinates(cx, cy)) continue;
                if (std::find(pair.begin(), pair.end(), Cell{cx, cy}) != pair.end()) continue;
                const auto centre = camera->WorldToScreenPoint(board.tilePositions[board.GetTileIndex(cx, cy)]);
                for (int y = static_cast<int>(centre.y - half); y < static_cast<int>(centre.y + half); ++y)
                    for (int x = static_cast<int>(centre.x - half); x < static_cast<int>(centre.x + half); ++x) {
                        if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
                        changed += match3_test::ClearlyChanged(a, b, x, y);
                        ++total;
                    }
            }
        return total ? static_cast<double>(changed) / total : 0;
    }
};

TEST_P(ComboScreenshot, PlaysVisiblyAroundItsCell) {
    const ShotCase& c = GetParam();
    const halvorn_test::TempFolder folder{"halvorn-combo-shot"};
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Random::SeedForTests(5);
    GameBoard* level = OpenLevel(4);
    ASSERT_NE(level, nullptr);
    halvorn_test::RunFrames(2);
    const Shot before = match3_test::TakeShot(*display, folder.Path() / "before.png");
    ASSERT_GT(before.width, 0);

    ASSERT_NE(StartCombo(*level, c.dragged, c.droppedOn), nullptr);
    // The combos take their time differently: the colour bomb's trails leave after a second or more.
    double most = 0, elapsed = 0;
    for (double at : {0.3, 0.8, 1.6, 2.2}) {
        RunSeconds(at - elapsed);
        elapsed = at;
        const Shot during = match3_test::TakeShot(*display, folder.Path() / ("during" + std::to_string(at) + ".png"));
        ASSERT_EQ(during.width, before.width);
        most = std::max(most, ChangedAround(*level, before, during, c.droppedOn, {c.dragged, c.droppedOn}));
    }
    EXPECT_GT(most, 0.15);
}

INSTANTIATE_TEST_SUITE_P(ComboLevel, ComboScreenshot, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<ShotCase>& param) { return param.param.name; });

}  // namespace
