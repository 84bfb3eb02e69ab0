// What a crash report holds, as the before-notify callback sees it and as the
// report file stores it (the format is described in docs/crash-reports.md).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/StackTrace.h"

namespace engine::crash {

enum class BreadcrumbType { Manual, Navigation, Process, Log, User, State, Error, Request };
std::string_view ToString(BreadcrumbType type);

using Metadata = std::vector<std::pair<std::string, std::string>>;  // in the order given

struct Breadcrumb {
    std::string name;
    BreadcrumbType type = BreadcrumbType::Manual;
    Metadata metadata;
    std::chrono::system_clock::time_point time;
};

// How the report came about; the file names it in "kind".
enum class ReportKind {
    Handled,        // sent explicitly through Notify
    Log,            // an error-level log line
    Caught,         // an exception the engine caught; the game went on
    Uncaught,       // an exception nothing caught: the terminate handler
    FatalSignal,    // segmentation fault, bus error, arithmetic error, illegal instruction, abort
    NotResponding,  // the main loop did not finish a frame in time
    OutOfMemory,
};
std::string_view ToString(ReportKind kind);
// Every kind but Handled and Log counts as unhandled for the session.
bool IsUnhandled(ReportKind kind);

struct ReportError {
    std::string errorClass;
    std::string message;
    std::vector<StackFrame> stacktrace;  // innermost first
};

struct CrashReport {
    ReportKind kind = ReportKind::Handled;
    std::string context;  // the callback may change it
    std::vector<ReportError> errors;
};

}  // namespace engine::crash
