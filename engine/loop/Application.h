// The frame loop and the application's notifications. One frame runs, in
// order: input hook, fixed steps (as many as the elapsed time calls for),
// Start of new components then Update, tweens, sounds, the main-thread
// dispatcher, frame-driven tasks and repeating calls, LateUpdate, the draw hook, and the
// destroys of the frame. Pause and quit reach every live component. While the
// application is paused a frame only reads events (the input hook) and
// delivers a quit: nothing else runs, and game time stands still.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/events/Event.h"
#include "engine/loop/Time.h"

namespace engine {

class Application {
public:
    static Application& Get();

    // Replaces the clock (the loop starts on a virtual clock of 1/30 s steps).
    void SetClock(std::unique_ptr<Clock> clock);
    Clock& GetClock();

    void RunFrame();
    // Runs frames until Quit is requested or `maxFrames` frames ran (0 = no
    // limit); frames while paused count, though they run nothing but events.
    void Run(long long maxFrames = 0);

    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const;
    void SetVSyncCount(int count);
    int VSyncCount() const;

    // The platform's pause/resume notification: calls OnApplicationPause on every
    // live component (in scene order) and raises PauseChanged. Repeated values are
    // passed on too; acting only on changes is the game's business. A pause
    // returns once the background writes handed over so far are on disk.
    void NotifyPause(bool paused);
    bool IsPaused() const;

    // Asks the loop to stop after this frame; OnApplicationQuit runs on every
    // live component once, then Quitting is raised, then changed preferences
    // are saved, then the frame waits for the background writes.
    void Quit();
    bool QuitRequested() const;

    // What makes a headless run end with a failing status (a window keeps
    // playing): a start-up that did not go through, a save that was not
    // written. Keyed by what failed; a later success clears its key.
    void ReportRunFailure(const std::string& key, std::string reason);
    void ClearRunFailure(const std::string& key);
    // The reason of the oldest failure still standing, or nothing.
    std::optional<std::string> RunFailure() const;

    Event<bool> PauseChanged;
    Event<> Quitting;
    Event<> InputHook;  // start of each frame (input layer)
    Event<> DrawHook;   // after LateUpdate (renderer)

    // Tears everything down (scenes, kept objects, tasks) and starts over;
    // tests call it between cases.
    void Reset();

    struct Impl;

private:
    Application();
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
