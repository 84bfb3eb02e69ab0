#include "engine/json/Json.h"

namespace engine {

// Invalid UTF-8 in a string is replaced rather than thrown: a dump is used for
// saving and logging, where losing a byte beats losing the file.
std::string DumpCompact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DumpIndented(const Json& json) { return json.dump(4, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& failure) {
        // Not only syntax: a number too large for a double fails the parse too.
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

}  // namespace engine
