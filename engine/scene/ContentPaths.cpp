/*
 * Builds paths below the content folder, tests content-supplied ones and shortens full ones for
 * messages. IsSafe works on the text alone and touches no file, so it has to run before a path is
 * joined to a folder.
 */
#include "engine/scene/ContentPaths.h"

#include "engine/io/Files.h"

namespace engine::ContentPaths {

std::filesystem::path Root() { return Files::ContentPath(); }
std::filesystem::path Scenes() { return Root() / "scenes"; }
std::filesystem::path Templates() { return Root() / "templates"; }
std::filesystem::path Resources() { return Root() / "resources"; }

bool IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    const std::filesystem::path parsed{std::string(path)};
    if (parsed.is_absolute() || parsed.has_root_name()) return false;
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : parsed)
        if (part == "..") return false;
    // Windows-style separators would hide a ".." from the check above.
    return path.find('\\') == std::string_view::npos;
}

std::filesystem::path WithJson(std::string_view path) { return std::filesystem::path(std::string(path) + ".json"); }

std::string Display(const std::filesystem::path& file) {
    const auto root = Root();
    std::error_code error;
    const auto relative = std::filesystem::relative(file, root, error);
    // A file outside the content folder keeps the path it came with, as does one whose relative
    // path cannot be worked out.
    if (error || relative.empty() || *relative.begin() == "..") return file.generic_string();
    return (std::filesystem::path("content") / relative).generic_string();
}

}  // namespace engine::ContentPaths
