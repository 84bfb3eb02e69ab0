// The level's popups drawn headless: a button whose picture carries lettering
// of its own (the settings popup's sound and music switches, the lives shop's
// refill) shows its label off the picture, so that both read, and the picture
// still swaps on the button's own image.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "../ScreenPixels.h"
#include "SceneFlowFixture.h"
#include "engine/render/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/popups/BuyLivesPopup.h"
#include "match3/popups/InGameSettingsPopup.h"
#include "match3/popups/SpriteSwapper.h"

using namespace Cobbleton;
using engine::render::RectF;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator<(const Rgb& a, const Rgb& b) { return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b); }
};

Rgb At(const match3_test::Pixels& shot, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
    return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
}

bool Near(const Rgb& a, const Rgb& b, int within) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= within;
}

// Calls `each` with every pixel of the box that lies on the screenshot.
template <class Each>
void ForEachPixel(const match3_test::Pixels& shot, const RectF& box, Each&& each) {
    const int x0 = std::max(0, static_cast<int>(box.x)), x1 = std::min(shot.width, static_cast<int>(box.x + box.w));
    const int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(shot.height, static_cast<int>(box.y + box.h));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) each(At(shot, x, y));
}

int CountNear(const match3_test::Pixels& shot, const RectF& box, const Rgb& colour) {
    int n = 0;
    ForEachPixel(shot, box, [&](const Rgb& p) { n += Near(p, colour, 45); });
    return n;
}

// The colour most of the box shows: a button picture's fill.
Rgb Fill(const match3_test::Pixels& shot, const RectF& box) {
    std::map<Rgb, int> counts;
    ForEachPixel(shot, box, [&](const Rgb& p) { ++counts[{p.r / 8 * 8, p.g / 8 * 8, p.b / 8 * 8}]; });
    Rgb best;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) std::tie(best, most) = std::tie(colour, n);
    return best;
}

class PopupScreenshot : public match3_test::SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
        ASSERT_NE(display, nullptr);
    }

    // The fill of the button's picture as the screen shows it. The label (the
    // button's child "Label") must show in its own text colour, apart from the
    // picture: no label ink on the picture, no picture under the label. The
    // picture's own lettering shows on it in a colour of its own.
    Rgb ExpectPictureAndLabelApart(engine::SceneObject& button, const std::string& shotName) {
        const auto* labelObject = button.FindChild("Label");
        EXPECT_NE(labelObject, nullptr) << button.Name();
        if (!labelObject) return {};
        const auto* label = labelObject->GetComponent<engine::ui::Text>();
        const RectF picture = engine::ui::UiTree::ScreenRectOf(button);
        const RectF labelBox = engine::ui::UiTree::ScreenRectOf(*labelObject);
        const match3_test::Pixels shot = match3_test::TakeShot(*display, folder.Path() / (shotName + ".png"));
        EXPECT_GT(shot.width, 0);
        if (shot.width == 0) return {};
        const Rgb ink{static_cast<int>(label->color.r * 255), static_cast<int>(label->color.g * 255),
                      static_cast<int>(label->color.b * 255)};
        const Rgb fill = Fill(shot, picture);
        EXPECT_FALSE(Near(fill, ink, 90)) << shotName << ": the label's colour is the picture's";
        EXPECT_GT(CountNear(shot, labelBox, ink), 1000) << shotName << ": the label's text does not show";
        EXPECT_EQ(CountNear(shot, labelBox, fill), 0) << shotName << ": the label lies on the picture";
        EXPECT_EQ(CountNear(shot, picture, ink), 0) << shotName << ": label text covers the picture";
        int lettering = 0;
        ForEachPixel(shot, picture, [&](const Rgb& p) { lettering += !Near(p, fill, 90) && !Near(p, ink, 90); });
        EXPECT_GT(lettering, 1000) << shotName << ": the picture's own lettering does not show";
        return fill;
    }

    std::unique_ptr<engine::render::Display> display;
    const halvorn_test::TempFolder folder{"halvorn-popup-shot"};
};

}  // namespace

TEST_F(PopupScreenshot, TheSettingsSwitchesShowTheirPictureBesideTheirLabelInBothStates) {
    StartedScene(1);
    scene->OnPauseButtonPressed();
    RunSeconds(0.6);  // loaded, grown to full size, the darkening faded in
    auto* settings = Top<Game::Popups::InGameSettingsPopup>();
    ASSERT_NE(settings, nullptr);
    for (auto* button : {settings->soundButton.Get(), settings->musicButton.Get()}) {
        ASSERT_NE(button, nullptr);
        auto& object = button->GetObject();
        auto* swapper = object.GetComponent<Core::SpriteSwapper>();
        ASSERT_NE(swapper, nullptr);
        const Rgb on = ExpectPictureAndLabelApart(object, object.Name() + "-on");
        swapper->SwapSprite();
        halvorn_test::RunFrames(1);
        EXPECT_EQ(object.GetComponent<engine::ui::Image>()->sprite, swapper->disabledSprite);
        const Rgb off = ExpectPictureAndLabelApart(object, object.Name() + "-off");
        EXPECT_FALSE(Near(on, off, 90)) << object.Name() << ": the swap does not show";
    }
}

TEST_F(PopupScreenshot, TheLivesShopsRefillShowsItsPictureBesideItsLabel) {
    StartedScene(1);
    CurrencyManager::instance().SetInitialCurrency(Currency::Lives, 3);
    scene->OpenPopup<Game::Popups::BuyLivesPopup>("Popups/BuyLivesPopup");
    RunSeconds(0.6);
    auto* shop = Top<Game::Popups::BuyLivesPopup>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->refillButton->interactable);
    ExpectPictureAndLabelApart(shop->refillButton->GetObject(), "refill");
}
