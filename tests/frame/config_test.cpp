// The build configuration: the developer-tools switch and its run-time toggle,
// configuration assets read by key, and the configuration step that makes the
// service locator and picks the development or production copy.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/RecordAsset.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/loop/Application.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/config/ConfigStep.h"
#include "frame/config/GameConfig.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "halvorn_test/LogCapture.h"

namespace {

// Covers the switch for test menus, the GameConfig records read from content by key, and the step
// that hands one of them to AppInterface. The fixtures build on each other: ConfigAssetTest points
// Files at the repository's content, and ConfigStepTest adds an object holding the step, with both
// configurations referenced. ReadConfig fills a config through JSON, so the switch is set as data
// would set it. The step creates the single AppInterface, which has to be destroyed after each
// test.
GameConfig ReadConfig(bool testMenusEnabled) {
    GameConfig config;
    engine::FromJson(engine::Json{{"TestMenusEnabled", testMenusEnabled}}, config);
    return config;
}

struct ToggleCase {
    bool testMenusEnabled;
    int toggles;
    bool expected;
};

TEST(GameConfig, TestMenusFollowTheSceneSwitchAndTheToggle) {
    // The toggle only works on top of the switch: with the switch off, one or two toggles leave
    // the menus off; with it on, one toggle hides them and a second brings them back.
    const ToggleCase cases[] = {
        {false, 0, false}, {false, 1, false}, {false, 2, false}, {true, 0, true}, {true, 1, false}, {true, 2, true},
    };
    for (const auto& c : cases) {
        GameConfig config = ReadConfig(c.testMenusEnabled);
        for (int i = 0; i < c.toggles; ++i) config.ToggleEnableTestMenu();
        EXPECT_EQ(config.AreTestMenusEnabled(), c.expected) << c.testMenusEnabled << " after " << c.toggles;
    }
}

class ConfigAssetTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
        engine::Assets::Reset();
    }
    // ConfigStepTest relies on this too, since its first test asserts that no instance exists
    // before the step runs.
    void TearDown() override { Halvorn::Util::Singleton<AppInterface>::DestroyInstance(); }
};

TEST_F(ConfigAssetTest, ContentHoldsADevelopmentAndAProductionCopy) {
    const GameConfig* development = engine::RecordAssets::Get<GameConfig>("GameConfig.development");
    const GameConfig* production = engine::RecordAssets::Get<GameConfig>("GameConfig.production");
    ASSERT_NE(development, nullptr);
    ASSERT_NE(production, nullptr);
    EXPECT_FALSE(development->IsProduction);
    EXPECT_TRUE(development->AreTestMenusEnabled());
    EXPECT_TRUE(production->IsProduction);
    EXPECT_FALSE(production->AreTestMenusEnabled());
}

TEST_F(ConfigAssetTest, EveryHolderOfAnAssetSharesOneRecord) {
    engine::RecordAssetRef<GameConfig> first, second;
    engine::FromJson(engine::Json{{"asset", "GameConfig.development"}}, first);
    engine::FromJson(engine::Json{{"asset", "GameConfig.development"}}, second);
    ASSERT_NE(first.Get(), nullptr);
    // Both holders get the same address and not equal copies, so a change made through one shows
    // in the other.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(engine::ToJson(first), (engine::Json{{"asset", "GameConfig.development"}}));
}

TEST_F(ConfigAssetTest, AnUnknownKeyIsAnErrorAndNoRecord) {
    // A missing asset is reported in the log and as a null pointer, which callers have to check.
    halvorn_test::ExpectError("Cannot read the GameConfig asset 'GameConfig.staging'");
    EXPECT_EQ(engine::RecordAssets::Get<GameConfig>("GameConfig.staging"), nullptr);
}

class ConfigStepTest : public ConfigAssetTest {
protected:
    void SetUp() override {
        // This override hides the base set-up, so it has to be called for the content path to be
        // set.
        ConfigAssetTest::SetUp();
        auto* object = engine::SceneObject::Create("Startup");
        queue = object->AddComponent<Halvorn::Util::ExecutionStepQueue>();
        step = object->AddComponent<ConfigStep>();
        engine::FromJson(engine::Json{{"asset", "GameConfig.development"}}, step->DevelopmentGameConfig);
        engine::FromJson(engine::Json{{"asset", "GameConfig.production"}}, step->ProductionGameConfig);
    }

    Halvorn::Util::ExecutionStepQueue* queue = nullptr;
    ConfigStep* step = nullptr;
};

TEST_F(ConfigStepTest, SetsTheFrameRateMakesTheLocatorAndPicksDevelopmentByDefault) {
    EXPECT_TRUE(step->UseDevelopmentConfig);
    EXPECT_TRUE(step->StartupRequireMainThreadExecution());
    EXPECT_FALSE(step->StartupIsAsyncExecution());
    // Starts from a different value, so the 0 checked later must come from the step.
    engine::Application::Get().SetVSyncCount(1);
    ASSERT_FALSE(AppInterface::DoesInstanceExist());

    step->StartupExecution(*queue, nullptr);

    EXPECT_EQ(engine::Application::Get().TargetFrameRate(), 30);
    EXPECT_EQ(engine::Application::Get().VSyncCount(), 0);
    ASSERT_TRUE(AppInterface::DoesInstanceExist());
    AppInterface* app = AppInterface::Instance();
    EXPECT_EQ(app->GetObject().Name(), "AppInterface");
    EXPECT_EQ(app->Config, engine::RecordAssets::Get<GameConfig>("GameConfig.development"));
    // Needed next to the comparison above, which would also pass if both sides were null.
    ASSERT_NE(app->Config, nullptr);
    EXPECT_FALSE(app->Config->IsProduction);
}

TEST_F(ConfigStepTest, PicksProductionWhenDevelopmentIsOff) {
    step->UseDevelopmentConfig = false;
    step->StartupExecution(*queue, nullptr);
    ASSERT_NE(AppInterface::Instance()->Config, nullptr);
    EXPECT_TRUE(AppInterface::Instance()->Config->IsProduction);
}

TEST_F(ConfigStepTest, AnUnreadableConfigurationLeavesConfigNull) {
    // Takes effect because the reference made in SetUp has not read the asset yet; the read
    // happens inside StartupExecution. The locator is still made, so code that uses it can meet a
    // null Config.
    engine::Assets::FailNextLoad("GameConfig.development");
    halvorn_test::ExpectError("Cannot read the GameConfig asset 'GameConfig.development'");
    step->StartupExecution(*queue, nullptr);
    ASSERT_TRUE(AppInterface::DoesInstanceExist());
    EXPECT_EQ(AppInterface::Instance()->Config, nullptr);
}

}  // namespace
