/*
 * Keeps crash data ready in one static block while the program runs, and on a fatal signal writes
 * it to a file that is already open. Install comes first: it opens the file and hooks the signals
 * and the terminate handler. The setters then refresh texts and counts, which the handler reads
 * through atomics. The handler writes one line of JSON followed by the memory map, and
 * ReadPartialCrash later splits the file at the first newline. The shared reported flag lets the
 * terminate path and the signal path agree on who writes the report.
 */
#include "engine/crash/detail/FatalPath.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <ctime>
#include <exception>

#include "engine/log/StackTrace.h"

namespace engine::crash::detail {

namespace {

// State::previous holds the old actions in this same order, so Install and Uninstall can use one
// index for both.
constexpr std::array kSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSlotSize = 1024;
constexpr std::size_t kHeaderSize = 16384;
constexpr std::size_t kContextSize = 1024;

// The bytes have no terminating zero; size says how many may be read, and 0 means empty or being
// rewritten.
struct Text {
    char data[kSlotSize];
    std::atomic<std::size_t> size{0};
};

struct State {
    int fd = -1;
    int capacity = 0;
    std::atomic<long> pushed{0};  // breadcrumbs ever pushed; the newest is at (pushed - 1) % capacity
    Text slots[FatalPath::MaxBreadcrumbs];
    char header[kHeaderSize];
    std::atomic<std::size_t> headerSize{0};
    char context[kContextSize];
    std::atomic<std::size_t> contextSize{0};
    std::atomic<int> handled{0};
    std::atomic<int> unhandled{0};
    std::atomic<bool> reported{false};
    // Stays true once a signal has entered the handler, so a second fault inside it, or one on
    // another thread, does not start another report.
    std::atomic<bool> inHandler{false};
    struct sigaction previous[kSignals.size()];
    std::terminate_handler previousTerminate = nullptr;
    void (*onTerminate)() = nullptr;
    bool installed = false;
};

// NOTE: a static object, not a heap one: the handler reads it while the heap may be broken.
State g_state;
// After a stack overflow the normal stack has no room left for a handler, so it gets this one.
alignas(16) char g_altStack[64 * 1024];
char g_copyBuffer[4096];

void Copy(char* target, std::atomic<std::size_t>& size, std::size_t capacity, std::string_view text) {
    // Readers take the size first: shrink it before the bytes change.
    size.store(0, std::memory_order_release);
    // Text beyond the capacity is cut at that byte, so callers have to fit their JSON into it for
    // the line to parse later.
    const std::size_t n = std::min(capacity, text.size());
    std::memcpy(target, text.data(), n);
    size.store(n, std::memory_order_release);
}

// --- Signal-safe output ----------------------------------------------------

void Put(const char* data, std::size_t size) {
    // write may take only part of the bytes, so the rest is offered again. An error gives up on
    // this piece only.
    while (size > 0) {
        const ssize_t written = ::write(g_state.fd, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}
void Put(const char* text) { Put(text, std::strlen(text)); }

void PutHex(std::uintptr_t value) {
    // Room for 0x and two digits per byte, 18 characters for a 64-bit address. to_chars uses
    // neither heap nor locale and adds no terminator, hence the explicit length.
    char buffer[2 + 2 * sizeof(value)];
    buffer[0] = '0';
    buffer[1] = 'x';
    const auto [end, error] = std::to_chars(buffer + 2, buffer + sizeof(buffer), value, 16);
    (void)error;
    Put(buffer, static_cast<std::size_t>(end - buffer));
}

void PutNumber(long value) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    (void)error;
    Put(buffer, static_cast<std::size_t>(end - buffer));
}

// The fallback keeps the line valid JSON when a text was never set or the signal struck in the
// middle of its update.
void PutText(const char* data, const std::atomic<std::size_t>& size, const char* otherwise) {
    const std::size_t n = size.load(std::memory_order_acquire);
    if (n == 0)
        Put(otherwise);
    else
        Put(data, n);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
    }
    return "SIGNAL";
}

std::uintptr_t FaultingInstruction(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (!uc) return 0;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    return 0;
#endif
}

void WritePartial(int signal, const siginfo_t* info, void* context) {
    void* raw[StackTrace::MaxFrames + 8];
    const int count = backtrace(raw, static_cast<int>(std::size(raw)));
    const std::uintptr_t pc = FaultingInstruction(context);
    // Frames above the interrupted instruction belong to this handler.
    int first = 1;
    // With raw = {this function, handler, signal return, pc, caller}, pc is found at 3 and first
    // becomes 4, so the list reads pc, caller. If the unwinder does not show pc, first stays 1 and
    // the handler's frames remain in the list.
    for (int i = 0; i < count; ++i)
        if (reinterpret_cast<std::uintptr_t>(raw[i]) == pc) first = i + 1;

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    Put("{\"signal\":");
    PutNumber(signal);
    Put(",\"time\":");
    PutNumber(static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    Put(",\"name\":\"");
    Put(SignalName(signal));
    Put("\",\"address\":\"");
    PutHex(info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0);
    Put("\",\"handled\":");
    PutNumber(g_state.handled.load());
    Put(",\"unhandled\":");
    // The stored count does not yet include the crash being written.
    PutNumber(g_state.unhandled.load() + 1);
    Put(",\"frames\":[");
    bool comma = false;
    // The faulting instruction leads the list because ResolveRecordedFrames treats entry 0
    // differently from the return addresses after it.
    if (pc != 0) {
        Put("\"");
        PutHex(pc);
        Put("\"");
        comma = true;
    }
    for (int i = pc != 0 ? first : 1; i < count && i < StackTrace::MaxFrames; ++i) {
        if (comma) Put(",");
        Put("\"");
        PutHex(reinterpret_cast<std::uintptr_t>(raw[i]));
        Put("\"");
        comma = true;
    }
    Put("],\"context\":");
    PutText(g_state.context, g_state.contextSize, "null");
    Put(",\"header\":");
    PutText(g_state.header, g_state.headerSize, "{}");
    Put(",\"breadcrumbs\":[");
    const long pushed = g_state.pushed.load(std::memory_order_acquire);
    const long kept = std::min<long>(pushed, g_state.capacity);
    // Walks the ring from oldest to newest: with capacity 3 and 5 pushed, i runs 2, 3, 4 and reads
    // slots 2, 0, 1.
    for (long i = pushed - kept; i < pushed; ++i) {
        if (i != pushed - kept) Put(",");
        const Text& slot = g_state.slots[i % g_state.capacity];
        PutText(slot.data, slot.size, "null");
    }
    Put("]}\n");
    // Load addresses can differ from run to run, so raw frames mean nothing later without this
    // map. It comes last, so a failure here still leaves a complete JSON line.
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        for (;;) {
            const ssize_t got = ::read(maps, g_copyBuffer, sizeof(g_copyBuffer));
            if (got <= 0) break;
            Put(g_copyBuffer, static_cast<std::size_t>(got));
        }
        ::close(maps);
    }
    ::fsync(g_state.fd);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if (!g_state.inHandler.exchange(true) && !g_state.reported.exchange(true) && g_state.fd >= 0)
        WritePartial(signal, info, context);
    // The default action ends the process by this same signal, once the
    // handler returns (a fault repeats, a raised signal is delivered).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // A code of 0 or below marks a signal that was sent, by kill for example, and would not recur
    // by itself. The signal is blocked while its handler runs, so the raised one arrives after the
    // return and meets the default action.
    if (signal == SIGABRT || (info && info->si_code <= 0)) ::raise(signal);
    errno = savedErrno;
}

void OnTerminate() {
    // The abort below raises SIGABRT and so enters OnFatalSignal, which writes a report only if
    // the callback has not claimed it through MarkReported.
    if (g_state.onTerminate && !g_state.inHandler.load()) g_state.onTerminate();
    std::abort();
}

}  // namespace

bool FatalPath::Install(const std::filesystem::path& file, int breadcrumbCapacity, void (*onTerminate)()) {
    if (g_state.installed) return true;
    // Truncation discards what the last run left, so that has to be read before this call.
    g_state.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (g_state.fd < 0) return false;
    // At least 1, because ring positions are taken modulo the capacity.
    g_state.capacity = std::clamp(breadcrumbCapacity, 1, MaxBreadcrumbs);
    g_state.pushed.store(0);
    g_state.reported.store(false);
    g_state.inHandler.store(false);
    g_state.onTerminate = onTerminate;
    // Loaded now: the unwinder's first use may allocate, which a handler may not.
    StackTrace::Prepare();

    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof(g_altStack);
    ::sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_SIGINFO hands over the fault address and registers. SA_ONSTACK selects the alternate
    // stack, which sigaltstack sets for the calling thread only.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &g_state.previous[i]);
    g_state.previousTerminate = std::set_terminate(OnTerminate);
    g_state.installed = true;
    return true;
}

void FatalPath::Uninstall() {
    if (!g_state.installed) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
    std::set_terminate(g_state.previousTerminate);
    ::close(g_state.fd);
    g_state.fd = -1;
    g_state.headerSize.store(0);
    g_state.contextSize.store(0);
    g_state.installed = false;
}

// The JSON must not contain a raw newline, here or in the context and breadcrumbs, since the first
// one ends the part that is parsed.
void FatalPath::SetHeader(std::string_view json) { Copy(g_state.header, g_state.headerSize, kHeaderSize, json); }

void FatalPath::SetContext(std::string_view json) { Copy(g_state.context, g_state.contextSize, kContextSize, json); }

void FatalPath::PushBreadcrumb(std::string_view json) {
    // The capacity is 0 until the first Install and would be a zero divisor below.
    if (g_state.capacity == 0) return;
    const long index = g_state.pushed.load(std::memory_order_relaxed);
    Text& slot = g_state.slots[index % g_state.capacity];
    Copy(slot.data, slot.size, kSlotSize, json);
    // Raised only after the slot is filled, so the handler does not count a breadcrumb too early.
    // The separate load and store need one writer at a time.
    g_state.pushed.store(index + 1, std::memory_order_release);
}

void FatalPath::SetSessionCounts(int handled, int unhandled) {
    g_state.handled.store(handled);
    g_state.unhandled.store(unhandled);
}

bool FatalPath::MarkReported() { return !g_state.reported.exchange(true); }

std::optional<PartialCrash> ReadPartialCrash(std::string_view bytes) {
    const auto newline = bytes.find('\n');
    // Without a newline the handler did not reach the end of its JSON line.
    if (bytes.empty() || newline == std::string_view::npos) return std::nullopt;
    Json head = Json::parse(bytes.substr(0, newline), nullptr, false);
    if (head.is_discarded() || !head.is_object()) return std::nullopt;
    PartialCrash crash;
    // value throws on a field of the wrong type, and stoull on text that is no number or too
    // large; either rejects the whole file. Base 16 accepts the 0x that PutHex writes.
    try {
        crash.signal = head.value("signal", 0);
        crash.timeMilliseconds = head.value("time", 0LL);
        crash.signalName = head.value("name", std::string("SIGNAL"));
        crash.faultAddress = std::stoull(head.value("address", std::string("0")), nullptr, 16);
        crash.handled = head.value("handled", 0);
        crash.unhandled = head.value("unhandled", 1);
        for (const auto& frame : head.value("frames", Json::array()))
            if (frame.is_string()) crash.frames.push_back(std::stoull(frame.get<std::string>(), nullptr, 16));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    crash.context = head.contains("context") ? head["context"] : Json();
    crash.header = head.contains("header") && head["header"].is_object() ? head["header"] : Json::object();
    crash.breadcrumbs = Json::array();
    // Slots that were written as null are dropped here.
    if (head.contains("breadcrumbs") && head["breadcrumbs"].is_array())
        for (const auto& crumb : head["breadcrumbs"])
            if (crumb.is_object()) crash.breadcrumbs.push_back(crumb);
    crash.maps = std::string(bytes.substr(newline + 1));
    return crash;
}

std::string SignalDescription(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "Segmentation fault";
        case SIGBUS:
            return "Bus error";
        case SIGFPE:
            return "Arithmetic error";
        case SIGILL:
            return "Illegal instruction";
        case SIGABRT:
            return "Aborted";
    }
    return "Fatal signal " + std::to_string(signal);
}

}  // namespace engine::crash::detail
