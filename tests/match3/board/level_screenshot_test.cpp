// Levels/2 (holes, an unbreakable pair, the corner-touching cells, a cherry)
// drawn headless from a fixed seed and compared with its stored picture.
// Set HALVORN_UPDATE_REFERENCE=1 to write the reference anew after a
// deliberate change of the art or the layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../LevelSceneFixture.h"
#include "../ScreenPixels.h"
#include "engine/io/Prefs.h"
#include "engine/random/Random.h"
#include "engine/render/Display.h"
#include "halvorn_test/TempDataFolder.h"

namespace {

// Booster stock shows on the HUD: a data folder of its own keeps it at none.
class LevelScreenshot : public match3_test::LevelSceneTest {
protected:
    halvorn_test::TempDataFolder data;
};

}  // namespace

TEST_F(LevelScreenshot, LevelTwoLooksLikeItsReference) {
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Prefs::Reload();
    engine::Random::SeedForTests(2);
    ASSERT_NE(OpenLevel(2), nullptr);
    halvorn_test::RunFrames(2);
    // A folder of this test's own: parallel runs must not share the picture.
    const halvorn_test::TempFolder folder{"halvorn-level-shot"};
    const auto shot = folder.Path() / "level2.png";
    ASSERT_TRUE(display->SaveScreenshot(shot.string()));

    match3_test::ExpectLooksLikeReference(
        shot, std::filesystem::path(HALVORN_SOURCE_DIR) / "tests/match3/data/reference/level2.png");
}
