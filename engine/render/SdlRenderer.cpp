/*
 * Replays a list of draw commands through SDL in list order, so later commands cover earlier ones.
 * Present is Draw followed by Flip; callers that add overlays or take a screenshot call the two
 * separately and do their work in between. Images, fonts and rendered texts are created on first
 * use and kept in maps, so a repeated frame mostly reuses them. Cached textures carry their tint
 * and blend state from one draw to the next, so drawing code sets that state before each copy.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/ImageCache.h"

namespace engine::render {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Anchors count row by row in threes, and the result is the share of free space placed before the
// text. Anchor value 5 is column 2 and row 1, giving 1.0 across and 0.5 down.
float AlignX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
float AlignY(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error("TTF_Init failed: {0}", TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

const char* SdlRenderer::FontFile() {
    if (const char* own = std::getenv("HALVORN_FONT")) return own;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : _renderer(renderer), _target(target) {
    // This mode governs filled rectangles; SDL's default would overwrite the pixels and ignore the
    // alpha of a translucent one. Textures have their own blend mode, set where they are made.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Cannot create the offscreen surface: {0}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("Cannot create the software renderer: {0}", SDL_GetError());
        // No SdlRenderer owns the surface yet, so it must be released here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The software renderer draws straight into this surface, so the new object takes both and
    // keeps the surface alive as long as the renderer.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        Log::Warning("No GPU renderer ({0}); drawing in software", SDL_GetError());
        // The fallback asks for software rendering only, without the vertical sync flag.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error("Cannot create a renderer for the window: {0}", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

// The order matters: textures belong to the renderer and go before it, and the offscreen surface
// goes last because the renderer draws into it.
SdlRenderer::~SdlRenderer() {
    // A null entry records an image that could not be loaded, so there is nothing to destroy.
    for (auto& [path, texture] : _textures)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, text] : _texts) SDL_DestroyTexture(text.texture);
    for (SDL_Texture* texture : _madeTextures) SDL_DestroyTexture(texture);
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
    SDL_DestroyRenderer(_renderer);
    if (_target) SDL_FreeSurface(_target);
}

int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void SdlRenderer::SetVSync(bool on) {
    // A target surface marks the offscreen case, which has no display to synchronise with.
    if (_target) return;
    if (SDL_RenderSetVSync(_renderer, on ? 1 : 0) != 0)
        Log::Warning("Cannot change vertical sync: {0}", SDL_GetError());
}

SDL_Texture* SdlRenderer::TextureFor(const std::string& path) {
    if (auto it = _textures.find(path); it != _textures.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = ImageCache::Get(path)) {
        texture = SDL_CreateTextureFromSurface(_renderer, surface);
        if (!texture)
            Log::Error("Cannot make a texture of {0}: {1}", path, SDL_GetError());
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Failures are stored as null too, so a bad image is tried once per renderer and not again on
    // every frame.
    _textures.emplace(path, texture);
    return texture;
}

TTF_Font* SdlRenderer::FontFor(int size) {
    if (auto it = _fonts.find(size); it != _fonts.end()) return it->second;
    if (!EnsureTtf()) return nullptr;
    TTF_Font* font = TTF_OpenFont(FontFile(), size);
    if (!font) Log::Error("Cannot open the font {0}: {1}", FontFile(), TTF_GetError());
    // A font that fails to open is remembered as null for its size. A failed library start returns
    // earlier and is not remembered, so the next call tries it again.
    _fonts.emplace(size, font);
    return font;
}

void SdlRenderer::DrawText(const DrawCommand& c) {
    TTF_Font* font = FontFor(c.fontSize);
    if (!font) return;
    // Zero stands for a single unwrapped line. The minimum of 1 keeps wrapped text in a very
    // narrow rectangle from being taken for that case.
    const int wrapWidth = c.wrap ? std::max(1, static_cast<int>(c.rect.w)) : 0;
    const int column = static_cast<int>(c.alignment) % 3;
    // Only what changes the rendered pixels is in the key. Colour is applied as a tint and the
    // vertical anchor only moves the result, so text that fades or changes colour reuses its
    // texture.
    const auto key = std::make_tuple(c.text, c.fontSize, wrapWidth, column);
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        // This bounds the memory taken by changing texts such as counters. The whole cache is
        // dropped on a miss once it holds 513 entries, and texts still in use are rendered again
        // as they come up.
        if (_texts.size() > 512) {
            for (auto& [k, t] : _texts) SDL_DestroyTexture(t.texture);
            _texts.clear();
        }
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        // Alignment is state on the font, which all texts of this size share, so it is set before
        // each rendering.
        TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                    : TTF_WRAPPED_ALIGN_RIGHT);
#endif
        // White lets the colour modulation below produce the exact colour, since it multiplies the
        // texture.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, c.text.c_str(), white, wrapWidth)
                                             : TTF_RenderUTF8_Blended(font, c.text.c_str(), white);
        if (!surface) {
            Log::Error("Cannot render the text of {0}: {1}", c.source, TTF_GetError());
            return;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
        const int w = surface->w, h = surface->h;
        SDL_FreeSurface(surface);
        if (!texture) {
            Log::Error("Cannot make a texture of the text of {0}: {1}", c.source, SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        it = _texts.emplace(key, TextTexture{texture, w, h}).first;
    }
    const auto& t = it->second;
    SDL_SetTextureColorMod(t.texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(t.texture, Byte(c.color.a));
    // The free space is multiplied by the anchor share: an 80 pixel text centred in a 200 pixel
    // rectangle starts 60 pixels in. Text larger than the rectangle makes the free space negative,
    // so centred text spills equally over both sides.
    const SDL_FRect dst{c.rect.x + (c.rect.w - t.w) * AlignX(c.alignment),
                        c.rect.y + (c.rect.h - t.h) * AlignY(c.alignment), static_cast<float>(t.w),
                        static_cast<float>(t.h)};
    SDL_RenderCopyF(_renderer, t.texture, nullptr, &dst);
}

void SdlRenderer::DrawMesh(const DrawCommand& c) {
    // Without a texture the triangles show their vertex colours alone. The null clip leaves the
    // clip rectangle set by Draw in force.
    DrawTriangles(c.texture.empty() ? nullptr : TextureFor(c.texture), c.vertices, c.indices, nullptr, c.source);
}

void SdlRenderer::DrawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                                const std::vector<int>& indices, const RectI* clip, const std::string& source) {
    if (vertices.empty() || indices.empty()) return;
    std::vector<SDL_Vertex> converted;
    converted.reserve(vertices.size());
    for (const auto& v : vertices)
        converted.push_back({{v.position.x, v.position.y},
                             {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                             {v.uv.x, v.uv.y}});
    // A given clip replaces the current one, and afterwards clipping is switched off, not restored
    // to what it was before.
    if (clip) {
        const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
        SDL_RenderSetClipRect(_renderer, &r);
    }
    if (SDL_RenderGeometry(_renderer, texture, converted.data(), static_cast<int>(converted.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0)
        Log::Error("Cannot draw the triangles of {0}: {1}", source, SDL_GetError());
    if (clip) SDL_RenderSetClipRect(_renderer, nullptr);
}

SDL_Texture* SdlRenderer::CreateTexture(const unsigned char* rgba, int width, int height, const std::string& what) {
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error("Cannot make the texture of {0}: {1}", what, SDL_GetError());
        return nullptr;
    }
    // The pitch is width * 4, so rows must be packed without padding: 64 bytes each for a width of
    // 16.
    if (SDL_UpdateTexture(texture, nullptr, rgba, width * 4) != 0)
        Log::Error("Cannot fill the texture of {0}: {1}", what, SDL_GetError());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Recorded so that the destructor can free textures never handed back through DestroyTexture.
    _madeTextures.push_back(texture);
    return texture;
}

void SdlRenderer::DestroyTexture(SDL_Texture* texture) {
    auto it = std::find(_madeTextures.begin(), _madeTextures.end(), texture);
    // Null or a texture from the image cache is not on this list and is left alone, so the cache
    // never holds a texture destroyed here.
    if (it == _madeTextures.end()) return;
    SDL_DestroyTexture(texture);
    _madeTextures.erase(it);
}

void SdlRenderer::Draw(const DrawList& frame) {
    for (const auto& c : frame) {
        if (c.clipped) {
            // The position rounds down and the size rounds up, so a sliver 0.3 pixels wide still
            // keeps one column.
            const SDL_Rect clip{static_cast<int>(std::floor(c.clip.x)), static_cast<int>(std::floor(c.clip.y)),
                                static_cast<int>(std::ceil(c.clip.w)), static_cast<int>(std::ceil(c.clip.h))};
            // An empty clip shows nothing; SDL would read it as "no clip".
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(_renderer, &clip);
        }
        switch (c.kind) {
            case DrawKind::Clear:
                // The clear is opaque whatever alpha the command carries.
                SDL_SetRenderDrawColor(_renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), 255);
                SDL_RenderClear(_renderer);
                break;
            case DrawKind::Rect: {
                SDL_SetRenderDrawColor(_renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a));
                const SDL_FRect r{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
                SDL_RenderFillRectF(_renderer, &r);
                break;
            }
            case DrawKind::Sprite: {
                SDL_Texture* texture = TextureFor(c.texture);
                if (!texture) break;
                // Sprites with the same path share one texture and these settings stick to it, so
                // all three are set each time; otherwise one sprite's tint or additive mode would
                // show on the next.
                SDL_SetTextureColorMod(texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
                SDL_SetTextureAlphaMod(texture, Byte(c.color.a));
                SDL_SetTextureBlendMode(texture, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
                const SDL_Rect src{c.region.x, c.region.y, c.region.w, c.region.h};
                const SDL_FRect dst{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
                const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                // A region without width selects the whole texture. The null centre makes the
                // rotation turn about the middle of the destination rectangle.
                SDL_RenderCopyExF(_renderer, texture, c.region.w > 0 ? &src : nullptr, &dst, c.rotation, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case DrawKind::Text:
                DrawText(c);
                break;
            case DrawKind::Mesh:
                DrawMesh(c);
                break;
        }
        // Removed after each clipped command so that the next unclipped one draws on the full
        // surface.
        if (c.clipped) SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void SdlRenderer::Flip() { SDL_RenderPresent(_renderer); }

void SdlRenderer::Present(const DrawList& frame) {
    Draw(frame);
    Flip();
}

bool SdlRenderer::SaveScreenshot(const std::string& file) {
    const int w = Width(), h = Height();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Error("Cannot take a screenshot: {0}", SDL_GetError());
        return false;
    }
    // This has to happen before Flip, because SDL does not promise the back buffer's contents
    // after presenting.
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) Log::Error("Cannot read the frame for the screenshot: {0}", SDL_GetError());
    // An opaque picture: the alpha left by blending says nothing about the screen.
    if (ok) {
        auto* px = static_cast<Uint8*>(shot->pixels);
        // Rows are stepped by pitch, which may exceed w * 4, and alpha is the fourth byte: with a
        // pitch of 400, pixel (2, 1) has it at 400 + 8 + 3 = 411.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
    }
    if (ok && IMG_SavePNG(shot, file.c_str()) != 0) {
        Log::Error("Cannot write the screenshot {0}: {1}", file, IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine::render
