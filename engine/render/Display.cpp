/*
 * Runs SDL from start to shutdown and ties it to the frame loop. Open builds the window, renderer,
 * ImGui layer and input in the order they depend on each other, and the destructor undoes them in
 * reverse. In between, two callbacks do the work: Pump, given to FrameInput, offers each event to
 * ImGui and passes on the rest through HandleEvent, and Draw, on the application's DrawHook,
 * builds the frame's list. That list stays in _last, where SaveScreenshot and LastFrame read it.
 */
#include "engine/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/device/LowMemory.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"

namespace engine::render {

namespace {

// Maps letters, digits and function keys by their offset, so Key must keep each of these runs
// unbroken and in order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. Keys outside the runs and
// the switch give nullopt, and HandleEvent drops them.
std::optional<input::Key> KeyOf(SDL_Keycode code) {
    using input::Key;
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

// The game numbers the buttons left 0, right 1, middle 2, while SDL counts middle before right; -1
// marks a button that HandleEvent ignores.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

Display::Display(DisplayMode mode) : _mode(mode) {}

bool Display::HasScreen() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<Display> Display::Open(DisplayMode mode) {
    std::unique_ptr<Display> display(new Display(mode));
    // SDL picks its video driver during SDL_Init, so the hint has to come first.
    if (mode == DisplayMode::Headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Touches arrive as touches; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("SDL_Init failed: {0}", SDL_GetError());
        return nullptr;
    }
    // Set only once SDL_Init has succeeded, so the destructor skips the quit calls after a failed
    // start.
    display->_sdlStarted = true;
    const int imageFormats = IMG_INIT_PNG | IMG_INIT_WEBP;
    // Missing image formats or a failed TTF_Init are logged and the start goes on; SDL itself, the
    // window and the renderer are required.
    if ((IMG_Init(imageFormats) & imageFormats) != imageFormats)
        Log::Warning("SDL_image lacks PNG or WebP: {0}", IMG_GetError());
    if (TTF_Init() != 0) Log::Error("TTF_Init failed: {0}", TTF_GetError());

    const bool vsync = Application::Get().VSyncCount() > 0;
    if (mode == DisplayMode::Window) {
        SDL_Rect usable{0, 0, Screen::ReferenceWidth, Screen::ReferenceHeight};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) Log::Warning("No display bounds: {0}", SDL_GetError());
        // Fit the portrait reference into the usable area, never larger than it.
        const float scale =
            std::min({usable.w * 0.95f / Screen::ReferenceWidth, usable.h * 0.95f / Screen::ReferenceHeight, 1.0f});
        // On a usable area of 1920 x 1080 the height decides: 1080 * 0.95 / 2532 is about 0.405,
        // which gives a window of 474 x 1026. The lower bound of 1 keeps a tiny area from giving
        // an empty window.
        const int w = std::max(1, static_cast<int>(std::lround(Screen::ReferenceWidth * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(Screen::ReferenceHeight * scale)));
        display->_window = SDL_CreateWindow("Halvorn Puzzle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!display->_window) {
            Log::Error("Cannot open the window: {0}", SDL_GetError());
            return nullptr;
        }
        display->_renderer = SdlRenderer::CreateForWindow(display->_window, vsync);
    } else {
        display->_renderer = SdlRenderer::CreateOffscreen(Screen::ReferenceWidth, Screen::ReferenceHeight);
    }
    if (!display->_renderer) return nullptr;
    // Matches what the window renderer was created with, so Draw calls SetVSync only when the
    // setting has changed since.
    display->_vsync = vsync ? 1 : 0;
    display->UpdateScreenSize();
    display->_imgui = std::make_unique<imgui::ImGuiLayer>(display->_window, *display->_renderer);
    // The callbacks hold the bare pointer. Returning the unique_ptr leaves the object where it is,
    // so the pointer holds until the destructor, which takes both callbacks away before the
    // members they use.
    Display* raw = display.get();
    display->_input = std::make_unique<input::FrameInput>([raw] { raw->Pump(); });
    display->_drawToken = Application::Get().DrawHook.Add([raw] { raw->Draw(); });
    return display;
}

// The draw hook goes first, so no frame can draw with a half-destroyed display. The ImGui layer
// was built on the renderer and the renderer on the window, so each goes before what it stands on,
// and SDL itself goes last.
Display::~Display() {
    Application::Get().DrawHook.Remove(_drawToken);
    _input.reset();
    _imgui.reset();
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) {
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
}

void Display::UpdateScreenSize() { Screen::SetSize(_renderer->Width(), _renderer->Height()); }

void Display::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A key or button released while an overlay holds the keyboard or the
        // pointer still ends the game's press, or it would stay held for the
        // game until pressed again; releases of what the game does not hold
        // change nothing.
        const bool release = event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP;
        if (_imgui && _imgui->ProcessEvent(event) && !release) continue;
        HandleEvent(event);
    }
}

void Display::HandleEvent(const SDL_Event& event) {
    using input::Input;
    using input::PointerAction;
    auto& app = Application::Get();
    // Window points to renderer pixels (they differ on high-density screens).
    auto toPixels = [this](float x, float y) {
        int ww = 1, wh = 1;
        if (_window) SDL_GetWindowSize(_window, &ww, &wh);
        // With a window 474 points wide and a renderer 948 pixels wide, x 237 becomes 237 * 948 /
        // 474 = 474. The maximum with 1 avoids a division by zero.
        return Vector2{x * Screen::Width() / std::max(1, ww), y * Screen::Height() / std::max(1, wh)};
    };
    switch (event.type) {
        case SDL_QUIT:
            app.Quit();
            break;
        case SDL_APP_LOWMEMORY:
            LowMemory::Raise();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.NotifyPause(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.NotifyPause(false);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes from touches are dropped here as well, since the finger
            // events already report them.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = ButtonOf(event.button.button);
            if (button < 0) break;
            Input::FeedPointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                               toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                               button);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::FeedPointer(PointerAction::Move,
                               toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                                         : event.type == SDL_FINGERUP ? PointerAction::Up
                                                                      : PointerAction::Move;
            // SDL gives finger positions as fractions from 0 to 1, so 0.5 on a screen 1170 wide is
            // pixel 585, and toPixels is not needed.
            Input::FeedPointer(action, {event.tfinger.x * Screen::Width(), event.tfinger.y * Screen::Height()});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-downs; only the first is a press.
            if (event.key.repeat) break;
            if (auto key = KeyOf(event.key.keysym.sym)) Input::FeedKey(*key, event.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

void Display::Draw() {
    const int vsync = Application::Get().VSyncCount() > 0 ? 1 : 0;
    if (vsync != _vsync) {
        _renderer->SetVSync(vsync == 1);
        _vsync = vsync;
    }
    _last = FrameBuilder::Build();
    // Nobody sees an offscreen frame: its list is kept, and rasterised only
    // when a screenshot is taken (the screenshot draws the list afresh anyway).
    const bool shown = _mode == DisplayMode::Window;
    if (shown) _renderer->Draw(_last);
    // Comes after the game's drawing and before Flip, so the overlays end up on top in the same
    // frame. It is called headless too, with shown false.
    _imgui->DrawOverlays(static_cast<float>(Time::UnscaledDeltaTime()), Screen::Width(), Screen::Height(), shown);
    if (shown) _renderer->Flip();
}

const DrawList& Display::LastFrame() const { return _last; }

bool Display::SaveScreenshot(const std::string& file) {
    _renderer->Draw(_last);
    return _renderer->SaveScreenshot(file);
}

}  // namespace engine::render
