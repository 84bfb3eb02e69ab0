/*
 * Feeds SDL events into ImGui's io and turns what ImGui draws into triangle calls on the renderer.
 * ProcessEvent only records input between frames; DrawOverlays then settles the mouse buttons,
 * opens an ImGui frame, raises Overlays and closes the frame, and Render walks the resulting
 * lists. The capture flags that ProcessEvent returns are worked out by ImGui when a frame begins,
 * so they reflect the latest frame, not the event at hand.
 */
#include "engine/imgui/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/SdlRenderer.h"

namespace engine::imgui {

namespace {

// ImGui's own keys, which it reads through io.KeyMap, by the SDL scancode
// that io.KeysDown is indexed with.
constexpr std::array<std::pair<int, SDL_Scancode>, ImGuiKey_COUNT> kKeyMap{{
    {ImGuiKey_Tab, SDL_SCANCODE_TAB},
    {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
    {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
    {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
    {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
    {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
    {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
    {ImGuiKey_Home, SDL_SCANCODE_HOME},
    {ImGuiKey_End, SDL_SCANCODE_END},
    {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
    {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
    {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
    {ImGuiKey_Space, SDL_SCANCODE_SPACE},
    {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
    {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
    {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
    {ImGuiKey_A, SDL_SCANCODE_A},
    {ImGuiKey_C, SDL_SCANCODE_C},
    {ImGuiKey_V, SDL_SCANCODE_V},
    {ImGuiKey_X, SDL_SCANCODE_X},
    {ImGuiKey_Y, SDL_SCANCODE_Y},
    {ImGuiKey_Z, SDL_SCANCODE_Z},
}};

// SDL numbers the middle button 2 and the right one 3, while ImGui wants right as 1 and middle as
// 2. Other buttons give -1, which the caller must not use as an index.
int MouseButtonOf(Uint8 sdlButton) {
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

// The shifts are ImGui's own, so the channels come out right whichever byte order it is built
// with. A byte of 51 becomes 0.2.
Color ColorOf(ImU32 packed) {
    const auto channel = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xff) / 255.0f; };
    return {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT), channel(IM_COL32_A_SHIFT)};
}

}  // namespace

// One event for the whole process, built on first use, so overlays can subscribe before a layer
// exists.
Event<>& ImGuiLayer::Overlays() {
    static Event<> overlays;
    return overlays;
}

ImGuiLayer::ImGuiLayer(SDL_Window* window, render::SdlRenderer& renderer) : _window(window), _renderer(renderer) {
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.BackendPlatformName = "halvorn_engine_input";
    io.BackendRendererName = "halvorn_engine_renderer";
    // Commands may start past vertex 65535; each is drawn from its own offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    for (const auto& [key, scancode] : kKeyMap) io.KeyMap[key] = scancode;

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // This call also builds the atlas, which NewFrame needs even when nothing is rasterised. The
    // pixels stay the atlas's own and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    _fontTexture = _renderer.CreateTexture(pixels, width, height, "ImGui font atlas");
    // ImGui hands this id back in the draw commands, where Render casts it to SDL_Texture*.
    io.Fonts->SetTexID(static_cast<ImTextureID>(_fontTexture));
}

ImGuiLayer::~ImGuiLayer() {
    if (_fontTexture) _renderer.DestroyTexture(_fontTexture);
    ImGui::DestroyContext(_context);
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!_window) return false;
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            io.MousePos = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            return io.WantCaptureMouse;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            io.MousePos = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const int button = MouseButtonOf(event.button.button);
            if (button >= 0) {
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                // A press and release inside one frame still counts as a click.
                if (down) _pressedThisFrame[button] = true;
                _held[button] = down;
            }
            return io.WantCaptureMouse;
        }
        case SDL_MOUSEWHEEL:
            // Added up, since several wheel events may arrive before a frame consumes and clears
            // the total.
            io.MouseWheel += static_cast<float>(event.wheel.y);
            io.MouseWheelH += static_cast<float>(event.wheel.x);
            return io.WantCaptureMouse;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // ImGui's state is left alone here; a touch is only kept from the game while ImGui
            // wants the mouse.
            return io.WantCaptureMouse;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            return io.WantCaptureKeyboard;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int scancode = event.key.keysym.scancode;
            if (scancode >= 0 && scancode < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
                io.KeysDown[scancode] = event.type == SDL_KEYDOWN;
            // Read from SDL's overall state, not from this key, so letting go of one Shift while
            // the other is held keeps KeyShift set.
            const SDL_Keymod mods = SDL_GetModState();
            io.KeyShift = (mods & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mods & KMOD_CTRL) != 0;
            io.KeyAlt = (mods & KMOD_ALT) != 0;
            io.KeySuper = (mods & KMOD_GUI) != 0;
            return io.WantCaptureKeyboard;
        }
        case SDL_WINDOWEVENT:
            // ImGui reads this position as no mouse at all, so nothing stays hovered.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            return false;
        default:
            return false;
    }
}

bool ImGuiLayer::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::WantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

void ImGuiLayer::DrawOverlays(float deltaSeconds, int width, int height, bool rasterise) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui asks for a time step above zero, so a frame with no elapsed time passes 1/30 second
    // instead.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 30.0f;
    if (_window) {
        // Window points may differ from renderer pixels on high-density screens.
        int ww = 0, wh = 0;
        // Mouse events arrive in window points, so ImGui lays out in points and Render scales up:
        // 2560 pixels over a 1280-point window give a scale of 2. A zero window size keeps the
        // pixel size set above.
        SDL_GetWindowSize(_window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            io.DisplaySize = ImVec2(static_cast<float>(ww), static_cast<float>(wh));
            io.DisplayFramebufferScale = ImVec2(static_cast<float>(width) / ww, static_cast<float>(height) / wh);
        }
    }
    for (int i = 0; i < kMouseButtons; ++i) {
        // A click pressed and let go between two frames shows as down in this one, from
        // _pressedThisFrame, and as up in the next, from _held.
        io.MouseDown[i] = _pressedThisFrame[i] || _held[i];
        _pressedThisFrame[i] = false;
    }

    ImGui::NewFrame();
    // An exception caught here has skipped the handlers after it for this frame, but ImGui::Render
    // must still close the frame that NewFrame opened.
    try {
        Overlays().Invoke();
    } catch (const std::exception& e) {
        Log::Error("Exception in a developer overlay: {0}", e.what());
    }
    ImGui::Render();
    if (rasterise) Render(*ImGui::GetDrawData());
}

// ImGui's triangle lists go through the renderer's own triangle call, in
// renderer pixels, each command clipped to its rectangle.
void ImGuiLayer::Render(const ImDrawData& data) {
    const ImVec2 scale = data.FramebufferScale;
    const ImVec2 origin = data.DisplayPos;
    std::vector<render::Vertex> vertices;
    std::vector<int> indices;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        vertices.clear();
        vertices.reserve(static_cast<std::size_t>(list.VtxBuffer.Size));
        for (const ImDrawVert& v : list.VtxBuffer)
            vertices.push_back(
                {{(v.pos.x - origin.x) * scale.x, (v.pos.y - origin.y) * scale.y}, {v.uv.x, v.uv.y}, ColorOf(v.col)});
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker, not a function to call. It needs no
                // work, as each triangle call carries its own texture and clip.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            const render::RectI clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                     static_cast<int>(y1 - y0)};
            indices.clear();
            indices.reserve(cmd.ElemCount);
            // VtxOffset moves the command's small indices to their place in the list's shared
            // vertices: offset 70000 and index 5 give vertex 70005.
            for (unsigned int i = 0; i < cmd.ElemCount; ++i)
                indices.push_back(
                    static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]));
            _renderer.DrawTriangles(static_cast<SDL_Texture*>(cmd.GetTexID()), vertices, indices, &clip,
                                    "ImGui overlay");
        }
    }
}

}  // namespace engine::imgui
