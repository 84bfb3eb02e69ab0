// Fixtures shared by every test: a component that records its callbacks, a
// clock the test moves by hand, a counter of live instances, and the hooks
// that reset the engine around each test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/loop/Time.h"

namespace halvorn_test {

// Runs before and after every test (the engine's reset is registered here).
void RunBeforeEachTest();
void RunAfterEachTest();
void AddBeforeEachTest(std::function<void()> hook);

// Runs `frames` frames of the engine loop.
void RunFrames(int frames = 1);

// Records "<tag>.<Callback>" into a shared journal for every engine callback.
class RecordingComponent : public engine::Component {
public:
    using Journal = std::vector<std::string>;
    RecordingComponent() = default;
    RecordingComponent(std::shared_ptr<Journal> sharedJournal, std::string name)
        : journal(std::move(sharedJournal)), tag(std::move(name)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    // Per-callback switches so a test can keep a journal short.
    bool recordUpdates = true;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::string tag = "rec";

private:
    void Note(const char* what) {
        const std::string name(what);
        if (!recordUpdates && (name == "Update" || name == "FixedUpdate" || name == "LateUpdate")) return;
        journal->push_back(tag + "." + name);
    }
};

// A clock for the frame loop that moves only when the test says so.
class ManualClock final : public engine::Clock {
public:
    double Seconds() const override { return _seconds; }
    void Advance(double seconds) { _seconds += seconds; }
    void Set(double seconds) { _seconds = seconds; }

private:
    double _seconds = 0;
};

// Counts live instances of a type, to check that destroyed objects are freed.
struct LifetimeCounter {
    static inline int live = 0;
    LifetimeCounter() { ++live; }
    LifetimeCounter(const LifetimeCounter&) { ++live; }
    ~LifetimeCounter() { --live; }
};

}  // namespace halvorn_test
