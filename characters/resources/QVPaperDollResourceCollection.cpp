/*
 * Builds the body and apparel collections around a shared atlas descriptor, a map of shared parts
 * and a colour. The Create methods are the way in, and both go through the base constructor, which
 * fills in a colour when none is given.
 */
#include "characters/resources/QVPaperDollResourceCollection.h"

#include <stdexcept>

QVPaperDollResourceCollection::QVPaperDollResourceCollection(Resources resources, Descriptor atlasDescriptor,
                                                             std::shared_ptr<ColorInfo> color)
    : _atlasDescriptor(std::move(atlasDescriptor)),
      _resources(std::move(resources)),
      _color(color ? std::move(color) : std::shared_ptr<ColorInfo>(ColorInfo::White())) {}

// The colour of a copy is null, not white, until SetColor is called. A move also lands here and
// loses the colour, since the class has no move constructor. The part objects stay shared with
// `other`.
QVPaperDollResourceCollection::QVPaperDollResourceCollection(const QVPaperDollResourceCollection& other)
    : _atlasDescriptor(other._atlasDescriptor), _resources(other._resources) {}

const QVPaperDollPartResource& QVPaperDollResourceCollection::ResourceWithName(const std::string& name) const {
    auto found = _resources.find(name);
    if (found == _resources.end()) throw std::out_of_range("The collection has no part named " + name);
    // Each entry must hold a part, as the pointer is dereferenced here.
    return *found->second;
}

QVPaperDollAtlasFormat QVPaperDollResourceCollection::AtlasFormatForString(
    const std::optional<std::string>& atlasFormatString) {
    // An empty optional equals no string, so absent text falls through to RGB without its own
    // test.
    if (atlasFormatString == "imageFormat3") return QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_Gray_Blend_mask;
    if (atlasFormatString == "imageFormat2") return QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_Gray_mask;
    return QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_RGB_color;
}

std::unique_ptr<QVPaperDollBodyPartResourceCollection> QVPaperDollBodyPartResourceCollection::Create(
    Resources resources, Descriptor atlasDescriptor, std::shared_ptr<ColorInfo> color) {
    return std::unique_ptr<QVPaperDollBodyPartResourceCollection>(
        new QVPaperDollBodyPartResourceCollection(std::move(resources), std::move(atlasDescriptor), std::move(color)));
}

std::unique_ptr<QVPaperDollApparelPartResourceCollection> QVPaperDollApparelPartResourceCollection::Create(
    Resources resources, Descriptor atlasDescriptor, std::string identifier, int zOrder, bool consideredApparel,
    std::shared_ptr<ColorInfo> color) {
    std::unique_ptr<QVPaperDollApparelPartResourceCollection> collection(new QVPaperDollApparelPartResourceCollection(
        std::move(resources), std::move(atlasDescriptor), std::move(color)));
    // The inherited constructor takes just the three base arguments, so the apparel fields are
    // filled in afterwards.
    collection->Identifier = std::move(identifier);
    collection->ZOrder = zOrder;
    collection->ConsideredApparel = consideredApparel;
    return collection;
}
