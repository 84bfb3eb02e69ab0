#include "engine/device/PlatformClasses.h"

#include <map>
#include <mutex>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, PlatformClasses::Method> methods;
};

Registry& Methods() {
    static Registry* registry = new Registry;
    return *registry;
}

// NOTE: noexcept on purpose: an error escaping the platform's code ends the
// process there, where nothing of the game can catch it.
void Invoke(const PlatformClasses::Method& method) noexcept { method(); }

}  // namespace

void PlatformClasses::Register(const std::string& className, const std::string& methodName, Method method) {
    auto& registry = Methods();
    std::lock_guard lock(registry.mutex);
    registry.methods[{className, methodName}] = std::move(method);
}

bool PlatformClasses::CallStatic(const std::string& className, const std::string& methodName) {
    Method method;
    {
        auto& registry = Methods();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.methods.find({className, methodName});
        if (found != registry.methods.end()) method = found->second;
    }
    if (!method) {
        Log::Error("No platform method {0}.{1}", className, methodName);
        return false;
    }
    Invoke(method);
    return true;
}

}  // namespace engine
