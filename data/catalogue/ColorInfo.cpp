#include "data/catalogue/ColorInfo.h"

#include <array>
#include <optional>

#include "engine/types/TypeRegistry.h"

namespace {

// An empty result marks a character that is not a hex digit, since 0 is itself a valid value.
std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

engine::Color ColorInfo::ColorFromString(const Text& str) {
    const engine::Color white{};
    if (!str || str->size() < 2 || (*str)[0] != '#') return white;
    const std::string_view digits = std::string_view(*str).substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return white;

    // One digit per channel in the short forms (F means FF), two in the long ones.
    const std::size_t width = n <= 4 ? 1 : 2;
    // Alpha starts at 1, so the three and six digit forms, which never reach the fourth channel,
    // come out opaque.
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t channel = 0; channel * width < n; ++channel) {
        int value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const auto digit = HexDigit(digits[channel * width + k]);
            // One bad digit discards the channels already read: "#12345G" is white, not a partial
            // colour.
            if (!digit) return white;
            value = value * 16 + *digit;
        }
        // Multiplying by 17 repeats the hex digit: 8 becomes 136, which is 0x88, and F becomes
        // 255.
        if (width == 1) value *= 17;
        // "#FF8000" gives 255, 128 and 0, so the channels are 1.0, about 0.502 and 0.0.
        channels[channel] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// The casts wrap rather than clamp: a maximum of 300 would reach the shader as 44.
CustomShaders::PhotoshopInputLevelsData ColorInfo::ShadowLevels() const {
    return {static_cast<std::uint8_t>(shadowColorMin), shadowColorGamma, static_cast<std::uint8_t>(shadowColorMax)};
}

CustomShaders::PhotoshopInputLevelsData ColorInfo::HighlightLevels() const {
    return {static_cast<std::uint8_t>(highlightColorMin), highlightColorGamma,
            static_cast<std::uint8_t>(highlightColorMax)};
}

// Fills only what a single tint needs; the base, shadow and highlight texts stay absent.
std::unique_ptr<ColorInfo> ColorInfo::White() {
    auto white = std::make_unique<ColorInfo>();
    white->identifier = std::string(WhiteColorIdentifier);
    white->displayName = std::string(WhiteColorIdentifier);
    // No "#": the colour comes out white through the parser's fall-back.
    white->colorValue = "FFFFFF";
    white->isComplexColor = false;
    return white;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<ColorInfo, ObjectInfo>("ColorInfo")
        .Field("identifier", &ColorInfo::identifier)
        .Field("displayName", &ColorInfo::displayName)
        .Field("colorValue", &ColorInfo::colorValue)
        .Field("isComplexColor", &ColorInfo::isComplexColor)
        .Field("baseColorValue", &ColorInfo::baseColorValue)
        .Field("highlightColorValue", &ColorInfo::highlightColorValue)
        .Field("highlightColorMax", &ColorInfo::highlightColorMax)
        .Field("highlightColorMin", &ColorInfo::highlightColorMin)
        .Field("highlightColorGamma", &ColorInfo::highlightColorGamma)
        .Field("shadowColorValue", &ColorInfo::shadowColorValue)
        .Field("shadowColorMax", &ColorInfo::shadowColorMax)
        .Field("shadowColorMin", &ColorInfo::shadowColorMin)
        .Field("shadowColorGamma", &ColorInfo::shadowColorGamma);
}
