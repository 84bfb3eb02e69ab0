// Hooks input into the frame loop for as long as it lives: at the start of
// every frame it runs the platform's event pump (when given), the input
// script (when given), applies the fed events and routes the pointer to the
// UI. The display owns one; tests make their own.
#pragma once

#include <functional>
#include <memory>

#include "engine/events/Event.h"
#include "engine/input/ScriptedInput.h"

namespace engine::input {

class FrameInput {
public:
    explicit FrameInput(std::function<void()> pump = {});
    ~FrameInput();
    FrameInput(const FrameInput&) = delete;
    FrameInput& operator=(const FrameInput&) = delete;

    void SetScript(std::unique_ptr<ScriptedInput> script) { _script = std::move(script); }
    ScriptedInput* Script() const { return _script.get(); }

    // What the hook does each frame; public for tests that drive frames by hand.
    void OnFrameStart();

private:
    std::function<void()> _pump;
    std::unique_ptr<ScriptedInput> _script;
    EventToken _token = 0;
};

}  // namespace engine::input
