/*
 * Checks how text is parsed into integers, decimals and booleans under a given culture, which
 * supplies the decimal separator, group separator and negative sign. Malformed text must throw
 * invalid_argument, while an integer that is well formed but too large must throw out_of_range.
 * The device culture is shared static state, so the test that changes it also resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/device/NumberCulture.h"

namespace {

engine::NumberCulture Culture(const char* decimal, const char* group, const char* negative) {
    engine::NumberCulture culture;
    culture.decimalSeparator = decimal;
    culture.groupSeparator = group;
    culture.negativeSign = negative;
    return culture;
}

TEST(NumberCulture, TheDeviceCultureIsInvariantUntilSet) {
    EXPECT_EQ(engine::NumberCulture::Device(), engine::NumberCulture::Invariant());
    engine::NumberCulture::SetDevice(Culture(",", ".", "-"));
    EXPECT_EQ(engine::NumberCulture::Device().decimalSeparator, ",");
    engine::NumberCulture::ResetDevice();
    EXPECT_EQ(engine::NumberCulture::Device(), engine::NumberCulture::Invariant());
}

// Integers take no group separators, even the culture's own: "1,000" is refused under the
// invariant culture. Blanks may surround the number but not split the sign from its digits.
TEST(NumberCulture, IntegersTakeBlanksAndASignOnly) {
    const auto& invariant = engine::NumberCulture::Invariant();
    EXPECT_EQ(engine::ParseInt32(" -42 ", invariant), -42);
    EXPECT_EQ(engine::ParseInt32("+7", invariant), 7);
    // The lowest 32-bit value must parse although its magnitude, 2147483648, does not fit as a
    // positive number.
    EXPECT_EQ(engine::ParseInt32("-2147483648", invariant), -2147483648);
    EXPECT_EQ(engine::ParseInt64("9000000000", invariant), 9000000000);
    // A culture's own negative sign (here U+2212) is taken as well as the hyphen.
    EXPECT_EQ(engine::ParseInt32("\u22125", Culture(",", " ", "\u2212")), -5);
    for (const char* bad : {"", " ", "1,000", "1.0", "12a", "--1", "- 1", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(engine::ParseInt32(bad, invariant), std::invalid_argument);
    }
    // One above the largest value of each width.
    EXPECT_THROW(engine::ParseInt32("2147483648", invariant), std::out_of_range);
    EXPECT_THROW(engine::ParseInt64("9223372036854775808", invariant), std::out_of_range);
}

TEST(NumberCulture, DecimalsUseTheCulturesSeparators) {
    const auto& invariant = engine::NumberCulture::Invariant();
    const auto comma = Culture(",", ".", "-");
    // The culture is held by reference, so the cultures named in the table must outlive it.
    const struct {
        const char* text;
        const engine::NumberCulture& culture;
        double expected;
    } cases[] = {
        {"1.5", invariant, 1.5},        {"-1,234.5", invariant, -1234.5},
        {" .5e2 ", invariant, 50.0},    {"1,5", comma, 1.5},
        {"1.234,5", comma, 1234.5},     {"2E-3", invariant, 0.002},
        {"1e400", invariant, INFINITY}, {"-Infinity", invariant, -INFINITY},
    };
    // Unlike the integers, a decimal that is too large does not throw: "1e400" becomes infinity.
    // Exact comparison is intended and works for infinities as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::ParseDouble(c.text, c.culture), c.expected);
    }
    // NaN is unequal to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(engine::ParseDouble("NaN", invariant)));
    EXPECT_FLOAT_EQ(engine::ParseFloat("0.1", invariant), 0.1f);
    // Here the comma is the decimal mark and a blank the group mark, so the point in "1.5" has no
    // meaning and "1,5,5" has two decimal marks.
    const auto spaced = Culture(",", " ", "-");
    for (const char* bad : {"1.5", "", "e5", "1e", ".", "1,5,5", "1.5x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(engine::ParseDouble(bad, spaced), std::invalid_argument);
    }
}

TEST(NumberCulture, BooleansAreTheTwoWordsInAnyCase) {
    EXPECT_TRUE(engine::ParseBool(" True "));
    EXPECT_TRUE(engine::ParseBool("TRUE"));
    EXPECT_FALSE(engine::ParseBool("false"));
    // Blanks are accepted around the word but not inside it, and numbers do not stand in for
    // booleans.
    for (const char* bad : {"", "1", "yes", "tru e"})
        EXPECT_THROW(engine::ParseBool(bad), std::invalid_argument) << bad;
}

}  // namespace
