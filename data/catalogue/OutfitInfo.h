// A named set of clothing pieces with their colours, kept as two "|" lists
// paired by position. Characters name their default outfit by identifier;
// the character view changes outfits by display name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/ObjectInfo.h"
#include "engine/tasks/Task.h"

class QVPaperDollApparelPartResourceCollection;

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

    // One collection per clothing id the catalogue has, in the colour paired
    // with it (white when it has none or the catalogue lacks it). A missing
    // clothing or colour is logged with this outfit's identifier.
    std::vector<std::unique_ptr<QVPaperDollApparelPartResourceCollection>> ApparelResourcesFromClothingInfos() const;

    // Loads the atlas image and atlas text of every piece into the character
    // asset cache, one after the other. Nothing in the game waits for it.
    engine::Task<void> PreloadAssets() const;

private:
    mutable std::optional<std::vector<std::string>> _clothingIdentifiers;
    mutable std::optional<std::vector<std::string>> _clothingColorIdentifiers;
};
