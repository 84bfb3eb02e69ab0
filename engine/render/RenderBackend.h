// What draws a frame's list: the SDL renderer (window or offscreen surface) or
// the recording renderer of the tests.
#pragma once

#include "engine/render/DrawCommand.h"

namespace engine::render {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Present(const DrawList& frame) = 0;
    // The pixel size of what is drawn on.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

}  // namespace engine::render
