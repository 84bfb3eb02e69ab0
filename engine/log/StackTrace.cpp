#include "engine/log/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/log/detail/ElfSymbols.h"

namespace engine {

StackTrace StackTrace::Capture(int skip) {
    StackTrace trace;
    std::array<void*, MaxFrames + 8> raw;
    const int wanted = std::min<int>(static_cast<int>(raw.size()), MaxFrames + skip + 1);
    const int got = backtrace(raw.data(), wanted);
    const int first = std::min(got, skip + 1);
    trace._count = std::min(MaxFrames, got - first);
    std::copy_n(raw.begin() + first, trace._count, trace._frames.begin());
    return trace;
}

void StackTrace::Prepare() {
    void* frames[2];
    (void)backtrace(frames, 2);
}

void StackTrace::Assign(std::span<void* const> frames) {
    _count = static_cast<int>(std::min<std::size_t>(frames.size(), MaxFrames));
    std::copy_n(frames.begin(), _count, _frames.begin());
}

std::string StackTrace::Demangle(const char* name) {
    if (!name || !*name) return {};
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

StackFrame StackTrace::ResolveAddress(void* address) {
    StackFrame frame;
    frame.address = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info{};
    // A return address points after the call; one byte back stays inside the
    // calling function even when the call was its last instruction.
    if (dladdr(static_cast<char*>(address) - 1, &info) == 0) return frame;
    if (info.dli_fname) frame.file = info.dli_fname;
    frame.offset = frame.address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    frame.method = Demangle(info.dli_sname);
    // Functions of internal linkage are not exported; the file's own symbol table still names them.
    if (frame.method.empty() && !frame.file.empty())
        frame.method = detail::FunctionAtLoadedAddress(frame.file, frame.address - 1,
                                                       reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    return frame;
}

std::vector<StackFrame> StackTrace::Resolve() const {
    std::vector<StackFrame> frames;
    frames.reserve(static_cast<std::size_t>(_count));
    for (void* address : Frames()) frames.push_back(ResolveAddress(address));
    DropErrorMachineryFrames(frames);
    return frames;
}

namespace {

// "a::B::B(...)" or "a::B::~B()": the last two name parts agree.
bool IsConstructor(const std::string& method) {
    const auto paren = method.find('(');
    const std::string name = method.substr(0, paren);
    const auto last = name.rfind("::");
    if (last == std::string::npos || last == 0) return false;
    const std::string member = name.substr(last + 2);
    const auto before = name.rfind("::", last - 1);
    const std::string owner = name.substr(before == std::string::npos ? 0 : before + 2,
                                          last - (before == std::string::npos ? 0 : before + 2));
    return !member.empty() && member == owner;
}

// Template functions demangle with their return type in front, hence a search
// rather than a prefix test.
bool IsMachinery(const std::string& method) {
    std::string name = method;
    if (name.starts_with("decltype(auto) ")) name.erase(0, 15);
    name = name.substr(0, name.find('('));
    for (const char* part : {"engine::StackTrace::", "engine::Log::", "engine::At<"})
        if (name.find(part) != std::string::npos) return true;
    return IsConstructor(method);
}

}  // namespace

void DropErrorMachineryFrames(std::vector<StackFrame>& frames) {
    auto first = frames.begin();
    while (first != frames.end() && IsMachinery(first->method)) ++first;
    // Nothing but machinery is a trace worth keeping as it is.
    if (first != frames.end()) frames.erase(frames.begin(), first);
}

}  // namespace engine
