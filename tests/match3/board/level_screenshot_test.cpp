// Levels/2 (holes, an unbreakable pair, the corner-touching cells, a cherry)
// drawn headless from a fixed seed and compared with its stored picture.
// Set HALVORN_UPDATE_REFERENCE=1 to write the reference anew after a
// deliberate change of the art or the layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../LevelSceneFixture.h"
#include "../ScreenPixels.h"
#include "engine/random/Random.h"
#include "engine/render/Display.h"
#include "halvorn_test/TempDataFolder.h"

namespace {

using match3_test::Pixels;
using match3_test::ReadPixels;

class LevelScreenshot : public match3_test::LevelSceneTest {};

}  // namespace

TEST_F(LevelScreenshot, LevelTwoLooksLikeItsReference) {
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Random::SeedForTests(2);
    ASSERT_NE(OpenLevel(2), nullptr);
    halvorn_test::RunFrames(2);
    // A folder of this test's own: parallel runs must not share the picture.
    const halvorn_test::TempFolder folder{"halvorn-level-shot"};
    const auto shot = folder.Path() / "level2.png";
    ASSERT_TRUE(display->SaveScreenshot(shot.string()));

    const auto reference = std::filesystem::path(HALVORN_SOURCE_DIR) / "tests/match3/data/reference/level2.png";
    if (std::getenv("HALVORN_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(reference.parent_path());
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    }
    const Pixels actual = ReadPixels(shot), expected = ReadPixels(reference);
    ASSERT_GT(expected.width, 0) << "no reference picture at " << reference;
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    // Same layout and colours; a few pixels may differ where text is smoothed.
    std::size_t far = 0;
    double total = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(actual.rgba[i]) - static_cast<int>(expected.rgba[i]));
        total += d;
        far += d > 48;
    }
    EXPECT_LT(total / actual.rgba.size(), 2.0);
    EXPECT_LT(static_cast<double>(far) / actual.rgba.size(), 0.01);
}
