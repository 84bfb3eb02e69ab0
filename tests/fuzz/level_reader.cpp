// The level and configuration reader over arbitrary text: any input either
// reads or is refused with JsonFileError, never anything worse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"
#include "match3/levels/PuzzleJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStandardErrorEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Cobbleton::Core::PuzzleJsonReader reader;
    try {
        reader.ReadLevel(text, "Levels/fuzz");
    } catch (const Cobbleton::Core::JsonFileError&) {
    }
    try {
        reader.ReadConfiguration(text, "game_configuration");
    } catch (const Cobbleton::Core::JsonFileError&) {
    }
    return 0;
}
