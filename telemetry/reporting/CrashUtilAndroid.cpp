#include "telemetry/reporting/CrashUtilAndroid.h"

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/crash/Configuration.h"
#include "engine/device/PlatformClasses.h"
#include "engine/log/Errors.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

namespace Halvorn::Reporting {

namespace {

// By name through the loader's own search first, then in the "lib" folder
// beside the program's folder, where the build puts it.
void* LoadNativeLibrary(std::string& error) {
    if (void* library = ::dlopen(CrashUtilAndroid::NativeLibrary, RTLD_NOW | RTLD_LOCAL)) return library;
    error = ::dlerror();
    std::error_code ignored;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (program.empty()) return nullptr;
    const auto beside = program.parent_path().parent_path() / "lib" / CrashUtilAndroid::NativeLibrary;
    return ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// As across the phone's native bridge, an exception cannot come back out of
// native code: it ends the process at this boundary.
void CallNativeEntry(void (*entry)()) noexcept { entry(); }

// The library stays loaded: the process is about to end through it anyway.
void CallNative(const char* entryPoint) {
    std::string error;
    void* library = LoadNativeLibrary(error);
    if (!library) {
        engine::Log::Error("Cannot load the native library crashutil: {0}", error);
        return;
    }
    auto* entry = reinterpret_cast<void (*)()>(::dlsym(library, entryPoint));
    if (!entry) {
        engine::Log::Error("The native library crashutil has no entry point {0}", entryPoint);
        return;
    }
    CallNativeEntry(entry);
}

// The platform class's failing method: an out-of-bounds read of a small array.
void CrashIndexOutOfBounds() {
    const std::vector<int> values(3);
    engine::Log::Info("{0}", engine::At(values, 10));
}

}  // namespace

ENGINE_REGISTER_TYPES {
    engine::PlatformClasses::Register(CrashUtilAndroid::PlatformClass, "CrashIndexOutOfBounds", CrashIndexOutOfBounds);
}

void CrashUtilAndroid::InvokeCPlusPlusNullDereference() { CallNative("CppNullDeRef"); }

void CrashUtilAndroid::InvokeCPlusPlusException() { CallNative("CppException"); }

void CrashUtilAndroid::InvokeJavaOutOfBounds() {
    engine::PlatformClasses::CallStatic(PlatformClass, "CrashIndexOutOfBounds");
}

void CrashUtilAndroid::InvokeJavaANR() {
    engine::Log::Warning("Calling: JavaCrashANR - this could take 30+ seconds to trigger...");
    engine::crash::Configuration settings;
    settings.ApplyRunTimeSettings();
    // Busy rather than asleep, and here rather than in a helper, so that the
    // watchdog's sample of the main thread names this operation.
    const auto end = std::chrono::steady_clock::now() + settings.notRespondingThreshold + std::chrono::seconds(1);
    volatile unsigned long spins = 0;
    while (std::chrono::steady_clock::now() < end)
        for (int i = 0; i < 100000; ++i) spins = spins + 1;
}

}  // namespace Halvorn::Reporting
