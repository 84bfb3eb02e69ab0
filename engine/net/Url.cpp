/*
 * Splits http and https addresses into checked parts and recognises loopback hosts. Parse cuts off
 * the scheme, then the path, and takes what lies between as host and optional port, giving up with
 * nullopt at the first malformed part. Scheme and host are lower-cased so that callers can compare
 * them directly.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}
}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme = Lower(text.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
    std::string_view rest = text.substr(schemeEnd + 3);
    const auto pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    url.path = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
    if (url.path.front() != '/') url.path.insert(url.path.begin(), '/');
    // A user part would let "https://trusted@elsewhere" read as the trusted host.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view portText;
    // An IPv6 literal contains colons itself, so the port is looked for only after the closing
    // bracket: "[::1]:8080" gives host "::1" and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.host = Lower(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        const auto colon = authority.find(':');
        url.host = Lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (url.host.empty()) return std::nullopt;
    url.port = url.scheme == "https" ? 443 : 80;
    if (!portText.empty()) {
        int port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The end check refuses trailing characters such as "80a"; the range check refuses 0 and
        // 65536.
        if (error != std::errc{} || end != portText.data() + portText.size() || port <= 0 || port > 65535)
            return std::nullopt;
        url.port = port;
    }
    return url;
}

bool IsLoopbackHost(std::string_view host) {
    const std::string lower = Lower(host);
    if (lower == "localhost" || lower == "::1") return true;
    in_addr address{};
    // Only four-part dotted addresses parse here, so other names return false without a lookup.
    if (inet_pton(AF_INET, lower.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace engine
