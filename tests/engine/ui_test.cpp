// UI placement, scaling, layout, and pointer routing through group faders.
#include <gtest/gtest.h>

#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Screen.h"
#include "engine/types/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Methods.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::render::RectF;
using namespace engine::ui;

// Checks where UI elements land on screen, how they fade and which one a touch reaches. Fixture
// helpers build canvases, elements and buttons in code; placement tests then read
// UiTree::ScreenRectOf, the fade test records built frames, and pointer tests feed Input and run
// frames before looking at the results. Counter is the target for calls bound by name, so it has
// to be registered together with its methods. The expected pixels rest on the 1000 by 2000 screen
// set before each test.
class Counter : public engine::Component {
public:
    int clicks = 0;
    std::string last;
    void Clicked() { ++clicks; }
    void Named(const std::string& text) { last = text; }
};

// Button data finds the methods through these strings, so renaming one here breaks the bindings in
// ButtonsCallMethodsBoundByNameInData. One method takes nothing, the other a string.
ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Counter>("Tests.Counter");
    RegisterMethods<Counter>().Method("Clicked", &Counter::Clicked).Method("Named", &Counter::Named);
}

class UiTest : public testing::Test {
protected:
    // Puts the screen centre at (500, 1000), where the buttons sit. TearDown sets another size so
    // that later tests do not inherit this one.
    void SetUp() override { engine::render::Screen::SetSize(1000, 2000); }
    void TearDown() override { engine::render::Screen::SetSize(1170, 2532); }

    SceneObject* MakeCanvas(int order = 0) {
        auto* canvas = SceneObject::Create("Canvas" + std::to_string(order));
        canvas->AddComponent<Canvas>()->sortingOrder = order;
        return canvas;
    }
    // Anchors and pivot keep their defaults, which centre the element in its parent. Position
    // counts upwards in y while screen rectangles count downwards, so {0, -500} lies 500 pixels
    // below the middle.
    static SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position = {}) {
        auto* o = SceneObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return o;
    }
    static Button* ButtonAt(const std::string& name, SceneObject* parent, Vector2 size) {
        auto* o = Element(name, parent, size);
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
    // Press and release get a frame each, and the click has been delivered when this returns, so
    // tests can check their counters straight away.
    void Tap(Vector2 at) {
        engine::input::Input::FeedPointer(engine::input::PointerAction::Down, at);
        halvorn_test::RunFrames(1);
        engine::input::Input::FeedPointer(engine::input::PointerAction::Up, at);
        halvorn_test::RunFrames(1);
    }

    engine::input::FrameInput input;
};

TEST_F(UiTest, RectTransformsPlaceByAnchorsPivotAndOffset) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, size, position;
        RectF expected;  // screen pixels, top left origin
    };
    // sizeDelta is added to the span between the anchors: with a margin, 1000 - 100 gives width
    // 900 and 2000 - 200 gives height 1800. The bottom strip's pivot is its lower edge, 40 above
    // the screen bottom at 1960, so with height 160 its top is at 1800.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {400, 950, 200, 100}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 2000}},
        {"stretched with margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {50, 100, 900, 1800}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {300, 100}, {10, -20}, {10, 20, 300, 100}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 160}, {0, 40}, {0, 1800, 1000, 160}},
    };
    auto* canvas = MakeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* o = Element(c.what, canvas, c.size, c.position);
        auto* rt = o->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        EXPECT_EQ(UiTree::ScreenRectOf(*o), c.expected);
    }
}

TEST_F(UiTest, ScaleAppliesAboutThePivotThroughParents) {
    auto* canvas = MakeCanvas();
    auto* parent = Element("Parent", canvas, {400, 400});
    parent->GetTransform().localScale = {0.5f, 0.5f, 1};
    auto* child = Element("Child", parent, {100, 100}, {100, 0});
    EXPECT_EQ(UiTree::ScreenRectOf(*parent), (RectF{400, 900, 200, 200}));
    // The parent's scale shrinks the child's offset as well as its size: 100 becomes 50, so the
    // centre is at x 550 and a width of 50 starts at 525.
    EXPECT_EQ(UiTree::ScreenRectOf(*child), (RectF{525, 975, 50, 50}));
}

