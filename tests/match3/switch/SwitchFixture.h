// The meta game as start-up leaves it, for the switch into a level and back:
// the main scene (location and client roots, the HUD bars with their
// counters and play button, the flying-icon manager), the service locator
// with the menu stack, cameras, clock and analytics, a player, and the puzzle
// managers from their template. The clock is the test's own; frames run on
// the loop's virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../Match3TestSupport.h"
#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/input/FrameInput.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/camera/CameraManager.h"
#include "frame/menus/AppMenuManager.h"
#include "frame/menus/MenuManager.h"
#include "frame/time/TimeServiceManager.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "halvorn_test/TestAnalytics.h"
#include "match3/GameSwitchManager.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/scenes/GameScene.h"
#include "supergame/hud/BottomHud.h"
#include "supergame/hud/TopHud.h"
#include "telemetry/analytics/AnalyticsManager.h"

namespace match3_test {

// The clock's time when a test starts, in Unix seconds.
inline constexpr std::int64_t kSwitchT = 1'700'000'000;

inline PlayerConfig SwitchPlayerConfig(std::int32_t lives = 5, std::int32_t cash = 250) {
    PlayerConfig config;
    config.initialCash = cash;
    config.initialLives = lives;
    config.initialClient = "client_1";
    config.refillTimeInSecPerLife = 1800;
    config.coinCostToRefillLives = 100;
    return config;
}

class SwitchTest : public GameContentTest {
protected:
    using Currency = Cobbleton::Game::Common::CurrencyManager::CurrencyType;
    using LevelState = GameSwitchManager::LevelState;
    using TransitType = GameSwitchManager::TransitType;

    void SetUp() override {
        GameContentTest::SetUp();
        engine::Prefs::Reload();
        TimeServiceManager::SetDeviceClock([this] { return now; });
        AppInterface::SetInstance(nullptr);
        Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
        app = AppInterface::CreateInstance();
        analytics = std::make_unique<halvorn_test::TestAnalytics>(&app->GetObject());
        std::string error;
        ASSERT_NE(engine::SceneLoader::LoadScene("Main", &error), nullptr) << error;
        menuRoot = engine::SceneObject::Create("MenuRoot");
        menuRoot->AddComponent<engine::ui::Canvas>()->sortingOrder = 100;
        const engine::Template* menusTemplate = engine::Templates::Load("templates/AppMenuManager");
        ASSERT_NE(menusTemplate, nullptr);
        menus = engine::Instantiate(*menusTemplate, &app->GetObject())->GetComponent<AppMenuManager>();
        ASSERT_NE(menus, nullptr);
        menus->SetMenuParent(menuRoot);
        app->AppMenuManager = menus;
        auto* cameras = app->GetObject().AddComponent<CameraManager>();
        cameras->SupergameCamera = CameraOf("Camera_1170x2532");
        cameras->Supergame3DCamera = CameraOf("Camera_3D");
        app->CameraManager = cameras;
        Player::instance = std::make_unique<Player>(SwitchPlayerConfig(lives, cash));
        app->TimeServiceManager = app->GetObject().AddComponent<TimeServiceManager>();
        auto sync = app->TimeServiceManager->CalculateServerOffset();  // completes at once
        const engine::Template* managers = engine::Templates::Load("templates/Match3/Match3Managers");
        ASSERT_NE(managers, nullptr);
        puzzle = engine::Instantiate(*managers)->GetComponent<Cobbleton::Game::Common::PuzzleMatchManager>();
        ASSERT_NE(puzzle, nullptr);
        startToken = GameSwitchManager::OnMatch3Start.Add([this] { ++starts; });
        endToken = GameSwitchManager::OnMatch3End.Add([this] { ++ends; });
        halvorn_test::RunFrames(1);
    }

    void TearDown() override {
        GameSwitchManager::OnMatch3Start.Remove(startToken);
        GameSwitchManager::OnMatch3End.Remove(endToken);
        // The switch lives for the whole run; each test starts it afresh.
        GameSwitchManager::instance() = GameSwitchManager();
        auto& currencies = Cobbleton::Game::Common::CurrencyManager::instance();
        currencies.changeCurrencyCallback = nullptr;
        for (auto& [type, amount] : currencies.currencyAmount) amount = 0;
        Player::instance.reset();
        analytics.reset();
        AppInterface::DestroyInstance();
        Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
        TimeServiceManager::ResetDeviceClock();
        GameContentTest::TearDown();
    }

