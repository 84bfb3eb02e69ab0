// A level scene opened on the virtual clock with the puzzle's currencies, the
// device preferences and the analytics record of its own, for the tests of
// the scene's popups and the level flow. The loop runs 30 frames a second.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../LevelSceneFixture.h"
#include "engine/io/Prefs.h"
#include "engine/purchasing/PurchaseStore.h"
#include "engine/scene/Scene.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/analytics/EventLogger.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/popups/Popup.h"
#include "match3/scenes/GameScene.h"
#include "match3/ui/BuyBoosterButton.h"

namespace match3_test {

class SceneFlowTest : public LevelSceneTest {
protected:
    using GameScene = Cobbleton::Game::Scenes::GameScene;
    using CurrencyManager = Cobbleton::Game::Common::CurrencyManager;
    using Currency = CurrencyManager::CurrencyType;

    // One change reported through the currency callback.
    struct Change {
        std::string currency;
        bool isConsumed;
        int amount;
        bool pending;
        friend bool operator==(const Change&, const Change&) = default;
    };

    void SetUp() override {
        LevelSceneTest::SetUp();
        _data = std::make_unique<halvorn_test::TempDataFolder>("scene-flow");
        engine::Prefs::Reload();
        engine::purchasing::PurchaseStore::Reset();
        auto& currencies = CurrencyManager::instance();
        currencies.currencyAmount = {{Currency::Coins, 0}, {Currency::Lives, 0}, {Currency::Stars, 0}};
        currencies.changeCurrencyCallback = [this](const std::string& currency, bool consumed, int amount,
                                                   bool pending) {
            changes.push_back({currency, consumed, amount, pending});
        };
        Cobbleton::Game::Common::EventLogger::instance().loggingCallback =
            [this](const std::string& table, const Cobbleton::Game::Common::EventLogger::Fields&) {
                tables.push_back(table);
            };
    }

    void TearDown() override {
        CurrencyManager::instance().changeCurrencyCallback = nullptr;
        Cobbleton::Game::Common::EventLogger::instance().loggingCallback = nullptr;
        engine::purchasing::PurchaseStore::Reset();
        engine::Prefs::Reload();
        _data.reset();
        LevelSceneTest::TearDown();
    }

    static void RunSeconds(double seconds) { halvorn_test::RunFrames(static_cast<int>(seconds * 30 + 0.5)); }

    // The level's scene after its first frame: the goals preview is asked for, not yet open.
    GameScene* OpenScene(int level) {
        board = OpenLevel(level, Preview::KeepOpen);
        auto* object = engine::SceneManager::FindObject("GameScene");
        scene = object ? object->GetComponent<GameScene>() : nullptr;
        return scene;
    }

    // Opens the level and lets the goals preview close itself and start play.
    GameScene* StartedScene(int level) {
        OpenScene(level);
        RunSeconds(2.6);
        tables.clear();  // the level's start records
        return scene;
    }

    // The class names of the open popups, bottom first.
    std::vector<std::string> PopupNames() const {
        std::vector<std::string> names;
        for (const auto& popup : scene->currentPopups) {
            std::string name = popup ? popup->Name() : "(gone)";
            if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
            names.push_back(name);
        }
        return names;
    }

    // Runs until the top popup is `name`, at most `seconds` of game time. The
    // award's length depends on the board the unseeded fill deals: its
    // cascades have run past half a minute, so the guard sits well beyond.
    bool RunUntilTop(const std::string& name, double seconds = 120) {
        for (int frame = 0; frame < static_cast<int>(seconds * 30); ++frame) {
            const auto names = PopupNames();
            if (!names.empty() && names.back() == name) return true;
            halvorn_test::RunFrames(1);
        }
        return false;
    }

    template <class T>
    T* Top() const {
        return scene->currentPopups.empty() || !scene->currentPopups.back()
                   ? nullptr
                   : scene->currentPopups.back()->GetComponent<T>();
    }

    // A booster button of the test's own on the scene's canvas, for `tool`.
    Cobbleton::Game::UI::BuyBoosterButton* Booster(Cobbleton::Game::Common::ToolType tool) {
        auto* object = engine::SceneObject::Create("Booster", &scene->canvas->GetObject());
        auto* button = object->AddComponent<Cobbleton::Game::UI::BuyBoosterButton>();
        button->toolType = tool;
        button->gameScene = scene;
        return button;
    }

    // Every goal of the level met in the board's game state.
    void CompleteGoals() {
        for (auto& [colour, count] : board->gameState->collectedCandies) count = 1000;
        for (auto& [type, count] : board->gameState->collectedObstacles) count = 1000;
        for (auto& [type, count] : board->gameState->collectedSpecialBlocks) count = 1000;
        for (auto& [type, count] : board->gameState->collectedCollectables) count = 1000;
        board->gameState->collectedCookies = board->gameState->collectedCherryApples = 1000;
    }

    Cobbleton::Game::Common::GameBoard* board = nullptr;
    GameScene* scene = nullptr;
    std::vector<Change> changes;
    std::vector<std::string> tables;

private:
    std::unique_ptr<halvorn_test::TempDataFolder> _data;
};

}  // namespace match3_test
