// The start-up steps that bring the meta game on screen: the first location
// and client for a returning player and for a first launch, the first-launch
// story, the analytics session, and the managers step's attribution set-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/attribution/AttributionSdk.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/scene/Scene.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/steps/ClientSetupStep.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/FirstLaunchStartupStep.h"
#include "frame/steps/LocationSetupStep.h"
#include "frame/steps/ManagerTemplate.h"
#include "frame/steps/ManagersSetupStep.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "story/StoryPlayer.h"
#include "supergame/clients/ClientManager.h"
#include "supergame/locations/LocationManager.h"

namespace {

using Halvorn::Util::ExecutionMetadata;

// Builds the real managers from their templates, enters them in a new AppInterface and gives each
// test a queue to attach steps to. The tests do not start the queue. They call StartupExecution on
// the steps themselves and run frames by hand, which lets them look at the state between one step
// and the next.
class StartupStepsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates the tests within one. The first test of process 4242 gets
        // halvorn-startup-4242-0.
        static std::atomic<int> counter{0};
        _data = std::filesystem::temp_directory_path() /
                ("halvorn-startup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_data);
        // Both paths are set before any manager is made. Saved data goes to the scratch directory,
        // while templates are read from the content in the source tree.
        engine::Files::SetPersistentDataPath(_data);
        engine::Files::SetContentPath(std::filesystem::path(HALVORN_SOURCE_DIR) / "content");
        PlayerConfig config;
        // The script name that a first launch is expected to play and to record on the player.
        config.firstLaunchStory = "Intro";
        Player::instance = std::make_unique<Player>(config);
        // The steps receive only the queue and the metadata, so the managers entered here are how
        // a step's work reaches them. A manager missing from this set-up would be empty for the
        // step.
        app = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
        app->GetObject().SetName("AppInterface");
        // The loaded location and client must end up as children of these two objects, which the
        // tests check through Parent.
        locationRoot = engine::SceneObject::Create("LocationRoot");
        clientRoot = engine::SceneObject::Create("ClientRoot");
        using Halvorn::Util::InstantiateManager;
        app->SaveStateManager =
            &InstantiateManager<SaveStateManager>({"templates/SaveStateManager"}, "SaveStateManager", "test");
        app->LocationManager =
            &InstantiateManager<LocationManager>({"templates/LocationManager"}, "LocationManager", "test");
        app->ClientManager = &InstantiateManager<ClientManager>({"templates/ClientManager"}, "ClientManager", "test");
        app->StoryPlayer = &InstantiateManager<StoryPlayer>({"templates/StoryPlayer"}, "StoryPlayer", "test");
        queueObject = engine::SceneObject::Create("StartupQueue");
        queue = queueObject->AddComponent<Halvorn::Util::ExecutionStepQueue>();
    }
    void TearDown() override {
        // The player and the AppInterface are global. One left behind would make the next set-up's
        // CreateInstance log an error and return the old instance with its old managers.
        Player::instance.reset();
        Halvorn::Util::Singleton<AppInterface>::DestroyInstance();
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up cannot fail a test that has passed.
        std::filesystem::remove_all(_data, ignored);
    }

    // The step sits on the queue's own object and is also listed in ExecutionSteps. The listing
    // matters even though the queue is not started, because a step can look there for its
    // neighbours.
    template <class Step>
    Step& AddStep(const std::string& name) {
        auto* step = queueObject->AddComponent<Step>();
        step->StepName = name;
        queue->ExecutionSteps.push_back(step);
        return *step;
    }

    // The completion is tested before each frame, so a step that is already done costs no frame.
    // When the limit is reached the answer is false, which the caller has to check.
    template <class Step>
    static bool RunUntilCompleted(Step& step, int frames = 20) {
        for (int frame = 0; frame < frames && !step.StartupIsAsyncExecutionCompleted(); ++frame)
            halvorn_test::RunFrames(1);
        return step.StartupIsAsyncExecutionCompleted();
    }

