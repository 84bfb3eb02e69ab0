#include "engine/json/Json.h"

namespace engine {

// Invalid UTF-8 in a string is replaced rather than thrown: a dump is used for
// saving and logging, where losing a byte beats losing the file.
std::string DumpCompact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DumpIndented(const Json& json) { return json.dump(4, ' ', false, Json::error_handler_t::replace); }

namespace {

// The byte at which the nesting first goes past kMaxJsonDepth, found by a flat
// scan (brackets inside strings do not count); nothing when it never does.
std::optional<std::size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (const auto at = TooDeepAt(text)) {
        if (error)
            *error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " + std::to_string(*at);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& failure) {
        // Not only syntax: a number too large for a double fails the parse too.
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

}  // namespace engine
