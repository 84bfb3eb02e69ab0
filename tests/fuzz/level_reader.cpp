// The level and configuration reader over arbitrary text: any input either
// reads or is refused with JsonFileError, never anything worse.
#include <cstddef>
#include <cstdint>

#include "match3/levels/PuzzleJsonReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (halvorn_fuzz::QuietLog(), true);
    (void)quiet;
    const auto text = halvorn_fuzz::Text(data, size);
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