    AppInterface* app = nullptr;
    engine::SceneObject* locationRoot = nullptr;
    engine::SceneObject* clientRoot = nullptr;
    engine::SceneObject* queueObject = nullptr;
    Halvorn::Util::ExecutionStepQueue* queue = nullptr;
    // One map passed to each step of a test in turn, so a key written by the location step is
    // there when the client step runs.
    ExecutionMetadata metadata;

private:
    std::filesystem::path _data;
};

TEST_F(StartupStepsTest, AReturningPlayerGetsTheSavedLocationAndThenTheSavedClient) {
    // This flag is what makes the player a returning one. It and the saved ids have to be set
    // before the step starts, which is when they are used.
    app->SaveStateManager->hasFinishedOnboarding = true;
    Player::instance->currentLocationID = "location_3";
    Player::instance->currentClientID = "client_7";
    auto& location = AddStep<LocationSetupStep>("LocationSetupStep");
    auto& client = AddStep<ClientSetupStep>("ClientSetupStep");

    location.StartupExecution(*queue, &metadata);
    EXPECT_FALSE(location.StartupIsAsyncExecutionCompleted()) << "the location loads on a later frame";
    ASSERT_TRUE(RunUntilCompleted(location));
    // For a returning player the key must be absent, not merely false, and no story may have been
    // started.
    EXPECT_FALSE(metadata.contains("onboarding"));
    ASSERT_TRUE(app->LocationManager->currentLocation);
    EXPECT_EQ(app->LocationManager->currentLocation->locationID, "location_3");
    EXPECT_EQ(app->LocationManager->currentLocation->GetObject().Parent(), locationRoot);
    EXPECT_EQ(app->StoryPlayer->ScriptsStarted(), 0);

    // Started only after the location is complete, in the order the steps are listed. It too needs
    // a later frame, as the client is not there when the call returns.
    client.StartupExecution(*queue, &metadata);
    EXPECT_FALSE(client.StartupIsAsyncExecutionCompleted());
    ASSERT_TRUE(RunUntilCompleted(client));
    ASSERT_NE(app->ClientManager->CurrentClient(), nullptr);
    EXPECT_EQ(app->ClientManager->CurrentClient()->Name(), "client_7");
    EXPECT_EQ(app->ClientManager->CurrentClient()->Parent(), clientRoot);
}

TEST_F(StartupStepsTest, AFirstLaunchStartsTheOnboardingStoryOnceAndTheClientStepCompletesAtOnce) {
    auto& location = AddStep<LocationSetupStep>("LocationSetupStep");
    auto& client = AddStep<ClientSetupStep>("ClientSetupStep");

    // Nothing has been set on the save state, so the fresh one counts as a first launch. The story
    // starts inside this call, before the location has loaded.
    location.StartupExecution(*queue, &metadata);
    EXPECT_EQ(app->StoryPlayer->ScriptsStarted(), 1);
    EXPECT_EQ(app->StoryPlayer->PlayingScript(), std::optional<std::string>("Intro"));
    EXPECT_EQ(Player::instance->lastPlayedNaninovelScriptName, std::optional<std::string>("Intro"));
    ASSERT_TRUE(metadata.contains("onboarding"));
    // The cast needs the stored value to be exactly a bool. An int or a string under the same key
    // would throw.
    EXPECT_TRUE(std::any_cast<bool>(metadata.at("onboarding")));
    EXPECT_FALSE(location.StartupIsAsyncExecutionCompleted()) << "it waits for the first location load";
    ASSERT_TRUE(RunUntilCompleted(location));
    EXPECT_TRUE(app->LocationManager->currentLocation);

    client.StartupExecution(*queue, &metadata);
    // No frame runs between the start and this check. With the onboarding key in the metadata, the
    // step has nothing to load and must not hold up the queue.
    EXPECT_TRUE(client.StartupIsAsyncExecutionCompleted());
    EXPECT_EQ(app->ClientManager->CurrentClient(), nullptr) << "during onboarding the story brings the client";
    EXPECT_EQ(app->StoryPlayer->ScriptsStarted(), 1);

    // The story's end finishes the onboarding.
    app->StoryPlayer->EndScript();
    // Set directly by the script's end, without a frame. From then on the player counts as a
    // returning one.
    EXPECT_TRUE(app->SaveStateManager->hasFinishedOnboarding);
}

