// The fields of one analytics record, in the order they were set: text, 32-
// and 64-bit integers, floats, absent-or-float (written as JSON null when
// absent) and nested records. Setting a field that is already there replaces
// its value in place. A float is written as the shortest text that reads back
// as the same float (0.1, not 0.10000000149011612).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

class CustomEventData {
public:
    // Room for a record's usual fields at once, rather than growing field by
    // field in a burst of records.
    CustomEventData() : _fields(engine::Json::object()) { _fields.get_ref<engine::Json::object_t&>().reserve(16); }

    CustomEventData& Set(const std::string& key, std::string value);
    CustomEventData& Set(const std::string& key, const char* value);  // null is written as JSON null
    CustomEventData& Set(const std::string& key, std::int32_t value);
    CustomEventData& Set(const std::string& key, std::int64_t value);
    CustomEventData& Set(const std::string& key, float value);
    CustomEventData& Set(const std::string& key, std::optional<float> value);
    CustomEventData& Set(const std::string& key, CustomEventData value);

    bool Contains(std::string_view key) const { return _fields.contains(key); }
    std::size_t Size() const { return _fields.size(); }
    const engine::Json& Json() const { return _fields; }
    engine::Json&& TakeJson() && { return std::move(_fields); }

private:
    engine::Json _fields;
};

// The JSON number of a float: the double nearest to the float's shortest text.
double ShortestFloatValue(float value);
