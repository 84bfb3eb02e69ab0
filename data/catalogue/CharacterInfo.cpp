/*
 * Registers the character record's fields by name, so that a character's default look can be
 * filled from catalogue data.
 */
#include "data/catalogue/CharacterInfo.h"

#include "engine/types/TypeRegistry.h"

// The strings are what the data is matched against, so a member can be renamed freely but its
// string must stay in step with the data. A field added to the record needs an entry here before
// it can be filled by name.
ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<CharacterInfo, ObjectInfo>("CharacterInfo")
        .Field("identifier", &CharacterInfo::identifier)
        .Field("displayName", &CharacterInfo::displayName)
        .Field("outfit", &CharacterInfo::outfit)
        .Field("bodyType", &CharacterInfo::bodyType)
        .Field("hairType", &CharacterInfo::hairType)
        .Field("faceType", &CharacterInfo::faceType)
        .Field("eyebrowsType", &CharacterInfo::eyebrowsType)
        .Field("faceEyesType", &CharacterInfo::faceEyesType)
        .Field("faceMouthType", &CharacterInfo::faceMouthType)
        .Field("noseType", &CharacterInfo::noseType)
        .Field("name", &CharacterInfo::name)
        .Field("bodyColor", &CharacterInfo::bodyColor)
        .Field("hairColor", &CharacterInfo::hairColor)
        .Field("faceEyesColor", &CharacterInfo::faceEyesColor)
        .Field("faceMouthColor", &CharacterInfo::faceMouthColor)
        .Field("eyebrowsColor", &CharacterInfo::eyebrowsColor)
        .Field("noseColor", &CharacterInfo::noseColor)
        .Field("faceColor", &CharacterInfo::faceColor);
}
