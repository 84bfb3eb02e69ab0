/*
 * Builds a drawable body from a body record. It walks the catalogue's whole body part dictionary,
 * makes one resource per entry from this record's asset name, and passes the parts on with the
 * record as atlas descriptor. The dictionary must be filled first, as an empty one yields no
 * parts.
 */
#include "data/catalogue/BodyInfo.h"

#include <stdexcept>

#include "characters/resources/QVPaperDollResourceCollection.h"
#include "data/catalogue/ObjectInfoManager.h"
#include "engine/types/TypeRegistry.h"

std::unique_ptr<QVPaperDollBodyPartResourceCollection> BodyInfo::CreateBodyResourceWithColorInfo(
    std::shared_ptr<ColorInfo> colorInfo) const {
    QVPaperDollResourceCollection::Resources resources;
    for (const auto& [id, part] : ObjectInfoManager::Instance().BodyPartInfos()) {
        const std::string& partName = catalogue_detail::OrEmpty(part->name);
        // Part images inside the atlas are named from the plain asset name, without "_hd".
        auto resource = QvPaperDollBodyQvPaperDollPartResource::Create(
            partName, part->ResourceFilename(GetAssetName()), part->RequiresApparel(), part->BodyPartsDisconnect());
        // The dictionary is keyed by identifier but the resources by name, so distinct entries can
        // still collide here.
        if (!resources.try_emplace(partName, std::move(resource)).second)
            throw std::invalid_argument("Two body parts of the catalogue are named " + partName);
    }
    // NOTE: the catalogue owns this record for the whole run; the collection
    // shares it as its atlas descriptor.
    auto self = std::shared_ptr<const QVPaperDollAtlasDescriptor>(shared_from_this(), this);
    // The colour is passed on as given, null included; unlike the apparel path, no white is put in
    // here.
    return QVPaperDollBodyPartResourceCollection::Create(std::move(resources), std::move(self), std::move(colorInfo));
}

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<BodyInfo, ObjectInfo>("BodyInfo")
        .Field("identifier", &BodyInfo::identifier)
        .Field("bodyType", &BodyInfo::bodyType)
        .Field("imageFormat", &BodyInfo::imageFormat)
        .Field("trimmedAssetName", &BodyInfo::trimmedAssetName)
        .Field("trimmedAssetNameWebp", &BodyInfo::trimmedAssetNameWebp)
        .Field("assetNameWebp", &BodyInfo::assetNameWebp)
        .Field("assetName", &BodyInfo::assetName);
}
