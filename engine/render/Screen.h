// The size of the drawing surface in pixels, as the game reads it. The display
// sets it when it opens (and when the window changes size); without a display
// it is the reference portrait resolution, and tests set it by hand.
#pragma once

namespace engine::render {

class Screen {
public:
    static constexpr int ReferenceWidth = 1170;
    static constexpr int ReferenceHeight = 2532;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace engine::render
