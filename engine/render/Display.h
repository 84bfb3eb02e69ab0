// The game's screen for the whole run: SDL with a portrait window (sized to
// fit the screen, keeping the 1170 x 2532 aspect) when a display is present,
// or an offscreen 1170 x 2532 surface on SDL's dummy video driver when
// headless. It hooks the frame loop: platform events feed the input (after
// ImGui saw them; focus loss and gain pause and resume, closing quits), and
// each frame's draw list is built and, in a window, drawn with the developer
// overlays on top; headless, pixels are made only for a screenshot.
#pragma once

#include <memory>
#include <string>

#include "engine/events/Event.h"
#include "engine/render/DrawCommand.h"

struct SDL_Window;
union SDL_Event;

namespace engine::imgui {
class ImGuiLayer;
}
namespace engine::input {
class FrameInput;
}

namespace engine::render {

class SdlRenderer;

enum class DisplayMode { Window, Headless };

class Display {
public:
    // Whether a window can be shown (an X11 or Wayland display is set).
    static bool HasScreen();
    // Null (with the reason logged) when SDL cannot start.
    static std::unique_ptr<Display> Open(DisplayMode mode);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    DisplayMode Mode() const { return _mode; }
    SdlRenderer& Renderer() const { return *_renderer; }
    input::FrameInput& Input() const { return *_input; }
    // Draws the last frame again and writes it as a PNG. Headless frames are
    // rasterised only here; a window draws every frame.
    bool SaveScreenshot(const std::string& file);
    // The draw list of the last frame.
    const DrawList& LastFrame() const;

private:
    explicit Display(DisplayMode mode);
    void Pump();
    void HandleEvent(const SDL_Event& event);
    void Draw();
    void UpdateScreenSize();

    DisplayMode _mode;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<imgui::ImGuiLayer> _imgui;
    std::unique_ptr<input::FrameInput> _input;
    DrawList _last;
    EventToken _drawToken = 0;
    int _vsync = -1;
    bool _sdlStarted = false;
};

}  // namespace engine::render
