// Builds one frame's draw list from what is live: each enabled base camera
// in rising depth (the first clears with its background colour), followed by
// the overlay cameras of its stack, each drawing the world renderers it sees
// by sorting layer and order; then the UI canvases in sorting order.
#pragma once

#include "engine/render/DrawCommand.h"

namespace engine::render {

class FrameBuilder {
public:
    static DrawList Build();
};

}  // namespace engine::render
