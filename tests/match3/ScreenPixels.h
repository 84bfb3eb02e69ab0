// A headless screenshot read back as RGBA pixels, for the puzzle's picture tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/Display.h"

namespace match3_test {

struct Pixels {
    int width = 0, height = 0;
    std::vector<Uint8> rgba;
};

// Empty when the file cannot be read.
inline Pixels ReadPixels(const std::filesystem::path& file) {
    Pixels out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return out;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return out;
    out.width = surface->w;
    out.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        out.rgba.insert(out.rgba.end(), row, row + surface->w * 4);
    }
    SDL_FreeSurface(surface);
    return out;
}

// Whether the pixel at (x, y) of two pictures of one size differs clearly in colour.
inline bool ClearlyChanged(const Pixels& a, const Pixels& b, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
    int d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(static_cast<int>(a.rgba[i + k]) - static_cast<int>(b.rgba[i + k]));
    return d > 60;
}

// A screenshot of what the display shows now, read back; empty when it cannot be taken.
inline Pixels TakeShot(engine::render::Display& display, const std::filesystem::path& file) {
    if (!display.SaveScreenshot(file.string())) return {};
    return ReadPixels(file);
}

// Compares a screenshot with its stored reference: same size, same layout and
// colours, a few pixels apart where text is smoothed. With the environment's
// HALVORN_UPDATE_REFERENCE set, the screenshot becomes the reference first.
inline void ExpectLooksLikeReference(const std::filesystem::path& shot, const std::filesystem::path& reference) {
    if (std::getenv("HALVORN_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(reference.parent_path());
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    }
    const Pixels actual = ReadPixels(shot), expected = ReadPixels(reference);
    ASSERT_GT(expected.width, 0) << "no reference picture at " << reference;
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    std::size_t far = 0;
    double total = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(actual.rgba[i]) - static_cast<int>(expected.rgba[i]));
        total += d;
        far += d > 48;
    }
    EXPECT_LT(total / actual.rgba.size(), 2.0);
    EXPECT_LT(static_cast<double>(far) / actual.rgba.size(), 0.01);
}

}  // namespace match3_test
