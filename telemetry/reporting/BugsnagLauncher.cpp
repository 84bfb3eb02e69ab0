/*
 * Fills one configuration from the caller's key, user and stage, from fixed limits and from
 * descriptors of the build, then hands it to the crash client. The report formatter is registered
 * in that configuration as a callback, so it runs when the client prepares a report, not during
 * launch. The class itself keeps no state: whether reporting is on is asked of the client each
 * time.
 */
#include "telemetry/reporting/BugsnagLauncher.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>

#include "engine/crash/CrashClient.h"

namespace Halvorn::Reporting {

namespace {

constexpr int kMaximumBreadcrumbs = 25;
constexpr auto kUniqueLogsTimePeriod = std::chrono::seconds(30);

}  // namespace

bool BugsnagLauncher::BugsnagEnabled() { return engine::crash::Client::IsStarted(); }

void BugsnagLauncher::InitializeBugsnag(const std::string& bugsnagApiKey, const std::string& userId,
                                        bool isProduction) {
    engine::crash::Configuration configuration;
    configuration.apiKey = bugsnagApiKey;
    configuration.autoNotify = true;
    configuration.autoDetectNotResponding = true;
    configuration.autoTrackSessions = true;
    configuration.uniqueLogsTimePeriod = kUniqueLogsTimePeriod;
    configuration.notifyLogLevel = engine::LogLevel::Error;
    configuration.releaseStage = isProduction ? "production" : "development";
    configuration.maximumBreadcrumbs = kMaximumBreadcrumbs;
    configuration.scriptingBackend = ScriptingBackendDescriptor();
    configuration.runtime = RuntimeDescriptor();
    configuration.apiCompatibility = ApiCompatibilityDescriptor();
    configuration.userId = userId;
    configuration.beforeNotify = FormatBugsnagReport;
    // The next call moves the configuration away, so every setting has to be made by this point.
    configuration.ApplyRunTimeSettings();
    engine::crash::Client::Start(std::move(configuration));
}

void BugsnagLauncher::FormatBugsnagReport(engine::crash::CrashReport& report) {
    if (report.errors.empty()) return;
    const auto& frames = report.errors.front().stacktrace;
    // With no error, no frame or an unnamed top frame, the report keeps the context it came with.
    if (frames.empty() || frames.front().method.empty()) return;
    report.context = frames.front().method;
}

// Clang also defines __GNUC__, so it has to be tested first or a Clang build would be described as
// GCC.
std::string BugsnagLauncher::ScriptingBackendDescriptor() {
#if defined(__clang__)
    return fmt::format("Native C++ (Clang {}.{}.{})", __clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__GNUC__)
    return fmt::format("Native C++ (GCC {}.{}.{})", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#else
    return "Native C++";
#endif
}

std::string BugsnagLauncher::RuntimeDescriptor() {
#if defined(_GLIBCXX_RELEASE)
    return fmt::format("GNU libstdc++ {} ({})", _GLIBCXX_RELEASE, __GLIBCXX__);
#elif defined(_LIBCPP_VERSION)
    return fmt::format("LLVM libc++ {}", _LIBCPP_VERSION);
#else
    return "C++ standard library";
#endif
}

// The language level appears as the macro's number: a value of 202002 gives "C++ 202002".
std::string BugsnagLauncher::ApiCompatibilityDescriptor() { return fmt::format("C++ {}", __cplusplus); }

}  // namespace Halvorn::Reporting
