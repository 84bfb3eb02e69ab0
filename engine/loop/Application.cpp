#include "engine/loop/Application.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentAccess.h"
#include "engine/core/SceneObjectAccess.h"
#include "engine/core/detail/PhaseLists.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Prefs.h"
#include "engine/log/Log.h"
#include "engine/loop/FrameHeartbeat.h"
#include "engine/loop/RepeatingCalls.h"
#include "engine/loop/detail/FrameState.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Coroutine.h"
#include "engine/tasks/Task.h"
#include "engine/threads/Threads.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// More fixed steps than this in one frame are dropped, so a slow frame does
// not make the next one slower still.
constexpr int kMaxFixedStepsPerFrame = 5;
constexpr double kTimeSlack = 1e-9;

// Every live component that has woken, active or not: pause and quit reach all.
std::vector<Component*> CollectAwake() {
    std::vector<Scene*> scenes = SceneManager::LoadedScenes();
    scenes.push_back(&SceneManager::KeptScene());
    std::vector<Component*> out;
    std::vector<SceneObject*> objects;
    for (auto* scene : scenes) {
        objects.clear();
        SceneObject::Access::CollectObjects(*scene, Inactive::Include, objects);
        for (auto* o : objects)
            for (auto* c : o->LiveComponents())
                if (Component::Access::Awoken(*c)) out.push_back(c);
    }
    return out;
}

template <class... Args>
void Raise(const char* name, const Event<Args...>& event, Args... args) {
    try {
        event.Invoke(args...);
    } catch (...) {
        Log::CaughtException(
            Log::Format("Exception in {0} handler: {1}", name, DescribeException(std::current_exception())),
            std::current_exception());
    }
}

}  // namespace

struct Application::Impl {
    std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>();
    int targetFrameRate = -1;
    int vSyncCount = 0;
    bool paused = false;
    bool quitRequested = false;
    bool quitDelivered = false;
    std::vector<std::pair<std::string, std::string>> runFailures;  // key, reason; oldest first

    void RestartTime() {
        auto& f = detail::Frame();
        f = detail::FrameState{};
        f.clock = clock.get();
        f.clockStart = f.lastClock = clock->Seconds();
    }

    void FixedSteps() {
        auto& f = detail::Frame();
        if (f.fixedDeltaTime <= 0) return;
        f.fixedAccumulator += f.deltaTime;
        int steps = 0;
        while (f.fixedAccumulator + kTimeSlack >= f.fixedDeltaTime) {
            if (steps == kMaxFixedStepsPerFrame) {
                f.fixedAccumulator = 0;
                break;
            }
            PhaseLists::RunStarts();
            f.fixedTime += f.fixedDeltaTime;
            f.inFixedStep = true;
            PhaseLists::Run(Phase::FixedUpdate);
            f.inFixedStep = false;
            f.fixedAccumulator -= f.fixedDeltaTime;
            ++steps;
        }
    }

    // A quit asked for during the frame (or while paused) is delivered once.
    void DeliverQuitIfRequested(Application& app) {
        if (!quitRequested || quitDelivered) return;
        quitDelivered = true;
        for (auto* c : CollectAwake())
            if (c->IsAlive()) Component::Access::Call(*c, "OnApplicationQuit", &Component::OnApplicationQuit);
        Raise("Quitting", app.Quitting);
        // After the quit callbacks, so what they store is kept too.
        Prefs::SaveIfChanged();
        // The process may end right after this frame: what the quit saved must be on disk.
        BackgroundWriter::Shared().Flush();
        SceneObject::Access::FreePending();
    }

    // While paused the engine sends no frames: no fixed step, Update,
    // LateUpdate, task, tween or draw, and game and fixed time stand still
    // (real time goes on). Events are still read through the input hook, so a
    // resume (window focus, the input script) or a quit comes through.
    void PausedFrame(Application& app, double now) {
        auto& f = detail::Frame();
        f.unscaledDeltaTime = 0;
        f.deltaTime = 0;
        f.lastClock = now;
        Raise("InputHook", app.InputHook);
        SceneObject::Access::FreePending();
        DeliverQuitIfRequested(app);
        clock->OnFrameEnd();
        Pace(now);
    }

