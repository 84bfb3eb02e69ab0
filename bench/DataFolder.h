// A data folder of the benchmark process's own, for the benchmarks that write
// the game's files, and the clean-up of those that also keep a player. Named
// after the process, so that benchmarks run side by side keep apart.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/player/Player.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/loop/Application.h"

namespace halvorn_bench {

// "<temporary folder>/<name>-<process id>"; not made here.
inline std::filesystem::path ProcessFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// After the runs: the background writer's queued files written first, then
// the player and the engine gone, then the folder, so that no late write
// makes it again.
inline void ClosePlayerAndRemove(const std::filesystem::path& folder) {
    engine::BackgroundWriter::Shared().Flush();
    Player::instance.reset();
    engine::Application::Get().Reset();
    std::filesystem::remove_all(folder);
}

}  // namespace halvorn_bench
