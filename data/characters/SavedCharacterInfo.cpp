/*
 * Holds a character's look as catalogue identifiers and turns them back into records and drawable
 * clothing. The constructor copies the ids from a CharacterInfo and expands its outfit into single
 * pieces, so the saved clothes no longer depend on the outfit's id. The lookup methods consult the
 * shared ObjectInfoManager at each call and keep no result, so the catalogue must be loaded before
 * they are used. The registrations at the end expose the same fields by name.
 */
#include "data/characters/SavedCharacterInfo.h"

#include <typeindex>

#include "characters/resources/QVPaperDollResourceCollection.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

// The name comes from the caller and is not taken from info, while characterID is the catalogue
// identifier. The two can therefore differ from what the record itself pairs.
SavedCharacterInfo::SavedCharacterInfo(const CharacterInfo& info, const std::optional<std::string>& name)
    : characterName(name), characterID(info.identifier) {
    body = info.bodyType;
    bodyColor = info.bodyColor;
    eyes = info.faceEyesType;
    eyesColor = info.faceEyesColor;
    mouth = info.faceMouthType;
    mouthColor = info.faceMouthColor;
    nose = info.noseType;
    noseColor = info.noseColor;
    hair = info.hairType;
    hairColor = info.hairColor;
    face = info.faceType;
    faceColor = info.faceColor;
    eyebrows = info.eyebrowsType;
    eyebrowsColor = info.eyebrowsColor;
    // The one step of the copy that needs the catalogue: the other fields are plain ids and are
    // not checked here, so an unknown one shows up only when it is looked up.
    const auto outfit = GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().OutfitInfos(), info.outfit);
    // The pairs belong to a temporary list made by clothes(), so their strings can be moved out
    // without touching the catalogue's outfit. Clothing "a|b" with colours "x" is stored as (a, x)
    // and (b, empty).
    for (auto& [clothing, colour] : outfit->clothes()) clothes.push_back({std::move(clothing), std::move(colour)});
}

// These methods share their names with the record types. The leading return type is looked up
// outside the class and finds the type; inside the class scope the bare name means the method, so
// a trailing return type or a use in the body would need "class BodyInfo".
std::shared_ptr<BodyInfo> SavedCharacterInfo::BodyInfo() const {
    return GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().BodyInfos(), body);
}
std::shared_ptr<FaceEyesInfo> SavedCharacterInfo::FaceEyesInfo() const {
    return GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().FaceEyesInfos(), eyes);
}
std::shared_ptr<FaceMouthInfo> SavedCharacterInfo::FaceMouthInfo() const {
    return GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().FaceMouthInfos(), mouth);
}
std::shared_ptr<FaceInfo> SavedCharacterInfo::FaceInfo() const {
    return GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().FaceInfos(), face);
}
std::shared_ptr<EyebrowsInfo> SavedCharacterInfo::EyebrowsInfo() const {
    return GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().EyebrowsInfos(), eyebrows);
}
std::shared_ptr<NoseInfo> SavedCharacterInfo::NoseInfo() const {
    return GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().NoseInfos(), nose);
}
std::shared_ptr<HairInfo> SavedCharacterInfo::HairInfo() const {
    return GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().HairInfos(), hair);
}

// The colour lookups use a separate helper and return the common ColorInfo type, whichever
// dictionary they search.
std::shared_ptr<ColorInfo> SavedCharacterInfo::BodyColorInfo() const {
    return GetColorInfoFromObjectInfoManager(ObjectInfoManager::Instance().BodyColorInfos(), bodyColor);
}
std::shared_ptr<ColorInfo> SavedCharacterInfo::FaceEyesColorInfo() const {
    return GetColorInfoFromObjectInfoManager(ObjectInfoManager::Instance().FaceEyesColorInfos(), eyesColor);
}
std::shared_ptr<ColorInfo> SavedCharacterInfo::FaceMouthColorInfo() const {
    return GetColorInfoFromObjectInfoManager(ObjectInfoManager::Instance().FaceMouthColorInfos(), mouthColor);
}
std::shared_ptr<ColorInfo> SavedCharacterInfo::HairColorInfo() const {
    return GetColorInfoFromObjectInfoManager(ObjectInfoManager::Instance().HairColorInfos(), hairColor);
}
std::shared_ptr<ColorInfo> SavedCharacterInfo::EyebrowsColorInfo() const {
    return GetColorInfoFromObjectInfoManager(ObjectInfoManager::Instance().EyebrowsColorInfos(), eyebrowsColor);
}

