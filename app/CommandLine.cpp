/*
 * Turns the argument list into an Options value, reading from left to right and stopping at the
 * first argument it cannot accept. Failure is an empty optional with the reason in the caller's
 * error string; nothing is printed here. Numeric values go through two strict parsers that must
 * consume the whole text, so a partly numeric value is refused and not cut short.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

namespace {

// "12" passes; "12x" stops early at the x, "-3" parses but fails the sign test, and empty or
// overflowing text sets ec. The output may already be overwritten when this returns false, so
// callers must drop it.
bool ParseNumber(std::string_view text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Finite and within the limit only: "inf", "nan" and 1e300 would make the
// frame count that the seconds become meaningless.
bool ParseSeconds(std::string_view text, double& out) {
    try {
        std::size_t used = 0;
        // stod throws when there is no number or it is out of double's range, and the catch turns
        // both into false. It stops quietly at trailing text, so "5s" gives used == 1 against a
        // size of 2 and is refused.
        out = std::stod(std::string(text), &used);
        return used == text.size() && std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::string Usage() {
    return "usage: game [--headless] [--frames N | --seconds S] [--data-dir DIR] [--content-dir DIR] "
           "[--input FILE] [--screenshot FILE] [--level N] [--seed N] [--virtual-clock]";
}

std::optional<Options> ParseCommandLine(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Captures i by reference: taking a value also moves the loop past it. The next argument
        // is taken as it stands, even one that begins with dashes.
        auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--virtual-clock") {
            options.virtualClock = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still ends in an
            // error.
            options.showHelp = true;
        } else if (arg == "--frames") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, options.frames)) {
                error = "--frames needs a whole number >= 0, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--seconds") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            if (!ParseSeconds(*v, options.seconds)) {
                error = "--seconds needs a number from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                        ", got '" + std::string(*v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--level") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            long long level = 0;
            // The range is checked while the value is still a long long, so the cast to int below
            // cannot overflow. Zero is refused because Options uses it for no level.
            if (!ParseNumber(*v, level) || level < 1 || level > 1000000) {
                error = "--level needs a level number >= 1, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.level = static_cast<int>(level);
        } else if (arg == "--seed") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            long long seed = 0;
            // Read as a signed number, so the largest seed is 2^63 - 1.
            if (!ParseNumber(*v, seed)) {
                error = "--seed needs a whole number >= 0, got '" + std::string(*v) + "'";
                return std::nullopt;
            }
            options.seed = static_cast<unsigned long long>(seed);
        } else if (arg == "--data-dir" || arg == "--content-dir" || arg == "--input" || arg == "--screenshot") {
            auto v = value(arg);
            if (!v) return std::nullopt;
            // The last branch takes whatever the first three do not match, so a new path option
            // needs its own case here as well as in the condition above.
            std::string& target = arg == "--data-dir"      ? options.dataDir
                                  : arg == "--content-dir" ? options.contentDir
                                  : arg == "--input"       ? options.inputFile
                                                           : options.screenshotFile;
            // An empty path would silently mean the default folder (or none at all).
            if (v->empty()) {
                error = std::string(arg) + " needs a path, got ''";
                return std::nullopt;
            }
            target = std::string(*v);
        } else {
            error = "unknown argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace app
