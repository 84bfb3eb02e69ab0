// The one build order of the catalogue, shared by the story-bundle and the
// CSV loaders. A loader supplies a reader with
//   template <class T> std::vector<std::shared_ptr<T>> Records(std::string_view list);
//   std::string Where(std::string_view list, std::size_t index) const;
// Records gives the records of one bundle list or table, new and in source
// order, and throws when the list is missing or a record cannot be read;
// Where names one record for messages. Each dictionary is built whole and
// then replaces the catalogue's in one assignment, so a failure leaves the
// dictionaries built before it and the rest as they were.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue/ObjectInfoManager.h"
#include "engine/log/Log.h"

namespace catalogue_detail {

template <class T, class Reader>
ObjectInfoManager::Dictionary<T> ByIdentifier(Reader& reader, std::string_view list) {
    std::vector<std::shared_ptr<T>> records = reader.template Records<T>(list);
    ObjectInfoManager::Dictionary<T> dictionary;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& identifier = records[i]->identifier;
        if (!identifier) throw std::runtime_error(reader.Where(list, i) + ": the record has no identifier");
        if (!dictionary.try_emplace(*identifier, std::move(records[i])).second)
            throw std::runtime_error(reader.Where(list, i) + ": the identifier " + *identifier +
                                     " is already used by an earlier record");
    }
    return dictionary;
}

// Later records win a repeated name, with one warning per repeat; the
// warnings name the CSV table whichever loader runs.
template <class T, class Reader>
ObjectInfoManager::Dictionary<T> ByName(Reader& reader, std::string_view list,
                                        const ObjectInfoManager::Dictionary<T>& byIdentifier,
                                        std::optional<std::string> T::*nameField, std::string_view fieldName) {
    ObjectInfoManager::Dictionary<T> dictionary;
    std::size_t index = 0;
    for (const auto& [identifier, record] : byIdentifier) {
        const auto& name = (*record).*nameField;
        if (!name)
            throw std::runtime_error(reader.Where(list, index) + ": the record has no " + std::string(fieldName));
        if (dictionary.contains(*name))
            engine::Log::Warning("{0}.csv already contains key {1}. Overwriting with latest.", list, *name);
        dictionary.insert_or_assign(*name, record);
        ++index;
    }
    return dictionary;
}

template <class Reader>
void BuildCatalogue(ObjectInfoManager& catalogue, Reader& reader) {
    catalogue.SetBehaviorInfos(ByIdentifier<BehaviorInfo>(reader, "Behavior"));
    catalogue.SetApparelTypeInfos(ByIdentifier<ApparelTypeInfo>(reader, "ApparelType"));
    catalogue.SetBodyPartInfos(ByIdentifier<BodyPartInfo>(reader, "BodyPart"));
    catalogue.SetClothingInfos(ByIdentifier<ClothingInfo>(reader, "Clothing"));
    catalogue.SetClothingColorInfos(ByIdentifier<ClothingColorInfo>(reader, "ClothingColor"));
    catalogue.SetEyebrowsInfos(ByIdentifier<EyebrowsInfo>(reader, "Eyebrows"));
    catalogue.SetEyebrowsColorInfos(ByIdentifier<EyebrowsColorInfo>(reader, "EyebrowsColor"));
    catalogue.SetFaceInfos(ByIdentifier<FaceInfo>(reader, "Face"));
    catalogue.SetFaceEyesInfos(ByIdentifier<FaceEyesInfo>(reader, "FaceEyes"));
    catalogue.SetFaceEyesColorInfos(ByIdentifier<FaceEyesColorInfo>(reader, "FaceEyesColor"));
    catalogue.SetFaceMouthInfos(ByIdentifier<FaceMouthInfo>(reader, "FaceMouth"));
    catalogue.SetFaceMouthColorInfos(ByIdentifier<FaceMouthColorInfo>(reader, "FaceMouthColor"));
    catalogue.SetHairInfos(ByIdentifier<HairInfo>(reader, "Hair"));
    catalogue.SetHairColorInfos(ByIdentifier<HairColorInfo>(reader, "HairColor"));
    catalogue.SetNoseInfos(ByIdentifier<NoseInfo>(reader, "Nose"));
    catalogue.SetBodyInfos(ByIdentifier<BodyInfo>(reader, "Body"));
    catalogue.SetBodyColorInfos(ByIdentifier<BodyColorInfo>(reader, "BodyColor"));
    catalogue.SetCharacterInfos(ByIdentifier<CharacterInfo>(reader, "Character"));
    catalogue.SetCharacterInfosByName(
        ByName(reader, "Character", catalogue.CharacterInfos(), &CharacterInfo::name, "name"));
    catalogue.SetOutfitInfos(ByIdentifier<OutfitInfo>(reader, "Outfit"));
    catalogue.SetOutfitInfosByName(
        ByName(reader, "Outfit", catalogue.OutfitInfos(), &OutfitInfo::displayName, "displayName"));
    catalogue.SetAnimationInfos(ByIdentifier<AnimationInfo>(reader, "Animation"));
}

}  // namespace catalogue_detail
