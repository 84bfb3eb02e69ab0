/*
 * Turns an apparel record into a drawable collection. The record's apparel type is looked up in
 * the catalogue, the body parts listed by that type each become a part resource, and the parts are
 * handed over with the colour and the type's drawing order. The catalogue must be filled before a
 * resource is asked for, because both lookups go through it. The registration at the end ties
 * field names to members so that records can be filled by name.
 */
#include "data/catalogue/ApparelInfo.h"

#include "characters/resources/QVPaperDollResourceCollection.h"
#include "data/catalogue/ObjectInfoManager.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

// The split list is kept for the record's lifetime, so supportedColors must be filled before the
// first call; a later change to it is not seen.
const std::vector<std::string>& ApparelInfo::SupportedColors() const {
    if (!_supportedColors) _supportedColors = catalogue_detail::SplitOrNone(supportedColors);
    return *_supportedColors;
}

std::unique_ptr<QVPaperDollApparelPartResourceCollection> ApparelInfo::CreateApparelResource(
    std::shared_ptr<ColorInfo> colorInfo) const {
    if (!colorInfo) colorInfo = ColorInfo::White();
    const ObjectInfoManager& catalogue = ObjectInfoManager::Instance();
    const auto& typeKey = catalogue_detail::OrEmpty(apparelType);
    const auto type = catalogue.ApparelTypeInfos().find(typeKey);
    // Without its type a piece has neither parts nor a drawing order, so this ends the call, while
    // a single missing part below is only skipped.
    if (type == catalogue.ApparelTypeInfos().end())
        throw std::out_of_range("The apparel type " + typeKey + " of apparel " + catalogue_detail::OrEmpty(identifier) +
                                " is not in ObjectInfoManager");
    const ApparelTypeInfo& apparelTypeInfo = *type->second;

    QVPaperDollResourceCollection::Resources resources;
    for (const std::string& partId : apparelTypeInfo.BodyParts()) {
        const auto part = catalogue.BodyPartInfos().find(partId);
        if (part == catalogue.BodyPartInfos().end()) {
            engine::Log::Error("Missing body part {0}", partId);
            continue;
        }
        const std::string& partName = catalogue_detail::OrEmpty(part->second->name);
        auto resource =
            QvPaperDollApparelQvPaperDollPartResource::Create(partName, part->second->ResourceFilename(GetAssetName()));
        // Parts are keyed by name, not identifier, so a repeated identifier and two identifiers
        // sharing a name both end here. Without the check try_emplace would quietly keep only the
        // first.
        if (!resources.try_emplace(partName, std::move(resource)).second)
            throw std::invalid_argument("The apparel type " + typeKey + " names the body part " + partName + " twice");
    }

    // NOTE: the catalogue owns this record for the whole run; the collection
    // shares it as its atlas descriptor.
    auto self = std::shared_ptr<const QVPaperDollAtlasDescriptor>(shared_from_this(), this);
    // The descriptor pointer shares the record's ownership but points at its descriptor base. This
    // needs a record already held by a shared pointer; otherwise shared_from_this throws.
    auto collection = QVPaperDollApparelPartResourceCollection::Create(
        std::move(resources), std::move(self), catalogue_detail::OrEmpty(identifier), apparelTypeInfo.ZOrder(),
        apparelTypeInfo.ConsideredApparel(), std::move(colorInfo));
    collection->MaxMipMappingLevel = 1;
    // The collection carries the type's name, not the identifier used for the lookup above.
    collection->ApparelType = catalogue_detail::OrEmpty(apparelTypeInfo.name);
    return collection;
}

namespace {

// Names ApparelInfo as the base and lists no fields, since the kinds declare none.
template <class Kind>
void RegisterApparelKind(const char* name) {
    engine::RegisterRecord<Kind, ApparelInfo>(name);
}

}  // namespace

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<ApparelInfo, ObjectInfo>("ApparelInfo")
        .Field("identifier", &ApparelInfo::identifier)
        .Field("imageFormat", &ApparelInfo::imageFormat)
        .Field("apparelType", &ApparelInfo::apparelType)
        .Field("apparelName", &ApparelInfo::apparelName)
        .Field("assetName", &ApparelInfo::assetName)
        .Field("assetNameWebp", &ApparelInfo::assetNameWebp)
        .Field("trimmedAssetName", &ApparelInfo::trimmedAssetName)
        .Field("trimmedAssetNameWebp", &ApparelInfo::trimmedAssetNameWebp)
        .Field("supportedColors", &ApparelInfo::supportedColors);
    RegisterApparelKind<ClothingInfo>("ClothingInfo");
    RegisterApparelKind<EyebrowsInfo>("EyebrowsInfo");
    RegisterApparelKind<FaceInfo>("FaceInfo");
    RegisterApparelKind<FaceEyesInfo>("FaceEyesInfo");
    RegisterApparelKind<FaceMouthInfo>("FaceMouthInfo");
    RegisterApparelKind<HairInfo>("HairInfo");
    RegisterApparelKind<NoseInfo>("NoseInfo");
}
