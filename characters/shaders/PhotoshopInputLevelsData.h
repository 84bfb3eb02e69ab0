// The input levels of one band of a recolouring shader: the darkest and the
// lightest input level and the gamma between them, as an image editor's
// levels dialog gives them. Colour records make these for their shadow and
// highlight bands; the shader programs read them.
#pragma once

#include <cstdint>

namespace CustomShaders {

struct PhotoshopInputLevelsData {
    std::uint8_t minColor = 0;
    float gamma = 0.0f;
    std::uint8_t maxColor = 0;

    PhotoshopInputLevelsData() = default;
    PhotoshopInputLevelsData(std::uint8_t minimum, float gammaValue, std::uint8_t maximum)
        : minColor(minimum), gamma(gammaValue), maxColor(maximum) {}

    friend bool operator==(const PhotoshopInputLevelsData&, const PhotoshopInputLevelsData&) = default;
};

}  // namespace CustomShaders
