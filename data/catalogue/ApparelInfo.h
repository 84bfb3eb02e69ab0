// One piece of apparel in one atlas: a clothing piece, a face feature or a
// hair style. Its apparel type says which body parts it draws on; the record
// names its atlas files by the same rule as a body and is the atlas
// descriptor of the collection it makes. The seven kinds add nothing; they
// only say which dictionary a piece belongs to.
#pragma once

#include <memory>

#include "data/catalogue/AtlasFileNames.h"
#include "data/catalogue/ColorInfo.h"
#include "data/catalogue/ObjectInfo.h"
#include "data/catalogue/detail/RecordText.h"

class QVPaperDollApparelPartResourceCollection;

class ApparelInfo : public ObjectInfo, public AtlasFileNames<ApparelInfo> {
public:
    using Text = catalogue_detail::Text;

    Text identifier;
    Text imageFormat;
    Text apparelType;  // an ApparelTypeInfo identifier
    Text apparelName;
    Text assetName;
    Text assetNameWebp;
    Text trimmedAssetName;
    Text trimmedAssetNameWebp;
    Text supportedColors;  // "|" list of colour identifiers

    const Text& Identifier() const { return identifier; }
    const Text& ApparelType() const { return apparelType; }
    const Text& ApparelName() const { return apparelName; }
    // Worked out on the first call; an empty field gives no identifiers.
    const std::vector<std::string>& SupportedColors() const;

    std::vector<std::string> RequiredFiles() const override { return Names().RequiredFiles(); }

    // This piece in a colour (none: the synthetic white). Throws
    // std::out_of_range when the catalogue lacks its apparel type; a body
    // part of the type that the catalogue lacks is logged and left out.
    std::unique_ptr<QVPaperDollApparelPartResourceCollection> CreateApparelResource(
        std::shared_ptr<ColorInfo> colorInfo) const;

private:
    mutable std::optional<std::vector<std::string>> _supportedColors;
};

class ClothingInfo : public ApparelInfo {};
class EyebrowsInfo : public ApparelInfo {};
class FaceInfo : public ApparelInfo {};
class FaceEyesInfo : public ApparelInfo {};
class FaceMouthInfo : public ApparelInfo {};
class HairInfo : public ApparelInfo {};
class NoseInfo : public ApparelInfo {};
