/*
 * Drives coroutines and repeating calls through the engine loop by hand and checks in which frame
 * each step runs. A test starts work on a Host component, advances the loop with RunFrames,
 * changes a flag or the owner between frames, then compares a journal of steps. Most steps carry
 * the frame number, so one comparison covers order and timing together. Expected stamps count from
 * frame 0, the state before the first RunFrames. The journals and flags are locals that the tasks
 * hold by reference, so they have to outlive the last frame a test runs.
 */
#include "engine/tasks/Coroutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using engine::Coroutine;
using engine::SceneObject;
using engine::Time;
using halvorn_test::LifetimeCounter;
using halvorn_test::RunFrames;
using Steps = std::vector<std::string>;

class Host : public engine::Component {};

// Makes a fresh object with one Host on it. The name matters where an expected error text quotes
// it, as with 'Host' and Loader below.
Host* MakeHost(const char* name = "Host") { return SceneObject::Create(name)->AddComponent<Host>(); }

// Joins a step's name to the current frame number, so a step "end" reached in frame 34 reads
// "end@34".
std::string At(const char* what) { return std::string(what) + "@" + std::to_string(Time::FrameCount()); }

// The reference parameters are kept as references in the coroutine frame, so steps and endedAt
// must live until the wait has ended. Code before the co_await runs inside StartCoroutine, the
// rest in a later frame.
Coroutine WaitSeconds(Steps& steps, double seconds, double& endedAt) {
    steps.push_back(At("begin"));
    co_await engine::WaitForSeconds{seconds};
    endedAt = Time::TimeSinceStart();
    steps.push_back(At("end"));
}

TEST(Coroutines, FirstSegmentRunsAtOnceAndAOneSecondWaitEndsOnTheFirstFrameAtOrAfterIt) {
    Steps steps;
    double endedAt = -1;
    RunFrames(4);  // start at a time that is not zero: 3/30 s
    const double start = Time::TimeSinceStart();
    auto handle = MakeHost()->StartCoroutine(WaitSeconds(steps, 1.0, endedAt));
    EXPECT_EQ(steps, (Steps{"begin@4"}));
    EXPECT_TRUE(handle.IsRunning());

    // Four frames put the start at 3/30 s, so the wait is due at 33/30 s. After 29 more, frame 33
    // runs at 32/30 s, one step too early; frame 34 runs at 33/30 s and ends it.
    RunFrames(29);
    EXPECT_TRUE(handle.IsRunning());
    RunFrames(1);
    EXPECT_EQ(steps, (Steps{"begin@4", "end@34"}));
    // Compared with a tolerance because the clock is a floating-point number and need not hit
    // start + 1.0 exactly.
    EXPECT_NEAR(endedAt, start + 1.0, 1e-9);
    EXPECT_FALSE(handle.IsRunning());
}

// A minimal operation for WaitFor, which is given an object with IsDone(). The test flips done by
// hand between frames.
struct Flag {
    bool done = false;
    bool IsDone() const { return done; }
};

TEST(Coroutines, ConditionFrameRealtimeAndOperationWaits) {
    Steps steps;
    bool gate = false;
    Flag operation;
    auto* host = MakeHost();
    // The lambda is kept in a named variable because its captures are read on each resume. A
    // temporary would be gone by frame 1.
    auto routine = [&]() -> Coroutine {
        co_await engine::NextFrame{};
        steps.push_back(At("frame"));
        co_await engine::WaitUntil{[&] { return gate; }};
        steps.push_back(At("until"));
        co_await engine::WaitWhile{[&] { return !operation.done; }};
        steps.push_back(At("while"));
        // The wait before ended because done was true. Without this reset the operation would
        // already count as finished when WaitFor looks at it, and frame 5 could not show it
        // waiting.
        operation.done = false;
        co_await engine::WaitFor(operation);
        steps.push_back(At("operation"));
        Time::SetTimeScale(0);  // scaled time stops; real seconds go on
        co_await engine::WaitForSecondsRealtime{0.1};
        steps.push_back(At("realtime"));
    };
    host->StartCoroutine(routine());
    // Frame 1 ends the NextFrame wait and frame 2 finds the gate still closed. Opening it lets
    // frame 3 pass, which gives "until@3" rather than "until@2".
    RunFrames(2);
    gate = true;
    RunFrames(1);
    operation.done = true;
    RunFrames(1);
    // One frame with the operation reset and not done: the task has to stay suspended through
    // frame 5, so "operation" comes at 6.
    RunFrames(1);
    operation.done = true;
    RunFrames(1);
    // The realtime wait begins in frame 6 and 0.1 s is 3 frames, so it ends in frame 9; the fourth
    // frame shows that nothing more is written.
    RunFrames(4);
    EXPECT_EQ(steps, (Steps{"frame@1", "until@3", "while@4", "operation@6", "realtime@9"}));
}

