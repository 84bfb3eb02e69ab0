#include "data/catalogue/detail/RecordText.h"

#include <string_view>

#include "characters/MarquillUtils.h"

namespace catalogue_detail {

std::vector<std::string> SplitKeepingEmpty(const Text& text) {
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

std::vector<std::string> SplitOrNone(const Text& text) {
    if (IsEmpty(text)) return {};
    return SplitKeepingEmpty(text);
}

std::string AtlasNames::GetProperAssetName() const {
    return MarquillUtils::UseRetinaDolls() ? GetAssetName() + "_hd" : GetAssetName();
}

}  // namespace catalogue_detail
