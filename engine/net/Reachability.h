// Whether the network can be expected to carry a request, as a phone's
// reachability query answers it: a loopback host is always reachable; any
// other host when the machine has a default route. This is a hint, not a
// promise: a request may still fail, and the HTTP client says so.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

class Reachability {
public:
    static bool IsReachable(std::string_view host);
    // Whether the machine has a default route (IPv4 or IPv6).
    static bool HasDefaultRoute();
    // Tests: true makes every host, loopback included, unreachable; nullopt
    // goes back to asking the machine.
    static void ForceUnreachable(std::optional<bool> unreachable);
};

}  // namespace engine