Coroutine Inner(Steps& steps) {
    steps.push_back(At("inner begin"));
    co_await engine::NextFrame{};
    steps.push_back(At("inner end"));
}

// Awaiting another coroutine starts it on the spot and suspends this one until it ends. Outer then
// goes on in the same frame in which Inner finished, hence "inner end@1" and "outer end@1".
Coroutine Outer(Steps& steps) {
    steps.push_back(At("outer begin"));
    co_await Inner(steps);
    steps.push_back(At("outer end"));
}

TEST(Coroutines, NestedRunsAtOnceAndResumesTheOuterWhenItEnds) {
    Steps steps;
    MakeHost()->StartCoroutine(Outer(steps));
    EXPECT_EQ(steps, (Steps{"outer begin@0", "inner begin@0"}));
    RunFrames(1);
    EXPECT_EQ(steps, (Steps{"outer begin@0", "inner begin@0", "inner end@1", "outer end@1"}));
}

TEST(Coroutines, AwaitingAHandleWaitsForThatTask) {
    Steps steps;
    auto* host = MakeHost();
    // Named lambdas: a coroutine lambda's captures live in the lambda, not the frame.
    auto slowly = [&]() -> Coroutine {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        steps.push_back(At("slow"));
    };
    auto waitFor = [&](engine::CoroutineHandle other) -> Coroutine {
        co_await other;
        steps.push_back(At("waiter"));
    };
    auto slow = host->StartCoroutine(slowly());
    host->StartCoroutine(waitFor(slow));
    RunFrames(3);
    // The waiter comes later in start order, so it sees the end in the same pass.
    EXPECT_EQ(steps, (Steps{"slow@2", "waiter@2"}));
}

// Has no way out of its loop, so its local is destroyed only when the engine destroys the
// coroutine frame. LifetimeCounter::live thus tells whether a suspended task has been freed, and
// resumes tells how often it went on.
Coroutine Forever(int& resumes) {
    LifetimeCounter local;
    for (;;) {
        co_await engine::NextFrame{};
        ++resumes;
    }
}

