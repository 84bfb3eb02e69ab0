#include "match3/levels/FileUtils.h"

#include "engine/assets/Resources.h"
#include "engine/scene/ContentPaths.h"

namespace Cobbleton::Core {

bool FileUtils::FileExists(const std::string& path) {
    // An unsafe path is no resource; Locate would also log it as an error.
    return engine::ContentPaths::IsSafe(path) && engine::Resources::Locate(path).has_value();
}

std::string FileUtils::LevelPath(int levelNumber) { return "Levels/" + std::to_string(levelNumber); }

std::string FileUtils::LoadText(const std::string& path) {
    if (!engine::ContentPaths::IsSafe(path)) throw JsonFileError(path + ": not a resource path");
    auto text = engine::Resources::LoadText(path);
    if (!text) throw JsonFileError(path + ": no such resource");
    return std::move(*text);
}

}  // namespace Cobbleton::Core
