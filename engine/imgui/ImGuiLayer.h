// Dear ImGui for the developer overlays, wired into the frame: it sees every
// platform event first (the game gets what it does not capture), and each
// frame it begins after the scene is drawn, lets the overlays draw (the
// Overlays event) and renders on top. Headless runs have no platform
// backend: the display size and time step are set by hand.
#pragma once

#include "engine/events/Event.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;
struct ImGuiContext;

namespace engine::imgui {

class ImGuiLayer {
public:
    // `window` may be null (headless).
    ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Passes an event to ImGui; true when ImGui takes it (the game must not see it).
    bool ProcessEvent(const SDL_Event& event);
    bool WantsMouse() const;
    bool WantsKeyboard() const;

    // One overlay frame: begin, raise Overlays, render into the renderer.
    void DrawOverlays(float deltaSeconds, int width, int height);

    // Developer overlays add their ImGui drawing here; raised once per frame.
    static Event<>& Overlays();

private:
    SDL_Window* _window;
    ImGuiContext* _context = nullptr;
};

}  // namespace engine::imgui
