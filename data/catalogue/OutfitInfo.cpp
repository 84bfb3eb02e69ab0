#include "data/catalogue/OutfitInfo.h"

#include <string_view>

#include "engine/types/TypeRegistry.h"

namespace {

std::vector<std::string> SplitAtBars(const std::optional<std::string>& text) {
    std::vector<std::string> parts;
    const std::string_view all = text ? std::string_view(*text) : std::string_view();
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = all.find('|', start);
        parts.emplace_back(all.substr(start, bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
    }
}

}  // namespace

const std::vector<std::string>& OutfitInfo::ClothingIdentifiers() const {
    if (!_clothingIdentifiers) _clothingIdentifiers = SplitAtBars(clothingIdentifiers);
    return *_clothingIdentifiers;
}

const std::vector<std::string>& OutfitInfo::ClothingColorIdentifiers() const {
    if (!_clothingColorIdentifiers) _clothingColorIdentifiers = SplitAtBars(clothingColorIdentifiers);
    return *_clothingColorIdentifiers;
}

std::vector<OutfitInfo::ClothingPair> OutfitInfo::clothes() const {
    const auto& clothing = ClothingIdentifiers();
    const auto& colours = ClothingColorIdentifiers();
    std::vector<ClothingPair> pairs;
    pairs.reserve(clothing.size());
    for (std::size_t i = 0; i < clothing.size(); ++i) {
        // A colour list shorter than the clothing list leaves the rest uncoloured
        // rather than reading past its end.
        pairs.emplace_back(clothing[i], i < colours.size() ? colours[i] : std::string());
    }
    return pairs;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<OutfitInfo, ObjectInfo>("OutfitInfo")
        .Field("identifier", &OutfitInfo::identifier)
        .Field("displayName", &OutfitInfo::displayName)
        .Field("clothingIdentifiers", &OutfitInfo::clothingIdentifiers)
        .Field("clothingColorIdentifiers", &OutfitInfo::clothingColorIdentifiers);
}
