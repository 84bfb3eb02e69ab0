/*
 * Provokes failures of different kinds: a logged error, thrown exceptions, a handled notification,
 * breadcrumbs, and an out-of-memory report that ends the process. The throwing tests catch nothing
 * themselves, so the exception travels to the caller. The tests that talk to the crash client
 * directly, apart from the out-of-memory one, first check that it is started.
 */
#include "telemetry/reporting/CrashUtil.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/crash/CrashClient.h"
#include "engine/log/Errors.h"
#include "engine/log/Log.h"

namespace Halvorn::Reporting {

namespace {

constexpr int kTextureSide = 4096;  // 64 MB of RGBA pixels each
constexpr long kDefaultMemoryCapMegabytes = 1024;

long MemoryCapMegabytes() {
    const char* setting = std::getenv(CrashUtil::MemoryCapVariable);
    if (!setting) return kDefaultMemoryCapMegabytes;
    char* end = nullptr;
    const long value = std::strtol(setting, &end, 10);
    // The whole text must be a positive number: "100" is taken, while "", "100MB", "0" and "-5"
    // fall back to the default.
    return end != setting && *end == '\0' && value > 0 ? value : kDefaultMemoryCapMegabytes;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

}  // namespace

void CrashUtil::InvokeLogError() { engine::Log::Error("CrashUtil Call to Debug.LogError for testing."); }

void CrashUtil::InvokeUnityOutOfMemory() {
    const long cap = MemoryCapMegabytes();
    const long textureMegabytes = static_cast<long>(kTextureSide) * kTextureSide * 4 / (1024 * 1024);
    std::vector<std::unique_ptr<SDL_Surface, SurfaceDeleter>> textures;
    long taken = 0;
    // The cap is never passed: the default of 1024 allows 16 textures of 64 MB, a cap of 100
    // allows one, and a cap below 64 allows none.
    while (taken + textureMegabytes <= cap) {
        SDL_Surface* texture =
            SDL_CreateRGBSurfaceWithFormat(0, kTextureSide, kTextureSide, 32, SDL_PIXELFORMAT_RGBA32);
        // SDL refusing a surface ends the loop early; the same report follows as when the cap is
        // reached.
        if (!texture) break;
        // Written, so the pages are really taken and not only promised.
        std::memset(texture->pixels, 0x7f, static_cast<std::size_t>(texture->pitch) * texture->h);
        // The vector owns the surfaces, so all the memory is still held while the report is made.
        textures.emplace_back(texture);
        taken += textureMegabytes;
    }
    engine::crash::Client::NotifyFatal(
        engine::crash::ReportKind::OutOfMemory, "engine::OutOfMemoryError",
        fmt::format("Out of memory: no room for another {}x{} texture after {} MB of textures.", kTextureSide,
                    kTextureSide, taken),
        engine::StackTrace::Capture());
    // Abort runs no destructors and does not return, so the report has to be handed over before
    // it.
    std::abort();
}

void CrashUtil::InvokeNullReferenceException() { throw engine::NullReferenceError(); }

void CrashUtil::InvokeBoundsException() {
    const std::vector<int> values{1, 2, 3};
    // The size is 3 and the last valid index is 2, so this asks for the element just past the end.
    engine::Log::Info("{0}", engine::At(values, values.size()));
}

void CrashUtil::InvokeThrowException() { throw engine::Error("This is a test exception."); }

void CrashUtil::InvokeBugsnagNotify() {
    if (!engine::crash::Client::IsStarted()) return;
    // The exception is wrapped without being thrown, so no stack is unwound by it here.
    engine::crash::Client::Notify(std::make_exception_ptr(engine::InvalidOperationError("Test error")));
}

void CrashUtil::InvokeBugsnagBreadcrumbCrumbA() { LeaveBugsnagBreadcrumb("A", false); }
void CrashUtil::InvokeBugsnagBreadcrumbCrumbB() { LeaveBugsnagBreadcrumb("B", false); }
void CrashUtil::InvokeBugsnagBreadcrumbCWithParams() { LeaveBugsnagBreadcrumb("C", true); }

void CrashUtil::LeaveBugsnagBreadcrumb(const std::string& desc, bool additionalData) {
    // Unlike the notify test, which returns silently, this one logs an error when the client is
    // not started.
    if (!engine::crash::Client::IsStarted()) {
        engine::Log::Error("Bugsnag not initialized");
        return;
    }
    if (additionalData)
        engine::crash::Client::LeaveBreadcrumb("Test Breadcrumb " + desc, {{"test_data", "blah"}},
                                               engine::crash::BreadcrumbType::Navigation);
    else
        engine::crash::Client::LeaveBreadcrumb("Test Breadcrumb " + desc);
}

}  // namespace Halvorn::Reporting
