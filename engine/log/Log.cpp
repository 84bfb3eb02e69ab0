#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/threads/Threads.h"

namespace engine {

namespace {

struct SinkEntry {
    LogSinkId id;
    std::shared_ptr<Log::Sink> sink;
};
using SinkList = std::vector<SinkEntry>;

struct LogState {
    std::mutex mutex;
    // Copy-on-write, so a write calls its sinks on a snapshot outside the lock
    // and a sink may log, add or remove sinks without deadlocking.
    std::shared_ptr<const SinkList> sinks = std::make_shared<SinkList>();
    LogSinkId nextId = 0;
    std::atomic<bool> standardError{true};
    std::mutex standardErrorMutex;  // keeps lines from different threads whole
};

// NOTE: never destroyed, so pool threads that log while the program exits
// still find it.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void WriteStandardError(LogState& state, const LogRecord& record) {
    std::string line = "[";
    line += LevelName(record.level);
    line += "] ";
    line += record.message;
    line += '\n';
    std::lock_guard lock(state.standardErrorMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void Log::Write(LogLevel level, std::string message) {
    auto& state = State();
    const LogRecord record{level, std::move(message), CurrentThreadId()};
    if (state.standardError.load()) WriteStandardError(state, record);
    std::shared_ptr<const SinkList> snapshot;
    {
        std::lock_guard lock(state.mutex);
        snapshot = state.sinks;
    }
    for (const auto& entry : *snapshot) {
        // A throwing sink must not take the caller down with it, nor silence the others.
        try {
            (*entry.sink)(record);
        } catch (...) {
        }
    }
}

LogSinkId Log::AddSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<SinkList>(*state.sinks);
    const LogSinkId id = ++state.nextId;
    next->push_back({id, std::make_shared<Sink>(std::move(sink))});
    state.sinks = std::move(next);
    return id;
}

void Log::RemoveSink(LogSinkId id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<SinkList>(*state.sinks);
    std::erase_if(*next, [id](const SinkEntry& entry) { return entry.id == id; });
    state.sinks = std::move(next);
}

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Log::SetStandardErrorEnabled(bool enabled) { State().standardError.store(enabled); }
bool Log::StandardErrorEnabled() { return State().standardError.load(); }

}  // namespace engine
