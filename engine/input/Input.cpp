/*
 * Turns fed pointer and key events into per-frame state for the game to poll. The Feed calls only
 * queue under the mutex; BeginFrame takes the queue and replays it in order, so the answers change
 * there and in Reset alone. The getters take no lock and so belong on the thread that runs
 * BeginFrame.
 */
#include "engine/input/Input.h"

#include <array>
#include <mutex>
#include <vector>

namespace engine::input {

namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(Key::Count);

// isKey tells which half counts: key and down for a key; action, position and button for the
// pointer. The other half holds fillers.
struct Fed {
    bool isKey;
    PointerAction action;
    Vector2 position;
    int button;
    Key key;
    bool down;
};

struct State {
    std::mutex mutex;  // feeding may come from the platform's event thread
    std::vector<Fed> queue;
    std::array<bool, kButtons> held{}, wentDown{}, wentUp{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    Vector2 position;
};

State& S() {
    static State state;
    return state;
}

bool ValidButton(int button) { return button >= 0 && button < kButtons; }
int K(Key key) { return static_cast<int>(key); }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().wentDown[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().held[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().wentUp[button]; }
Vector2 Input::MousePosition() { return S().position; }

// Key::Count is the size of the key arrays, so as an index it would lie one past the end.
bool Input::GetKeyDown(Key key) { return key != Key::Count && S().keyDown[K(key)]; }
bool Input::GetKey(Key key) { return key != Key::Count && S().keyHeld[K(key)]; }
bool Input::GetKeyUp(Key key) { return key != Key::Count && S().keyUp[K(key)]; }

void Input::FeedPointer(PointerAction action, Vector2 position, int button) {
    if (!ValidButton(button)) return;
    std::lock_guard lock(S().mutex);
    S().queue.push_back({false, action, position, button, Key::Count, false});
}

void Input::FeedKey(Key key, bool down) {
    if (key == Key::Count) return;
    std::lock_guard lock(S().mutex);
    S().queue.push_back({true, PointerAction::Move, {}, 0, key, down});
}

void Input::BeginFrame() {
    auto& s = S();
    std::vector<Fed> events;
    {
        std::lock_guard lock(s.mutex);
        // Swapped out under the lock and replayed outside it, so a feeding thread waits only
        // briefly.
        events.swap(s.queue);
    }
    s.wentDown.fill(false);
    s.wentUp.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    for (const auto& e : events) {
        if (e.isKey) {
            // A key that repeats while held is not a new press.
            if (e.down && !s.keyHeld[K(e.key)]) s.keyDown[K(e.key)] = true;
            // A press and release in one batch set both keyDown and keyUp and leave keyHeld false,
            // so a quick tap is not lost.
            if (!e.down && s.keyHeld[K(e.key)]) s.keyUp[K(e.key)] = true;
            s.keyHeld[K(e.key)] = e.down;
            continue;
        }
        s.position = e.position;
        if (e.action == PointerAction::Down) {
            s.wentDown[e.button] = true;
            s.held[e.button] = true;
        } else if (e.action == PointerAction::Up) {
            // As with keys: a release of a button the game never saw pressed
            // (the press went to an overlay) is no release for the game.
            if (s.held[e.button]) s.wentUp[e.button] = true;
            s.held[e.button] = false;
        }
    }
}

// Held buttons and keys are let go without a release being reported, and events still queued are
// dropped.
void Input::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.queue.clear();
    s.held.fill(false);
    s.wentDown.fill(false);
    s.wentUp.fill(false);
    s.keyHeld.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.position = {};
}

}  // namespace engine::input
