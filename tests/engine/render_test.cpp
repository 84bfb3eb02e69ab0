// What a frame draws: cameras, sorting, overlays and the recording renderer;
// and the software renderer's real pixels, screenshots included.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"

namespace {

using namespace engine::render;
using engine::SceneObject;

constexpr const char* kLogo = "resources/Art/LoadingScreen/Logo.png";  // 1000 x 600

// Fixture for frames built from scene objects: a 1000 x 2000 screen and three sorting layers. Both
// are static settings and are put back in TearDown.
class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        Screen::SetSize(1000, 2000);
        // The list runs from back to front: sprites in "Background" are drawn first.
        SortingLayers::Set({"Background", "Default", "Front"});
    }
    void TearDown() override {
        Screen::SetSize(1170, 2532);
        SortingLayers::Set({"Default"});
    }
    static Camera* MakeCamera(const char* name, float size, CameraRenderType type = CameraRenderType::Base) {
        auto* camera = SceneObject::Create(name)->AddComponent<Camera>();
        camera->orthographicSize = size;
        camera->renderType = type;
        return camera;
    }
    // The sprites share one picture and position, so only layer and order can decide how they are
    // sorted.
    static SpriteRenderer* MakeSprite(const char* name, const char* layer, int order) {
        auto* r = SceneObject::Create(name)->AddComponent<SpriteRenderer>();
        r->sprite = kLogo;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
};

TEST_F(RenderTest, WorldAndScreenPointsRoundTripThroughTheCamera) {
    auto* camera = MakeCamera("Main", 10);  // 20 units tall: 100 px per unit
    // Moves the camera off the origin, so that a conversion that forgets its position fails.
    camera->GetObject().SetPosition({2, 3, -10});
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 100);
    const auto centre = camera->WorldToScreenPoint({2, 3, 0});
    EXPECT_FLOAT_EQ(centre.x, 500);
    EXPECT_FLOAT_EQ(centre.y, 1000);
    // Five units left of the camera and ten above it is 500 px left of and 1000 px above the
    // centre. World y points up and screen y down, so this lands on (0, 0).
    const auto corner = camera->WorldToScreenPoint({-3, 13, 0});
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    // The way back: (250 - 500) / 100 + 2 = -0.5, and (1000 - 1500) / 100 + 3 = -2.
    const auto back = camera->ScreenToWorldPoint({250, 1500});
    EXPECT_FLOAT_EQ(back.x, -0.5f);
    EXPECT_FLOAT_EQ(back.y, -2);
}

TEST_F(RenderTest, SpritesDrawBySortingLayerThenOrder) {
    MakeCamera("Main", 10);
    // Created out of drawing order on purpose. The layer outranks the number: -5 in "Front" still
    // comes after 7 in "Default", and 100 in "Background" comes first.
    MakeSprite("FrontLow", "Front", -5);
    MakeSprite("DefaultHigh", "Default", 7);
    MakeSprite("Back", "Background", 100);
    // An empty layer name sorts as "Default".
    MakeSprite("DefaultLow", "", 1);
    RecordingRenderer recorder;
    recorder.Present(FrameBuilder::Build());
    EXPECT_EQ(recorder.Sources(DrawKind::Sprite),
              (std::vector<std::string>{"Back", "DefaultLow", "DefaultHigh", "FrontLow"}));
    const auto* sprite = recorder.Find("Back");
    ASSERT_NE(sprite, nullptr);
    // 1000 x 600 px at 100 px per unit is 10 x 6 units, 1000 x 600 screen px, centred.
    EXPECT_EQ(sprite->rect, (RectF{0, 700, 1000, 600}));
    EXPECT_EQ(recorder.LastFrame().front().kind, DrawKind::Clear);
}

TEST_F(RenderTest, TintAlphaAndFlipsReachTheCommand) {
    MakeCamera("Main", 10);
    auto* r = MakeSprite("Tinted", "Default", 0);
    r->color = {1, 0, 0, 0.5f};
    // A negative scale becomes a flip and the width stays positive: 10 units x 2 x 100 px = 2000.
    r->GetObject().GetTransform().localScale = {-2, 1, 1};
    RecordingRenderer recorder;
    recorder.Present(FrameBuilder::Build());
    const auto* c = recorder.Find("Tinted");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(c->flipX);
    EXPECT_FLOAT_EQ(c->rect.w, 2000);
}

