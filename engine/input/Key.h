// The keys the game and the developer tools read. Escape is the back key
// (the phone's back button).
#pragma once

#include <optional>
#include <string_view>

namespace engine::input {

enum class Key {
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
};

// "Escape", "Return", "Space", "F1", "A", "0"...; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine::input
