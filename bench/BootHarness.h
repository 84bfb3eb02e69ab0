// What the headless game does before its first frame, for the benchmarks that
// time frames and start-up: the game's content, a data folder of the
// benchmark's own, a headless display, and the boot scene (or an empty one).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "bench/DataFolder.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneLoader.h"
#include "frame/AppInterface.h"
#include "frame/lifecycle/LifeCycleManager.h"

namespace bench_boot {

inline std::filesystem::path DataFolder() {
    static const std::filesystem::path folder = halvorn_bench::ProcessFolder("halvorn-boot-bench");
    return folder;
}

// A clean engine with the game's content and a display; false when SDL or the
// scene could not start.
inline std::unique_ptr<engine::render::Display> Open(bool bootScene) {
    engine::BackgroundWriter::Shared().Flush();
    engine::Application::Get().Reset();
    Halvorn::Util::LifeCycleManager::SetInstance(nullptr);
    AppInterface::SetInstance(nullptr);
    engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
    std::filesystem::create_directories(DataFolder());
    engine::Files::SetPersistentDataPath(DataFolder());
    auto display = engine::render::Display::Open(engine::render::DisplayMode::Headless);
    if (!display) return nullptr;
    const bool loaded =
        bootScene ? engine::SceneLoader::LoadScene("Boot") != nullptr
                  : engine::SceneLoader::LoadSceneFromText(R"({"name": "Empty"})", "Empty", "Empty.json") != nullptr;
    return loaded ? std::move(display) : nullptr;
}

inline bool StartupFinished() {
    auto* lifecycle = Halvorn::Util::LifeCycleManager::Instance();
    return lifecycle && lifecycle->StartupStepQueue &&
           lifecycle->StartupStepQueue->CurrentState() == Halvorn::Util::ExecutionStepQueue::State::Finished;
}

inline void Close(std::unique_ptr<engine::render::Display>& display) {
    engine::BackgroundWriter::Shared().Flush();
    engine::Application::Get().Reset();
    display.reset();
}

inline void RemoveDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
}

}  // namespace bench_boot