TEST_F(UiTest, TheScalerMatchesWidthOrHeightAgainstTheReference) {
    struct Case {
        int w, h;
        float match, expected;
    };
    // Match 0 takes the width ratio and match 1 the height ratio. The last case tells the blend
    // apart from a plain average: ratios 2 and 0.5 give 1, their geometric mean, where averaging
    // would give 1.25.
    const Case cases[] = {
        {1170, 2532, 0, 1}, {585, 1266, 0.5f, 0.5f}, {2340, 2532, 0, 2}, {2340, 2532, 1, 1}, {2340, 1266, 0.5f, 1}};
    CanvasScaler scaler;
    for (const auto& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(c.w, c.h), c.expected) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(UiTest, LayoutGroupsPlaceChildrenInOrder) {
    auto* canvas = MakeCanvas();
    auto* row = Element("Row", canvas, {1000, 200});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->paddingLeft = 5;
    auto* a = Element("A", row, {100, 50});
    auto* b = Element("B", row, {200, 50});
    auto* column = Element("Column", canvas, {300, 1000}, {0, -500});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->spacing = 20;
    v->childAlignment = engine::render::TextAnchor::UpperCenter;
    auto* c = Element("C", column, {100, 100});
    auto* d = Element("D", column, {100, 100});
    auto* grid = Element("Grid", canvas, {300, 300}, {0, 500});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->constraintCount = 2;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(Element("Cell" + std::to_string(i), grid, {1, 1}));

    UiTree::Collect();  // runs the layout pass
    // The row starts at x 0, so A sits at the padding of 5 and B at 5 + 100 + 10 = 115.
    EXPECT_EQ(UiTree::ScreenRectOf(*a), (RectF{5, 900, 100, 50}));
    EXPECT_EQ(UiTree::ScreenRectOf(*b), (RectF{115, 900, 200, 50}));
    // The column's centre is 500 below the middle, which puts its top at 1000; D follows at 1000 +
    // 100 + 20 = 1120.
    EXPECT_EQ(UiTree::ScreenRectOf(*c), (RectF{450, 1000, 100, 100}));
    EXPECT_EQ(UiTree::ScreenRectOf(*d), (RectF{450, 1120, 100, 100}));
    // The grid's corner is (350, 350) and the 1 by 1 cells take on cellSize. Three cells of 100
    // would fit its width of 300, so constraintCount is what sends the third to a new row.
    EXPECT_EQ(UiTree::ScreenRectOf(*cells[1]), (RectF{450, 350, 100, 100}));
    EXPECT_EQ(UiTree::ScreenRectOf(*cells[2]), (RectF{350, 450, 100, 100}));
}

TEST_F(UiTest, FadersMultiplyOpacityAndHiddenElementsAreNotDrawn) {
    auto* canvas = MakeCanvas();
    auto* panel = Element("Panel", canvas, {100, 100});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = Element("Image", panel, {10, 10})->AddComponent<Image>();
    image->color.a = 0.5f;
    engine::render::RecordingRenderer recorder;
    recorder.Present(engine::render::FrameBuilder::Build());
    const auto* drawn = recorder.Find("Canvas0/Panel/Image");
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->color.a, 0.25f);
    // At zero opacity the image must be missing from the frame altogether, not drawn with alpha 0.
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    recorder.Present(engine::render::FrameBuilder::Build());
    EXPECT_EQ(recorder.Find("Canvas0/Panel/Image"), nullptr);
}

