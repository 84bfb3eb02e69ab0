// The test menu's crash tests: each operation provokes one kind of report,
// so a tester can see every kind arrive at the crash-reporting service.
#pragma once

#include <string>

namespace Halvorn::Reporting {

class CrashUtil {
public:
    CrashUtil() = delete;

    // The run-time setting that caps the memory the out-of-memory test takes
    // (in megabytes), so that it never drives a machine into swap.
    static constexpr const char* MemoryCapVariable = "HALVORN_CRASH_TEST_MEMORY_MB";

    static void InvokeLogError();
    static void InvokeUnityOutOfMemory();
    static void InvokeNullReferenceException();
    static void InvokeBoundsException();
    static void InvokeThrowException();
    static void InvokeBugsnagNotify();
    static void InvokeBugsnagBreadcrumbCrumbA();
    static void InvokeBugsnagBreadcrumbCrumbB();
    static void InvokeBugsnagBreadcrumbCWithParams();

    static void LeaveBugsnagBreadcrumb(const std::string& desc, bool additionalData);
};

}  // namespace Halvorn::Reporting
