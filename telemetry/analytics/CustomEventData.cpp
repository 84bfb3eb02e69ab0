/*
 * Keeps a record's fields in one JSON object, filled through Set overloads that return the record
 * for chaining. Floats pass through ShortestFloatValue, so widening to double adds no digits the
 * float never showed.
 */
#include "telemetry/analytics/CustomEventData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

double ShortestFloatValue(float value) {
    // NaN and the infinities have no shortest decimal text, so they are widened as they are.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[64];
    // One byte is held back for the terminator that strtod needs. 0.1f becomes "0.1" and then the
    // double 0.1.
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

CustomEventData& CustomEventData::Set(const std::string& key, std::string value) {
    _fields[key] = std::move(value);
    return *this;
}

CustomEventData& CustomEventData::Set(const std::string& key, const char* value) {
    if (value == nullptr) {
        _fields[key] = nullptr;
    } else {
        _fields[key] = std::string(value);
    }
    return *this;
}

CustomEventData& CustomEventData::Set(const std::string& key, std::int32_t value) {
    _fields[key] = value;
    return *this;
}

CustomEventData& CustomEventData::Set(const std::string& key, std::int64_t value) {
    _fields[key] = value;
    return *this;
}

CustomEventData& CustomEventData::Set(const std::string& key, float value) {
    _fields[key] = ShortestFloatValue(value);
    return *this;
}

CustomEventData& CustomEventData::Set(const std::string& key, std::optional<float> value) {
    if (value) {
        _fields[key] = ShortestFloatValue(*value);
    } else {
        _fields[key] = nullptr;
    }
    return *this;
}

CustomEventData& CustomEventData::Set(const std::string& key, CustomEventData value) {
    // Moves the nested record's JSON object in whole, under the one key.
    _fields[key] = std::move(value).TakeJson();
    return *this;
}
