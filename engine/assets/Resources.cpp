/*
 * Finds built-in resources by a path without extension and reads them as text, JSON or templates.
 * Text and JSON loads go through Locate, which rejects unsafe paths, searches the content folder
 * and then the built folder, and takes the first match. Templates bypass Locate and come from the
 * content folder alone. The built folder's path is the only state kept here; a mutex guards it and
 * it is worked out on first use.
 */
#include "engine/assets/Resources.h"

#include <array>
#include <mutex>

#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentPaths.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

struct BuiltSetting {
    std::mutex mutex;
    std::optional<std::filesystem::path> path;
};

BuiltSetting& Built() {
    static BuiltSetting setting;
    return setting;
}

std::filesystem::path DefaultBuiltPath() {
    // The link exists on Linux. Where it cannot be read, the relative path resolves against the
    // working directory.
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("resources") : exe.parent_path() / "resources";
}

// The extension is appended, not replaced, so "a.b" looks for "a.b.txt". With both git.txt and
// git.json present, git.txt wins.
std::optional<std::filesystem::path> LocateIn(const std::filesystem::path& folder, const std::string& path) {
    const auto base = folder / path;
    for (const char* extension : std::array{".txt", ".json"}) {
        auto candidate = base;
        candidate += extension;
        if (Files::Exists(candidate)) return candidate;
    }
    // Any other extension: the first file in the folder with that stem, in name order.
    std::error_code error;
    // Directory order is unspecified, so the smallest path is kept to make the choice repeatable.
    // A missing folder only sets the error code, which leaves the result empty.
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(base.parent_path(), error)) {
        if (!entry.is_regular_file() || entry.path().stem() != base.filename()) continue;
        if (!found || entry.path() < *found) found = entry.path();
    }
    return found;
}

}  // namespace

std::filesystem::path Resources::BuiltPath() {
    auto& setting = Built();
    std::lock_guard lock(setting.mutex);
    if (!setting.path) setting.path = DefaultBuiltPath();
    return *setting.path;
}

void Resources::SetBuiltPath(std::filesystem::path path) {
    auto& setting = Built();
    std::lock_guard lock(setting.mutex);
    // Clearing the optional makes the next BuiltPath call work out the default again.
    if (path.empty())
        setting.path.reset();
    else
        setting.path = std::move(path);
}

std::optional<std::filesystem::path> Resources::Locate(const std::string& path) {
    if (!ContentPaths::IsSafe(path)) {
        Log::Error("Resource path '{0}' is not allowed", path);
        return std::nullopt;
    }
    if (auto found = LocateIn(ContentPaths::Resources(), path)) return found;
    return LocateIn(BuiltPath(), path);
}

bool Resources::Exists(const std::string& path) { return Locate(path).has_value(); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Locate(path);
    return file ? Files::ReadAll(*file) : std::nullopt;
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    auto text = Files::ReadAll(*file);
    if (!text) return std::nullopt;
    std::string error;
    auto json = ParseJson(*text, &error);
    if (!json) Log::Error("Resource {0} is not valid JSON: {1}", ContentPaths::Display(*file), error);
    return json;
}

const Template* Resources::LoadTemplate(const std::string& path) {
    // Repeats Locate's check because this load never passes through Locate.
    if (!ContentPaths::IsSafe(path)) {
        Log::Error("Resource path '{0}' is not allowed", path);
        return nullptr;
    }
    const auto file = ContentPaths::Resources() / ContentPaths::WithJson(path);
    if (!Files::Exists(file)) return nullptr;
    return Templates::LoadFile(file);
}

}  // namespace engine
