// The per-device preference store: int, float and string values by key, kept
// as one JSON file ("prefs.json") in the persistent data folder. Loaded on first
// use; a missing or corrupt file starts empty (corrupt: with a warning).
// Changes are in memory until Save; the loop calls SaveIfChanged on quit, so
// values set and never saved by hand still outlive the run.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    // Saves only when a value was set or deleted since the last load or save.
    static void SaveIfChanged();
    // Forgets the loaded values so the next use reads the file again (tests, data folder changes).
    static void Reload();
};

}  // namespace engine
