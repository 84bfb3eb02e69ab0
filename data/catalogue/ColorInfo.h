// A colour, or a colour scheme for recolouring a grey atlas: one tint, or a
// base colour with shadow and highlight bands. The colour kinds of the
// catalogue (body, hair, clothing...) are ColorInfos that add nothing.
// Colour text that is empty or does not parse is drawn white, silently.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "characters/shaders/PhotoshopInputLevelsData.h"
#include "data/catalogue/ObjectInfo.h"
#include "engine/core/Math.h"

class ColorInfo : public ObjectInfo {
public:
    using Text = std::optional<std::string>;

    // The identifier of the synthetic white that stands in for a missing colour.
    static constexpr std::string_view WhiteColorIdentifier = "white_artificial";

    Text identifier;
    Text displayName;
    Text colorValue;
    bool isComplexColor = false;
    Text baseColorValue;
    Text highlightColorValue;
    int highlightColorMax = 0;
    int highlightColorMin = 0;
    float highlightColorGamma = 0.0f;
    Text shadowColorValue;
    int shadowColorMax = 0;
    int shadowColorMin = 0;
    float shadowColorGamma = 0.0f;

    ColorInfo() = default;

    const Text& Identifier() const { return identifier; }
    bool IsComplexColor() const { return isComplexColor; }
    const Text& BaseColorValue() const { return baseColorValue; }
    const Text& HighlightColorValue() const { return highlightColorValue; }
    int HighlightColorMax() const { return highlightColorMax; }
    int HighlightColorMin() const { return highlightColorMin; }
    float HighlightColorGamma() const { return highlightColorGamma; }
    const Text& ShadowColorValue() const { return shadowColorValue; }
    int ShadowColorMax() const { return shadowColorMax; }
    int ShadowColorMin() const { return shadowColorMin; }
    float ShadowColorGamma() const { return shadowColorGamma; }

    engine::Color ColorCode() const { return ColorFromString(colorValue); }
    engine::Color BaseColor() const { return ColorFromString(baseColorValue); }
    engine::Color ShadowColor() const { return ColorFromString(shadowColorValue); }
    engine::Color HighlightColor() const { return ColorFromString(highlightColorValue); }
    bool UseExtendedColors() const { return isComplexColor; }

    // The input levels of the shadow and highlight bands; the int fields are
    // narrowed to their low 8 bits, as the shader takes them.
    CustomShaders::PhotoshopInputLevelsData ShadowLevels() const;
    CustomShaders::PhotoshopInputLevelsData HighlightLevels() const;

    // HTML colour text: "#" and 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB,
    // RRGGBBAA). Anything else, absent text included, is opaque white.
    static engine::Color ColorFromString(const Text& str);

    // A new plain white record each call, so no caller can change another's.
    static std::unique_ptr<ColorInfo> White();
};
