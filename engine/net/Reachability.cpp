/*
 * Estimates whether a request can leave the machine by reading the kernel's IPv4 and IPv6 route
 * tables, without sending anything. IsReachable first checks the forced flag, then lets loopback
 * hosts through, and reads the tables only for other hosts. The tables are read anew on each
 * query, so route changes show at once.
 */
#include "engine/net/Reachability.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/net/Url.h"

namespace engine {

namespace {

std::atomic<bool> g_forcedUnreachable{false};

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

bool HasIpv4DefaultRoute() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // the column names
    while (std::getline(routes, line)) {
        std::istringstream columns(line);
        std::string interfaceName, destination, gateway;
        unsigned flags = 0;
        // Addresses are read as text, so std::hex affects only the flags. A line that does not
        // parse is skipped.
        if (!(columns >> interfaceName >> destination >> gateway >> std::hex >> flags)) continue;
        if (destination == "00000000" && (flags & kRouteUp) != 0 && interfaceName != "lo") return true;
    }
    return false;
}

bool HasIpv6DefaultRoute() {
    std::ifstream routes("/proc/net/ipv6_route");
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, interfaceName;
    while (routes >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >>
           interfaceName) {
        // Thirty-two zero digits with prefix length 00 are ::/0, the default route. Entries on lo
        // do not lead off the machine.
        if (destination == std::string(32, '0') && prefix == "00" && interfaceName != "lo") {
            const unsigned long value = std::stoul(flags, nullptr, 16);
            if ((value & kRouteUp) != 0) return true;
        }
    }
    return false;
}

}  // namespace

bool Reachability::HasDefaultRoute() { return HasIpv4DefaultRoute() || HasIpv6DefaultRoute(); }

bool Reachability::IsReachable(std::string_view host) {
    if (g_forcedUnreachable.load()) return false;
    return IsLoopbackHost(host) || HasDefaultRoute();
}

void Reachability::ForceUnreachable(std::optional<bool> unreachable) {
    // nullopt and false have the same effect: the routes decide again.
    g_forcedUnreachable.store(unreachable.value_or(false));
}

}  // namespace engine
