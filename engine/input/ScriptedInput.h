// A script of input events that drives headless runs and end-to-end tests.
// The file is a JSON array, or one JSON object per line, of
//   {"frame": N, "type": "tap" | "down" | "up" | "move" | "key" | "pause" | "resume"
//                       | "quit" | "lowmemory" | "battery", ...}
// with "x" and "y" (screen pixels) for the pointer kinds, "key" ("Escape")
// for keys, and "level" (a fraction of a full charge, negative for unknown)
// for the battery. Frames count from 0, the first frame of the run. A tap
// presses at its frame and releases on the next; so does a key. "move" takes
// the pointer elsewhere without pressing or releasing it, so a press, moves
// and a release make a drag. "lowmemory"
// raises the platform's low-memory notice and "battery" sets the level the
// device reports from then on: a desktop has neither, and tests and headless
// runs need both.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine::input {

enum class ScriptedKind { Tap, Down, Up, Move, Key, Pause, Resume, Quit, LowMemory, Battery };

struct ScriptedEvent {
    long long frame = 0;
    ScriptedKind kind = ScriptedKind::Tap;
    Vector2 position;
    Key key = Key::Escape;
    float batteryLevel = -1.0f;
};

class ScriptedInput {
public:
    explicit ScriptedInput(std::vector<ScriptedEvent> events);

    // Null, with an error naming the file and the entry, when the file is missing or malformed.
    static std::unique_ptr<ScriptedInput> Load(const std::filesystem::path& file);
    // The events of a script's text; nothing (and `error` set) when malformed.
    static std::optional<std::vector<ScriptedEvent>> Parse(std::string_view text, std::string& error);

    // Feeds the events due at the next frame; call once per frame, before Input::BeginFrame.
    void Advance();
    long long NextFrame() const { return _frame; }
    bool Finished() const;

private:
    std::vector<ScriptedEvent> _events;    // sorted by frame, stable
    std::vector<ScriptedEvent> _releases;  // the second halves of taps and keys
    long long _frame = 0;
};

}  // namespace engine::input
