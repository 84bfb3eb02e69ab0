// A call stack taken where an error arose. Capture only records raw return
// addresses into a fixed array, so it is cheap and allocates nothing (it is
// also what the fatal-signal path uses); turning addresses into function
// names is slow and is left to whoever reads the trace, off the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct StackFrame {
    std::string method;  // demangled function name; empty when the symbol is unknown
    std::string file;    // the executable or shared library holding the code
    std::uintptr_t address = 0;
    std::uintptr_t offset = 0;  // address relative to the load base of `file`
};

class StackTrace {
public:
    static constexpr int MaxFrames = 48;

    // `skip` leaves out that many innermost frames besides Capture's own.
    [[gnu::noinline]] static StackTrace Capture(int skip = 0);
    // Loads the unwinder once, so that a later capture from a signal handler
    // does not have to.
    static void Prepare();

    bool Empty() const { return _count == 0; }
    std::span<void* const> Frames() const { return {_frames.data(), static_cast<std::size_t>(_count)}; }
    void Assign(std::span<void* const> frames);

    // Names through the dynamic linker's symbol lookup; the error types'
    // own constructors at the top are left out.
    std::vector<StackFrame> Resolve() const;
    static StackFrame ResolveAddress(void* address);
    // "ns::Type::Method()" from a mangled name; the input when it is not one.
    static std::string Demangle(const char* name);

private:
    std::array<void*, MaxFrames> _frames{};
    int _count = 0;
};

// Leading frames of the error machinery (captures, the log's own calls, the
// checked access and constructors of exception types) say nothing about
// where the error arose.
void DropErrorMachineryFrames(std::vector<StackFrame>& frames);

}  // namespace engine
