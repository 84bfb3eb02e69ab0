/*
 * Turns each message into a record and hands it round: first to standard error, then to the sinks
 * on the calling thread, then to the notices on the main thread. A record logged on another thread
 * reaches the notices through a task posted to the main thread. Sinks and notices live in two
 * lists under one mutex, and a change swaps in a new list instead of editing the old one. Records
 * of error level also carry a call stack.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/Errors.h"
#include "engine/threads/Threads.h"

namespace engine {

namespace {

struct SinkEntry {
    LogSinkId id;
    std::shared_ptr<Log::Sink> sink;
};
using SinkList = std::vector<SinkEntry>;

// The mutex guards the two list pointers and nextId; the lists they point to are not modified once
// published.
struct LogState {
    std::mutex mutex;
    // Copy-on-write, so a write calls its sinks on a snapshot outside the lock
    // and a sink may log, add or remove sinks without deadlocking.
    std::shared_ptr<const SinkList> sinks = std::make_shared<SinkList>();
    std::shared_ptr<const SinkList> notices = std::make_shared<SinkList>();
    // Lets Deliver skip the lock and the posted task when nobody listens for notices.
    std::atomic<bool> hasNotices{false};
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

// The line is built before locking, so other threads wait only for the output itself.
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

// Error, Assert and Exception all become the Error level, and so get a stack in Write.
LogLevel LevelOf(LogKind kind) {
    switch (kind) {
        case LogKind::Log:
            return LogLevel::Info;
        case LogKind::Warning:
            return LogLevel::Warning;
        default:
            return LogLevel::Error;
    }
}

void CallAll(const SinkList& sinks, const LogRecord& record) {
    for (const auto& entry : sinks) {
        // A throwing sink must not take the caller down with it, nor silence the others.
        try {
            (*entry.sink)(record);
        } catch (...) {
        }
    }
}

// Holds the lock just long enough to copy a pointer. The snapshot keeps its sinks alive, so one
// removed meanwhile can still receive this record.
void Deliver(LogState& state, const LogRecord& record) {
    std::shared_ptr<const SinkList> snapshot;
    {
        std::lock_guard lock(state.mutex);
        snapshot = state.sinks;
    }
    CallAll(*snapshot, record);
    if (!state.hasNotices.load(std::memory_order_acquire)) return;
    if (IsMainThread()) {
        std::shared_ptr<const SinkList> notices;
        {
            std::lock_guard lock(state.mutex);
            notices = state.notices;
        }
        CallAll(*notices, record);
        return;
    }
    // The record is copied because the caller's may be gone when the task runs; the state can go
    // by reference as it is never destroyed. The list is read inside the task, so a notice removed
    // before then is not called.
    MainThreadDispatcher::Post([record, &state] {
        std::shared_ptr<const SinkList> notices;
        {
            std::lock_guard lock(state.mutex);
            notices = state.notices;
        }
        CallAll(*notices, record);
    });
}

// The member pointer picks the list. Copying, adding and swapping happen under one lock, so two
// threads adding at once both keep their entry.
LogSinkId AddTo(LogState& state, std::shared_ptr<const SinkList> LogState::*list, Log::Sink sink) {
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<SinkList>(*(state.*list));
    // Both lists draw from one counter: a sink, a notice and another sink get 1, 2 and 3, and 0 is
    // never handed out first.
    const LogSinkId id = ++state.nextId;
    next->push_back({id, std::make_shared<Log::Sink>(std::move(sink))});
    state.*list = std::move(next);
    // Set under the lock along with the list, so the flag and the notice list agree for the next
    // writer.
    state.hasNotices.store(!state.notices->empty(), std::memory_order_release);
    return id;
}

// An unknown id changes nothing, as the new list then holds the same entries.
void RemoveFrom(LogState& state, std::shared_ptr<const SinkList> LogState::*list, LogSinkId id) {
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<SinkList>(*(state.*list));
    std::erase_if(*next, [id](const SinkEntry& entry) { return entry.id == id; });
    state.*list = std::move(next);
    state.hasNotices.store(!state.notices->empty(), std::memory_order_release);
}

}  // namespace

std::string_view ToString(LogKind kind) {
    switch (kind) {
        case LogKind::Log:
            return "Log";
        case LogKind::Warning:
            return "Warning";
        case LogKind::Error:
            return "Error";
        case LogKind::Assert:
            return "Assert";
        case LogKind::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::Write(LogLevel level, std::string message) {
    Write(level == LogLevel::Info      ? LogKind::Log
          : level == LogLevel::Warning ? LogKind::Warning
                                       : LogKind::Error,
          std::move(message));
}

// The stack is taken only at error level, which spares ordinary lines its cost.
void Log::Write(LogKind kind, std::string message) {
    LogRecord record;
    record.level = LevelOf(kind);
    record.message = std::move(message);
    record.threadId = CurrentThreadId();
    record.kind = kind;
    if (record.level == LogLevel::Error) record.stack = StackTrace::Capture();
    Write(std::move(record));
}

// Takes the error's own stack when it has one. For others, such as std::out_of_range, the stack
// shows where the error was reported. A null error gives the type "unknown", the message "no
// exception" and a stack taken here.
void Log::CaughtException(std::string message, const std::exception_ptr& error) {
    LogRecord record;
    record.level = LogLevel::Error;
    record.message = std::move(message);
    record.threadId = CurrentThreadId();
    record.kind = LogKind::Exception;
    record.errorType = ErrorTypeName(error);
    record.errorMessage = DescribeException(error);
    if (const StackTrace* thrown = ThrowStack(error))
        record.stack = *thrown;
    else
        record.stack = StackTrace::Capture();
    Write(std::move(record));
}

// The other overloads and CaughtException end here. Standard error comes first, so the line is out
// before any sink runs.
void Log::Write(LogRecord record) {
    auto& state = State();
    if (state.standardError.load()) WriteStandardError(state, record);
    Deliver(state, record);
}

LogSinkId Log::AddSink(Sink sink) { return AddTo(State(), &LogState::sinks, std::move(sink)); }
// An id from AddMainThreadNotice matches nothing here, as the two lists share no ids.
void Log::RemoveSink(LogSinkId id) { RemoveFrom(State(), &LogState::sinks, id); }
LogSinkId Log::AddMainThreadNotice(Sink notice) { return AddTo(State(), &LogState::notices, std::move(notice)); }
void Log::RemoveMainThreadNotice(LogSinkId id) { RemoveFrom(State(), &LogState::notices, id); }

// An exception_ptr can't be inspected directly, so it is rethrown and caught here; the text is
// returned as a copy.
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

// Silences only the standard error line; sinks and notices still get every record.
void Log::SetStandardErrorEnabled(bool enabled) { State().standardError.store(enabled); }
bool Log::StandardErrorEnabled() { return State().standardError.load(); }

}  // namespace engine
