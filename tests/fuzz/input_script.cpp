// Scripted input files as a tester may write them: the reader answers the
// events or an error, and never crashes, hangs or lets an exception out.
#include <string>

#include "engine/input/ScriptedInput.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    halvorn_fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto events = engine::input::ScriptedInput::Parse(halvorn_fuzz::Text(data, size), error);
    if (!events) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    engine::input::ScriptedInput script(std::move(*events));
    (void)script.Finished();
    return 0;
}
