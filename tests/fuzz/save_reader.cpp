// Save files as a crash, a full disk, another build or a curious player may
// leave them: the start-up load, the first refill tick and the next save run
// on whatever the file holds, and never crash, hang, run out of memory or let
// an exception out.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/config/PlayerConfig.h"
#include "data/player/Player.h"
#include "data/save/SaveStateManager.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "frame/AppInterface.h"
#include "frame/Singleton.h"
#include "frame/time/TimeServiceManager.h"
#include "telemetry/analytics/AnalyticsManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// In memory where the machine has it: every input writes and syncs a save.
std::filesystem::path Folder() {
    static const std::filesystem::path folder =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("halvorn-fuzz-save-" + std::to_string(::getpid()));
    return folder;
}

PlayerConfig Config() {
    PlayerConfig config;
    config.initialCash = 100;
    config.initialLives = 5;
    config.initialClient = "client_amelia";
    config.firstLaunchStory = "Intro";
    config.refillTimeInSecPerLife = 1800;
    config.coinCostToRefillLives = 900;
    return config;
}

void Cleanup() { std::filesystem::remove_all(Folder()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    halvorn_fuzz::QuietLog();
    engine::Files::SetPersistentDataPath(Folder());
    TimeServiceManager::SetDeviceClock([] { return std::int64_t{1'700'000'000}; });
    std::atexit(Cleanup);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / SaveStateManager::kFileName, std::ios::binary) << halvorn_fuzz::Text(data, size);

    engine::Application::Get().Reset();
    Player::instance = std::make_unique<Player>(Config());
    SaveStateManager* save = engine::SceneObject::Create("SaveStateManager")->AddComponent<SaveStateManager>();
    save->LoadGame();

    // The clock comes after the load, as in the start-up queue; the schedule
    // then follows the loaded lives, and one tick refills what is due.
    AppInterface* locator = Halvorn::Util::Singleton<AppInterface>::CreateInstance();
    locator->GetObject().AddComponent<AnalyticsManager>();
    TimeServiceManager* clock =
        engine::SceneObject::Create("TimeServiceManager", &locator->GetObject())->AddComponent<TimeServiceManager>();
    locator->TimeServiceManager = clock;
    { auto synced = clock->CalculateServerOffset(); }
    Player::instance->inventory.SetLives(Player::instance->inventory.Lives());
    clock->UpdateTimeRemainingUntilNextRefill();
    save->Save();

    Player::instance.reset();
    Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(nullptr);
    Halvorn::Util::Singleton<AppInterface>::DestroyInstance();
    engine::Application::Get().Reset();
    return 0;
}
