// Draws frame lists with SDL's 2D renderer: a window's GPU renderer, or the
// software renderer on an offscreen RGBA surface when headless, so both run
// the same drawing code. Owns its textures (made from the image cache), the
// DejaVu Sans fonts by size and the text textures it has rendered.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

class SdlRenderer final : public RenderBackend {
public:
    // Null (with the SDL error logged) when SDL cannot make the renderer.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool vsync);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Present(const DrawList& frame) override;
    int Width() const override;
    int Height() const override;

    // Draws without showing, so overlays can draw on top before Flip.
    void Draw(const DrawList& frame);
    void Flip();
    void SetVSync(bool on);
    // Writes what was last drawn (before Flip) as a PNG; false with an error line on failure.
    bool SaveScreenshot(const std::string& file);

    // Textured triangles in renderer pixels, clipped to `clip` when given;
    // meshes and the developer overlays both draw through it. `source` names
    // the drawing in an error line.
    void DrawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       const RectI* clip, const std::string& source);
    // A texture of RGBA bytes (four per pixel, rows top down), owned by the
    // renderer until DestroyTexture; null with an error line on failure.
    SDL_Texture* CreateTexture(const unsigned char* rgba, int width, int height, const std::string& what);
    void DestroyTexture(SDL_Texture* texture);

    SDL_Renderer* Raw() const { return _renderer; }
    static const char* FontFile();

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    SDL_Texture* TextureFor(const std::string& path);
    TTF_Font* FontFor(int size);
    void DrawText(const DrawCommand& c);
    void DrawMesh(const DrawCommand& c);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _target = nullptr;  // offscreen only
    std::unordered_map<std::string, SDL_Texture*> _textures;
    std::vector<SDL_Texture*> _madeTextures;  // CreateTexture's
    std::map<int, TTF_Font*> _fonts;
    struct TextTexture {
        SDL_Texture* texture;
        int w, h;
    };
    std::map<std::tuple<std::string, int, int, int>, TextTexture> _texts;
};

}  // namespace engine::render
