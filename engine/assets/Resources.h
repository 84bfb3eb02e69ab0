// Built-in resources: files shipped in content/resources/, found by path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/types/TypeRegistry.h"

namespace engine {

class Template;

// Built-in resources by path below content/resources/, without extension:
// "git" is content/resources/git.txt, "Prefabs/LoadingScreens/LoadingScreen"
// is content/resources/Prefabs/LoadingScreens/LoadingScreen.json. Absent is
// quiet (nullopt or null); a path with ".." or a root is an error line.
// Texts the build writes (the build hash, the licence texts) live in a
// second folder, the built resources, searched after content/resources/.
class Resources {
public:
    static std::optional<std::string> LoadText(const std::string& path);
    // Whether a resource of any kind is at `path` (a bad path is an error line and false).
    static bool Exists(const std::string& path);
    static std::optional<Json> LoadJson(const std::string& path);
    static const Template* LoadTemplate(const std::string& path);
    static std::optional<std::filesystem::path> Locate(const std::string& path);

    // Default: the "resources" folder beside the executable. An empty path
    // goes back to the default.
    static std::filesystem::path BuiltPath();
    static void SetBuiltPath(std::filesystem::path path);
};

}  // namespace engine
