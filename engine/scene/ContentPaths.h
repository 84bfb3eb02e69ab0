// Where content lives below the content folder, and the one check that keeps
// a content-supplied path inside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::ContentPaths {

std::filesystem::path Root();  // Files::ContentPath()
std::filesystem::path Scenes();
std::filesystem::path Templates();
std::filesystem::path Resources();

// A relative path with no ".." and no root: it cannot leave its folder.
bool IsSafe(std::string_view path);
std::filesystem::path WithJson(std::string_view path);  // "a/b" -> "a/b.json"
// "content/scenes/Boot.json" for messages: relative to the content folder's parent.
std::string Display(const std::filesystem::path& file);

}  // namespace engine::ContentPaths
