// JSON text and records. Json is nlohmann's ordered_json, so objects keep the
// order their keys were written in. Records go through the field tables:
// exact key first, then case-insensitive; unknown keys ignored; missing keys
// keep the record's defaults; null reads as absent (empty text, empty list,
// nullopt).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/types/TypeRegistry.h"

namespace engine {

template <class T>
Json ToJson(const T& value) {
    return FieldCodec<T>::Write(value);
}

// Throws ContentError when a value has the wrong type; `context` (when given)
// names the file and says how to resolve object references. Fields read before
// the bad one keep their new values: use TryFromJson for all-or-nothing.
template <class T>
void FromJson(const Json& json, T& value, FieldContext* context = nullptr) {
    FieldContext local;
    FieldCodec<T>::Read(json, value, context ? *context : local);
}

// All or nothing: `value` changes only when the whole read succeeded; the
// reason goes to `error` otherwise.
template <class T>
bool TryFromJson(const Json& json, T& value, std::string* error = nullptr, FieldContext* context = nullptr) {
    try {
        // Whether a read fails depends on the JSON alone, not on the value read
        // into, so a scratch read first proves the real one will go through.
        T scratch{};
        FromJson(json, scratch, context);
        FromJson(json, value, context);
        return true;
    } catch (const ContentError& failure) {
        if (error) *error = failure.what();
        return false;
    }
}

// Adds a member at the end of `object` without looking for the key first, so
// building an object of n members costs n, not n squared. The caller vouches
// that `key` is not there yet (map keys, a fixed list of names).
inline void AppendMember(Json& object, std::string key, Json value) {
    object.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
}

std::string DumpCompact(const Json& json);
std::string DumpIndented(const Json& json);  // four spaces
// Appends `text` as a JSON string, quotes included, byte for byte as the two
// dumps above write it, without making a Json value of it first.
void AppendQuoted(std::string& out, std::string_view text);

// The deepest nesting of arrays and objects that ParseJson takes. Real files
// stay far below it (a scene nests objects some ten deep, two levels each);
// everything that walks a document (the readers, copies, dumps) recurses, so a
// deeper one is refused before it can overflow the stack.
constexpr int kMaxJsonDepth = 128;

// The byte at which the nesting of arrays and objects first goes past `limit`,
// found by a flat scan that builds nothing (brackets inside strings do not
// count); nullopt when it never does.
std::optional<std::size_t> JsonTooDeepAt(std::string_view text, int limit);

// nullopt on malformed text, with the reason (byte offset included) in
// `error`: a syntax error, a number no double holds (1e1000), or nesting
// deeper than kMaxJsonDepth. Never throws for bad text.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace engine
