// How the crash-reporting client is started: what the game chooses (the key,
// what is reported automatically, the release stage, the breadcrumb count,
// the descriptors, the user, the before-notify callback) and the desktop's
// run-time settings (where reports are kept and sent, the stall limit).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/crash/CrashReport.h"
#include "engine/log/Log.h"

namespace engine::crash {

struct Configuration {
    // Kept in memory only: it goes out in a request header and nowhere else.
    std::string apiKey;
    bool autoNotify = true;
    bool autoDetectNotResponding = true;
    bool autoTrackSessions = true;
    // Identical log messages within this period make one report.
    std::chrono::milliseconds uniqueLogsTimePeriod{std::chrono::seconds(30)};
    LogLevel notifyLogLevel = LogLevel::Error;
    std::string releaseStage = "production";
    int maximumBreadcrumbs = 25;
    std::string scriptingBackend;
    std::string runtime;
    std::string apiCompatibility;
    std::string userId;
    // Runs on the client's worker thread (or on the crashing thread for a
    // fatal report), before the report is written; names are resolved by then.
    std::function<void(CrashReport&)> beforeNotify;

    // Run-time settings (ApplyRunTimeSettings reads them from the environment).
    std::filesystem::path reportsFolder;  // empty: "crash-reports" in the data folder
    std::string reportAddress;            // empty: reports stay on disk
    std::chrono::milliseconds notRespondingThreshold{5000};
    int maximumReportFiles = 50;
    std::string appVersion;  // empty: the device layer's application version

    // HALVORN_CRASH_REPORT_URL and HALVORN_CRASH_NOT_RESPONDING_MS.
    void ApplyRunTimeSettings();
};

}  // namespace engine::crash
