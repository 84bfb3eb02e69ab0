// The game manager: it makes the player once, its start-up step places it
// under AppInterface, and it plays cut-scenes whose stop (after the copy is
// destroyed and the handle released) finishes the waiting action. A cut-scene
// that cannot load still finishes the action, after the error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/assets/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/TimelinePlayer.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/time/TimeServiceManager.h"
#include "frame/config/GameConfig.h"
#include "frame/game/GameManager.h"
#include "frame/game/GameManagerSetupStep.h"
#include "frame/lifecycle/LifeCycleManager.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "supergame/tasks/AnimationAction.h"
#include "telemetry/analytics/AnalyticsManager.h"

namespace {

using Journal = std::vector<std::string>;

constexpr const char* kCutScene = "Timelines/SampleCutScene";  // a 2 s clip
// The expected-error check and RecordingAction both use this text, so the line a test waits for
// and the line the note looks for are the same.
constexpr const char* kLoadFailed = "Animation load from addressable failed.";

// Notes what the world looks like when the action is finished.
class RecordingAction : public AnimationAction {
public:
    // Shared with the fixture and set by MakeAction. FinishAction dereferences it without a check,
    // so it must be set before the action can finish.
    std::shared_ptr<Journal> journal;
    // Stays empty unless a test sets it. Once set, it tells a cut-scene that was never watched
    // (Empty) from one that has since been destroyed (not Empty, but false).
    engine::Ref<engine::SceneObject> cutScene;
    // Runs the base class first, then writes one note about the world at this very moment. With no
    // load error logged and no cutScene set, the note is plain "FinishAction"; after a failed load
    // it becomes "FinishAction after the error".
    void FinishAction() override {
        AnimationAction::FinishAction();
        std::string note = "FinishAction";
        if (halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Error, kLoadFailed))
            note += " after the error";
        if (!cutScene.Empty()) note += cutScene ? " (cut-scene alive)" : " (cut-scene destroyed)";
        journal->push_back(note);
    }
};

// The player and the singletons are static and outlive a test, so the fixture clears them around
// each one. Tests place the manager from its template, give it recording actions and then step
// frames by hand, reading the outcome from the shared journal.
class GameManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        engine::Assets::Reset();
        // A player that already exists is kept as it is, so one left by an earlier test would
        // bring its old cash and lives into this one.
        Player::instance.reset();
        services = engine::SceneObject::Create("Services");
        services->AddComponent<AnalyticsManager>();  // the player records its first lives on it
    }
    void TearDown() override {
        Player::instance.reset();
        Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
        Halvorn::Util::Singleton<AppInterface>::DestroyInstance();
    }

    // Instantiating the template is enough to make the player: tests read Player::instance
    // straight after this call, without running a frame.
    GameManager* PlaceGameManager(engine::SceneObject* parent = nullptr) {
        const engine::Template* source = engine::Templates::Load("templates/GameManager");
        EXPECT_NE(source, nullptr);
        return engine::Instantiate(*source, parent)->GetComponent<GameManager>();
    }
    // Each action gets a "Task" object of its own, but they write to the same journal, so notes
    // from several actions land in one list in the order they finish.
    RecordingAction* MakeAction() {
        auto* action = engine::SceneObject::Create("Task")->AddComponent<RecordingAction>();
        action->journal = journal;
        return action;
    }

    engine::SceneObject* services = nullptr;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(GameManagerTest, CreatesThePlayerFromItsConfigurationOnce) {
    PlaceGameManager();
    ASSERT_NE(Player::instance, nullptr);
    Player* first = Player::instance.get();
    EXPECT_EQ(first->inventory.Cash(), 500);
    EXPECT_EQ(first->inventory.Lives(), 5);
    EXPECT_EQ(first->currentClientID, std::optional<std::string>("client_1"));
    // 7 differs from the configured 500, so setting up the player a second time would show in the
    // cash even if the object stayed the same.
    first->inventory.SetCash(7);

    PlaceGameManager();
    EXPECT_EQ(Player::instance.get(), first);
    EXPECT_EQ(Player::instance->inventory.Cash(), 7);
}

TEST_F(GameManagerTest, SetupStepPlacesTheManagerUnderAppInterfaceAndLogsTheCurrencies) {
    // Made up front so that the step finds a locator and no error line has to be expected, unlike
    // in the next test.
    AppInterface* app = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
    auto* queueObject = engine::SceneObject::Create("Startup");
    auto* queue = queueObject->AddComponent<Halvorn::Util::ExecutionStepQueue>();
    auto* step = queueObject->AddComponent<GameManagerSetupStep>();
    step->GameManagerTemplate.path = "templates/GameManager";
    // The step is synchronous, which is why its results can be checked right after
    // StartupExecution with no frames in between.
    EXPECT_FALSE(step->StartupIsAsyncExecution());

    step->StartupExecution(*queue, nullptr);

    ASSERT_TRUE(app->GameManager);
    EXPECT_EQ(app->GameManager->GetObject().Name(), "GameManager");
    EXPECT_EQ(app->GameManager->GetObject().Parent(), &app->GetObject());
    ASSERT_NE(Player::instance, nullptr);
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Info, "Player currencies: "));
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Info, "cash 500"));
}

