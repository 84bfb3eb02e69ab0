// A player made from a small configuration, a save manager on its own object,
// and a fresh data folder: one "launch" of the game as far as the save sees it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/core/SceneObject.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/loop/Time.h"
#include "tests/data/SaveTestSupport.h"

namespace save_test {

inline PlayerConfig SmallConfig() {
    PlayerConfig config;
    config.initialCash = 100;
    config.initialGem = 0;
    config.initialStar = 0;
    config.initialLives = 5;
    config.initialClient = "client_amelia";
    config.firstLaunchStory = "Intro";
    config.refillTimeInSecPerLife = 1800;
    config.coinCostToRefillLives = 900;
    return config;
}

class SaveFixture : public testing::Test {
protected:
    void SetUp() override { Player::instance = std::make_unique<Player>(SmallConfig()); }
    void TearDown() override { Player::instance.reset(); }

    // A new launch: the player made afresh from its configuration, as the game
    // manager step does, and the old manager gone.
    void Relaunch() {
        engine::BackgroundWriter::Shared().Flush();
        if (_object) engine::Destroy(_object);
        _object = nullptr;
        Player::instance = std::make_unique<Player>(SmallConfig());
    }

    SaveStateManager* MakeManager() {
        _object = engine::SceneObject::Create("SaveStateManager");
        SaveStateManager* manager = _object->AddComponent<SaveStateManager>();
        completions = 0;
        manager->loadStateComplete.Add([this] { ++completions; });
        return manager;
    }
    SaveStateManager* LoadedManager() {
        SaveStateManager* manager = MakeManager();
        manager->LoadGame();
        return manager;
    }

    // Fixed steps of the default length, as the loop would run them.
    static void RunFixedSeconds(SaveStateManager* manager, double seconds) {
        const int steps = static_cast<int>(seconds / engine::Time::FixedDeltaTime() + 0.5);
        for (int i = 0; i < steps; ++i) manager->FixedUpdate();
    }

    std::filesystem::path SavePath() const { return folder.Path() / "gameState.dat"; }
    // Saves are written by the background writer; what was handed over lands first.
    bool SaveFileExists() const {
        engine::BackgroundWriter::Shared().Flush();
        return std::filesystem::exists(SavePath());
    }
    // The saves kept aside as "gameState.dat.<tag>-<time>[-N].bak", oldest first.
    std::vector<std::filesystem::path> Backups(const std::string& tag) const {
        std::vector<std::filesystem::path> kept;
        const std::string prefix = "gameState.dat." + tag + "-";
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".bak") kept.push_back(entry.path());
        }
        std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
            return a.string().size() != b.string().size() ? a.string().size() < b.string().size() : a < b;
        });
        return kept;
    }
    Player& player() { return *Player::instance; }

    TempDataFolder folder;
    int completions = 0;

private:
    engine::SceneObject* _object = nullptr;
};

}  // namespace save_test
