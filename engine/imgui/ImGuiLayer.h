// Dear ImGui for the developer overlays, bound to the engine by us: it sees
// every platform event first (the game gets what it does not capture), and
// each frame it begins after the scene is drawn, lets the overlays draw (the
// Overlays event) and draws its triangle lists with the renderer's own
// triangle call, on top. Headless runs feed it no events.
#pragma once

#include "engine/events/Event.h"

struct SDL_Window;
union SDL_Event;
struct ImGuiContext;
struct ImDrawData;
struct SDL_Texture;

namespace engine::render {
class SdlRenderer;
}

namespace engine::imgui {

class ImGuiLayer {
public:
    // `window` may be null (headless). The renderer outlives the layer.
    ImGuiLayer(SDL_Window* window, render::SdlRenderer& renderer);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Passes an event to ImGui; true when ImGui takes it (the game must not see it).
    bool ProcessEvent(const SDL_Event& event);
    bool WantsMouse() const;
    bool WantsKeyboard() const;

    // One overlay frame: begin, raise Overlays, render into the renderer.
    // Without `rasterise` the overlays still run (and see input) but draw no
    // pixels: nobody looks at a headless frame.
    void DrawOverlays(float deltaSeconds, int width, int height, bool rasterise = true);

    // Developer overlays add their ImGui drawing here; raised once per frame.
    static Event<>& Overlays();

private:
    static constexpr int kMouseButtons = 3;
    void Render(const ImDrawData& data);

    SDL_Window* _window;
    render::SdlRenderer& _renderer;
    ImGuiContext* _context = nullptr;
    SDL_Texture* _fontTexture = nullptr;
    bool _pressedThisFrame[kMouseButtons] = {};
    bool _held[kMouseButtons] = {};
};

}  // namespace engine::imgui