// Before the configuration step the locator is made through its Instance,
// which logs that lazy creation is not allowed, and the step goes on.
TEST_F(GameManagerTest, SetupStepMakesAppInterfaceThroughItsInstanceWhenMissing) {
    auto* queueObject = engine::SceneObject::Create("Startup");
    auto* queue = queueObject->AddComponent<Halvorn::Util::ExecutionStepQueue>();
    auto* step = queueObject->AddComponent<GameManagerSetupStep>();
    step->GameManagerTemplate.path = "templates/GameManager";
    halvorn_test::ExpectError("Auto initialization of singleton AppInterface not allowed.");
    step->StartupExecution(*queue, nullptr);
    // Asked before Instance() is called below, since Instance() would itself make a missing
    // locator and hide that the step had not done so.
    ASSERT_TRUE(AppInterface::DoesInstanceExist());
    AppInterface* app = AppInterface::Instance();
    EXPECT_EQ(app->GetObject().Name(), "AppInterface");
    ASSERT_TRUE(app->GameManager);
    EXPECT_EQ(app->GameManager->GetObject().Parent(), &app->GetObject());
    EXPECT_NE(Player::instance, nullptr);
}

TEST_F(GameManagerTest, ACutSceneFinishesItsActionAfterItStoppedAndWasDestroyed) {
    // The manager puts its copies under the object with this name, so the canvas has to be in the
    // scene before the load completes. Its child count then tells how many cut-scenes are alive.
    auto* canvas = engine::SceneObject::Create(GameManager::CutSceneParentName);
    GameManager* manager = PlaceGameManager();
    RecordingAction* action = MakeAction();

    manager->PlayAnimation(kCutScene, action);
    halvorn_test::RunFrames(1);  // the load completes
    ASSERT_EQ(canvas->ChildCount(), 1u);
    engine::SceneObject* copy = canvas->Child(0);
    auto* timeline = copy->GetComponent<TimelinePlayer>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->IsPlaying());
    // The reference can be set only now, because the copy does not exist until the load has
    // completed.
    action->cutScene = copy;

    halvorn_test::RunFrames(45);  // 1.5 s of the 2 s clip
    EXPECT_TRUE(journal->empty());
    // 45 + 30 frames make 75, or 2.5 s at 30 frames a second, which is past the end of the 2 s
    // clip.
    halvorn_test::RunFrames(30);
    // A single entry shows that the action finished once, and its suffix that the copy was already
    // gone by then.
    EXPECT_EQ(*journal, (Journal{"FinishAction (cut-scene destroyed)"}));
    EXPECT_EQ(canvas->ChildCount(), 0u);
}

TEST_F(GameManagerTest, ACutSceneWithoutAnActionPlaysAndFinishesNothing) {
    auto* canvas = engine::SceneObject::Create(GameManager::CutSceneParentName);
    GameManager* manager = PlaceGameManager();
    // Never handed to the manager. If a null action led it to finish some action found in the
    // scene, this one would be hit.
    RecordingAction* bystander = MakeAction();

    manager->PlayAnimation(kCutScene, nullptr);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(canvas->ChildCount(), 1u);
    // 70 frames are about 2.3 s, enough for the 2 s clip to end and its copy to be removed.
    halvorn_test::RunFrames(70);
    EXPECT_EQ(canvas->ChildCount(), 0u);
    EXPECT_FALSE(bystander->IsFinished());
}

TEST_F(GameManagerTest, TwoCutScenesPlayAtOnceFromTheirOwnCopies) {
    auto* canvas = engine::SceneObject::Create(GameManager::CutSceneParentName);
    GameManager* manager = PlaceGameManager();
    RecordingAction* first = MakeAction();
    RecordingAction* second = MakeAction();
    manager->PlayAnimation(kCutScene, first);
    // Asked for before any frame has run, so two loads of the same key are pending at once and
    // each must keep its own action.
    manager->PlayAnimation(kCutScene, second);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(canvas->ChildCount(), 2u);
    halvorn_test::RunFrames(70);
    EXPECT_TRUE(first->IsFinished());
    EXPECT_TRUE(second->IsFinished());
}

