// The engine's log: info, warning and error lines with "{0}"-style composite
// formatting. Every line goes to the registered sinks; standard error is one of
// them unless turned off. Tests capture lines through a sink; diagnostics and
// crash breadcrumbs hook in the same way. Safe to call from any thread.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogRecord {
    LogLevel level;
    std::string message;
    int threadId;  // engine thread id; the main thread is 1
};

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

    static void Write(LogLevel level, std::string message);

    static LogSinkId AddSink(Sink sink);
    static void RemoveSink(LogSinkId id);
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
