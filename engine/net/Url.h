// The parts of an http or https address that the network layer checks: its
// scheme, host, port and path. Nothing here resolves names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Url {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // without brackets for IPv6 literals
    int port = 0;        // the scheme's default when the address names none
    std::string path;    // "/" when the address has none

    // nullopt for anything but a well-formed http or https address.
    static std::optional<Url> Parse(std::string_view text);
};

// "localhost", any 127.x.x.x address and ::1.
bool IsLoopbackHost(std::string_view host);

}  // namespace engine
