// Loading the puzzle's data files from the built-in text resources: a level
// is "Levels/" plus its number, the configuration "game_configuration".
#pragma once

#include <memory>
#include <string>

#include "match3/levels/PuzzleJsonReader.h"

namespace Cobbleton::Core {

class FileUtils {
public:
    // The text resource at `path`, read into a new T. A missing resource,
    // text that is not JSON or any reading failure throws JsonFileError with
    // one message naming the file, the element and the field.
    template <class T>
    static std::unique_ptr<T> LoadJsonFile(const PuzzleJsonReader& serializer, const std::string& path) {
        return serializer.Read<T>(LoadText(path), path);
    }

    static bool FileExists(const std::string& path);

    // The resource path of a level number: "Levels/27".
    static std::string LevelPath(int levelNumber);

private:
    static std::string LoadText(const std::string& path);
};

}  // namespace Cobbleton::Core
