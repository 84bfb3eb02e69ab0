// The two native crashes of the crash tests. Exported with C names so the
// game can look them up by name.
#include <stdexcept>

extern "C" {

__attribute__((visibility("default"))) void CppNullDeRef() {
    int* volatile target = nullptr;
    *target = 42;
}

// The exception cannot pass back through the native call's boundary, so it
// ends the process there.
__attribute__((visibility("default"))) void CppException() {
    throw std::runtime_error("A native exception that nothing catches.");
}
}
