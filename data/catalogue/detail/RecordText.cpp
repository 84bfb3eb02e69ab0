/*
 * Splits "|" lists and picks the atlas base name, adding "_hd" when retina dolls are in use.
 */
#include "data/catalogue/detail/RecordText.h"

#include <string_view>

#include "characters/MarquillUtils.h"
#include "data/csv/detail/CsvSplit.h"

namespace catalogue_detail {

std::vector<std::string> SplitKeepingEmpty(const Text& text) {
    // Absent text is split as empty text, so the result still has one element.
    return csv_detail::SplitAtBars(text ? std::string_view(*text) : std::string_view());
}

std::vector<std::string> SplitOrNone(const Text& text) {
    if (IsEmpty(text)) return {};
    return SplitKeepingEmpty(text);
}

std::string AtlasNames::GetProperAssetName() const {
    return MarquillUtils::UseRetinaDolls() ? GetAssetName() + "_hd" : GetAssetName();
}

}  // namespace catalogue_detail
