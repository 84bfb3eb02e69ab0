/*
 * Loads images on demand, converts them to RGBA32 and keeps them in one map guarded by a mutex.
 * Size goes through Get, so asking for a size also decodes and stores the image.
 */
#include "engine/render/ImageCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace engine::render {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, SurfacePtr> surfaces;  // null entry: failed once, not retried
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

// The cache owns the surface: callers must not free it, and the pointer is dead after Clear. The
// lock is held during the load, so two threads asking for the same path decode it once.
SDL_Surface* ImageCache::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.surfaces.find(path); it != cache.surfaces.end()) return it->second.get();
    const auto file = (Files::ContentPath() / path).string();
    SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        Log::Error("Cannot load image {0}: {1}", file, IMG_GetError());
    } else if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!loaded) Log::Error("Cannot convert image {0}: {1}", file, SDL_GetError());
    }
    auto* raw = loaded.get();
    // A failure is stored as null too, so the lookup above answers it without touching the disk
    // again until Clear.
    cache.surfaces.emplace(path, std::move(loaded));
    return raw;
}

bool ImageCache::Size(const std::string& path, int& width, int& height) {
    auto* surface = Get(path);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    return true;
}

void ImageCache::Clear() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.surfaces.clear();
}

}  // namespace engine::render
