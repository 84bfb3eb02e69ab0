/*
 * Builds the parts of a doll and works out their two atlas names once, at construction, from the
 * image file name. Both Create methods pass their arguments on to the shared base constructor, so
 * body and apparel parts follow the same naming rule.
 */
#include "characters/resources/QVPaperDollPartResource.h"

#include "characters/MarquillUtils.h"

// The names are made from the member `_resourceFilename`, because the parameter has already been
// moved from. This relies on the header declaring that field before both name fields, as members
// are initialised in declaration order.
QVPaperDollPartResource::QVPaperDollPartResource(std::string resourceName, std::string resourceFilename)
    : _resourceName(std::move(resourceName)),
      _resourceFilename(std::move(resourceFilename)),
      _attachmentName(CreateAttachmentNameFromPartResourceFilename(_resourceFilename, false)),
      _hdAttachmentName(CreateAttachmentNameFromPartResourceFilename(_resourceFilename, true)) {}

std::string QVPaperDollPartResource::CreateAttachmentNameFromPartResourceFilename(std::string_view resourceFilename,
                                                                                  bool hd) {
    std::string name = MarquillUtils::StringByDeletingPathExtension(resourceFilename);
    // "arm.png" gives "arm" without `hd` and "arm_hd" with it.
    if (hd) name += "_hd";
    return name;
}

std::shared_ptr<QvPaperDollApparelQvPaperDollPartResource> QvPaperDollApparelQvPaperDollPartResource::Create(
    std::string resourceName, std::string resourceFilename) {
    // std::make_shared could not reach the non-public constructor, so `new` is used here.
    return std::shared_ptr<QvPaperDollApparelQvPaperDollPartResource>(
        new QvPaperDollApparelQvPaperDollPartResource(std::move(resourceName), std::move(resourceFilename)));
}

QvPaperDollBodyQvPaperDollPartResource::QvPaperDollBodyQvPaperDollPartResource(
    std::string resourceName, std::string resourceFilename, bool requiresApparel,
    std::vector<std::string> bodyPartsDisconnect)
    : QVPaperDollPartResource(std::move(resourceName), std::move(resourceFilename)),
      _requiresApparel(requiresApparel),
      _bodyPartsDisconnect(std::move(bodyPartsDisconnect)) {}

std::shared_ptr<QvPaperDollBodyQvPaperDollPartResource> QvPaperDollBodyQvPaperDollPartResource::Create(
    std::string resourceName, std::string resourceFilename, bool requiresApparel,
    std::vector<std::string> bodyPartsDisconnect) {
    return std::shared_ptr<QvPaperDollBodyQvPaperDollPartResource>(new QvPaperDollBodyQvPaperDollPartResource(
        std::move(resourceName), std::move(resourceFilename), requiresApparel, std::move(bodyPartsDisconnect)));
}
