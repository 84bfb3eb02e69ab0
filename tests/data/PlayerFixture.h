// A player with its neighbours in place: the service locator with a clock the
// test sets by hand, a bottom HUD and the analytics API that both note when
// they are called, and a journal of the inventory's events.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/time/TimeServiceManager.h"
#include "halvorn_test/TestAnalytics.h"
#include "supergame/hud/BottomHud.h"
#include "telemetry/analytics/AnalyticsManager.h"

namespace data_test {

using Journal = std::vector<std::string>;

class RecordingBottomHud : public BottomHud {
public:
    std::shared_ptr<Journal> journal;
    const halvorn_test::TestAnalytics* analytics = nullptr;
    void UpdateBadges() override {
        // The analytics count tells whether the badges came before or after the records.
        journal->push_back("UpdateBadges after " + std::to_string(analytics->CurrencyChanges().size()) + " records");
    }
};

inline PlayerConfig MakeConfig(std::int32_t lives = 5, std::int32_t cash = 100) {
    PlayerConfig config;
    config.initialCash = cash;
    config.initialGem = 0;
    config.initialStar = 0;
    config.initialLives = lives;
    config.initialClient = "client_1";
    config.firstLaunchStory = "Onboarding";
    config.refillTimeInSecPerLife = 1800;
    config.coinCostToRefillLives = 50;
    return config;
}

// Subscribes to the three inventory events, naming each in the journal.
inline void RecordInventoryEvents(Inventory& inventory, const std::shared_ptr<Journal>& journal) {
    inventory.starUpdate.Add([journal] { journal->push_back("starUpdate"); });
    inventory.livesUpdate.Add([journal] { journal->push_back("livesUpdate"); });
    inventory.inventoryUpdate.Add([journal] { journal->push_back("inventoryUpdate"); });
}

// The clock's time when a test starts, in Unix seconds.
inline constexpr double kT = 1'700'000'000;

class PlayerFixture : public testing::Test {
protected:
    static constexpr double T = kT;

    void SetUp() override {
        TimeServiceManager::SetDeviceClock([this] { return now; });
        root = engine::SceneObject::Create("AppInterface");
        app = root->AddComponent<AppInterface>();
        AppInterface::SetInstance(app);
        analytics = std::make_unique<halvorn_test::TestAnalytics>(root);
        hud = root->AddComponent<RecordingBottomHud>();
        hud->journal = journal;
        hud->analytics = analytics.get();
        BottomHud::instance = hud;
    }

    void TearDown() override {
        Player::instance.reset();
        BottomHud::instance = nullptr;
        analytics.reset();
        Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
        AppInterface::SetInstance(nullptr);
        if (root) engine::Destroy(root);
        TimeServiceManager::SetDeviceClock([] { return std::int64_t{0}; });
    }

    // The clock exists and has synced from here on, as after the managers step.
    void StartClock() {
        app->TimeServiceManager = root->AddComponent<TimeServiceManager>();
        auto sync = app->TimeServiceManager->CalculateServerOffset();  // completes at once
    }

    Player& NewPlayer(const PlayerConfig& config = MakeConfig()) {
        Player::instance = std::make_unique<Player>(config);
        return *Player::instance;
    }

    std::int64_t now = static_cast<std::int64_t>(T);
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    engine::SceneObject* root = nullptr;
    AppInterface* app = nullptr;
    std::unique_ptr<halvorn_test::TestAnalytics> analytics;
    RecordingBottomHud* hud = nullptr;
};

}  // namespace data_test
