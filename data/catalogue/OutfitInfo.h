// A named set of clothing pieces with their colours, kept as two "|" lists
// paired by position. Characters name their default outfit by identifier;
// the character view changes outfits by display name.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/ObjectInfo.h"

class OutfitInfo : public ObjectInfo {
public:
    using Text = std::optional<std::string>;
    // (clothing id, colour id); an empty colour id means no colour.
    using ClothingPair = std::pair<std::string, std::string>;

    Text identifier;
    Text displayName;
    Text clothingIdentifiers;
    Text clothingColorIdentifiers;

    OutfitInfo() = default;

    const Text& Identifier() const { return identifier; }
    const Text& DisplayName() const { return displayName; }

    // Split at every "|", nothing dropped: empty text is one empty id. Worked
    // out on the first call; the fields never change after loading.
    const std::vector<std::string>& ClothingIdentifiers() const;
    const std::vector<std::string>& ClothingColorIdentifiers() const;

    // One pair per clothing id, in order.
    std::vector<ClothingPair> clothes() const;

private:
    mutable std::optional<std::vector<std::string>> _clothingIdentifiers;
    mutable std::optional<std::vector<std::string>> _clothingColorIdentifiers;
};
