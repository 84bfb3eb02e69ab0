#include "engine/json/Json.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

// Invalid UTF-8 in a string is replaced rather than thrown: a dump is used for
// saving and logging, where losing a byte beats losing the file.
std::string DumpCompact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DumpIndented(const Json& json) { return json.dump(4, ' ', false, Json::error_handler_t::replace); }

namespace {

// The length of the well-formed UTF-8 sequence at `at` (a byte of 0x80 or
// more), or 0: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

// What quoting a byte takes: 0 nothing (it goes out as it is), 1 an escape of
// one letter, 5 a "u00" escape with two hexadecimal digits; bytes of 0x80
// and more start a sequence that is checked and copied as it is.
constexpr unsigned char kMultiByte = 0xFF;
constexpr auto kGrowth = [] {
    std::array<unsigned char, 256> growth{};
    for (int c = 0; c < 0x20; ++c) growth[c] = 5;
    for (const char c : {'"', '\\', '\b', '\t', '\n', '\f', '\r'}) growth[static_cast<unsigned char>(c)] = 1;
    for (int c = 0x80; c < 0x100; ++c) growth[c] = kMultiByte;
    return growth;
}();

// How many of the eight bytes at `at` go out as they are before the first
// that needs a look of its own (a control character, quote, backslash or
// byte of 0x80 and more); 8 when none does. The word tests may flag bytes
// above a real hit, never below one, so the lowest flag is exact.
std::size_t PlainPrefix(const unsigned char* at) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const auto zeroBytes = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
    const std::uint64_t below0x20 = (word - ones * 0x20) & ~word & highs;
    const std::uint64_t flags =
        (word & highs) | below0x20 | zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\'));
    if (flags == 0) return 8;
    // The first byte in memory is the lowest on a little-endian machine.
    if constexpr (std::endian::native == std::endian::big) return static_cast<std::size_t>(std::countl_zero(flags)) / 8;
    return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

}  // namespace

std::optional<std::size_t> JsonTooDeepAt(std::string_view text, int limit) {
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
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

void AppendQuoted(std::string& out, std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // A first walk sizes the result exactly (and checks the UTF-8), so the
    // second writes into room made once, eight plain bytes at a time.
    std::size_t quoted = size + 2;
    for (std::size_t i = 0; i < size;) {
        if (i + 8 <= size) {
            const std::size_t plain = PlainPrefix(bytes + i);
            i += plain;
            if (plain == 8) continue;
        }
        const unsigned char growth = kGrowth[bytes[i]];
        if (growth != kMultiByte) {
            quoted += growth;
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // Broken UTF-8 is rare: the library's own replacement rules decide.
            out += DumpCompact(Json(std::string(text)));
            return;
        }
        i += length;
    }
    const std::size_t start = out.size();
    // A little room past the text for what the caller writes after it.
    if (out.capacity() < start + quoted + 16) out.reserve(start + quoted + 16);
    out.resize(start + quoted);
    char* to = out.data() + start;
    *to++ = '"';
    for (std::size_t i = 0; i < size;) {
        if (i + 8 <= size) {
            // The rest of the text and the closing quote fit after `to`.
            std::memcpy(to, bytes + i, 8);
            const std::size_t plain = PlainPrefix(bytes + i);
            to += plain;
            i += plain;
            if (plain == 8) continue;
        }
        const unsigned char c = bytes[i];
        const unsigned char growth = kGrowth[c];
        if (growth == 0 || growth == kMultiByte) {  // the sequences were checked above
            *to++ = static_cast<char>(c);
            ++i;
            continue;
        }
        *to++ = '\\';
        switch (c) {
            case '"':
                *to++ = '"';
                break;
            case '\\':
                *to++ = '\\';
                break;
            case '\b':
                *to++ = 'b';
                break;
            case '\t':
                *to++ = 't';
                break;
            case '\n':
                *to++ = 'n';
                break;
            case '\f':
                *to++ = 'f';
                break;
            case '\r':
                *to++ = 'r';
                break;
            default: {
                static constexpr char digits[] = "0123456789abcdef";
                *to++ = 'u';
                *to++ = '0';
                *to++ = '0';
                *to++ = digits[c >> 4];
                *to++ = digits[c & 15];
            }
        }
        ++i;
    }
    *to = '"';
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (const auto at = JsonTooDeepAt(text, kMaxJsonDepth)) {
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
