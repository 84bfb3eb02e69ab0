// One body drawing, the base layer of a character, in one atlas. Its
// skeleton kind picks the skeleton and the animation names; its atlas files
// follow the same rule as apparel, and it is the atlas descriptor of the
// body collection it makes.
#pragma once

#include <memory>

#include "data/catalogue/AtlasFileNames.h"
#include "data/catalogue/ColorInfo.h"
#include "data/catalogue/ObjectInfo.h"
#include "data/catalogue/detail/RecordText.h"

class QVPaperDollBodyPartResourceCollection;

class BodyInfo : public ObjectInfo, public AtlasFileNames<BodyInfo> {
public:
    using Text = catalogue_detail::Text;

    Text identifier;
    Text bodyType;  // the skeleton kind
    Text imageFormat;
    Text trimmedAssetName;
    Text trimmedAssetNameWebp;
    Text assetNameWebp;
    Text assetName;

    const Text& Identifier() const { return identifier; }
    const Text& BodyType() const { return bodyType; }

    std::vector<std::string> RequiredFiles() const override { return Names().RequiredFiles(); }

    // The body in a colour (none: the synthetic white), with one part for
    // every body part of the catalogue, in catalogue order. Two body parts of
    // one name throw std::invalid_argument.
    std::unique_ptr<QVPaperDollBodyPartResourceCollection> CreateBodyResourceWithColorInfo(
        std::shared_ptr<ColorInfo> colorInfo) const;
};
