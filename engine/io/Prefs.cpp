/*
 * Keeps a typed key-value store in memory and mirrors it to one JSON file. The public calls lock
 * one shared state, and the first that needs the values reads the file, so nothing has to be
 * opened beforehand. Changes touch only the map and set a flag. A save turns the map into text
 * under the lock and writes the file after releasing it. Dropping the loaded map makes the next
 * call read the file again.
 */
#include "engine/io/Prefs.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/OrderedMap.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using json = nlohmann::ordered_json;

// Each value is stored with its type, so an int stays an int across a save:
// {"key": {"t": "int", "v": 3}}.
constexpr const char* kTypeKey = "t";
constexpr const char* kValueKey = "v";

// The mutex guards both other fields. An empty optional means "not read yet", which differs from a
// loaded map with no entries.
struct PrefsState {
    std::mutex mutex;
    std::optional<OrderedMap<std::string, Value>> values;  // empty until first use
    bool changed = false;                                  // since the last load or save
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::filesystem::path PrefsFile() { return Files::PersistentDataPath() / "prefs.json"; }

// Gives nullopt unless the stored type and the JSON value agree: "int" with 3.5 is refused, while
// "float" with 3 is taken as 3.0.
std::optional<Value> ReadEntry(const json& entry) {
    if (!entry.is_object() || !entry.contains(kTypeKey) || !entry.contains(kValueKey)) return std::nullopt;
    const json& type = entry[kTypeKey];
    const json& value = entry[kValueKey];
    if (type == "int" && value.is_number_integer()) return Value(value.get<int>());
    if (type == "float" && value.is_number()) return Value(value.get<float>());
    if (type == "string" && value.is_string()) return Value(value.get<std::string>());
    return std::nullopt;
}

json WriteEntry(const Value& value) {
    json entry = json::object();
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) entry[kTypeKey] = "int";
            if constexpr (std::is_same_v<V, float>) entry[kTypeKey] = "float";
            if constexpr (std::is_same_v<V, std::string>) entry[kTypeKey] = "string";
            entry[kValueKey] = v;
        },
        value);
    return entry;
}

// Always returns a usable map, so a bad file is not read again at every call.
OrderedMap<std::string, Value> LoadFile() {
    OrderedMap<std::string, Value> values;
    const auto path = PrefsFile();
    const auto text = Files::ReadAll(path);
    if (!text) {
        // ReadAll gives nullopt for a missing file too, which is normal on a first run and gets no
        // warning.
        if (Files::Exists(path)) Log::Warning("Preferences file {0} is unreadable; starting empty.", path.string());
        return values;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested below.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("Preferences file {0} is unreadable; starting empty.", path.string());
        return values;
    }
    for (const auto& [key, entry] : root.items()) {
        // One bad entry (say a float that was not finite) costs only itself.
        if (auto value = ReadEntry(entry)) {
            // A float that was not finite was dumped as null, fails is_number in ReadEntry and
            // takes the other branch.
            values[key] = std::move(*value);
        } else {
            Log::Warning("Preferences file {0}: ignoring the unreadable value of \"{1}\".", path.string(), key);
        }
    }
    return values;
}

// The caller must hold the state's mutex, and the reference is good only while it does, since
// Reload destroys the map.
OrderedMap<std::string, Value>& Loaded(PrefsState& state) {
    if (!state.values) state.values = LoadFile();
    return *state.values;
}

// Returns a copy, so the result stays valid once the lock is released.
template <class T>
T Get(std::string_view key, T fallback) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto& values = Loaded(state);
    auto it = values.find(std::string(key));
    // A key stored as another type reads as absent, as the store always did.
    if (it == values.end() || !std::holds_alternative<T>(it->second)) return fallback;
    return std::get<T>(it->second);
}

// Loads before writing, so the file's other keys are in the map and survive the next save.
void Set(std::string_view key, Value value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Loaded(state)[std::string(key)] = std::move(value);
    state.changed = true;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) { return Get<int>(key, fallback); }
float Prefs::GetFloat(std::string_view key, float fallback) { return Get<float>(key, fallback); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Get<std::string>(key, std::string(fallback));
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// Ignores the type: with 2.5 stored as a float, HasKey is true yet GetInt(key, 7) gives 7.
bool Prefs::HasKey(std::string_view key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return Loaded(state).contains(std::string(key));
}

void Prefs::DeleteKey(std::string_view key) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (Loaded(state).erase(std::string(key)) > 0) state.changed = true;
}

void Prefs::DeleteAll() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto& values = Loaded(state);
    if (!values.empty()) state.changed = true;
    values.clear();
}

void Prefs::Save() {
    auto& state = State();
    std::string text;
    {
        std::lock_guard lock(state.mutex);
        json root = json::object();
        for (const auto& [key, value] : Loaded(state)) root[key] = WriteEntry(value);
        text = root.dump(1, '\t', false, json::error_handler_t::replace);
        // Cleared under the same lock as the dump, so a value set during the file write marks the
        // state changed again.
        state.changed = false;
    }
    // WriteAtomic logs its own failure; the values stay in memory either way,
    // still marked changed so the save on quit tries again.
    if (!Files::WriteAtomic(PrefsFile(), text)) {
        std::lock_guard lock(state.mutex);
        state.changed = true;
    }
}

// The lock ends before Save, which takes the same non-recursive mutex itself.
void Prefs::SaveIfChanged() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.changed) return;
    }
    Save();
}

// Changes not yet saved are lost here.
void Prefs::Reload() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.values.reset();
    state.changed = false;
}

}  // namespace engine
