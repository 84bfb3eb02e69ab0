// One autosave of a large player (hundreds of task entries, tens of
// characters) beside a plain write of the same bytes to a file. The autosave
// is timed on the main thread, where it serialises and hands the bytes to the
// background writer; the crash-safe replace (temporary file, fsyncs, rename)
// runs on the writer's thread and is left out. Goal: at most 1.2 times the
// plain write.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "bench/DataFolder.h"
#include "bench/RatioReporter.h"
#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/core/SceneObject.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = halvorn_bench::ProcessFolder("halvorn-save-bench");
    return folder;
}

void MakeLargePlayer() {
    PlayerConfig config;
    config.initialCash = 100;
    config.initialLives = 5;
    config.initialClient = "client_amelia";
    config.firstLaunchStory = "Intro";
    Player::instance = std::make_unique<Player>(config);
    Player& player = *Player::instance;
    player.currentLocationID = "loc_garden";
    for (int i = 0; i < 600; ++i)
        player.SetPlayerTaskProgress("chapter" + std::to_string(i / 20) + ".task" + std::to_string(i),
                                     PlayerTask::TaskState::Finished);
    for (int i = 0; i < 40; ++i) {
        SavedCharacterInfo look;
        look.characterName = "character_" + std::to_string(i);
        look.characterID = "char_" + std::to_string(i);
        look.body = "body_a";
        look.bodyColor = "skin_3";
        look.hair = "hair_long";
        look.hairColor = "hair_brown";
        look.eyes = "eyes_round";
        look.clothes = {{"dress", "blue"}, {"shoes", "black"}, {"hat", std::nullopt}};
        player.UpdateCharacterState(*look.characterName, look);
    }
    for (int i = 0; i < 60; ++i) player.UnlockDesignSpot("spot_" + std::to_string(i));
    for (int i = 0; i < 60; ++i)
        player.DesignSpotItemChoices()["loc_garden"]["spot_" + std::to_string(i)] = "item_" + std::to_string(i);
    for (int i = 0; i < 30; ++i) player.CompletedTutorials.insert("tutorial_" + std::to_string(i));
    player.SetLifeRefillTimestamps({1700000000.5, 1700001800.5, 1700003600.5});
}

SaveStateManager* LoadedManager() {
    static SaveStateManager* manager = [] {
        std::filesystem::create_directories(Folder());
        engine::Files::SetPersistentDataPath(Folder());
        std::filesystem::remove(Folder() / SaveStateManager::kFileName);
        MakeLargePlayer();
        auto* object = engine::SceneObject::Create("SaveStateManager");
        auto* loaded = object->AddComponent<SaveStateManager>();
        loaded->LoadGame();
        MakeLargePlayer();  // the load reset a few fields; fill them again
        return loaded;
    }();
    return manager;
}

void BM_Autosave(benchmark::State& state) {
    SaveStateManager* manager = LoadedManager();
    int cash = 0;
    for (auto _ : state) {
        // A changed coin count each time, so no write is skipped as unchanged.
        Player::instance->inventory.SetCash(++cash);
        manager->Save();
    }
    engine::BackgroundWriter::Shared().Flush();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(manager->gameStatePath()));
}
BENCHMARK(BM_Autosave)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
    SaveStateManager* manager = LoadedManager();
    manager->Save();
    engine::BackgroundWriter::Shared().Flush();
    std::ifstream in(manager->gameStatePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::filesystem::path plain = Folder() / "plain.dat";
    for (auto _ : state) {
        std::ofstream out(plain, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    halvorn_bench::RatioReporter reporter(
        {{"BM_Autosave", "BM_PlainWriteOfTheSameBytes", "autosave / plain write of the same bytes (wall)"},
         {"BM_Autosave", "BM_PlainWriteOfTheSameBytes", "autosave / plain write of the same bytes (main-thread CPU)",
          true}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    halvorn_bench::ClosePlayerAndRemove(Folder());
    return 0;
}
