// Fixtures of the save tests: a fresh persistent data folder per test, and
// small file helpers that read and write bytes exactly.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "halvorn_test/TempDataFolder.h"

namespace save_test {

// A fresh persistent data folder per test.
class TempDataFolder : public halvorn_test::TempDataFolder {
public:
    TempDataFolder() : halvorn_test::TempDataFolder("halvorn-save") {}
};

// Saves are written by the background writer; what was handed over lands first.
inline std::string ReadFile(const std::filesystem::path& path) {
    engine::BackgroundWriter::Shared().Flush();
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace save_test
