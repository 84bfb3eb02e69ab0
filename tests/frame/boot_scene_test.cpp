// The boot scene end to end: content/scenes/Boot.json runs its start-up queue
// on the first frames, a pause runs the background queue and a resume the
// resume queue, in that order, with each run's state changes in the log. The
// sample pool-thread step is part of the resume queue only: start-up does not
// wait for its two-second sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "frame/AppInterface.h"
#include "frame/camera/CameraManager.h"
#include "frame/lifecycle/ExecutionStepQueueManager.h"
#include "frame/lifecycle/LifeCycleManager.h"
#include "frame/loading/LoadingScreenManager.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/steps/BackgroundAsyncExampleStep.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "halvorn_test/LogCapture.h"
#include "supergame/locations/LocationManager.h"
#include "telemetry/performance/PerformanceLogger.h"

namespace {

using Halvorn::Util::ExecutionStepQueue;
using Halvorn::Util::LifeCycleManager;

class BootSceneTest : public testing::Test {
protected:
    void SetUp() override {
        // The repository's boot scene has no crash-reporting key; without the setting the step says so.
        unsetenv("HALVORN_CRASH_API_KEY");
        halvorn_test::ExpectError("BugsnagAPIKey not specified for CrashReporterStep.");
        LifeCycleManager::SetInstance(nullptr);
        AppInterface::SetInstance(nullptr);
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        std::string error;
        ASSERT_NE(engine::SceneLoader::LoadScene("Boot", &error), nullptr) << error;
        lifecycle = LifeCycleManager::Instance();
    }

    // The sample step holds its pool thread for two seconds of engine clock;
    // frames are cheap on the virtual clock, so this bound is generous.
    bool RunUntilFinished(const ExecutionStepQueue& queue) {
        for (int frame = 0; frame < 100000; ++frame) {
            if (queue.CurrentState() == ExecutionStepQueue::State::Finished &&
                !lifecycle->QueueManager()->RunningExecutionStepQueue())
                return true;
            engine::Application::Get().RunFrame();
        }
        return false;
    }

    // Info lines from the run, without the ones that only repeat a frame count.
    static std::vector<std::string> Lines() {
        return halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Info);
    }
    static std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> out;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return out;
    }

    LifeCycleManager* lifecycle = nullptr;
};

TEST_F(BootSceneTest, RunsStartupThenBackgroundThenResume) {
    ASSERT_NE(lifecycle, nullptr);
    ASSERT_TRUE(lifecycle->StartupStepQueue && lifecycle->BackgroundStepQueue && lifecycle->ForegroundStepQueue);
    EXPECT_TRUE(lifecycle->GetObject().GetScene()->IsKeptScene());

    const double startedAt = engine::Time::RealtimeSinceStartup();
    ASSERT_TRUE(RunUntilFinished(*lifecycle->StartupStepQueue));
    EXPECT_LT(engine::Time::RealtimeSinceStartup() - startedAt, BackgroundAsyncExampleStep::DelaySeconds);

    engine::Application::Get().NotifyPause(true);
    // Nothing else runs, so the whole background run happened inside the notification.
    EXPECT_EQ(lifecycle->BackgroundStepQueue->CurrentState(), ExecutionStepQueue::State::Finished);
    engine::Application::Get().NotifyPause(false);
    ASSERT_TRUE(RunUntilFinished(*lifecycle->ForegroundStepQueue));

    const auto lines = Lines();
    const std::vector<std::string> markers = {"Step FinalizeStartupStep of run \"startup\": Finished",
                                              "Halvorn.Util.LifeCycleManager Backgrounding.",
                                              "Step FinalizeStartupStep of run \"background\": Finished",
                                              "Halvorn.Util.LifeCycleManager Foregrounding.",
                                              "Step RecordSessionStep of run \"resume\": Finished",
                                              "Step FinalizeStartupStep of run \"resume\": Finished"};
    std::vector<std::string> seen;
    for (const auto& line : lines)
        for (const auto& marker : markers)
            if (line.rfind(marker, 0) == 0) seen.push_back(marker);
    EXPECT_EQ(seen, markers);

    const std::vector<std::string> runs = {
        "Queue StartupQueue run \"startup\": Running",       "Queue StartupQueue run \"startup\": Finished",
        "Queue BackgroundQueue run \"background\": Running", "Queue BackgroundQueue run \"background\": Finished",
        "Queue ResumeQueue run \"resume\": Running",         "Queue ResumeQueue run \"resume\": Finished"};
    EXPECT_EQ(Matching(lines, "Queue "), runs);

    // The sample ran on a pool thread in the resume run, and only there.
    const auto samples = Matching(lines, "Step PoolThreadSample of run");
    ASSERT_EQ(samples.size(), 2u);
    for (const auto& line : samples) EXPECT_NE(line.find("\"resume\""), std::string::npos) << line;
    for (const auto& line : samples) EXPECT_EQ(line.find("(thread 1)"), std::string::npos) << line;
}

