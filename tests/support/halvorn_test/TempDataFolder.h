// Points the persistent data folder at an empty folder of its own for the
// fixture's lifetime, and removes it afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"

namespace halvorn_test {

class TempDataFolder {
public:
    explicit TempDataFolder(const std::string& prefix = "halvorn-data") {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        engine::Files::SetPersistentDataPath(_path);
    }
    ~TempDataFolder() {
        // A write still on its way would bring the folder back.
        engine::BackgroundWriter::Shared().Flush();
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace halvorn_test
