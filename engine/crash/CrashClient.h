// Our own crash-reporting client. Once started it turns error-level log
// lines, exceptions the engine caught, uncaught exceptions, fatal signals and
// main-loop stalls into report files under the data folder's
// "crash-reports", each with the breadcrumbs, the session and the device, and
// a background sender posts them to the report address when one is set.
//
// What the caller pays is small: a report is queued with raw stack addresses
// and a snapshot of shared breadcrumbs; a worker thread resolves names, runs
// the before-notify callback and writes the file. A fatal signal cannot do
// any of that: the handler writes ready-made text and raw frames to a file
// opened at start, and the next start completes the report.
#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/crash/Configuration.h"
#include "engine/crash/CrashReport.h"
#include "engine/log/StackTrace.h"

namespace engine::crash {

struct SessionInfo {
    std::string id;
    std::chrono::system_clock::time_point startedAt;
    int handled = 0;
    int unhandled = 0;
};

class Client {
public:
    // False (and nothing started) when the client runs already or the key is empty.
    static bool Start(Configuration configuration);
    static bool IsStarted();

    static void LeaveBreadcrumb(std::string name, Metadata metadata = {}, BreadcrumbType type = BreadcrumbType::Manual);
    // A handled error, reported explicitly.
    static void Notify(std::string errorClass, std::string message, const StackTrace& stack);
    static void Notify(const std::exception_ptr& error);
    // A crash the caller ends the process for: the report is written before
    // this returns, and the fatal signal that follows does not report again.
    static void NotifyFatal(ReportKind kind, std::string errorClass, std::string message, const StackTrace& stack);
    static void SetContext(std::string context);

    static SessionInfo Session();
    static std::filesystem::path ReportsFolder();

    // Waits until every queued report is written and, with a report address,
    // the sender has gone through the folder once; false on time-out.
    static bool Flush(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Ends the client: threads joined, handlers restored. For tests and shutdown.
    static void Stop();
};

}  // namespace engine::crash
