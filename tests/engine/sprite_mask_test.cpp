// Sprite masks and the images drawn only outside them: the overlay's pieces
// around holes, and the pointer passing through the holes alone.
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine::render;
using engine::SceneObject;

// Overlapping rectangles count twice, so pieces that overlap without leaving gaps would add up to
// more than the expected area.
float Area(const std::vector<RectF>& rects) {
    float a = 0;
    for (const auto& r : rects) a += r.w * r.h;
    return a;
}

bool AnyContains(const std::vector<RectF>& rects, engine::Vector2 p) {
    for (const auto& r : rects)
        if (r.Contains(p)) return true;
    return false;
}

}  // namespace

TEST(SubtractRects, LeavesExactlyTheAreaOutsideTheHoles) {
    const RectF area{0, 0, 100, 100};
    struct Case {
        const char* name;
        std::vector<RectF> holes;
        float outside;
    };
    // Two overlapping holes share a 10 x 10 corner, so they remove 400 + 400 - 100 = 700. The hole
    // past the edge counts only where it meets the area, x 90 to 100 and y 0 to 20, which is 200.
    const Case cases[] = {
        {"no hole", {}, 10000},
        {"one inside", {{10, 10, 20, 20}}, 10000 - 400},
        {"two overlapping", {{10, 10, 20, 20}, {20, 20, 20, 20}}, 10000 - 700},
        {"reaching past the edge", {{90, -10, 30, 30}}, 10000 - 200},
        {"covering all", {{-1, -1, 200, 200}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = SubtractRects(area, c.holes);
        EXPECT_FLOAT_EQ(Area(pieces), c.outside);
        for (const auto& hole : c.holes)
            EXPECT_FALSE(AnyContains(pieces, {hole.x + 1, hole.y + 1})) << "a piece covers a hole";
        // Pieces never overlap: their areas add up to the outside, checked above, and none is empty.
        for (const auto& p : pieces) EXPECT_GT(p.w * p.h, 0);
    }
}

// Checks the same hole twice, once in the draw commands and once in the raycast, because the
// overlay must be open to the eye and to the pointer in the same place.
TEST(SpriteMaskOverlay, DrawsAroundMasksAndLetsThePointerThroughThem) {
    // The mask takes its size from the sprite's image file, which is looked up under the content
    // path, so this has to come before the mask is measured.
    engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
    Screen::SetSize(1000, 2000);
    auto* cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    // The orthographic size is half the visible height: 20 units over 2000 pixels.
    camera->orthographicSize = 10;  // 100 pixels per unit on a 2000 pixel high screen

    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* panelObject = SceneObject::Create("Panel", canvas);
    auto* rt = panelObject->AddComponent<engine::ui::RectTransform>();
    // Stretched over the whole canvas with no extra size, so without a mask the panel covers all
    // 1000 x 2000 pixels.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* panel = panelObject->AddComponent<engine::ui::Image>();
    panel->color = {0, 0, 0, 0.7f};
    // This setting makes the panel give way to masks; the hole appears in both drawing and
    // raycasts because of it.
    panel->maskInteraction = engine::ui::MaskInteraction::VisibleOutsideMask;

    // A 100 x 100 pixel sprite at 100 pixels per unit, scaled to 2 units: 200 screen pixels.
    auto* holeObject = SceneObject::Create("Hole");
    holeObject->AddComponent<SpriteMask>()->sprite = "resources/Art/Hud/RoundBox.png";
    holeObject->GetTransform().localScale = {2, 2, 1};
    holeObject->SetPosition({1, 0, 0});  // screen centre (500, 1000), moved 100 pixels right

    const auto masks = SpriteMask::AllMasks();
    ASSERT_EQ(masks.size(), 1u);
    // The centre lies at (600, 1000) and the side is 200 pixels, so the rectangle starts at (500,
    // 900).
    const RectF hole = masks[0]->ScreenRect(*camera);
    EXPECT_FLOAT_EQ(hole.x, 500);
    EXPECT_FLOAT_EQ(hole.y, 900);
    EXPECT_FLOAT_EQ(hole.w, 200);
    EXPECT_FLOAT_EQ(hole.h, 200);

    // The panel is drawn as several rectangles around the hole, all with the same source path, so
    // they are gathered before their areas are added: 2,000,000 - 40,000 = 1,960,000.
    std::vector<RectF> drawn;
    for (const auto& c : FrameBuilder::Build())
        if (c.source == "Canvas/Panel") {
            EXPECT_EQ(c.kind, DrawKind::Rect);
            drawn.push_back(c.rect);
        }
    EXPECT_FLOAT_EQ(Area(drawn), 1000.0f * 2000 - 200 * 200);
    // The first point is the centre of the hole, the second lies 200 pixels left of its edge. The
    // raycasts below use the same two points.
    EXPECT_FALSE(AnyContains(drawn, {600, 1000}));
    EXPECT_TRUE(AnyContains(drawn, {300, 1000}));

    EXPECT_FALSE(engine::ui::EventSystem::Raycast({600, 1000}).has_value());
    const auto outside = engine::ui::EventSystem::Raycast({300, 1000});
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->object, panelObject);

    // Without the mask the overlay is whole again.
    holeObject->SetActive(false);
    EXPECT_TRUE(engine::ui::EventSystem::Raycast({600, 1000}).has_value());
    // Puts the global screen size back for later tests.
    Screen::SetSize(1170, 2532);
}