// Works from the saved pieces rather than an outfit, so its log message can name just the clothing
// id. Order follows clothes, but a missing piece is left out: three choices with the second
// unknown give two collections.
std::vector<std::unique_ptr<QVPaperDollApparelPartResourceCollection>> SavedCharacterInfo::OutfitResource() const {
    const ObjectInfoManager& catalogue = ObjectInfoManager::Instance();
    std::vector<std::unique_ptr<QVPaperDollApparelPartResourceCollection>> collections;
    for (const ClothingChoice& choice : clothes) {
        // An absent id is looked up as the empty string, and so takes the same missing-piece path
        // unless the catalogue has such a key.
        const std::string clothingId = choice.Item1.value_or("");
        const auto piece = catalogue.ClothingInfos().find(clothingId);
        if (piece == catalogue.ClothingInfos().end()) {
            engine::Log::Error("Missing clothing info {0}", clothingId);
            continue;
        }
        std::shared_ptr<ColorInfo> colour = ColorInfo::White();
        // Absent and empty colour ids both mean white. An id the catalogue lacks also stays white,
        // with no log entry, unlike the same case in OutfitInfo.
        if (choice.Item2 && !choice.Item2->empty())
            if (auto found = catalogue.ClothingColorInfos().find(*choice.Item2);
                found != catalogue.ClothingColorInfos().end())
                colour = found->second;
        collections.push_back(piece->second->CreateApparelResource(std::move(colour)));
    }
    return collections;
}

// Gets the registered short name from the type registry, because the name in std::type_info
// differs between compilers. An unregistered kind is a programming error, hence std::logic_error.
std::string SavedCharacterInfo::KindName(const std::type_info& kind) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(kind));
    if (!type) throw std::logic_error(std::string("catalogue lookup over an unregistered record kind ") + kind.name());
    return type->shortName;
}

std::string SavedCharacterInfo::MissingMessage(const std::string& kind, const std::string& key) {
    // Kind "HairInfo" and key "h7" give "Missing HairInfo h7 in ObjectInfoManager".
    return "Missing " + kind + " " + key + " in ObjectInfoManager";
}

// The nested choice has its own registration because the clothes field is a list of them. The
// quoted names are independent of the C++ members, so a renamed member can keep its old field
// name.
ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<SavedCharacterInfo::ClothingChoice>("SavedCharacterInfo.ClothingChoice")
        .Field("Item1", &SavedCharacterInfo::ClothingChoice::Item1)
        .Field("Item2", &SavedCharacterInfo::ClothingChoice::Item2);

    engine::RegisterRecord<SavedCharacterInfo>("SavedCharacterInfo")
        .Field("characterName", &SavedCharacterInfo::characterName)
        .Field("characterID", &SavedCharacterInfo::characterID)
        .Field("body", &SavedCharacterInfo::body)
        .Field("bodyColor", &SavedCharacterInfo::bodyColor)
        .Field("face", &SavedCharacterInfo::face)
        .Field("faceColor", &SavedCharacterInfo::faceColor)
        .Field("mouth", &SavedCharacterInfo::mouth)
        .Field("mouthColor", &SavedCharacterInfo::mouthColor)
        .Field("eyes", &SavedCharacterInfo::eyes)
        .Field("eyesColor", &SavedCharacterInfo::eyesColor)
        .Field("nose", &SavedCharacterInfo::nose)
        .Field("noseColor", &SavedCharacterInfo::noseColor)
        .Field("eyebrows", &SavedCharacterInfo::eyebrows)
        .Field("eyebrowsColor", &SavedCharacterInfo::eyebrowsColor)
        .Field("hair", &SavedCharacterInfo::hair)
        .Field("hairColor", &SavedCharacterInfo::hairColor)
        .Field("clothes", &SavedCharacterInfo::clothes);
}