    static engine::Ref<engine::render::Camera> CameraOf(const char* name) {
        engine::SceneObject* object = engine::SceneManager::FindObject(name);
        return object ? object->GetComponent<engine::render::Camera>() : nullptr;
    }

    // Whether the meta game shows: its roots are active and its HUD bars visible.
    static bool MetaGameShown() {
        for (const char* root : {"LocationRoot", "ClientRoot", "Tutorial UI"})
            if (!engine::SceneManager::FindObject(root)) return false;
        auto* top = engine::SceneManager::FindObject("TopHud");
        return top && top->GetComponent<TopHud>()->IsShown() && BottomHud::instance && BottomHud::instance->isVisible;
    }
    static bool MetaGameHidden() {
        for (const char* root : {"LocationRoot", "ClientRoot", "Tutorial UI"})
            if (engine::SceneManager::FindObject(root)) return false;
        auto* top = engine::SceneManager::FindObject("TopHud");
        return top && !top->GetComponent<TopHud>()->IsShown() && BottomHud::instance && !BottomHud::instance->isVisible;
    }

    static engine::Scene* LevelScene() { return engine::SceneManager::FindScene("GameScene"); }

    static Cobbleton::Game::Scenes::GameScene* LevelController() {
        engine::SceneObject* object = engine::SceneManager::FindObject("GameScene");
        return object ? object->GetComponent<Cobbleton::Game::Scenes::GameScene>() : nullptr;
    }

    // Runs frames until `done` holds, at most `limit` of them.
    template <class Condition>
    bool RunUntil(Condition done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) halvorn_test::RunFrames(1);
        return done();
    }

    // Enters the potential level and runs until it is shown.
    void EnterLevel() {
        ASSERT_TRUE(GameSwitchManager::instance().TransitGame(TransitType::TransitFromSupergameToMatch3));
        ASSERT_TRUE(RunUntil([this] { return starts > 0; }));
        halvorn_test::RunFrames(1);  // the level scene's first frame sets the level up
        // Play starts when the goals preview has closed itself.
        ASSERT_TRUE(RunUntil([] { return LevelController() && LevelController()->gameStarted; }, 1000));
    }

    // What the level scene does when the win popup opens.
    void WinLevel(std::int32_t cashReward) {
        auto& currencies = Cobbleton::Game::Common::CurrencyManager::instance();
        currencies.ChangeCurrency(Currency::Stars, false, 3, true);
        currencies.ChangeCurrency(Currency::Coins, false, cashReward, true);
        GameSwitchManager::instance().OnCompleteCurrentMatch3Round(LevelState::Win);
    }

    // What the level scene does when the lose popup opens.
    void LoseLevel() {
        puzzle->livesSystem->RemoveLife();
        GameSwitchManager::instance().OnCompleteCurrentMatch3Round(LevelState::Lose);
    }

    void LeaveLevel() {
        ASSERT_TRUE(GameSwitchManager::instance().TransitGame(TransitType::TransitFromMatch3ToSupergame));
        ASSERT_TRUE(RunUntil([this] { return ends > 0; }));
    }

    void PressBack() {
        engine::input::Input::FeedKey(engine::input::Key::Escape, true);
        halvorn_test::RunFrames(1);
        engine::input::Input::FeedKey(engine::input::Key::Escape, false);
        halvorn_test::RunFrames(1);
    }

    ::Inventory& inventory() { return Player::instance->inventory; }

    std::int32_t lives = 5;
    std::int32_t cash = 250;
    std::int64_t now = kSwitchT;
    halvorn_test::TempDataFolder data;
    engine::input::FrameInput input;
    AppInterface* app = nullptr;
    std::unique_ptr<halvorn_test::TestAnalytics> analytics;
    engine::SceneObject* menuRoot = nullptr;
    AppMenuManager* menus = nullptr;
    Cobbleton::Game::Common::PuzzleMatchManager* puzzle = nullptr;
    int starts = 0;
    int ends = 0;
    engine::EventToken startToken = 0;
    engine::EventToken endToken = 0;
};

}  // namespace match3_test
