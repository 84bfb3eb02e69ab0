// The one reader of level files and of "game_configuration". Strict: any key
// that names no field, a value of the wrong type, an enumeration name outside
// its list, a "$type" outside the closed list of the element's classes, a
// missing "$type" on an abstract element, or a tiles list that does not cover
// the board fails the whole file with one message that names the file, the
// element's path and the field; nothing half-read is ever handed out.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "match3/levels/GameConfiguration.h"
#include "match3/levels/Level.h"

namespace Cobbleton::Core {

class JsonFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PuzzleJsonReader {
public:
    // Far above any real level (a 20 x 20 board is a few tens of kilobytes),
    // low enough that a runaway file is refused before it is parsed.
    static constexpr std::size_t MaxTextBytes = 2 * 1024 * 1024;
    // A level nests five deep at most; anything deeper is not one of ours.
    static constexpr int MaxDepth = 32;

    // Throw JsonFileError; `file` names the text in the message.
    std::unique_ptr<Game::Common::Level> ReadLevel(std::string_view text, const std::string& file) const;
    std::unique_ptr<Game::Common::GameConfiguration> ReadConfiguration(std::string_view text,
                                                                       const std::string& file) const;

    template <class T>
    std::unique_ptr<T> Read(std::string_view text, const std::string& file) const;
};

template <>
inline std::unique_ptr<Game::Common::Level> PuzzleJsonReader::Read(std::string_view text,
                                                                   const std::string& file) const {
    return ReadLevel(text, file);
}

template <>
inline std::unique_ptr<Game::Common::GameConfiguration> PuzzleJsonReader::Read(std::string_view text,
                                                                               const std::string& file) const {
    return ReadConfiguration(text, file);
}

}  // namespace Cobbleton::Core
