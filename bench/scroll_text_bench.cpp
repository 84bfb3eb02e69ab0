// A long text in a scroll view (the licence menu's case) costs what is in
// view, not what the text holds: a frame with 4,000 lines of text behind an
// 800 x 1600 viewport, beside the same viewport holding only the lines that
// fit in it. The ratio is the price of the text's length once it is laid out.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/RatioReporter.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Copyright " + std::to_string(1990 + i % 30) + " the authors of library " + std::to_string(i) +
                "; permission is granted to use it.\n";
    return text;
}

engine::ui::ScrollRect* MakeScrollView(const std::string& text) {
    engine::Application::Get().Reset();
    engine::render::Screen::SetSize(1170, 2532);
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* viewport = engine::SceneObject::Create("Viewport", canvas);
    viewport->AddComponent<engine::ui::RectTransform>()->sizeDelta = {800, 1600};
    viewport->AddComponent<engine::ui::Image>();
    auto* scroll = viewport->AddComponent<engine::ui::ScrollRect>();
    auto* content = engine::SceneObject::Create("Content", viewport);
    auto* rect = content->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 0};
    auto* label = content->AddComponent<engine::ui::Text>();
    label->fontSize = 30;
    label->text = text;
    content->AddComponent<engine::ui::ContentSizeFitter>();
    scroll->content = rect;
    benchmark::DoNotOptimize(engine::render::FrameBuilder::Build());  // laid out once
    return scroll;
}

void Run(benchmark::State& state, int lines) {
    auto* scroll = MakeScrollView(Lines(lines));
    for (auto _ : state) {
        auto frame = engine::render::FrameBuilder::Build();
        benchmark::DoNotOptimize(frame);
    }
    benchmark::DoNotOptimize(scroll);
    engine::Application::Get().Reset();
}

void BM_LongTextInScrollView(benchmark::State& state) { Run(state, 4000); }
BENCHMARK(BM_LongTextInScrollView)->Unit(benchmark::kMicrosecond);

// About as many lines as the viewport shows.
void BM_OneViewOfText(benchmark::State& state) { Run(state, 40); }
BENCHMARK(BM_OneViewOfText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter(
        {{"BM_LongTextInScrollView", "BM_OneViewOfText", "4,000 lines in a scroll view / one view of lines"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
