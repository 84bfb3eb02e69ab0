// A story character and its default look. Every text field but the two names
// and the two unresolved colours is the identifier of another record kind;
// the saved look copies them when the character is first built.
#pragma once

#include <optional>
#include <string>

#include "data/catalogue/ObjectInfo.h"

class CharacterInfo : public ObjectInfo {
public:
    using Text = std::optional<std::string>;

    Text identifier;
    Text displayName;
    Text outfit;    // an OutfitInfo
    Text bodyType;  // a BodyInfo identifier, not a skeleton kind
    Text hairType;
    Text faceType;
    Text eyebrowsType;
    Text faceEyesType;
    Text faceMouthType;
    Text noseType;
    Text name;       // keys the by-name dictionary and the saved look
    Text bodyColor;  // the face and nose are drawn in it too
    Text hairColor;
    Text faceEyesColor;
    Text faceMouthColor;
    Text eyebrowsColor;
    Text noseColor;  // carried into the saved look, never resolved
    Text faceColor;  // carried into the saved look, never resolved

    const Text& Identifier() const { return identifier; }
    const Text& DisplayName() const { return displayName; }
    const Text& Outfit() const { return outfit; }
    const Text& BodyType() const { return bodyType; }
    const Text& HairType() const { return hairType; }
    const Text& FaceType() const { return faceType; }
    const Text& EyebrowsType() const { return eyebrowsType; }
    const Text& FaceEyesType() const { return faceEyesType; }
    const Text& FaceMouthType() const { return faceMouthType; }
    const Text& NoseType() const { return noseType; }
    const Text& Name() const { return name; }
    const Text& BodyColor() const { return bodyColor; }
    const Text& HairColor() const { return hairColor; }
    const Text& FaceEyesColor() const { return faceEyesColor; }
    const Text& FaceMouthColor() const { return faceMouthColor; }
    const Text& EyebrowsColor() const { return eyebrowsColor; }
    const Text& NoseColor() const { return noseColor; }
    const Text& FaceColor() const { return faceColor; }
};
