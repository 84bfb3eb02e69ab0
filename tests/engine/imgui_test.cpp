// The developer overlays see platform input first: what Dear ImGui captures
// (the pointer over an overlay window, keys while an overlay text field has
// focus) never reaches the game's input; the rest does. Runs a real window
// on SDL's dummy video driver, so no screen is needed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>

#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "halvorn_test/Fixtures.h"

namespace {

using engine::imgui::ImGuiLayer;
using engine::input::Input;
using engine::input::Key;
using engine::render::Display;
using engine::render::DisplayMode;

class ImGuiInputTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Input::Reset();
        display = Display::Open(DisplayMode::Window);
        ASSERT_NE(display, nullptr);
        _overlay = ImGuiLayer::Overlays().Add([this] { DrawOverlay(); });
        halvorn_test::RunFrames(1);
    }
    void TearDown() override {
        ImGuiLayer::Overlays().Remove(_overlay);
        display.reset();
        Input::Reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // An overlay window with a text field that takes the keyboard focus while
    // `focusText` is set, and that claims the pointer while `capturePointer`
    // is (as hovering it would; the dummy driver has no mouse focus to hover with).
    void DrawOverlay() {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(100, 100));
        ImGui::Begin("Overlay");
        if (capturePointer) ImGui::CaptureMouseFromApp(true);
        if (focusText) ImGui::SetKeyboardFocusHere();
        static char text[16] = "";
        ImGui::InputText("##text", text, sizeof text);
        ImGui::End();
    }

    void Click(int x, int y) { Button(true, x, y); }
    void Release(int x, int y) { Button(false, x, y); }
    void Button(bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
        halvorn_test::RunFrames(1);
    }

    void KeyA(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_a;
        event.key.keysym.scancode = SDL_SCANCODE_A;
        SDL_PushEvent(&event);
        halvorn_test::RunFrames(1);
    }

    std::unique_ptr<Display> display;
    bool focusText = false;
    bool capturePointer = false;

private:
    engine::EventToken _overlay = 0;
};

TEST_F(ImGuiInputTest, PointerClaimedByAnOverlayStaysWithImGui) {
    Click(50, 50);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Release(50, 50);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    capturePointer = true;
    halvorn_test::RunFrames(2);
    ASSERT_TRUE(ImGui::GetIO().WantCaptureMouse);
    Click(50, 50);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(ImGuiInputTest, KeysTypedIntoAnOverlayStayWithImGui) {
    KeyA(true);
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    KeyA(false);
    EXPECT_TRUE(Input::GetKeyUp(Key::A));

    focusText = true;
    halvorn_test::RunFrames(3);
    ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
    KeyA(true);
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(ImGuiInputTest, AKeyReleasedWhileAnOverlayHoldsTheKeyboardEndsTheGamesPress) {
    KeyA(true);
    ASSERT_TRUE(Input::GetKey(Key::A));
    focusText = true;
    halvorn_test::RunFrames(3);
    ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
    KeyA(false);
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST_F(ImGuiInputTest, AButtonReleasedWhileAnOverlayHoldsThePointerEndsTheGamesPressOnly) {
    Click(300, 300);  // away from the overlay: the game's press
    ASSERT_TRUE(Input::GetMouseButton(0));
    capturePointer = true;
    halvorn_test::RunFrames(2);
    ASSERT_TRUE(ImGui::GetIO().WantCaptureMouse);
    Release(300, 300);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A press the overlay kept gives the game no release either.
    Click(50, 50);
    Release(50, 50);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

}  // namespace
