// How the device writes numbers: the decimal separator, the group separator
// and the negative sign. The game reads some data with the device's culture
// and some with the invariant one (point, comma, hyphen-minus). The device
// culture is a setting, invariant by default; a test or the platform layer
// may set another. The parsers follow the platform's number rules: blanks
// around the number and a leading sign are allowed; decimals additionally
// take group separators in the integer part, a fraction, an exponent and the
// words Infinity and NaN. A parse that fails throws std::invalid_argument
// ("Input string was not in a correct format."), one out of range
// std::out_of_range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";

    static const NumberCulture& Invariant();
    // The device's culture (a copy: it may be set from another thread);
    // Invariant() until set.
    static NumberCulture Device();
    static void SetDevice(NumberCulture culture);
    static void ResetDevice() { SetDevice(Invariant()); }

    friend bool operator==(const NumberCulture&, const NumberCulture&) = default;
};

std::int32_t ParseInt32(std::string_view text, const NumberCulture& culture);
std::int64_t ParseInt64(std::string_view text, const NumberCulture& culture);
float ParseFloat(std::string_view text, const NumberCulture& culture);
double ParseDouble(std::string_view text, const NumberCulture& culture);
// "true" or "false" in any letter case, blanks around allowed.
bool ParseBool(std::string_view text);

}  // namespace engine
