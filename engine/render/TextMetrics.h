// How the game's font lays text out: the height of a line and where wrapped
// text breaks, at a size in pixels. Long texts in scroll views are drawn line
// by line from this, so only the lines in view become textures. Measures with
// SDL_ttf and the renderer's font; without a usable font it estimates from
// the size, so layout still works (and stays deterministic) in tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class TextMetrics {
public:
    static int LineHeight(int fontSize);
    // The lines of `text` wrapped at `width` pixels: breaks at newlines, then
    // between words; a word wider than the line is broken where it must be.
    static std::vector<std::string> WrapLines(std::string_view text, int fontSize, int width);
    static int Width(std::string_view text, int fontSize);
};

}  // namespace engine::render
