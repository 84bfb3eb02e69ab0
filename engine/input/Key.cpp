/*
 * Looks a key name up in a table, then as a function key, then as a single character. The last two
 * add an offset to an enumerator, so they need F1 to F12, A to Z and Num0 to Num9 to stay
 * consecutive in Key.
 */
#include "engine/input/Key.h"

#include <array>
#include <string>

namespace engine::input {

std::optional<Key> KeyFromName(std::string_view name) {
    static const std::array<std::pair<std::string_view, Key>, 9> named{{
        {"Escape", Key::Escape},
        {"Return", Key::Return},
        {"Enter", Key::Return},
        {"Space", Key::Space},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"Up", Key::Up},
        {"Down", Key::Down},
        {"Left", Key::Left},
    }};
    for (const auto& [text, key] : named)
        if (text == name) return key;
    if (name == "Right") return Key::Right;
    if (name.size() >= 2 && name[0] == 'F') {
        const int n = std::stoi(std::string(name.substr(1)));
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        return std::nullopt;
    }
    // A lone "F" is too short for the branch above and lands here as the letter.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    return std::nullopt;
}

}  // namespace engine::input
