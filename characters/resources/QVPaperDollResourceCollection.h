// A drawable set of paper-doll parts that share one atlas and one colour:
// the body, or one face feature, hair style or clothing piece. Collections
// are made from catalogue records (the record stays as the atlas descriptor)
// and handed to the character view, which owns what it builds from them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "characters/resources/QVPaperDollAtlasDescriptor.h"
#include "characters/resources/QVPaperDollPartResource.h"
#include "data/catalogue/ColorInfo.h"
#include "engine/core/OrderedMap.h"

class QVPaperDollResourceCollection {
public:
    // Part resources are shared: a copied collection keeps the same parts.
    using Resources = engine::OrderedMap<std::string, std::shared_ptr<QVPaperDollPartResource>>;
    // Records are owned by the catalogue for the whole run; a collection
    // shares the one it was made from.
    using Descriptor = std::shared_ptr<const QVPaperDollAtlasDescriptor>;

    virtual ~QVPaperDollResourceCollection() = default;

    // The same descriptor and parts in a new dictionary, without a colour.
    QVPaperDollResourceCollection(const QVPaperDollResourceCollection& other);

    const Descriptor& AtlasDescriptor() const { return _atlasDescriptor; }
    const Resources& GetResources() const { return _resources; }
    Resources& GetResources() { return _resources; }
    const std::shared_ptr<ColorInfo>& Color() const { return _color; }
    void SetColor(std::shared_ptr<ColorInfo> color) { _color = std::move(color); }

    // The part of a body-part name; an absent name throws std::out_of_range.
    const QVPaperDollPartResource& ResourceWithName(const std::string& name) const;

    // "imageFormat3" is the grey blend mask, "imageFormat2" the grey mask,
    // anything else (absent text too) RGB colour; exact, case-sensitive.
    static QVPaperDollAtlasFormat AtlasFormatForString(const std::optional<std::string>& atlasFormatString);

protected:
    // A missing colour becomes the synthetic white.
    QVPaperDollResourceCollection(Resources resources, Descriptor atlasDescriptor, std::shared_ptr<ColorInfo> color);

private:
    Descriptor _atlasDescriptor;
    Resources _resources;
    std::shared_ptr<ColorInfo> _color;
};

class QVPaperDollBodyPartResourceCollection : public QVPaperDollResourceCollection {
public:
    static std::unique_ptr<QVPaperDollBodyPartResourceCollection> Create(Resources resources,
                                                                         Descriptor atlasDescriptor,
                                                                         std::shared_ptr<ColorInfo> color);

private:
    using QVPaperDollResourceCollection::QVPaperDollResourceCollection;
};

class QVPaperDollApparelPartResourceCollection : public QVPaperDollResourceCollection {
public:
    // ApparelType stays empty and MaxMipMappingLevel 0; the apparel record
    // that makes the collection sets both.
    static std::unique_ptr<QVPaperDollApparelPartResourceCollection> Create(Resources resources,
                                                                            Descriptor atlasDescriptor,
                                                                            std::string identifier, int zOrder,
                                                                            bool consideredApparel,
                                                                            std::shared_ptr<ColorInfo> color);

    // The apparel record's identifier; outfits are edited by it.
    std::string Identifier;
    int ZOrder = 0;
    bool ConsideredApparel = false;
    // The apparel type's display name, for messages.
    std::string ApparelType;
    int MaxMipMappingLevel = 0;

private:
    using QVPaperDollResourceCollection::QVPaperDollResourceCollection;
};