// Failures: the loader's own line, then the game's, then the action finishes.
TEST_F(GameManagerTest, ACutSceneThatCannotLoadLogsThenFinishesTheAction) {
    struct Case {
        const char* key;
        bool forceFailure;
        const char* loaderError;
    };
    // Two ways to fail: a key that normally loads but is forced to fail, and a key the manifest
    // does not hold, which needs no forcing.
    const Case cases[] = {
        {kCutScene, true, "failed to load (forced failure)"},
        {"Timelines/Missing", false, "Asset key 'Timelines/Missing' is not in the asset manifest."},
    };
    for (const auto& c : cases) {
        engine::SceneObject::Create(GameManager::CutSceneParentName);
        GameManager* manager = PlaceGameManager();
        RecordingAction* action = MakeAction();
        journal->clear();
        // Has to come before PlayAnimation, which starts the load that is meant to fail.
        if (c.forceFailure) engine::Assets::FailNextLoad(c.key);
        halvorn_test::ExpectError(c.loaderError);
        halvorn_test::ExpectError(kLoadFailed);

        manager->PlayAnimation(c.key, action);
        // Even an unknown key does not finish the action inside the call. The failure arrives with
        // the frames, so callers can count on PlayAnimation returning first.
        EXPECT_TRUE(journal->empty()) << c.key;
        halvorn_test::RunFrames(2);
        EXPECT_EQ(*journal, (Journal{"FinishAction after the error"})) << c.key;
        // Needed between rounds: RecordingAction searches the whole log, so the first round's
        // error would add "after the error" to the second round's note whatever happened there.
        halvorn_test::LogCapture::Current().Clear();
    }
}

TEST_F(GameManagerTest, TheTimelinePlayerStopsThenDestroysReleasesAndTells) {
    // The handle is loaded and the copy made by hand here, so the player is tested without the
    // manager. StartTimeline receives the handle and has released it by the time the stop is
    // announced.
    auto handle = engine::Assets::LoadAsync(kCutScene);
    halvorn_test::RunFrames(1);
    ASSERT_EQ(handle->Status(), engine::AssetStatus::Succeeded);
    engine::SceneObject* copy = engine::Instantiate(*handle->Result()->GetTemplate());
    auto* timeline = copy->GetComponent<TimelinePlayer>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_DOUBLE_EQ(timeline->Duration, 2.0);
    engine::Ref<engine::SceneObject> alive(copy);
    timeline->played.Add([&] { journal->push_back("played"); });
    // Reads both states inside the notification, so the note proves the order: destroying and
    // releasing come before the listeners are told.
    timeline->onTimelineStopped.Add([&] {
        journal->push_back(std::string("stopped") + (alive ? ", alive" : ", destroyed") +
                           (handle->Released() ? ", released" : ", held"));
    });

    timeline->StartTimeline(handle);
    // 59 frames are just under the clip's 60 (2 s at 30 a second), so it must still be playing.
    // The two frames after that bring the total to 61, past the end even if the summed frame times
    // round slightly low.
    halvorn_test::RunFrames(59);
    EXPECT_EQ(*journal, (Journal{"played"}));
    halvorn_test::RunFrames(2);
    EXPECT_EQ(*journal, (Journal{"played", "stopped, destroyed, released"}));
}

// The boot scene's start-up makes the locator, the configuration, the player
// and the clock, in that order of dependencies, and says what the player holds.
TEST_F(GameManagerTest, BootRunsTheConfigurationAndGameManagerSteps) {
    // The repository's boot scene has no crash-reporting key; without the setting the step says so.
    unsetenv("HALVORN_CRASH_API_KEY");
    halvorn_test::ExpectError("BugsnagAPIKey not specified for CrashReporterStep.");
    // A manager still registered would make the boot scene's own one a second instance, which
    // stays inert and would never start up.
    Halvorn::Util::LifeCycleManager::SetInstance(nullptr);
    AppInterface::SetInstance(nullptr);
    std::string error;
    ASSERT_NE(engine::SceneLoader::LoadScene("Boot", &error), nullptr) << error;
    auto* lifecycle = Halvorn::Util::LifeCycleManager::Instance();
    // The limit on frames turns a step that never completes into a failed assertion below instead
    // of a test that hangs.
    for (int frame = 0; frame < 100000 && !(lifecycle->StartupStepQueue->CurrentState() ==
                                            Halvorn::Util::ExecutionStepQueue::State::Finished);
         ++frame)
        engine::Application::Get().RunFrame();
    ASSERT_EQ(lifecycle->StartupStepQueue->CurrentState(), Halvorn::Util::ExecutionStepQueue::State::Finished);

    AppInterface* app = AppInterface::Instance();
    ASSERT_NE(app->Config, nullptr);
    EXPECT_FALSE(app->Config->IsProduction);
    EXPECT_TRUE(app->GameManager);
    ASSERT_TRUE(app->TimeServiceManager);
    EXPECT_EQ(app->TimeServiceManager->GetObject().Parent(), &app->GetObject());
    ASSERT_NE(Player::instance, nullptr);
    EXPECT_EQ(engine::Application::Get().TargetFrameRate(), 30);
    const auto lines = halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Info);
    // Compares the whole line, where the set-up step's test looks for parts of it. Cash 500 and
    // lives 5 are the configured values seen in the first test.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Player currencies: star 0, cash 500, gem 0, lives 5."),
              lines.end());
    // Drops the registration made by the boot scene, so that it does not reach later tests.
    Halvorn::Util::LifeCycleManager::SetInstance(nullptr);
}

}  // namespace
