// The two native crashes of the crash tests. Exported with C names so the
// game can look them up by name.
#include <stdexcept>

namespace {

[[gnu::noinline]] void ThrowFromNativeCode() { throw std::runtime_error("A native exception that nothing catches."); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void CppNullDeRef() {
    int* volatile target = nullptr;
    *target = 42;
}

// noexcept: the exception cannot leave, so it ends the process here.
__attribute__((visibility("default"))) void CppException() noexcept { ThrowFromNativeCode(); }
}
