// The engine's log: info, warning and error lines with "{0}"-style composite
// formatting. Every line goes to the registered sinks; standard error is one of
// them unless turned off. Tests capture lines through a sink; diagnostics and
// crash reporting hook in the same way. Safe to call from any thread.
// Error lines carry a kind (a plain error, a broken-invariant check, a caught
// exception) and the raw stack where they arose; names are resolved by the
// reader, so a line costs the caller no symbol lookup.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/log/StackTrace.h"

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// What a line is; Error, Assert and Exception lines are at the Error level.
enum class LogKind { Log = 0, Warning = 1, Error = 2, Assert = 3, Exception = 4 };

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
    int threadId = 0;  // engine thread id; the main thread is 1
    LogKind kind = LogKind::Log;
    // Exception lines: the error's type and its own message.
    std::string errorType;
    std::string errorMessage;
    // Error, Assert and Exception lines: where the error arose.
    StackTrace stack;
};

std::string_view ToString(LogKind kind);

using LogSinkId = std::uint64_t;

class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    // Composite formatting: "{0}", "{1}" are positional (fmt syntax). A
    // format mismatch never throws; the raw text is logged with a note.
    template <class... Args>
    static void Info(std::string_view composite, const Args&... args) {
        Write(LogLevel::Info, Format(composite, args...));
    }
    template <class... Args>
    static void Warning(std::string_view composite, const Args&... args) {
        Write(LogLevel::Warning, Format(composite, args...));
    }
    template <class... Args>
    static void Error(std::string_view composite, const Args&... args) {
        Write(LogLevel::Error, Format(composite, args...));
    }

    // A broken-invariant check of the engine: an error line of kind Assert.
    template <class... Args>
    static void Assert(std::string_view composite, const Args&... args) {
        Write(LogKind::Assert, Format(composite, args...));
    }

    static void Write(LogLevel level, std::string message);
    static void Write(LogKind kind, std::string message);
    // The line of a catch site that keeps the game going: kind Exception, with
    // the error's type and message, and the stack taken at the throw for our
    // own error types or here for any other.
    static void CaughtException(std::string message, const std::exception_ptr& error);
    // A record made by the caller, its stack kept as given.
    static void Write(LogRecord record);

    static LogSinkId AddSink(Sink sink);
    static void RemoveSink(LogSinkId id);
    // Like a sink, but called on the main thread only: at once for a line of
    // the main thread, at the next frame for a line of another thread.
    static LogSinkId AddMainThreadNotice(Sink notice);
    static void RemoveMainThreadNotice(LogSinkId id);
    static void SetStandardErrorEnabled(bool enabled);
    static bool StandardErrorEnabled();

    template <class... Args>
    static std::string Format(std::string_view composite, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(composite);
        } else {
            try {
                return fmt::vformat(composite, fmt::make_format_args(args...));
            } catch (const fmt::format_error&) {
                return std::string(composite) + " [bad log format]";
            }
        }
    }
};

// The text of an exception for a log line: what() of a std::exception, or
// "unknown exception" for anything else.
std::string DescribeException(const std::exception_ptr& error);

}  // namespace engine
