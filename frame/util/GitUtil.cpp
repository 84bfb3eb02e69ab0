/*
 * Loads the asset named by GitFileName without its extension and checks its length alone: a
 * trailing newline makes 41 characters and is refused.
 */
#include "frame/util/GitUtil.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

namespace Halvorn::Util {

std::string GitUtil::GitHash() {
    const std::string name = std::filesystem::path(GitFileName).stem().string();
    const auto text = engine::Resources::LoadText(name);
    if (text && text->size() == 40) return *text;
    engine::Log::Error("Git hash cannot be found.");
    return "";
}

}  // namespace Halvorn::Util
