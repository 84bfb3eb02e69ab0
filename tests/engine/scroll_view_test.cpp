// Scroll views: the viewport clips what lies below it (drawn and hit), a long
// text is drawn only where it is in view, the content follows a drag within
// its ends, and wrapped text breaks where the font says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "halvorn_test/Fixtures.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::input::Input;
using engine::input::PointerAction;
using engine::render::DrawKind;
using engine::render::RectF;
using namespace engine::ui;

constexpr int kLines = 100;

// Builds the tree that the tests share: a canvas, a viewport with the ScrollRect, and a content
// object whose height comes from its text. Each test gets a fresh tree with the content at its
// top.
class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        engine::render::Screen::SetSize(1000, 2000);
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // An 800 x 400 viewport in the middle of the screen: pixels (100, 800) to (900, 1200).
        viewport = SceneObject::Create("Viewport", canvas);
        viewport->AddComponent<RectTransform>()->sizeDelta = {800, 400};
        viewport->AddComponent<Image>();
        scroll = viewport->AddComponent<ScrollRect>();
        auto* content = SceneObject::Create("Content", viewport);
        auto* rect = content->AddComponent<RectTransform>();
        // Anchored along the viewport's top edge with the pivot at the top: the width follows the
        // viewport, the height grows downwards, and anchoredPosition.y is the distance scrolled
        // from the top.
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {0, 0};
        text = content->AddComponent<Text>();
        text->fontSize = 40;
        // The last line gets no newline. A trailing one would add an empty line, and the content
        // would then be taller than kLines lines.
        for (int i = 0; i < kLines; ++i) text->text += "Line " + std::to_string(i) + (i + 1 < kLines ? "\n" : "");
        content->AddComponent<ContentSizeFitter>();
        scroll->content = rect;
    }
    // The screen size is global, so it is set back for the tests that run afterwards.
    void TearDown() override { engine::render::Screen::SetSize(1170, 2532); }

    // Builds a new frame on each call, so the result reflects the current scroll position. Each
    // command kept here carries one line of the text.
    std::vector<engine::render::DrawCommand> Texts() {
        std::vector<engine::render::DrawCommand> out;
        for (auto& c : engine::render::FrameBuilder::Build())
            if (c.kind == DrawKind::Text) out.push_back(c);
        return out;
    }
    // Each pointer event gets a frame of its own, so that press, move and release are handled as
    // separate steps. Positions are screen pixels with y growing downwards; the viewport spans y
    // 800 to 1200.
    void Drag(Vector2 from, Vector2 to) {
        Input::FeedPointer(PointerAction::Down, from);
        halvorn_test::RunFrames(1);
        Input::FeedPointer(PointerAction::Move, to);
        halvorn_test::RunFrames(1);
        Input::FeedPointer(PointerAction::Up, to);
        halvorn_test::RunFrames(1);
    }

    engine::input::FrameInput input;
    SceneObject* viewport = nullptr;
    ScrollRect* scroll = nullptr;
    Text* text = nullptr;
};

TEST_F(ScrollViewTest, ALongTextDrawsOnlyTheLinesInViewClippedToTheViewport) {
    const float lineHeight = static_cast<float>(engine::render::TextMetrics::LineHeight(40));
    auto lines = Texts();
    ASSERT_FALSE(lines.empty());
    // The whole lines that fit, plus one partly visible line at either end. With a line height of
    // 50, for example, that gives 8 + 2 = 10.
    EXPECT_LE(lines.size(), static_cast<std::size_t>(400 / lineHeight) + 2);
    EXPECT_EQ(lines.front().text, "Line 0");
    for (const auto& c : lines) {
        EXPECT_TRUE(c.clipped);
        EXPECT_EQ(c.clip, (RectF{100, 800, 800, 400}));
        EXPECT_FALSE(c.wrap);
        EXPECT_LT(c.rect.y, 1200.0f);
    }
    // The content is as tall as its text.
    EXPECT_FLOAT_EQ(scroll->content->Size().y, lineHeight * kLines);

    // Normalized position 0 is the bottom end of the content and 1 is the top.
    scroll->SetVerticalNormalizedPosition(0);
    lines = Texts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "Line 99");
    EXPECT_NE(lines.front().text, "Line 0");
    // The last line must end at the viewport's lower edge, with half a pixel of room for rounding.
    EXPECT_LE(lines.back().rect.y + lineHeight, 1200.5f);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsEnds) {
    Drag({500, 1100}, {500, 900});  // up by 200 pixels: what lies below comes into view
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 200);
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 1.0f);

    // Moves 340 pixels down when only 200 have been scrolled, so the offset stops at 0 instead of
    // reaching -140.
    Drag({500, 850}, {500, 1190});  // down past the top
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    // Forty drags of 380 pixels ask for 15,200 pixels in all, more than the content has to give.
    // The offset must stop where the content's bottom meets the viewport's, at content height
    // minus 400.
    for (int i = 0; i < 40; ++i) Drag({500, 1190}, {500, 810});  // far past the bottom
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, scroll->content->Size().y - 400);
}