TEST_F(BootSceneTest, StartupBuildsTheMetaGameAndEachResumeRecordsASessionAndHidesTheScreen) {
    ASSERT_TRUE(RunUntilFinished(*lifecycle->StartupStepQueue));
    AppInterface& app = *AppInterface::Instance();
    std::vector<std::string> managers;
    for (engine::SceneObject* child : app.GetObject().Children()) managers.push_back(child->Name());
    for (const char* name : {"LoadingScreenManager", "GameManager", "SaveStateManager", "AppMenuManager",
                             "ParamManager", "PlayerTaskManager", "LocationManager", "ClientManager", "StoryPlayer",
                             "BadgeManager", "PerformanceLogger", "TimeServiceManager", "CameraManager",
                             "Match3Managers", "Rosemere.Managers.TutorialManager", "AnalyticsManager"})
        EXPECT_NE(std::find(managers.begin(), managers.end(), name), managers.end()) << name;
    EXPECT_TRUE(app.ParamManager && app.PlayerTaskManager && app.LocationManager && app.ClientManager &&
                app.StoryPlayer && app.BadgeManager && app.performanceLogger && app.TimeServiceManager &&
                app.CameraManager && app.TutorialManager);

    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), "Main");
    ASSERT_TRUE(CameraManager::instance);
    EXPECT_EQ(&CameraManager::instance->SupergameCamera->GetObject(),
              engine::SceneManager::FindObject("Camera_1170x2532"));
    EXPECT_EQ(&CameraManager::instance->Supergame3DCamera->GetObject(), engine::SceneManager::FindObject("Camera_3D"));
    EXPECT_TRUE(CameraManager::instance->AudioListener);
    EXPECT_EQ(engine::Application::Get().TargetFrameRate(), 30);
    EXPECT_EQ(engine::Application::Get().VSyncCount(), 0);
    // The saved location, or for a new player the one the onboarding story brought.
    ASSERT_TRUE(app.LocationManager->currentLocation);
    EXPECT_EQ(app.LocationManager->currentLocation->GetObject().Parent(),
              engine::SceneManager::FindObject("LocationRoot"));
    EXPECT_EQ(app.LoadingScreenManager->Counter(), 0);
    // The data folder may hold an earlier test's save: sessions count on from it.
    const std::int32_t sessions = Player::instance->currentAnalyticsSessionID;
    EXPECT_GE(sessions, 1);

    // The performance step opened the first session on the menu stack; each
    // background closes the session and each resume opens the next.
    EXPECT_EQ(app.performanceLogger->MenuManager(), static_cast<Halvorn::UI::MenuManager*>(app.AppMenuManager.Get()));
    EXPECT_TRUE(app.performanceLogger->OpenRecord().has_value());

    for (int resume = 1; resume <= 2; ++resume) {
        engine::Application::Get().NotifyPause(true);
        EXPECT_EQ(app.LoadingScreenManager->Counter(), 1);
        EXPECT_FALSE(app.performanceLogger->OpenRecord().has_value());
        engine::Application::Get().NotifyPause(false);
        ASSERT_TRUE(RunUntilFinished(*lifecycle->ForegroundStepQueue));
        EXPECT_EQ(app.LoadingScreenManager->Counter(), 0) << resume;
        EXPECT_EQ(Player::instance->currentAnalyticsSessionID, sessions + resume);
        EXPECT_TRUE(app.performanceLogger->OpenRecord().has_value());
    }
}

TEST_F(BootSceneTest, APauseDuringStartupRunsTheBackgroundQueueAfterIt) {
    // Start-up may finish within its first frame, so the pause comes while
    // its first step runs.
    bool paused = false;
    lifecycle->StartupStepQueue->StepStateChanged.Add(
        [&](ExecutionStepQueue&, const Halvorn::Util::StepStateChangedEventArgs& args) {
            if (paused || args.StepState != Halvorn::Util::StepStateChangedEventArgs::State::Executing) return;
            paused = true;
            EXPECT_TRUE(lifecycle->IsExecutingStartupQueue());
            engine::Application::Get().NotifyPause(true);
            engine::Application::Get().NotifyPause(false);
            EXPECT_EQ(lifecycle->BackgroundStepQueue->CurrentState(), ExecutionStepQueue::State::Ready);
        });
    engine::Application::Get().RunFrame();  // the launcher starts up
    ASSERT_TRUE(paused);
    ASSERT_TRUE(RunUntilFinished(*lifecycle->ForegroundStepQueue));

    const std::vector<std::string> runs = {
        "Queue StartupQueue run \"startup\": Running",       "Queue StartupQueue run \"startup\": Finished",
        "Queue BackgroundQueue run \"background\": Running", "Queue BackgroundQueue run \"background\": Finished",
        "Queue ResumeQueue run \"resume\": Running",         "Queue ResumeQueue run \"resume\": Finished"};
    EXPECT_EQ(Matching(Lines(), "Queue "), runs);
}

}  // namespace
