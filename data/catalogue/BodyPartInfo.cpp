/*
 * Derives image names and the list of disconnected parts from a body part's text fields, and
 * registers those fields.
 */
#include "data/catalogue/BodyPartInfo.h"

#include "engine/types/TypeRegistry.h"

const std::vector<std::string>& BodyPartInfo::BodyPartsDisconnect() const {
    if (!_bodyPartsDisconnect) _bodyPartsDisconnect = catalogue_detail::SplitOrNone(bodyPartsDisconnect);
    return *_bodyPartsDisconnect;
}

std::string BodyPartInfo::ResourceFilename(std::string_view baseStr) const {
    const std::string& scheme = catalogue_detail::OrEmpty(filenameScheme);
    std::string result(baseStr);
    // The base "body" with the scheme "xx_arm" gives "body_arm". The size check matters because
    // substr(2) throws on text shorter than two characters.
    if (scheme.size() > 2) result += std::string_view(scheme).substr(2);
    return result;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<BodyPartInfo, ObjectInfo>("BodyPartInfo")
        .Field("identifier", &BodyPartInfo::identifier)
        .Field("name", &BodyPartInfo::name)
        .Field("filenameScheme", &BodyPartInfo::filenameScheme)
        .Field("requiresApparel", &BodyPartInfo::requiresApparel)
        .Field("bodyPartsDisconnect", &BodyPartInfo::bodyPartsDisconnect);
}
