/*
 * These tests step the frame loop by hand and check which callbacks run, in what order and at what
 * game time. Components either write their callbacks to a shared journal, which is compared with
 * an expected list, or run a lambda that counts or changes the scene in the middle of a phase.
 * Under the usual test clock a frame lasts 1/30 s, except that the first one has no elapsed time,
 * so 31 frames make one second. Scene, time and application are shared global state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/SceneObjectAccess.h"
#include "engine/core/detail/PhaseLists.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Coroutine.h"
#include "engine/tween/Tweens.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using engine::Application;
using engine::SceneObject;
using engine::Time;
using halvorn_test::RecordingComponent;
using halvorn_test::RunFrames;
using Journal = RecordingComponent::Journal;

// A component whose Update runs a test's lambda.
class Probe : public engine::Component {
public:
    // An empty function is skipped, so a test sets only the phases it needs.
    std::function<void()> onUpdate;
    std::function<void()> onFixedUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override {
        if (onFixedUpdate) onFixedUpdate();
    }
};

class LateProbe : public engine::Component {
public:
    std::function<void()> onLateUpdate;
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

class Thrower : public engine::Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST(FrameLoop, WholeSceneCallbackOrderOverTwoFrames) {
    auto journal = std::make_shared<Journal>();
    SceneObject::Create("A")->AddComponent<RecordingComponent>(journal, "a");
    SceneObject::Create("B")->AddComponent<RecordingComponent>(journal, "b");
    RunFrames(2);  // the first frame has no elapsed time, the second one fixed step
    // Awake and OnEnable come from AddComponent itself, so they are grouped by object and precede
    // any frame. From Start on, each phase goes through both components before the next phase
    // begins. In the second frame 1/30 s has passed, which holds one step of 0.02 s.
    EXPECT_EQ(*journal,
              (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",                              //
                       "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",  //
                       "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(FrameLoop, ComponentAddedDuringUpdateStartsNextFrame) {
    auto journal = std::make_shared<Journal>();
    auto* spawner = SceneObject::Create("Spawner")->AddComponent<Probe>();
    spawner->onUpdate = [&] {
        journal->push_back("spawner.Update");
        SceneObject::Create("New")->AddComponent<RecordingComponent>(journal, "new");
        spawner->onUpdate = nullptr;
    };
    RunFrames(1);
    journal->push_back("--");
    RunFrames(1);
    // The new component is awake as soon as it is added, but it gets neither Start nor LateUpdate
    // in the frame that created it. In the next frame Start comes before the first fixed step.
    EXPECT_EQ(*journal, (Journal{"spawner.Update", "new.Awake", "new.OnEnable", "--", "new.Start", "new.FixedUpdate",
                                 "new.Update", "new.LateUpdate"}));
}

TEST(FrameLoop, TemplateTreeWokenMidFrameInterleavesPerObject) {
    auto journal = std::make_shared<Journal>();
    auto* spawner = SceneObject::Create("Spawner")->AddComponent<Probe>();
    spawner->onUpdate = [&] {
        spawner->onUpdate = nullptr;
        using Access = SceneObject::Access;
        // The tree is built while detached from the scene, so no callback runs as components and
        // the child are attached. They all come later, from AwakeTree.
        auto root = Access::NewDetached("Popup");
        Access::AttachWithoutAwake(*root, std::make_unique<RecordingComponent>(journal, "root1"));
        Access::AttachWithoutAwake(*root, std::make_unique<RecordingComponent>(journal, "root2"));
        auto child = Access::NewDetached("Panel");
        Access::AttachWithoutAwake(*child, std::make_unique<RecordingComponent>(journal, "child"));
        Access::AdoptChild(*root, std::move(child));
        auto* placed = Access::AddRoot(engine::SceneManager::ActiveScene(), std::move(root));
        // Placing the finished tree in the scene does not wake it either.
        EXPECT_TRUE(journal->empty());
        // Wakes the parent's components first, each with Awake and then OnEnable, and then goes
        // down to the child.
        Access::AwakeTree(*placed);
        journal->push_back("--");
    };
    RunFrames(1);
    // Update recording is turned off after the first frame, so the second adds only the Start
    // entries to the journal.
    for (const auto& r : SceneObject::Access::Components(*engine::SceneManager::FindObject("Popup")))
        static_cast<RecordingComponent*>(r.get())->recordUpdates = false;
    static_cast<RecordingComponent*>(
        SceneObject::Access::Components(*engine::SceneManager::FindObject("Panel")).front().get())
        ->recordUpdates = false;
    RunFrames(1);
    EXPECT_EQ(*journal, (Journal{"root1.Awake", "root1.OnEnable", "root2.Awake", "root2.OnEnable", "child.Awake",
                                 "child.OnEnable", "--", "root1.Start", "root2.Start", "child.Start"}));
}

TEST(FrameLoop, DisabledComponentStartsWhenFirstEnabled) {
    auto journal = std::make_shared<Journal>();
    auto* rec = SceneObject::Create("A")->AddComponent<RecordingComponent>(journal, "a");
    rec->recordUpdates = false;
    // Awake and OnEnable have already run by now, but Start has not. It is held back through the
    // two disabled frames and comes after the second OnEnable.
    rec->SetEnabled(false);
    RunFrames(2);
    rec->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(*journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"}));
}

TEST(FrameLoop, ExceptionInOneComponentIsLoggedAndTheOthersRun) {
    // The expected line names the object, the component type in brackets, the callback and the
    // exception's own text.
    halvorn_test::ExpectError("Exception in Boot ((anonymous namespace).Thrower).Update: boom");
    auto journal = std::make_shared<Journal>();
    SceneObject::Create("First")->AddComponent<RecordingComponent>(journal, "first")->recordUpdates = true;
    SceneObject::Create("Boot")->AddComponent<Thrower>();
    SceneObject::Create("Last")->AddComponent<RecordingComponent>(journal, "last");
    // Drops the Awake and OnEnable entries, so the journal shows the frame alone.
    journal->clear();
    RunFrames(1);
    EXPECT_EQ(*journal, (Journal{"first.Start", "last.Start", "first.Update", "last.Update", "first.LateUpdate",
                                 "last.LateUpdate"}));
    // One frame was run, so the failing Update was called once and logged once.
    EXPECT_EQ(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error).size(), 1u);
}

TEST(FrameLoop, PauseReachesEveryAwakeComponentAndTheEvent) {
    auto journal = std::make_shared<Journal>();
    SceneObject::Create("A")->AddComponent<RecordingComponent>(journal, "a");
    auto* off = SceneObject::Create("Off");
    off->AddComponent<RecordingComponent>(journal, "off");
    // The inactive object must still hear of the pause; clearing the journal afterwards drops its
    // OnDisable entry.
    off->SetActive(false);
    journal->clear();
    // The event fires after the components have been told, so its entry closes each round in the
    // journal.
    Application::Get().PauseChanged.Add(
        [&](bool paused) { journal->push_back(paused ? "event(true)" : "event(false)"); });

    Application::Get().NotifyPause(true);
    EXPECT_TRUE(Application::Get().IsPaused());
    Application::Get().NotifyPause(false);
    EXPECT_EQ(*journal, (Journal{"a.Pause(true)", "off.Pause(true)", "event(true)", "a.Pause(false)",
                                 "off.Pause(false)", "event(false)"}));
}

// A 3 s cut-scene paused after 1 s plays its last 2 s after the resume: while
// paused no phase runs, game time stands still, and events still come in.
TEST(FrameLoop, WhilePausedNoFrameRunsAndGameTimeStandsStill) {
    int updates = 0, fixedSteps = 0, lateUpdates = 0, inputHooks = 0;
    auto* probe = SceneObject::Create("P")->AddComponent<Probe>();
    probe->onUpdate = [&] { ++updates; };
    probe->onFixedUpdate = [&] { ++fixedSteps; };
    Application::Get().InputHook.Add([&] { ++inputHooks; });
    bool cutSceneOver = false;
    // The coroutine reaches its captures through the lambda object, which therefore has to stay
    // alive until the coroutine ends. Calling a temporary lambda here would leave it with dangling
    // references.
    auto cutScene = [&]() -> engine::Coroutine {
        co_await engine::WaitForSeconds{3.0};
        cutSceneOver = true;
    };
    probe->StartCoroutine(cutScene());
    float tweened = 0;
    // Going from 0 to 3 in 3 s, the value equals the seconds played, so the tween is a second
    // witness beside the coroutine.
    engine::Tweens::Value(nullptr, 0, 3, 3.0, [&](float v) { tweened = v; });
    auto* late = SceneObject::Create("L")->AddComponent<LateProbe>();
    late->onLateUpdate = [&] { ++lateUpdates; };

    RunFrames(31);  // 1 s of game time
    const double time = Time::TimeSinceStart(), unscaled = Time::UnscaledTime();
    const long long frames = Time::FrameCount();
    // The counters are saved and not reset, so the checks after the pause compare with the exact
    // state before it.
    const int seen[] = {updates, fixedSteps, lateUpdates};
    const float tweenedBefore = tweened;

    Application::Get().NotifyPause(true);
    RunFrames(300);  // ten seconds away
    EXPECT_EQ(Time::TimeSinceStart(), time);
    EXPECT_EQ(Time::UnscaledTime(), unscaled);
    EXPECT_EQ(Time::FrameCount(), frames);
    EXPECT_EQ(updates, seen[0]);
    EXPECT_EQ(fixedSteps, seen[1]);
    EXPECT_EQ(lateUpdates, seen[2]);
    EXPECT_EQ(tweened, tweenedBefore);
    EXPECT_FALSE(cutSceneOver);
    // 31 frames before the pause and 300 during it: the hook runs in every one of them, while the
    // update counters stand still.
    EXPECT_EQ(inputHooks, 331);  // events are still read

    Application::Get().NotifyPause(false);
    RunFrames(1);
    // The first frame after the resume is an ordinary one; the time spent paused is not made up in
    // one large step.
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 30, 1e-9);
    EXPECT_NEAR(Time::TimeSinceStart(), time + 1.0 / 30, 1e-9);
    EXPECT_FALSE(cutSceneOver);
    // With the frame above this makes 59 since the resume, so 1 + 59/30 = 2.97 s have been played
    // and the wait of 3 s is not yet over.
    RunFrames(58);
    EXPECT_FALSE(cutSceneOver);
    // The 60th frame brings the sum to 3 s; one more leaves room for rounding in the added steps.
    RunFrames(2);
    EXPECT_TRUE(cutSceneOver);
    // Time has run past 3 s by now, so this also shows that the tween stops at its end value.
    EXPECT_FLOAT_EQ(tweened, 3.0f);
}

TEST(FrameLoop, AQuitWhilePausedIsStillDelivered) {
    auto journal = std::make_shared<Journal>();
    auto* recorder = SceneObject::Create("R")->AddComponent<RecordingComponent>(journal, "r");
    recorder->recordUpdates = false;
    // Gives the component its Start before the pause, so that the journal shows only Pause and
    // Quit after it.
    RunFrames(1);
    Application::Get().NotifyPause(true);
    Application::Get().Quit();
    // The frame limit ends the call even if the quit were never handled; the test would then fail
    // on the missing r.Quit instead of hanging.
    Application::Get().Run(5);
    EXPECT_EQ(*journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Pause(true)", "r.Quit"}));
}

TEST(FrameLoop, QuitFinishesTheFrameThenCallsQuitOnceAndStopsRun) {
    auto journal = std::make_shared<Journal>();
    auto* rec = SceneObject::Create("A")->AddComponent<RecordingComponent>(journal, "a");
    rec->recordUpdates = false;
    auto* quitter = SceneObject::Create("Quitter")->AddComponent<Probe>();
    long long frames = 0;
    quitter->onUpdate = [&] {
        // The quit is requested in the middle of the third frame. That frame is still counted, and
        // the limit of 100 passed to Run is not reached.
        if (++frames == 3) Application::Get().Quit();
    };
    Application::Get().Quitting.Add([&] { journal->push_back("Quitting"); });

    Application::Get().Run(100);
    EXPECT_EQ(Time::FrameCount(), 3);
    // Each component hears of the quit before the application's event, and both appear once.
    EXPECT_EQ(*journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Quit", "Quitting"}));
}

TEST(FrameLoop, VirtualClockScaledTimeAndFixedSteps) {
    int fixedSteps = 0;
    double fixedDelta = 0;
    auto* probe = SceneObject::Create("P")->AddComponent<Probe>();
    probe->onFixedUpdate = [&] {
        ++fixedSteps;
        // Inside a fixed step DeltaTime gives the length of that step, 0.02, and not the frame's
        // 1/30.
        fixedDelta = Time::DeltaTime();
    };
    RunFrames(31);  // thirty steps of 1/30 s after the first frame
    EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 31);
    // One second of game time divided by steps of 0.02 s gives 50, although only 30 frames had
    // time to spend: what is left over from one frame counts in the next.
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_DOUBLE_EQ(fixedDelta, 0.02);

    Time::SetTimeScale(0.5);
    RunFrames(1);
    // The scale halves the frame's 1/30 s to 1/60 s, while the unscaled time goes on by the full
    // frame, from 1 s to 31/30 s.
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 60, 1e-9);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0 / 30, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 31.0 / 30, 1e-9);
    EXPECT_DOUBLE_EQ(Time::FixedUnscaledDeltaTime(), 0.04);  // a 0.02 s step at half speed
}

TEST(FrameLoop, FixedStepsPerFrameAreCapped) {
    auto clock = std::make_unique<halvorn_test::ManualClock>();
    // Ownership moves to the application in the next line. The raw pointer lets the test move the
    // time, and is valid as long as the application keeps this clock.
    auto* manual = clock.get();
    Application::Get().SetClock(std::move(clock));
    int fixedSteps = 0;
    SceneObject::Create("P")->AddComponent<Probe>()->onFixedUpdate = [&] { ++fixedSteps; };
    // One second would hold 50 steps of 0.02 s, but the frame runs 5 of them.
    manual->Advance(1.0);
    RunFrames(1);
    EXPECT_EQ(fixedSteps, 5);
    manual->Advance(0.02);
    RunFrames(1);
    EXPECT_EQ(fixedSteps, 6);  // the dropped backlog does not come back
}

// Switches another component on or off from inside a phase.
class Switcher : public engine::Component {
public:
    std::function<void()> onLateUpdate;
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

TEST(FrameLoop, ChangesMadeDuringAPhaseTakeEffectAfterIt) {
    auto journal = std::make_shared<Journal>();
    auto* switcher = SceneObject::Create("Switcher")->AddComponent<Switcher>();
    auto* later = SceneObject::Create("Later")->AddComponent<RecordingComponent>(journal, "later");
    auto* off = SceneObject::Create("Off")->AddComponent<RecordingComponent>(journal, "off");
    // With the step as long as a frame, the journals below have one FixedUpdate per frame, where
    // the usual 0.02 s would sometimes give two.
    Time::SetFixedDeltaTime(1.0 / 30);  // one fixed step in every frame after the first
    RunFrames(2);
    off->SetEnabled(false);
    journal->clear();

    // Switched off ahead of its turn in Update: no Update; switched on
    // during Update: no Update this frame either, but LateUpdate.
    switcher->onUpdate = [&] {
        // Switching off and on again moves this component behind the one enabled in between. That
        // is why off comes before later in this frame's LateUpdate and in all phases of the next.
        later->SetEnabled(false);
        off->SetEnabled(true);
        later->SetEnabled(true);  // back on, behind the others
        switcher->onUpdate = nullptr;
    };
    RunFrames(1);
    // The fixed step came before Update, when later was still enabled and off was not, so only
    // later has an entry there.
    EXPECT_EQ(*journal, (Journal{"later.FixedUpdate", "later.OnDisable", "off.OnEnable", "later.OnEnable",
                                 "off.LateUpdate", "later.LateUpdate"}));
    journal->clear();
    // The next frame runs everyone, in the order they (re)joined.
    RunFrames(1);
    EXPECT_EQ(*journal, (Journal{"off.FixedUpdate", "later.FixedUpdate", "off.Update", "later.Update", "off.LateUpdate",
                                 "later.LateUpdate"}));
    journal->clear();
    // Destroyed in LateUpdate before its turn: nothing more, and freed safely.
    switcher->onLateUpdate = [&] {
        // The switcher was added first and has its turn first, so OnDisable and OnDestroy are
        // logged ahead of off.LateUpdate.
        engine::Destroy(&later->GetObject());
        switcher->onLateUpdate = nullptr;
    };
    // The second frame shows that the destroyed component has left the other phases too: only off
    // remains.
    RunFrames(2);
    EXPECT_EQ(*journal, (Journal{"off.FixedUpdate", "later.FixedUpdate", "off.Update", "later.Update",
                                 "later.OnDisable", "later.OnDestroy", "off.LateUpdate",  //
                                 "off.FixedUpdate", "off.Update", "off.LateUpdate"}));
}

// Overrides no callback, so there is no phase in which it has work to do.
class Idle : public engine::Component {};
class OnlyLate : public engine::Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};

TEST(FrameLoop, OnlyComponentsWithWorkInAPhaseStayOnItsList) {
    using engine::Phase;
    using engine::PhaseLists;
    for (int i = 0; i < 50; ++i) SceneObject::Create("Idle")->AddComponent<Idle>();
    auto* late = SceneObject::Create("Late")->AddComponent<OnlyLate>();
    // The lists are measured after frames have run, because the test is about who stays on them.
    RunFrames(3);
    EXPECT_EQ(PhaseLists::Size(Phase::Update), 0u);
    EXPECT_EQ(PhaseLists::Size(Phase::FixedUpdate), 0u);
    EXPECT_EQ(PhaseLists::Size(Phase::LateUpdate), 1u);
    EXPECT_EQ(late->late, 3);
    // A new instance of a known type never joins the phases it skips.
    auto* another = SceneObject::Create("Late2")->AddComponent<OnlyLate>();
    RunFrames(1);
    // The earlier component and the new one are both on the list; the 50 idle ones still add
    // nothing.
    EXPECT_EQ(PhaseLists::Size(Phase::LateUpdate), 2u);
    EXPECT_EQ(PhaseLists::Size(Phase::Update), 0u);
    // One component is switched off through its object and the other directly. Both leave the list
    // at once, as no frame runs before the size is checked.
    another->GetObject().SetActive(false);
    late->SetEnabled(false);
    EXPECT_EQ(PhaseLists::Size(Phase::LateUpdate), 0u);
    another->GetObject().SetActive(true);
    RunFrames(1);
    // Counted in the frame after it was created and in the last one, after its object was made
    // active again.
    EXPECT_EQ(another->late, 2);
    EXPECT_EQ(late->late, 4);  // switched off for the last frame
}

TEST(FrameLoop, ResetStartsOver) {
    // The Ref tests as false once its object is destroyed, which is how the test sees that the
    // reset emptied the scene. A raw pointer could not tell.
    engine::Ref<SceneObject> a = SceneObject::Create("A");
    // Sets a value other than the default, so that the -1 below can come only from the reset.
    Application::Get().SetTargetFrameRate(30);
    RunFrames(3);
    Application::Get().Reset();
    EXPECT_FALSE(a);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::TimeSinceStart(), 0);
    EXPECT_EQ(Application::Get().TargetFrameRate(), -1);
    EXPECT_EQ(engine::SceneManager::ActiveScene().RootCount(), 0u);
}

}  // namespace

TEST(FrameLoop, AWallClockShiftMovesLocalTimeButNotTheSteadyClock) {
    RunFrames(31);
    const auto local = Time::Now();
    const auto steady = Time::SteadyNow();
    // A cast to a reference throws std::bad_cast if another kind of clock is in place, so the test
    // cannot go on with the wrong one.
    auto& clock = dynamic_cast<engine::VirtualClock&>(Application::Get().GetClock());
    clock.ShiftWallClock(-3600);  // a time sync puts the device's clock an hour back
    RunFrames(30);
    // Thirty frames add 1 s and the shift takes 3600 s away, so local time ends 3599 s earlier
    // than it was, while the steady clock shows just the 1 s.
    EXPECT_NEAR(std::chrono::duration<double>(Time::Now() - local).count(), 1.0 - 3600, 1e-6);
    EXPECT_NEAR(std::chrono::duration<double>(Time::SteadyNow() - steady).count(), 1.0, 1e-6);
}
