// Levels/3 (nine goals, every booster) drawn headless with its HUD: moves,
// the goal counters and the booster bar with its stock, compared with the
// stored picture. Set HALVORN_UPDATE_REFERENCE=1 to write the reference anew
// after a deliberate change of the art or the layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../LevelSceneFixture.h"
#include "../ScreenPixels.h"
#include "engine/io/Prefs.h"
#include "engine/random/Random.h"
#include "engine/render/Display.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/ui/GameUi.h"
#include "match3/ui/GoalUiElement.h"

namespace {

class HudScreenshot : public match3_test::LevelSceneTest {
protected:
    halvorn_test::TempDataFolder data;
};

}  // namespace

TEST_F(HudScreenshot, LevelThreeShowsItsMovesGoalsAndBoosters) {
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    ASSERT_NE(display, nullptr);
    engine::Prefs::Reload();
    engine::Prefs::SetInt("num_boosters_0", 2);
    engine::Prefs::SetInt("num_boosters_2", 5);
    engine::Random::SeedForTests(3);
    auto* board = OpenLevel(3);
    ASSERT_NE(board, nullptr);
    halvorn_test::RunFrames(2);
    // What the picture must show, read from the HUD itself.
    ASSERT_EQ(board->gameUi->limitText->text, "30");
    ASSERT_EQ(board->gameUi->goalUiElements.size(), 9u);

    const halvorn_test::TempFolder folder{"halvorn-hud-shot"};
    const auto shot = folder.Path() / "level3.png";
    ASSERT_TRUE(display->SaveScreenshot(shot.string()));
    match3_test::ExpectLooksLikeReference(
        shot, std::filesystem::path(HALVORN_SOURCE_DIR) / "tests/match3/data/reference/level3_hud.png");
}
