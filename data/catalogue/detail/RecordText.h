// Helpers the catalogue records share: their text type, the two rules for
// "|" lists, and the one file-name rule of body and apparel atlases.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "characters/resources/QVPaperDollAtlasDescriptor.h"

namespace catalogue_detail {

using Text = std::optional<std::string>;

inline bool IsEmpty(const Text& text) { return !text || text->empty(); }
inline const std::string& OrEmpty(const Text& text) {
    static const std::string empty;
    return text ? *text : empty;
}

// Cut at every "|", nothing trimmed or dropped; empty text is one empty element.
std::vector<std::string> SplitKeepingEmpty(const Text& text);
// The same, except that empty or absent text gives no elements.
std::vector<std::string> SplitOrNone(const Text& text);

// The four atlas base names of a body or apparel record. Whether any WebP
// name is set picks the family for all of them, then the trimmed name wins
// over the full one when it is not empty.
struct AtlasNames {
    const Text& trimmedAssetName;
    const Text& trimmedAssetNameWebp;
    const Text& assetNameWebp;
    const Text& assetName;

    bool IsWebP() const { return !IsEmpty(trimmedAssetNameWebp) || !IsEmpty(assetNameWebp); }
    const std::string& TrimmedAssetName() const { return OrEmpty(IsWebP() ? trimmedAssetNameWebp : trimmedAssetName); }
    const std::string& AssetName() const { return OrEmpty(IsWebP() ? assetNameWebp : assetName); }
    const std::string& GetAssetName() const { return TrimmedAssetName().empty() ? AssetName() : TrimmedAssetName(); }
    std::string GetProperAssetName() const;
    std::string AtlasFilename() const { return GetProperAssetName() + (IsWebP() ? ".webp" : ".png"); }
    std::string AtlasPlistFilename() const { return GetProperAssetName() + ".plist"; }
    std::vector<std::string> RequiredFiles() const { return {GetProperAssetName() + ".zip"}; }
};

}  // namespace catalogue_detail
