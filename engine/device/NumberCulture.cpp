/*
 * Parses numbers written in a given culture by stripping blanks, taking the sign, and rewriting
 * the rest into the plain form that std::from_chars reads. Because from_chars ignores the C
 * locale, the result depends on the culture passed in and not on process settings. Integers and
 * decimals each have one template behind the public functions. The device culture is a single
 * shared value behind a mutex, copied out to callers.
 */
#include "engine/device/NumberCulture.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

const char* const BadFormat = "Input string was not in a correct format.";

// Guards DeviceCulture, whose strings may be replaced by one thread while another copies them.
std::mutex& CultureLock() {
    static std::mutex lock;
    return lock;
}

NumberCulture& DeviceCulture() {
    static NumberCulture culture;
    return culture;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Removes the prefix and tells whether it was there. An empty prefix must count as absent: a
// culture without a group separator would otherwise keep the digit loop in ParseReal running
// forever.
bool Take(std::string_view& text, std::string_view prefix) {
    if (prefix.empty() || !text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the C locale has no say in which words match.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A leading sign: the culture's negative sign, or "+" (also "-" when the
// culture's sign is another text, as the platform allows).
bool TakeSign(std::string_view& text, const NumberCulture& culture) {
    if (Take(text, culture.negativeSign)) return true;
    if (culture.negativeSign != "-" && Take(text, "-")) return true;
    // A plus is dropped and reads as not negative. One sign at most is taken, so "--5" leaves "-5"
    // and fails later as a bad format.
    Take(text, "+");
    return false;
}

template <class Integer>
Integer ParseInteger(std::string_view text, const NumberCulture& culture, const char* overflow) {
    text = Trim(text);
    const bool negative = TakeSign(text, culture);
    if (text.empty()) throw std::invalid_argument(BadFormat);
    // Group separators are refused for integers: "1,000" throws even where the comma is the
    // culture's separator.
    for (char c : text)
        if (!IsDigit(c)) throw std::invalid_argument(BadFormat);
    // Read as the magnitude of a negative number, so the type's minimum parses.
    std::string digits = negative ? "-" : "";
    // For 32 bits, "-2147483648" fits while 2147483648 alone would be out of range.
    digits += text;
    Integer value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) throw std::out_of_range(overflow);
    if (error != std::errc() || end != digits.data() + digits.size()) throw std::invalid_argument(BadFormat);
    return value;
}

// The number rewritten in the plain form "[-]digits[.digits][e[+-]digits]",
// or the words the platform accepts; throws on anything else.
template <class Real>
Real ParseReal(std::string_view text, const NumberCulture& culture) {
    text = Trim(text);
    const bool negative = TakeSign(text, culture);
    // Compared after the sign is taken, so "-infinity" gives negative infinity. A sign before NaN
    // is accepted and has no effect.
    if (EqualsIgnoringCase(text, "Infinity") || text == "\u221E")
        return negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
    if (EqualsIgnoringCase(text, "NaN")) return std::numeric_limits<Real>::quiet_NaN();

    std::string plain = negative ? "-" : "";
    bool digits = false;
    // Group separators are skipped wherever they stand before the decimal separator, with no check
    // of group size: "1,2,3" reads as 123 in the invariant culture.
    while (!text.empty()) {
        if (IsDigit(text.front())) {
            plain += text.front();
            text.remove_prefix(1);
            digits = true;
        } else if (!Take(text, culture.groupSeparator)) {
            break;
        }
    }
    // With "," for decimals and "." for groups, "1.234,5" has become "1234" by now and ends as
    // "1234.5".
    if (Take(text, culture.decimalSeparator)) {
        plain += '.';
        while (!text.empty() && IsDigit(text.front())) {
            plain += text.front();
            text.remove_prefix(1);
            digits = true;
        }
    }
    // One digit on either side is enough: ".5" and "5." pass, a lone "." does not.
    if (!digits) throw std::invalid_argument(BadFormat);
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        plain += 'e';
        text.remove_prefix(1);
        // The exponent takes the same signs as the number itself, rewritten to the hyphen that
        // from_chars expects.
        if (Take(text, culture.negativeSign) || (culture.negativeSign != "-" && Take(text, "-")))
            plain += '-';
        else
            Take(text, "+");
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" throw.
        if (text.empty() || !IsDigit(text.front())) throw std::invalid_argument(BadFormat);
        while (!text.empty() && IsDigit(text.front())) {
            plain += text.front();
            text.remove_prefix(1);
        }
    }
    // Whatever is left, such as a second decimal separator or a unit, makes the whole text
    // invalid.
    if (!text.empty()) throw std::invalid_argument(BadFormat);

    Real value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large becomes infinity and too small zero, as the platform rounds them.
        const bool tiny = plain.find("e-") != std::string::npos;
        const Real magnitude = tiny ? Real(0) : std::numeric_limits<Real>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc() || end != plain.data() + plain.size()) throw std::invalid_argument(BadFormat);
    return value;
}

}  // namespace

const NumberCulture& NumberCulture::Invariant() {
    static const NumberCulture invariant;
    return invariant;
}

NumberCulture NumberCulture::Device() {
    // Held until the copy for the caller is made, so a concurrent SetDevice cannot change the
    // strings halfway.
    std::lock_guard guard(CultureLock());
    return DeviceCulture();
}

void NumberCulture::SetDevice(NumberCulture culture) {
    std::lock_guard guard(CultureLock());
    DeviceCulture() = std::move(culture);
}

std::int32_t ParseInt32(std::string_view text, const NumberCulture& culture) {
    return ParseInteger<std::int32_t>(text, culture, "Value was either too large or too small for an Int32.");
}

std::int64_t ParseInt64(std::string_view text, const NumberCulture& culture) {
    return ParseInteger<std::int64_t>(text, culture, "Value was either too large or too small for an Int64.");
}

float ParseFloat(std::string_view text, const NumberCulture& culture) { return ParseReal<float>(text, culture); }

double ParseDouble(std::string_view text, const NumberCulture& culture) { return ParseReal<double>(text, culture); }

// Numbers are not accepted: "1" throws, as does empty text, and the message quotes the text
// without its surrounding blanks.
bool ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

}  // namespace engine
