// A backend that draws nothing and keeps what each frame would draw, so tests
// can assert on it: the commands of the last frame and a count of frames.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine::render {

class RecordingRenderer final : public RenderBackend {
public:
    RecordingRenderer(int width = 1170, int height = 2532) : _width(width), _height(height) {}

    void Present(const DrawList& frame) override;
    int Width() const override { return _width; }
    int Height() const override { return _height; }

    const DrawList& LastFrame() const { return _last; }
    int FrameCount() const { return _frames; }
    // The sources of the last frame's commands of one kind, in drawing order.
    std::vector<std::string> Sources(DrawKind kind) const;
    // The first command of the last frame drawn for `source`, or null.
    const DrawCommand* Find(const std::string& source) const;
    // One line per command: "sprite Root/Logo resources/x.png 10,20 300x400 a=1".
    std::vector<std::string> Describe() const;

private:
    int _width, _height;
    DrawList _last;
    int _frames = 0;
};

}  // namespace engine::render
