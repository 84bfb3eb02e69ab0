// The maker's launcher of crash reporting: starts the client with the game's
// settings and gives every report the context of the method where its first
// error arose. Everything else about reports belongs to the client.
#pragma once

#include <string>

#include "engine/crash/CrashReport.h"

namespace Halvorn::Reporting {

class BugsnagLauncher {
public:
    BugsnagLauncher() = delete;

    static bool BugsnagEnabled();
    static void InitializeBugsnag(const std::string& bugsnagApiKey, const std::string& userId, bool isProduction);
    static void FormatBugsnagReport(engine::crash::CrashReport& report);

    // The descriptors of what runs the game's code: the compiler, the C++
    // runtime and the language level.
    static std::string ScriptingBackendDescriptor();
    static std::string RuntimeDescriptor();
    static std::string ApiCompatibilityDescriptor();
};

}  // namespace Halvorn::Reporting
