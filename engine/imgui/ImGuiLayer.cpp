#include "engine/imgui/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>

#include "backends/imgui_impl_sdl.h"
#include "backends/imgui_impl_sdlrenderer.h"
#include "engine/log/Log.h"

namespace engine::imgui {

Event<>& ImGuiLayer::Overlays() {
    static Event<> overlays;
    return overlays;
}

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer) : _window(window) {
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    if (_window) ImGui_ImplSDL2_InitForSDLRenderer(_window);
    ImGui_ImplSDLRenderer_Init(renderer);
}

ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplSDLRenderer_Shutdown();
    if (_window) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!_window) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

bool ImGuiLayer::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::WantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

void ImGuiLayer::DrawOverlays(float deltaSeconds, int width, int height) {
    ImGui_ImplSDLRenderer_NewFrame();
    if (_window) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 30.0f;
    }
    ImGui::NewFrame();
    try {
        Overlays().Invoke();
    } catch (const std::exception& e) {
        Log::Error("Exception in a developer overlay: {0}", e.what());
    }
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::imgui
