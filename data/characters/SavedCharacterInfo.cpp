#include "data/characters/SavedCharacterInfo.h"

#include <typeindex>

#include "engine/types/TypeRegistry.h"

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
    const auto outfit = GetObjectInfoFromObjectInfoManager(ObjectInfoManager::Instance().OutfitInfos(), info.outfit);
    for (auto& [clothing, colour] : outfit->clothes()) clothes.push_back({std::move(clothing), std::move(colour)});
}

std::string SavedCharacterInfo::KindName(const std::type_info& kind) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(kind));
    if (!type) throw std::logic_error(std::string("catalogue lookup over an unregistered record kind ") + kind.name());
    return type->shortName;
}

std::string SavedCharacterInfo::MissingMessage(const std::string& kind, const std::string& key) {
    return "Missing " + kind + " " + key + " in ObjectInfoManager";
}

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
