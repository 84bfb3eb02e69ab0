// One part of the skeleton that bodies and apparel draw onto (an arm, a
// foot). Part resources are keyed by its name; its file-name scheme, less
// its first two characters, is the suffix of the part's image in an atlas.
#pragma once

#include <string_view>

#include "data/catalogue/ObjectInfo.h"
#include "data/catalogue/detail/RecordText.h"

class BodyPartInfo : public ObjectInfo {
public:
    using Text = catalogue_detail::Text;

    Text identifier;
    Text name;  // unique over the table
    Text filenameScheme;
    int requiresApparel = 0;
    Text bodyPartsDisconnect;  // "|" list of parts hidden while this one is drawn

    const Text& Identifier() const { return identifier; }
    const Text& Name() const { return name; }
    const Text& FilenameScheme() const { return filenameScheme; }
    bool RequiresApparel() const { return requiresApparel != 0; }
    // Worked out on the first call; an empty field gives no names.
    const std::vector<std::string>& BodyPartsDisconnect() const;

    // `baseStr` followed by the scheme without its first two characters. A
    // scheme shorter than two characters adds nothing rather than failing.
    std::string ResourceFilename(std::string_view baseStr) const;

private:
    mutable std::optional<std::vector<std::string>> _bodyPartsDisconnect;
};