TEST_F(StartupStepsTest, TheLocationStepCompletesOnALoadRaisedAtOnce) {
    app->SaveStateManager->hasFinishedOnboarding = true;
    Player::instance->currentLocationID = "location_1";
    auto& first = AddStep<LocationSetupStep>("First");
    first.StartupExecution(*queue, &metadata);
    ASSERT_TRUE(RunUntilCompleted(first));
    // The location is already shown: the transit raises its event inside the call.
    auto& again = AddStep<LocationSetupStep>("Again");
    // The step must already be listening when it asks for the location. If it subscribed after the
    // request, the event would have passed and the step would never complete.
    again.StartupExecution(*queue, &metadata);
    EXPECT_TRUE(again.StartupIsAsyncExecutionCompleted());
}

TEST_F(StartupStepsTest, AClientThatCannotBeSetUpIsLoggedAndTheStepStillCompletes) {
    // With no saved client and no onboarding key in the metadata, the step attempts a set-up that
    // cannot succeed. It has to complete all the same, or the steps behind it would wait for good.
    Player::instance->currentClientID.reset();
    auto& client = AddStep<ClientSetupStep>("ClientSetupStep");
    halvorn_test::ExpectError("ClientSetupStep: the client could not be set up");
    client.StartupExecution(*queue, &metadata);
    EXPECT_TRUE(RunUntilCompleted(client));
}

TEST_F(StartupStepsTest, TheFirstLaunchStepStartsTheStoryOnlyOnAFirstLaunch) {
    auto& step = AddStep<FirstLaunchStartupStep>("FirstLaunchStartupStep");
    // The returning player comes first because both starts share one metadata map. After the
    // first-launch run the key would be present, and its absence could no longer be checked.
    app->SaveStateManager->hasFinishedOnboarding = true;
    step.StartupExecution(*queue, &metadata);
    EXPECT_EQ(app->StoryPlayer->ScriptsStarted(), 0);
    EXPECT_FALSE(metadata.contains("onboarding"));

    app->SaveStateManager->hasFinishedOnboarding = false;
    step.StartupExecution(*queue, &metadata);
    EXPECT_EQ(app->StoryPlayer->ScriptsStarted(), 1);
    EXPECT_TRUE(std::any_cast<bool>(metadata.at("onboarding")));
    // With only one of the two story steps in the queue there must be no warning, which is the
    // counterpart of the next test.
    EXPECT_FALSE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Warning, "both listed"));
}

TEST_F(StartupStepsTest, ListingBothStoryStepsIsWarnedAbout) {
    // Being listed is enough. This step is not started, and the warning comes from the other one
    // finding it in the queue.
    AddStep<LocationSetupStep>("LocationSetupStep");
    auto& step = AddStep<FirstLaunchStartupStep>("FirstLaunchStartupStep");
    step.StartupExecution(*queue, &metadata);
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(
        engine::LogLevel::Warning, "FirstLaunchStartupStep and LocationSetupStep are both listed in StartupQueue"));
}

