#include "engine/assets/Resources.h"

#include <array>

#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentPaths.h"
#include "engine/scene/Template.h"

namespace engine {

std::optional<std::filesystem::path> Resources::Locate(const std::string& path) {
    if (!ContentPaths::IsSafe(path)) {
        Log::Error("Resource path '{0}' is not allowed", path);
        return std::nullopt;
    }
    const auto base = ContentPaths::Resources() / path;
    for (const char* extension : std::array{".txt", ".json"}) {
        auto candidate = base;
        candidate += extension;
        if (Files::Exists(candidate)) return candidate;
    }
    // Any other extension: the first file in the folder with that stem, in name order.
    std::error_code error;
    std::optional<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(base.parent_path(), error)) {
        if (!entry.is_regular_file() || entry.path().stem() != base.filename()) continue;
        if (!found || entry.path() < *found) found = entry.path();
    }
    return found;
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
    if (!ContentPaths::IsSafe(path)) {
        Log::Error("Resource path '{0}' is not allowed", path);
        return nullptr;
    }
    const auto file = ContentPaths::Resources() / ContentPaths::WithJson(path);
    if (!Files::Exists(file)) return nullptr;
    return Templates::LoadFile(file);
}

}  // namespace engine
