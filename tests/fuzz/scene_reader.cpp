// Scene and template files as a content author or a damaged checkout may leave
// them: the reader answers a tree or one error naming the file, and never
// crashes, hangs or lets another exception out.
#include <memory>
#include <string>

#include "engine/scene/Template.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    halvorn_fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::unique_ptr<engine::Template> loaded = engine::Templates::Parse(halvorn_fuzz::Text(data, size), "fuzz", &error);
    if (!loaded && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
