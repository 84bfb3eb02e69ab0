// The source revision the game was built from, as the build wrote it into the
// built-in text asset "git": a full 40-character commit hash, or nothing.
#pragma once

#include <string>

namespace Halvorn::Util {

class GitUtil {
public:
    static constexpr const char* GitFileName = "git.txt";

    // The hash, or "" (with an error line) when the asset is missing or is not 40 characters.
    static std::string GitHash();
};

}  // namespace Halvorn::Util