TEST(Coroutines, StopOnDestroyAndDeactivationNotOnDisable) {
    // One way of acting on the owner and whether the task must stop because of it. Disabling the
    // component is the single case in which the task goes on.
    struct Case {
        const char* name;
        void (*act)(Host&);
        bool stops;
    };
    const Case cases[] = {
        {"destroy", [](Host& h) { engine::Destroy(&h.GetObject()); }, true},
        {"destroy component", [](Host& h) { engine::Destroy(static_cast<engine::Object*>(&h)); }, true},
        {"deactivate", [](Host& h) { h.GetObject().SetActive(false); }, true},
        {"disable", [](Host& h) { h.SetEnabled(false); }, false},
        {"stop", [](Host& h) { h.StopAllCoroutines(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int resumes = 0;
        auto* host = MakeHost();
        auto handle = host->StartCoroutine(Forever(resumes));
        RunFrames(1);
        c.act(*host);
        EXPECT_EQ(handle.IsRunning(), !c.stops);
        // A stopped task's frame, locals included, is gone at once.
        EXPECT_EQ(LifetimeCounter::live, c.stops ? 0 : 1);
        // One resume came before the action. A task that survives gets two more, making 3; a
        // stopped one stays at 1.
        RunFrames(2);
        EXPECT_EQ(resumes, c.stops ? 1 : 3);
        // Ends the task that the "disable" case left running, so each case starts with no live
        // counter.
        engine::Application::Get().Reset();
        EXPECT_EQ(LifetimeCounter::live, 0);
    }
}

TEST(Coroutines, AnExceptionEndsThatTaskWithAnErrorNamingTheOwner) {
    halvorn_test::ExpectError("Exception in Loader ((anonymous namespace).Host) coroutine: bad level");
    Steps steps;
    auto* host = MakeHost("Loader");
    auto routine = [&]() -> Coroutine {
        // Inner suspends for one frame, so the throw comes in frame 1 during a resume and not
        // inside StartCoroutine.
        co_await Inner(steps);
        throw std::runtime_error("bad level");
    };
    auto failing = host->StartCoroutine(routine());
    int resumes = 0;
    auto healthy = host->StartCoroutine(Forever(resumes));
    RunFrames(2);
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(healthy.IsRunning());
    // The healthy task was started after the failing one and still resumes in frame 1, where the
    // other throws, and in frame 2. An exception must not cut short the pass over the remaining
    // tasks.
    EXPECT_EQ(resumes, 2);
}

TEST(Coroutines, ATaskThatDestroysItsOwnerFinishesItsSegment) {
    Steps steps;
    auto* host = MakeHost();
    auto routine = [&](Host* self) -> Coroutine {
        co_await engine::NextFrame{};
        // Destroys the owner from within its own task. The frame is still executing here, so it
        // may not be freed before the segment reaches its next co_await; from there it is never
        // resumed.
        engine::Destroy(&self->GetObject());
        steps.push_back("after destroy");
        co_await engine::NextFrame{};
        steps.push_back("never");
    };
    auto handle = host->StartCoroutine(routine(host));
    RunFrames(3);
    EXPECT_EQ(steps, (Steps{"after destroy"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Coroutines, StartingOnAnInactiveObjectFails) {
    halvorn_test::ExpectError("Coroutine couldn't be started because the game object 'Host' is inactive.");
    auto* host = MakeHost();
    host->GetObject().SetActive(false);
    int resumes = 0;
    // The call returns a handle that is not running, instead of throwing. The live count of 0
    // shows that no frame with a started body is left behind.
    EXPECT_FALSE(host->StartCoroutine(Forever(resumes)).IsRunning());
    EXPECT_EQ(LifetimeCounter::live, 0);
}

TEST(RepeatingCalls, FireOnScaledTimeNotWhilePausedAndStopWithTheOwner) {
    std::vector<long long> frames;
    auto* host = MakeHost();
    // 0.1 s = 3 frames, then every 0.2 s = 6 frames; frame N runs at (N-1)/30 s.
    host->InvokeRepeating([&] { frames.push_back(Time::FrameCount()); }, 0.1, 0.2);
    RunFrames(10);
    EXPECT_EQ(frames, (std::vector<long long>{4, 10}));

    engine::Application::Get().NotifyPause(true);
    // These 12 paused frames do not raise FrameCount either: after 10 counted frames, the 6 that
    // follow end at 16, where the next call is due at 15/30 s.
    RunFrames(12);
    EXPECT_EQ(frames.size(), 2u);
    engine::Application::Get().NotifyPause(false);
    // Game time stood still while paused: the rhythm goes on where it stopped.
    RunFrames(6);
    EXPECT_EQ(frames, (std::vector<long long>{4, 10, 16}));

    engine::Destroy(&host->GetObject());
    // Left running, the calls would have come at frames 22, 28 and 34, well within these 20
    // frames.
    RunFrames(20);
    EXPECT_EQ(frames.size(), 3u);
}

TEST(RepeatingCalls, CancelOneOrAll) {
    int a = 0, b = 0;
    auto* host = MakeHost();
    // A delay of 0 and a period of one frame make one call per frame from the first on. The first
    // is cancelled after 2 frames and the second after 4, which gives a = 2 and b = 4.
    auto first = host->InvokeRepeating([&] { ++a; }, 0, 1.0 / 30);
    host->InvokeRepeating([&] { ++b; }, 0, 1.0 / 30);
    RunFrames(2);
    host->CancelInvoke(first);
    RunFrames(2);
    host->CancelAllInvokes();
    RunFrames(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
}

}  // namespace
