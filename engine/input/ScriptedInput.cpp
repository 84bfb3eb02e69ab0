/*
 * Reads a script of timed events and replays it frame by frame into Input, the application and the
 * device overrides. Load passes the file's text to Parse, which splits it into JSON entries and
 * checks each through ReadEvent; one bad entry rejects the whole script. The constructor sorts the
 * events by frame, and Advance counts frames, feeds what is due and holds the release of a tap or
 * key for its next call.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/device/Battery.h"
#include "engine/device/LowMemory.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"

namespace engine::input {

namespace {

// A screen position a float holds; anything else (1e300) is no pixel of any screen.
bool IsPixel(const Json& value) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // Compared as a double, because converting a value beyond float's range is undefined
    // behaviour; ReadEvent converts only after this passes.
    return std::isfinite(number) && std::abs(number) <= std::numeric_limits<float>::max();
}

// Fills only the fields the entry's kind uses; the others keep the defaults of ScriptedEvent.
std::optional<ScriptedEvent> ReadEvent(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "an entry is not an object";
        return std::nullopt;
    }
    // The order matters: [] on a const Json needs the key to be present. A frame written as 2.0 is
    // refused too, since JSON holds it as a floating-point number.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0) {
        error = "an entry lacks a whole \"frame\" >= 0: " + j.dump();
        return std::nullopt;
    }
    ScriptedEvent e;
    e.frame = j["frame"].get<long long>();
    const std::string type = j.value("type", "");
    static const std::pair<const char*, ScriptedKind> kinds[] = {
        {"tap", ScriptedKind::Tap},         {"down", ScriptedKind::Down}, {"up", ScriptedKind::Up},
        {"move", ScriptedKind::Move},       {"key", ScriptedKind::Key},   {"pause", ScriptedKind::Pause},
        {"resume", ScriptedKind::Resume},   {"quit", ScriptedKind::Quit}, {"lowmemory", ScriptedKind::LowMemory},
        {"battery", ScriptedKind::Battery},
    };
    auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return type == k.first; });
    if (kind == std::end(kinds)) {
        error = "unknown \"type\" '" + type + "' in " + j.dump();
        return std::nullopt;
    }
    e.kind = kind->second;
    if (e.kind == ScriptedKind::Tap || e.kind == ScriptedKind::Down || e.kind == ScriptedKind::Up ||
        e.kind == ScriptedKind::Move) {
        if (!j.contains("x") || !j.contains("y") || !IsPixel(j["x"]) || !IsPixel(j["y"])) {
            error = "a pointer entry needs numbers \"x\" and \"y\": " + j.dump();
            return std::nullopt;
        }
        e.position = {j["x"].get<float>(), j["y"].get<float>()};
    }
    if (e.kind == ScriptedKind::Key) {
        // A missing "key" reads as an empty name, for which KeyFromName answers nothing, so it is
        // refused like an unknown one.
        const auto key = KeyFromName(j.value("key", ""));
        if (!key) {
            error = "unknown \"key\" in " + j.dump();
            return std::nullopt;
        }
        e.key = *key;
    }
    if (e.kind == ScriptedKind::Battery) {
        if (!j.contains("level") || !j["level"].is_number() || j["level"].get<double>() > 1.0) {
            error = "a battery entry needs a number \"level\" of at most 1: " + j.dump();
            return std::nullopt;
        }
        e.batteryLevel = j["level"].get<float>();
    }
    return e;
}

}  // namespace

// Advance feeds the events of one frame in vector order, so the sort must be stable to keep them
// as the script wrote them. Finished relies on the last element having the highest frame.
ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> events) : _events(std::move(events)) {
    std::stable_sort(_events.begin(), _events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
}

std::optional<std::vector<ScriptedEvent>> ScriptedInput::Parse(std::string_view text, std::string& error) {
    std::vector<ScriptedEvent> events;
    // ParseJson refuses nesting past kMaxJsonDepth, which the copies and
    // dumps below would otherwise recurse into.
    std::vector<Json> entries;
    // The first character that is not blank picks the format: '[' means one array, anything else
    // one entry per line. Blank text takes the second path and gives an empty script, not an
    // error.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '[') {
        auto array = ParseJson(text, &error);
        if (!array) return std::nullopt;
        for (auto& j : *array) entries.push_back(std::move(j));
    } else {
        std::istringstream lines{std::string(text)};
        std::string line;
        while (std::getline(lines, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            auto entry = ParseJson(line, &error);
            if (!entry) return std::nullopt;
            entries.push_back(std::move(*entry));
        }
    }
    // A field of the wrong JSON type, such as a number for "type", makes value() throw inside
    // ReadEvent; here it becomes an ordinary parse error.
    try {
        for (const auto& j : entries) {
            auto e = ReadEvent(j, error);
            if (!e) return std::nullopt;
            events.push_back(*e);
        }
    } catch (const Json::exception& ex) {
        error = ex.what();
        return std::nullopt;
    }
    return events;
}

std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file) {
    const auto text = Files::ReadAll(file);
    if (!text) {
        Log::Error("Input script {0} not found", file.string());
        return nullptr;
    }
    std::string error;
    auto events = Parse(*text, error);
    if (!events) {
        Log::Error("Input script {0} is malformed: {1}", file.string(), error);
        return nullptr;
    }
    return std::make_unique<ScriptedInput>(std::move(*events));
}

// With a tap at frame 5 as the last event, the call for frame 5 leaves _frame at 6 but the release
// still pending, so this turns true only after the call for frame 6.
bool ScriptedInput::Finished() const { return _releases.empty() && (_events.empty() || _events.back().frame < _frame); }

void ScriptedInput::Advance() {
    const long long frame = _frame++;
    // Taken out before the loop below adds new ones, so each release waits one call. Releases are
    // fed first: with taps at frames 3 and 4, frame 4 gets the first tap's Up and then the
    // second's Down.
    auto releases = std::move(_releases);
    _releases.clear();
    for (const auto& r : releases) {
        if (r.kind == ScriptedKind::Tap) Input::FeedPointer(PointerAction::Up, r.position);
        if (r.kind == ScriptedKind::Key) Input::FeedKey(r.key, false);
    }
    for (const auto& e : _events) {
        if (e.frame != frame) continue;
        switch (e.kind) {
            case ScriptedKind::Tap:
                Input::FeedPointer(PointerAction::Down, e.position);
                _releases.push_back(e);
                break;
            case ScriptedKind::Down:
                Input::FeedPointer(PointerAction::Down, e.position);
                break;
            case ScriptedKind::Up:
                Input::FeedPointer(PointerAction::Up, e.position);
                break;
            case ScriptedKind::Move:
                Input::FeedPointer(PointerAction::Move, e.position);
                break;
            case ScriptedKind::Key:
                Input::FeedKey(e.key, true);
                _releases.push_back(e);
                break;
            // Pointer and key events wait in Input for BeginFrame; this case and those below call
            // their target directly from Advance.
            case ScriptedKind::Pause:
                Application::Get().NotifyPause(true);
                break;
            case ScriptedKind::Resume:
                Application::Get().NotifyPause(false);
                break;
            case ScriptedKind::Quit:
                Application::Get().Quit();
                break;
            case ScriptedKind::LowMemory:
                LowMemory::Raise();
                break;
            case ScriptedKind::Battery:
                Battery::OverrideLevel(e.batteryLevel);
                break;
        }
    }
}

}  // namespace engine::input
