// Decoded images by content-relative path (PNG, WebP through SDL2_image),
// loaded once and kept for the run. Needs no renderer, so sizes are known to
// layout and tests without a display; the SDL renderer makes its textures from
// these surfaces.
#pragma once

#include <string>

struct SDL_Surface;

namespace engine::render {

class ImageCache {
public:
    // Null (with an error line, once per path) when the file is missing or not an image.
    static SDL_Surface* Get(const std::string& path);
    // Width and height in pixels; false when the image cannot be loaded.
    static bool Size(const std::string& path, int& width, int& height);
    static void Clear();
};

}  // namespace engine::render
