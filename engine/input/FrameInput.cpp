#include "engine/input/FrameInput.h"

#include "engine/input/Input.h"
#include "engine/loop/Application.h"
#include "engine/ui/EventSystem.h"

namespace engine::input {

FrameInput::FrameInput(std::function<void()> pump) : _pump(std::move(pump)) {
    _token = Application::Get().InputHook.Add([this] { OnFrameStart(); });
}

FrameInput::~FrameInput() { Application::Get().InputHook.Remove(_token); }

void FrameInput::OnFrameStart() {
    if (_pump) _pump();
    if (_script) _script->Advance();
    Input::BeginFrame();
    // A paused application takes no taps; the script may just have resumed it.
    if (!Application::Get().IsPaused()) ui::EventSystem::Process();
}

}  // namespace engine::input
