// The desktop's stand-in for the phone's platform classes: static methods
// that the game calls by class and method name. As on the phone, an error
// that leaves such a method is not the game's to catch: the call ends the
// process through the uncaught-exception path.
#pragma once

#include <functional>
#include <string>

namespace engine {

class PlatformClasses {
public:
    using Method = std::function<void()>;

    static void Register(const std::string& className, const std::string& methodName, Method method);
    // False (with an error line) when no such method is registered.
    static bool CallStatic(const std::string& className, const std::string& methodName);
};

}  // namespace engine