TEST(AttributionStartTest, TheConfigurationFollowsTheBuildAndTheSettings) {
    // The first two fields are inputs, the last two the expected configuration.
    struct Case {
        bool production;
        int logLevel;
        engine::AttributionEnvironment environment;
        bool allowSuppress;
    };
    // Rows one and two differ only in the build, so the environment must follow it. Rows one and
    // three differ only in the log level, 3 against 1, so the suppress flag must follow that.
    const Case cases[] = {
        {false, 3, engine::AttributionEnvironment::Sandbox, false},
        {true, 3, engine::AttributionEnvironment::Production, false},
        {false, 1, engine::AttributionEnvironment::Sandbox, true},
        {true, 2, engine::AttributionEnvironment::Production, false},
    };
    for (const Case& c : cases) {
        engine::AttributionSettings settings;
        settings.appToken = "token";
        settings.environment = c.production ? 0 : 1;  // never read
        settings.logLevel = c.logLevel;
        settings.sendInBackground = true;
        settings.eventBuffering = true;
        settings.launchDeferredDeeplink = false;
        const auto config = ManagersSetupStep::BuildAttributionConfig(settings, c.production);
        EXPECT_EQ(config.appToken, "token");
        EXPECT_EQ(config.environment, c.environment) << c.production;
        EXPECT_EQ(config.allowSuppressLogLevel, c.allowSuppress) << c.logLevel;
        EXPECT_EQ(static_cast<int>(config.logLevel), c.logLevel);
        EXPECT_TRUE(config.sendInBackground);
        EXPECT_TRUE(config.eventBufferingEnabled);
        EXPECT_FALSE(config.launchDeferredDeeplink);
    }
}

TEST(AttributionStartTest, TheAppSecretComesFromTheEnvironmentAndIsNeverLogged) {
    // The environment belongs to the whole process, so the variable is removed first in case the
    // test was started with one set. A missing variable is a normal state and gives an empty
    // result with no error expected.
    const char* variable = engine::AttributionSecret::EnvironmentVariable;
    ::unsetenv(variable);
    EXPECT_EQ(engine::AttributionSecret::FromEnvironment(), std::nullopt);

    ::setenv(variable, "7,11,4000000000,13,17", 1);
    const auto secret = engine::AttributionSecret::FromEnvironment();
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->id, 7u);
    // The first number is the id and the other four keep their order. 4000000000 is above the
    // signed 32-bit limit of 2147483647 but fits an unsigned one, so it must come through
    // unchanged.
    EXPECT_EQ(secret->info, (std::array<std::uint32_t, 4>{11, 4000000000u, 13, 17}));

    engine::AttributionSettings settings;
    // The settings hold no secret here. BuildAttributionConfig takes it from the environment, so
    // the variable must still be set at this point.
    auto config = ManagersSetupStep::BuildAttributionConfig(settings, false);
    ASSERT_TRUE(config.appSecret);
    // The configuration is moved into the call, so it must not be read afterwards.
    engine::AttributionSdk::Start(std::move(config));
    EXPECT_TRUE(engine::AttributionSdk::IsStarted());
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Info, "Attribution: started"));
    // The single number would show up even if the values were logged one by one, and the pair
    // would show up if the variable's text were logged whole.
    for (const char* secretPart : {"4000000000", "7,11"})
        EXPECT_FALSE(halvorn_test::LogCapture::Current().Contains(secretPart)) << secretPart;

    // Four numbers, six numbers, a letter, an empty field and a value too large for 32 bits. Each
    // makes the whole secret invalid, and no part of it is kept.
    for (const char* bad : {"7,11,12,13", "7,11,12,13,14,15", "a,1,2,3,4", "1,,2,3,4", "1,2,3,4,99999999999"}) {
        ::setenv(variable, bad, 1);
        halvorn_test::ExpectError("HALVORN_ATTRIBUTION_APP_SECRET is not five numbers");
        EXPECT_EQ(engine::AttributionSecret::FromEnvironment(), std::nullopt) << bad;
        // The error must not quote the rejected text, since a mistyped value can still contain
        // most of a real secret.
        EXPECT_FALSE(halvorn_test::LogCapture::Current().Contains(bad)) << bad;
    }
    ::unsetenv(variable);
    // Start leaves the SDK started for the whole process, so it is reset here for the tests that
    // follow.
    engine::AttributionSdk::Reset();
}

}  // namespace
