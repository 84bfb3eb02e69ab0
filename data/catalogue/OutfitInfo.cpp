/*
 * Turns an outfit's two "|" lists into clothing and colour pairs, drawable apparel resources and
 * loaded atlas files. Both lists are split on demand and kept in the outfit, then walked by
 * position. Building resources looks the ids up in the shared ObjectInfoManager, so the catalogue
 * must be filled first. PreloadAssets builds the same resources just to learn their atlas file
 * names.
 */
#include "data/catalogue/OutfitInfo.h"

#include "characters/MarquillUtils.h"
#include "characters/assets/ResourceManager.h"
#include "characters/resources/QVPaperDollResourceCollection.h"
#include "data/catalogue/ObjectInfoManager.h"
#include "data/catalogue/detail/RecordText.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

const std::vector<std::string>& OutfitInfo::ClothingIdentifiers() const {
    // The optional tells "not split yet" from a finished split. Later calls return the same
    // vector, so a change to the text field after the first call would go unseen.
    if (!_clothingIdentifiers) _clothingIdentifiers = catalogue_detail::SplitKeepingEmpty(clothingIdentifiers);
    return *_clothingIdentifiers;
}

const std::vector<std::string>& OutfitInfo::ClothingColorIdentifiers() const {
    if (!_clothingColorIdentifiers)
        _clothingColorIdentifiers = catalogue_detail::SplitKeepingEmpty(clothingColorIdentifiers);
    return *_clothingColorIdentifiers;
}

std::vector<OutfitInfo::ClothingPair> OutfitInfo::clothes() const {
    const auto& clothing = ClothingIdentifiers();
    const auto& colours = ClothingColorIdentifiers();
    // Clothing "a|b|c" with colours "x|y" gives (a, x), (b, y) and (c, empty). Surplus colours are
    // ignored.
    std::vector<ClothingPair> pairs;
    pairs.reserve(clothing.size());
    for (std::size_t i = 0; i < clothing.size(); ++i) {
        // A colour list shorter than the clothing list leaves the rest uncoloured
        // rather than reading past its end.
        pairs.emplace_back(clothing[i], i < colours.size() ? colours[i] : std::string());
    }
    return pairs;
}

std::vector<std::unique_ptr<QVPaperDollApparelPartResourceCollection>> OutfitInfo::ApparelResourcesFromClothingInfos()
    const {
    const ObjectInfoManager& catalogue = ObjectInfoManager::Instance();
    const std::string& outfitId = catalogue_detail::OrEmpty(identifier);
    const auto& clothing = ClothingIdentifiers();
    const auto& colours = ClothingColorIdentifiers();
    std::vector<std::unique_ptr<QVPaperDollApparelPartResourceCollection>> collections;
    // Absent clothing text still splits into one empty id, so the loop then runs once and looks up
    // the empty string.
    for (std::size_t i = 0; i < clothing.size(); ++i) {
        const auto piece = catalogue.ClothingInfos().find(clothing[i]);
        if (piece == catalogue.ClothingInfos().end()) {
            engine::Log::Error("Missing clothing info {0} in outfit {1}.", clothing[i], outfitId);
            // A skipped piece leaves no gap, so positions in the result can differ from those in
            // the clothing list.
            continue;
        }
        std::shared_ptr<ColorInfo> colour = ColorInfo::White();
        // A colour list shorter than the clothing list leaves the rest white.
        const std::string& colourId = i < colours.size() ? colours[i] : std::string();
        if (!colourId.empty()) {
            if (auto found = catalogue.ClothingColorInfos().find(colourId);
                found != catalogue.ClothingColorInfos().end())
                colour = found->second;
            else
                engine::Log::Error("Missing clothing color info {0} in outfit {1}. Setting default color.", colourId,
                                   outfitId);
        }
        collections.push_back(piece->second->CreateApparelResource(std::move(colour)));
    }
    return collections;
}

engine::Task<void> OutfitInfo::PreloadAssets() const {
    // Held in the coroutine's own frame, so the collections outlive the waits in the loop.
    const auto collections = ApparelResourcesFromClothingInfos();
    ResourceManager& cache = ResourceManager::Instance();
    for (const auto& collection : collections) {
        const std::string atlasFile = collection->AtlasDescriptor()->AtlasFilename();
        // Image and text share one cache name, the file name without its extension: dress_hd.webp
        // gives dress_hd, and its text is dress_hd.plist.
        const std::string name = MarquillUtils::StringByDeletingPathExtension(atlasFile);
        co_await cache.LoadSpineTexture(name, ResourceManager::AssetAddressForSpineAssetFile(atlasFile));
        co_await cache.LoadSpineTextAsset(name, ResourceManager::AssetAddressForSpineAssetFile(name + ".plist"));
    }
}

// The quoted names are the keys the story-bundle reader matches, so renaming a member must not
// change them.
ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<OutfitInfo, ObjectInfo>("OutfitInfo")
        .Field("identifier", &OutfitInfo::identifier)
        .Field("displayName", &OutfitInfo::displayName)
        .Field("clothingIdentifiers", &OutfitInfo::clothingIdentifiers)
        .Field("clothingColorIdentifiers", &OutfitInfo::clothingColorIdentifiers);
}