    void Pace(double frameStart) {
        if (targetFrameRate <= 0 || !dynamic_cast<RealClock*>(clock.get())) return;
        const double wait = frameStart + 1.0 / targetFrameRate - clock->Seconds();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
};

Application& Application::Get() {
    // Leaked on purpose: nothing is torn down during static destruction.
    static Application* app = new Application();
    return *app;
}

Application::Application() : _impl(std::make_unique<Impl>()) {
    MarkMainThread();
    _impl->RestartTime();
}

void Application::SetClock(std::unique_ptr<Clock> clock) {
    if (!clock) return;
    auto& f = detail::Frame();
    const double offset = f.lastClock - f.clockStart;
    _impl->clock = std::move(clock);
    f.clock = _impl->clock.get();
    // Real time since start carries on from where the old clock left it.
    f.lastClock = _impl->clock->Seconds();
    f.clockStart = f.lastClock - offset;
}

Clock& Application::GetClock() { return *_impl->clock; }

void Application::RunFrame() {
    auto& f = detail::Frame();
    auto& impl = *_impl;

    const double now = impl.clock->Seconds();
    if (impl.paused) return impl.PausedFrame(*this, now);
    ++f.frameCount;
    f.unscaledDeltaTime = std::max(0.0, now - f.lastClock);
    f.lastClock = now;
    f.deltaTime = f.unscaledDeltaTime * f.timeScale;
    f.unscaledTime += f.unscaledDeltaTime;
    f.time += f.deltaTime;

    Raise("InputHook", InputHook);
    impl.FixedSteps();

    PhaseLists::RunStarts();
    PhaseLists::Run(Phase::Update);
    Tweens::Advance(f.deltaTime);
    audio::Audio::Advance();

    MainThreadDispatcher::Drain();
    CoroutineScheduler::Advance();
    RepeatingCalls::Advance(impl.paused);
    TaskTimers::Advance(f.deltaTime);

    PhaseLists::Run(Phase::LateUpdate);

    Raise("DrawHook", DrawHook);

    SceneObject::Access::FreePending();
    SceneManager::FreeUnloaded();

    impl.DeliverQuitIfRequested(*this);

    impl.clock->OnFrameEnd();
    FrameHeartbeat::FrameFinished();
    impl.Pace(now);
}

void Application::Run(long long maxFrames) {
    for (long long frames = 0; !_impl->quitDelivered && (maxFrames <= 0 || frames < maxFrames); ++frames) RunFrame();
}

void Application::SetTargetFrameRate(int fps) { _impl->targetFrameRate = fps; }
int Application::TargetFrameRate() const { return _impl->targetFrameRate; }
void Application::SetVSyncCount(int count) { _impl->vSyncCount = count; }
int Application::VSyncCount() const { return _impl->vSyncCount; }

void Application::NotifyPause(bool paused) {
    _impl->paused = paused;
    FrameHeartbeat::SetPaused(paused);
    for (auto* c : CollectAwake())
        if (c->IsAlive()) Component::Access::CallPause(*c, paused);
    Raise("PauseChanged", PauseChanged, paused);
    // A paused application may be ended without another frame; its saves must be on disk first.
    if (paused) BackgroundWriter::Shared().Flush();
}

bool Application::IsPaused() const { return _impl->paused; }

void Application::ReportRunFailure(const std::string& key, std::string reason) {
    for (auto& [k, r] : _impl->runFailures)
        if (k == key) return void(r = std::move(reason));
    _impl->runFailures.emplace_back(key, std::move(reason));
}

void Application::ClearRunFailure(const std::string& key) {
    std::erase_if(_impl->runFailures, [&](const auto& failure) { return failure.first == key; });
}

std::optional<std::string> Application::RunFailure() const {
    if (_impl->runFailures.empty()) return std::nullopt;
    return _impl->runFailures.front().second;
}

void Application::Quit() { _impl->quitRequested = true; }
bool Application::QuitRequested() const { return _impl->quitRequested; }

void Application::Reset() {
    MarkMainThread();
    // Writes of the last run land (and report) before its objects go.
    BackgroundWriter::Shared().Flush();
    SceneManager::Reset();
    PhaseLists::Reset();
    CoroutineScheduler::Reset();
    RepeatingCalls::Reset();
    TaskTimers::Reset();
    Tweens::Reset();
    audio::Audio::Reset();
    SceneObject::Access::FreePending();
    PauseChanged.Clear();
    Quitting.Clear();
    InputHook.Clear();
    DrawHook.Clear();
    auto& impl = *_impl;
    impl.clock = std::make_unique<VirtualClock>();
    impl.targetFrameRate = -1;
    impl.vSyncCount = 0;
    impl.paused = false;
    impl.quitRequested = false;
    impl.quitDelivered = false;
    impl.runFailures.clear();
    impl.RestartTime();
}

}  // namespace engine
