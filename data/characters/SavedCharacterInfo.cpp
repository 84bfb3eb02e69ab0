#include "data/characters/SavedCharacterInfo.h"

#include "engine/types/TypeRegistry.h"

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
