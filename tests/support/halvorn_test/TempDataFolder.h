// Folders of a test's own, removed afterwards: TempFolder for files a test
// writes itself, TempDataFolder to point the persistent data folder at an
// empty folder for the fixture's lifetime.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"

namespace halvorn_test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "halvorn-test") {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

class TempDataFolder {
public:
    explicit TempDataFolder(const std::string& prefix = "halvorn-data") : _folder(prefix) {
        engine::Files::SetPersistentDataPath(_folder.Path());
    }
    ~TempDataFolder() {
        // A write still on its way would bring the folder back.
        engine::BackgroundWriter::Shared().Flush();
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _folder.Path(); }

private:
    TempFolder _folder;
};

}  // namespace halvorn_test