TEST_F(ScrollViewTest, WhatTheViewportClipsCannotBeTapped) {
    // A button on the content, 600 units down: below the viewport until scrolled to.
    auto* object = SceneObject::Create("Button", &scroll->content->GetObject());
    auto* rect = object->AddComponent<RectTransform>();
    // Anchored to the middle of the content's top edge, 650 down to the button's centre. That puts
    // the centre at screen y 800 + 650 = 1450, below the viewport's edge at 1200.
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    rect->sizeDelta = {200, 100};
    rect->anchoredPosition = {0, -650};
    object->AddComponent<Image>();
    int clicks = 0;
    object->AddComponent<Button>()->onClick.Add([&] { ++clicks; });

    const RectF screen = UiTree::ScreenRectOf(*object);
    const Vector2 centre{screen.x + screen.w / 2, screen.y + screen.h / 2};
    ASSERT_GT(centre.y, 1200.0f);
    // The button's rectangle does cover this point, so an empty result means that clipping applies
    // to hits as well as to drawing.
    EXPECT_FALSE(EventSystem::Raycast(centre).has_value());
    for (auto& c : engine::render::FrameBuilder::Build()) {
        if (c.source.find("Button") != std::string::npos) {
            EXPECT_TRUE(c.clipped);
        }
    }

    // Scrolling by 500 lifts the button's centre from 1450 to 950, inside the viewport. Its
    // rectangle has to be read again, since the earlier one holds the old place.
    scroll->ScrollBy({0, 500});
    const RectF moved = UiTree::ScreenRectOf(*object);
    const Vector2 inView{moved.x + moved.w / 2, moved.y + moved.h / 2};
    ASSERT_LT(inView.y, 1200.0f);
    // Press and release at the same point, one frame apart, make one click.
    Input::FeedPointer(PointerAction::Down, inView);
    halvorn_test::RunFrames(1);
    Input::FeedPointer(PointerAction::Up, inView);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

// The widths are measured with the font itself rather than written as pixel counts, so the
// expected breaks do not depend on the glyph sizes.
TEST(TextMetricsTest, WrapsAtWordsThenAtCharacters) {
    using engine::render::TextMetrics;
    const int size = 20;
    const int wide = TextMetrics::Width("aaaa bbbb cccc", size) + 5;
    EXPECT_EQ(TextMetrics::WrapLines("aaaa bbbb cccc", size, wide), (std::vector<std::string>{"aaaa bbbb cccc"}));
    // Room for two words but not for the third. The space at the break belongs to neither line.
    const int two = TextMetrics::Width("aaaa bbbb", size) + 2;
    EXPECT_EQ(TextMetrics::WrapLines("aaaa bbbb cccc", size, two), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    // An empty line is kept, the carriage return is dropped, and the newline at the end opens one
    // more empty line.
    EXPECT_EQ(TextMetrics::WrapLines("one\n\nthree\r\n", size, wide),
              (std::vector<std::string>{"one", "", "three", ""}));
    // One long word offers no space to break at, so it is cut between characters. No piece may be
    // wider than the limit, and the joined pieces must give back the whole word.
    const auto cut = TextMetrics::WrapLines("abcdefghijklmnopqrstuvwxyz", size, TextMetrics::Width("abcdefgh", size));
    ASSERT_GT(cut.size(), 2u);
    std::string joined;
    for (const auto& line : cut) {
        EXPECT_LE(TextMetrics::Width(line, size), TextMetrics::Width("abcdefgh", size));
        joined += line;
    }
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
    // Characters of several bytes are never split.
    for (const auto& line : TextMetrics::WrapLines("ééééééééééééééé", size, TextMetrics::Width("éé", size)))
        EXPECT_EQ(line.size() % 2, 0u) << line;
}

}  // namespace