TEST_F(RenderTest, OverlayCamerasDrawOnlyThroughTheirBaseAndDisabledCamerasNot) {
    auto* base = MakeCamera("Base", 10);
    auto* overlay = MakeCamera("Overlay", 5, CameraRenderType::Overlay);
    // Each camera sees a single layer, 0 or 3, so the sprites in a frame show which camera drew
    // them.
    base->cullingMask = 1 << 0;
    overlay->cullingMask = 1 << 3;
    MakeSprite("World", "Default", 0);
    auto* story = MakeSprite("Story", "Default", 0);
    story->GetObject().SetLayer(3);
    RecordingRenderer recorder;
    recorder.Present(FrameBuilder::Build());
    // The overlay is enabled and would see "Story", but outside a base camera's stack it draws
    // nothing.
    EXPECT_EQ(recorder.Sources(DrawKind::Sprite), (std::vector<std::string>{"World"}));

    base->stack.push_back(overlay);
    recorder.Present(FrameBuilder::Build());
    EXPECT_EQ(recorder.Sources(DrawKind::Sprite), (std::vector<std::string>{"World", "Story"}));
    // With a size of 5 the overlay shows 10 units over 2000 px, so 200 px a unit, and the 10 unit
    // logo is 2000 px wide.
    EXPECT_FLOAT_EQ(recorder.Find("Story")->rect.w, 2000);  // the overlay's own size

    // Disabling the base also silences the overlay in its stack, though that one stays enabled.
    base->SetEnabled(false);
    recorder.Present(FrameBuilder::Build());
    EXPECT_TRUE(recorder.Sources(DrawKind::Sprite).empty());
    // A frame without sprites still counts as presented.
    EXPECT_EQ(recorder.FrameCount(), 3);
}

TEST_F(RenderTest, AtlasesGiveSpritesByName) {
    const auto* atlas = SpriteAtlas::Load("resources/Atlases/UI.json");
    ASSERT_NE(atlas, nullptr);
    const auto button = atlas->FindSprite("ButtonGreen");
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->texture, "resources/Atlases/UI.png");
    EXPECT_EQ(button->region.w, 240);
    // Asking the atlas directly for an unknown name just gives an empty result; resolving it by
    // path, "#" and name below also logs an error.
    EXPECT_FALSE(atlas->FindSprite("Nope").has_value());
    // Announced before the call that logs it.
    halvorn_test::ExpectError("Sprite Nope is not in the atlas resources/Atlases/UI.json");
    EXPECT_FALSE(Sprites::Resolve("resources/Atlases/UI.json#Nope").has_value());
}

class SoftwareRendererTest : public RenderTest {
protected:
    // Reads one pixel back from a saved picture. Converting to RGBA32 fixes the byte order as r,
    // g, b, a whatever the file or machine uses, and rows are stepped by pitch because they may be
    // padded. The colour is copied out before the surface is freed.
    static SDL_Color PixelAt(const char* file, int x, int y) {
        SDL_Surface* loaded = IMG_Load(file);
        EXPECT_NE(loaded, nullptr);
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(s);
        return c;
    }
};

TEST_F(SoftwareRendererTest, DrawsRectsMeshesAndTextIntoTheScreenshot) {
    auto renderer = SdlRenderer::CreateOffscreen(200, 100);
    ASSERT_NE(renderer, nullptr);
    // Commands are drawn in list order, so the clear has to come first or it would wipe out the
    // others.
    DrawList frame(4);
    frame[0].kind = DrawKind::Clear;
    frame[0].color = {0, 0, 1, 1};
    frame[1].kind = DrawKind::Rect;
    frame[1].rect = {0, 0, 50, 50};
    frame[1].color = {1, 0, 0, 1};
    frame[2].kind = DrawKind::Mesh;
    // A green triangle over the upper left half of the right-hand square. Its long side runs from
    // (200, 0) to (100, 100), which leaves the lower right corner in the clear colour.
    frame[2].vertices = {
        {{100, 0}, {0, 0}, {0, 1, 0, 1}}, {{200, 0}, {1, 0}, {0, 1, 0, 1}}, {{100, 100}, {0, 1}, {0, 1, 0, 1}}};
    frame[2].indices = {0, 1, 2};
    frame[3].kind = DrawKind::Text;
    frame[3].text = "Hi";
    frame[3].fontSize = 20;
    // Placed below the red square, which ends at y 50, and left of the triangle, so nothing else
    // lightens this corner.
    frame[3].rect = {0, 60, 100, 40};
    frame[3].color = {1, 1, 1, 1};
    renderer->Draw(frame);
    // A folder of this test's own: parallel runs must not share the picture.
    const halvorn_test::TempFolder folder{"halvorn-render"};
    const auto file = folder.Path() / "shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(file.string()));
    const auto red = PixelAt(file.c_str(), 10, 10);
    // (110, 10) lies inside the triangle, while (190, 90) is beyond its long side and must still
    // show the blue of the clear.
    const auto green = PixelAt(file.c_str(), 110, 10);
    const auto blue = PixelAt(file.c_str(), 190, 90);
    EXPECT_EQ((std::array<int, 4>{red.r, red.g, red.b, red.a}), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ((std::array<int, 3>{green.r, green.g, green.b}), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ((std::array<int, 3>{blue.r, blue.g, blue.b}), (std::array<int, 3>{0, 0, 255}));
    // The blue background has no red, so a red value above 128 can only come from the white
    // letters. The exact glyph pixels are not fixed: more than 10 of the 1200 scanned is enough.
    int lit = 0;  // the text left some light pixels in its corner
    for (int y = 60; y < 90; ++y)
        for (int x = 0; x < 40; ++x) lit += PixelAt(file.c_str(), x, y).r > 128;
    EXPECT_GT(lit, 10);
}

}  // namespace
