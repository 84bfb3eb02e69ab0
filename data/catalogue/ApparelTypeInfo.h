// A kind of apparel (a shirt, a hair style, the eyes): which body parts its
// pieces draw on, and its place in the drawing order.
#pragma once

#include "data/catalogue/ObjectInfo.h"
#include "data/catalogue/detail/RecordText.h"

class ApparelTypeInfo : public ObjectInfo {
public:
    using Text = catalogue_detail::Text;

    Text identifier;
    Text name;
    int zOrder = 0;
    Text bodyParts;  // "|" list of BodyPartInfo identifiers
    int consideredApparel = 0;

    const Text& Identifier() const { return identifier; }
    const Text& Name() const { return name; }
    int ZOrder() const { return zOrder; }
    // Worked out on the first call; an empty field is one empty identifier.
    const std::vector<std::string>& BodyParts() const;
    bool ConsideredApparel() const { return consideredApparel != 0; }

private:
    mutable std::optional<std::vector<std::string>> _bodyParts;
};
