// LoadGameStateStartupStep: the save manager placed under AppInterface from
// its template and registered there; the step completes with the load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/LoadGameStateStartupStep.h"
#include "frame/steps/StartupStepRunner.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

// Gives each test a data directory, a player and a step of its own. Most tests call the step
// directly and check the result at once; one runs it through a real queue.
class LoadGameStateStepTest : public testing::Test {
protected:
    void SetUp() override {
        // The static counter survives from one test to the next, and the process id separates test
        // programs running side by side, so no two tests share saved data.
        static std::atomic<int> counter{0};
        _data = std::filesystem::temp_directory_path() /
                ("halvorn-step-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_data);
        // Must be set before the save manager loads, so that it reads from this new, empty
        // directory.
        engine::Files::SetPersistentDataPath(_data);
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "content");
        PlayerConfig config;
        config.initialLives = 5;
        config.firstLaunchStory = "Intro";
        // Made by hand, as no game manager runs here; the load test reads the loaded level from
        // it.
        Player::instance = std::make_unique<Player>(config);
        queueObject = engine::SceneObject::Create("Startup");
        queue = queueObject->AddComponent<Halvorn::Util::ExecutionStepQueue>();
        step = queueObject->AddComponent<LoadGameStateStartupStep>();
        step->StepName = "LoadGameState";
        step->SaveStateManagerTemplate.path = "templates/SaveStateManager";
    }
    void TearDown() override {
        Player::instance.reset();
        Halvorn::Util::Singleton<AppInterface>::DestroyInstance();
        // With an error code passed in, a failed removal is ignored instead of throwing out of the
        // clean-up.
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }

    AppInterface* MakeAppInterface() {
        // CreateInstance makes the locator without the error line that a lazy Instance() would
        // log. The name is then set by hand.
        AppInterface* app = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
        app->GetObject().SetName("AppInterface");
        return app;
    }

    engine::SceneObject* queueObject = nullptr;
    Halvorn::Util::ExecutionStepQueue* queue = nullptr;
    LoadGameStateStartupStep* step = nullptr;

private:
    std::filesystem::path _data;
};

TEST_F(LoadGameStateStepTest, PlacesAndRegistersTheManagerAndCompletesWithTheLoad) {
    AppInterface* app = MakeAppInterface();
    EXPECT_TRUE(step->StartupRequireMainThreadExecution());
    EXPECT_TRUE(step->StartupIsAsyncExecution());
    // Asked before the step has run, so the true seen later can come only from the load.
    EXPECT_FALSE(step->StartupIsAsyncExecutionCompleted());

    step->StartupExecution(*queue, nullptr);

    ASSERT_TRUE(app->SaveStateManager);
    SaveStateManager* manager = app->SaveStateManager.Get();
    EXPECT_EQ(manager->GetObject().Name(), "SaveStateManager");
    EXPECT_EQ(manager->GetObject().Parent(), &app->GetObject());
    EXPECT_TRUE(manager->isLoaded());
    EXPECT_EQ(Player::instance->lastPlayedMatch3Level, 1);
    // The load finished inside the call: the handler was there before it began.
    EXPECT_TRUE(step->StartupIsAsyncExecutionCompleted());
    // A handler left behind would call the step again on any later load of this manager.
    EXPECT_TRUE(manager->loadStateComplete.Empty()) << "the step unsubscribes itself";
}

TEST_F(LoadGameStateStepTest, RunsInAStartupQueue) {
    MakeAppInterface();
    // Filled by hand here, so the queue holds just this step.
    queue->ExecutionSteps = {engine::Ref<Halvorn::Util::ExecutionStep>(step)};
    Halvorn::Util::StartExecutionArgs args("startup");
    queue->StartExecution<Halvorn::Util::StartupStepRunner>(args);
    // The load step is asynchronous, so the queue is given frames in which to see that it has
    // completed and to finish the run.
    halvorn_test::RunFrames(3);
    EXPECT_EQ(queue->CurrentState(), Halvorn::Util::ExecutionStepQueue::State::Finished);
    EXPECT_TRUE(AppInterface::Instance()->SaveStateManager);
}

// Before the configuration step the locator is made through its Instance,
// which logs that lazy creation is not allowed, and the load goes on.
TEST_F(LoadGameStateStepTest, MakesAppInterfaceThroughItsInstanceWhenMissing) {
    halvorn_test::ExpectError("Auto initialization of singleton AppInterface not allowed.");
    step->StartupExecution(*queue, nullptr);
    // Checked before Instance(), which would make a missing locator itself.
    ASSERT_TRUE(AppInterface::DoesInstanceExist());
    AppInterface* app = AppInterface::Instance();
    EXPECT_EQ(app->GetObject().Name(), "AppInterface");
    ASSERT_TRUE(app->SaveStateManager);
    EXPECT_EQ(app->SaveStateManager->GetObject().Parent(), &app->GetObject());
    EXPECT_TRUE(step->StartupIsAsyncExecutionCompleted());
}

TEST_F(LoadGameStateStepTest, FailsWhenTheTemplateIsMissing) {
    MakeAppInterface();
    step->SaveStateManagerTemplate.path = "templates/NoSuchSaveManager";
    halvorn_test::AllowErrors("NoSuchSaveManager");
    EXPECT_THROW(step->StartupExecution(*queue, nullptr), std::runtime_error);
    // After the failure the step must not report completion, or a queue could take the missing
    // save manager for a finished load.
    EXPECT_FALSE(step->StartupIsAsyncExecutionCompleted());
}

}  // namespace