TEST_F(UiTest, AClickGoesToTheTopmostElementAndBlocksThoseBelow) {
    auto* low = MakeCanvas(0);
    auto* high = MakeCanvas(5);
    auto* under = ButtonAt("Under", low, {400, 400});
    auto* over = ButtonAt("Over", high, {200, 200});
    int underClicks = 0, overClicks = 0;
    under->onClick.Add([&] { ++underClicks; });
    over->onClick.Add([&] { ++overClicks; });
    // Under covers x 300 to 700 and Over x 400 to 600, so x 500 hits both and x 320 only Under.
    // The canvas with sorting order 5 wins the shared area.
    Tap({500, 1000});  // inside both
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    Tap({320, 1000});  // only inside the lower one
    EXPECT_EQ(underClicks, 1);
    Tap({10, 10});  // nothing there
    EXPECT_EQ(underClicks + overClicks, 2);
}

TEST_F(UiTest, FadersDecideWhetherTouchesPassOrStop) {
    struct Case {
        const char* what;
        bool interactable, blocksRaycasts;
        int overClicks, underClicks;
    };
    // Menu comes after Under on the same canvas and so lies above it. A group that is not
    // interactable still takes the touch, so neither button is clicked; one that does not block is
    // passed over with its button, and the touch reaches Under.
    const Case cases[] = {
        {"open group", true, true, 1, 0},
        {"not interactable still blocks", false, true, 0, 0},
        {"not blocking lets touches through", true, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* canvas = MakeCanvas();
        auto* under = ButtonAt("Under", canvas, {400, 400});
        auto* menu = Element("Menu", canvas, {1000, 2000});
        auto* group = menu->AddComponent<CanvasGroup>();
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocksRaycasts;
        auto* over = ButtonAt("Over", menu, {200, 200});
        int overClicks = 0, underClicks = 0;
        over->onClick.Add([&] { ++overClicks; });
        under->onClick.Add([&] { ++underClicks; });
        Tap({500, 1000});
        EXPECT_EQ(overClicks, c.overClicks);
        EXPECT_EQ(underClicks, c.underClicks);
        // The next case taps the same point, so this canvas has to be gone by then. Its click
        // handlers also refer to counters that go out of scope with this pass.
        engine::Destroy(canvas);
        halvorn_test::RunFrames(1);
    }
}

TEST_F(UiTest, AReleaseAwayFromThePressedButtonIsNoClick) {
    auto* canvas = MakeCanvas();
    auto* button = ButtonAt("B", canvas, {100, 100});
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    engine::input::Input::FeedPointer(engine::input::PointerAction::Down, {500, 1000});
    halvorn_test::RunFrames(1);
    // The button covers x 450 to 550 and y 950 to 1050, so the press is inside and the release
    // outside.
    engine::input::Input::FeedPointer(engine::input::PointerAction::Up, {900, 100});
    halvorn_test::RunFrames(1);
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    Tap({500, 1000});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ButtonsCallMethodsBoundByNameInData) {
    auto* canvas = MakeCanvas();
    auto* button = ButtonAt("B", canvas, {100, 100});
    auto* target = SceneObject::Create("Target");
    auto* counter = target->AddComponent<Counter>();
    button->onClickCalls = {{target, "", "Clicked", ""}, {target, "Tests.Counter", "Named", "hello"}};
    Tap({500, 1000});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->last, "hello");

    button->onClickCalls = {{target, "", "Missing", ""}};
    // An unknown method is logged and not thrown. The error is announced before Press, which runs
    // the bound calls directly, without a pointer.
    halvorn_test::ExpectError("no component of Target has a bound method Missing");
    button->Press();
}

TEST_F(UiTest, IsPointerOverGameObjectFollowsThePointer) {
    auto* canvas = MakeCanvas();
    Element("Panel", canvas, {100, 100})->AddComponent<Image>();
    // Moving without pressing is enough; the answer is read after a frame has taken in the
    // position.
    engine::input::Input::FeedPointer(engine::input::PointerAction::Move, {500, 1000});
    halvorn_test::RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    engine::input::Input::FeedPointer(engine::input::PointerAction::Move, {5, 5});
    halvorn_test::RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
