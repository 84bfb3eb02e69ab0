// One character's look as the player has it: the catalogue ids of its body,
// face features, hair and clothes, and their colours. Stored in Player under
// the character's name and saved with it (record "SavedCharacterInfo"; the
// clothes pairs are objects with "Item1" and "Item2"). Absent text stays
// absent through a save and a load, apart from an empty string.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "data/catalogue/CharacterInfo.h"
#include "data/catalogue/ColorInfo.h"
#include "data/catalogue/ObjectInfoManager.h"

class QVPaperDollApparelPartResourceCollection;

struct SavedCharacterInfo {
    // One piece of clothing in drawing order: the clothing id and its colour
    // id (empty for no colour).
    struct ClothingChoice {
        std::optional<std::string> Item1;
        std::optional<std::string> Item2;
        friend bool operator==(const ClothingChoice&, const ClothingChoice&) = default;
    };

    std::optional<std::string> characterName;
    std::optional<std::string> characterID;
    std::optional<std::string> body;
    std::optional<std::string> bodyColor;
    std::optional<std::string> face;
    std::optional<std::string> faceColor;
    std::optional<std::string> mouth;
    std::optional<std::string> mouthColor;
    std::optional<std::string> eyes;
    std::optional<std::string> eyesColor;
    std::optional<std::string> nose;
    std::optional<std::string> noseColor;
    std::optional<std::string> eyebrows;
    std::optional<std::string> eyebrowsColor;
    std::optional<std::string> hair;
    std::optional<std::string> hairColor;
    std::vector<ClothingChoice> clothes;

    // An empty look, for the JSON reader.
    SavedCharacterInfo() = default;
    // The character's catalogue defaults, stored under `name`; the clothes
    // come from its outfit. Throws the record lookup's error, and makes no
    // look, when the outfit id is empty or not in the catalogue.
    SavedCharacterInfo(const CharacterInfo& info, const std::optional<std::string>& name);

    // The look's records, each resolved through the catalogue by the record
    // lookup rule below: an empty or unknown id throws.
    std::shared_ptr<::BodyInfo> BodyInfo() const;
    std::shared_ptr<::FaceEyesInfo> FaceEyesInfo() const;
    std::shared_ptr<::FaceMouthInfo> FaceMouthInfo() const;
    std::shared_ptr<::FaceInfo> FaceInfo() const;
    std::shared_ptr<::EyebrowsInfo> EyebrowsInfo() const;
    std::shared_ptr<::NoseInfo> NoseInfo() const;
    std::shared_ptr<::HairInfo> HairInfo() const;

    // The look's colours by the colour lookup rule: an empty id gives null.
    // The face and nose have none of their own; they take the body colour.
    std::shared_ptr<ColorInfo> BodyColorInfo() const;
    std::shared_ptr<ColorInfo> FaceEyesColorInfo() const;
    std::shared_ptr<ColorInfo> FaceMouthColorInfo() const;
    std::shared_ptr<ColorInfo> HairColorInfo() const;
    std::shared_ptr<ColorInfo> EyebrowsColorInfo() const;

    // One collection per clothes pair whose clothing the catalogue has, in
    // its colour, or white when the colour is empty or unknown (silently). A
    // missing clothing id is logged and skipped.
    std::vector<std::unique_ptr<QVPaperDollApparelPartResourceCollection>> OutfitResource() const;

    // A record the look cannot do without: an empty id, or one the catalogue
    // lacks, throws std::runtime_error naming the record kind.
    template <class T>
    static std::shared_ptr<T> GetObjectInfoFromObjectInfoManager(const ObjectInfoManager::Dictionary<T>& infoDict,
                                                                 const std::optional<std::string>& key) {
        if (!key || key->empty()) throw std::runtime_error(KindName(typeid(T)) + " is null for character");
        if (auto found = infoDict.find(*key); found != infoDict.end()) return found->second;
        throw std::runtime_error(MissingMessage(KindName(typeid(T)), *key));
    }

    // A colour may be left out (empty id gives nothing) or be the synthetic
    // white, which the catalogue need not hold; a catalogue record of that id
    // still wins. Any other unknown id throws std::runtime_error.
    template <class T>
    static std::shared_ptr<ColorInfo> GetColorInfoFromObjectInfoManager(
        const ObjectInfoManager::Dictionary<T>& colorInfoDict, const std::optional<std::string>& key) {
        static_assert(std::is_base_of_v<ColorInfo, T>, "a colour lookup needs a colour kind");
        if (!key || key->empty()) return nullptr;
        if (auto found = colorInfoDict.find(*key); found != colorInfoDict.end()) return found->second;
        if (*key == ColorInfo::WhiteColorIdentifier) return ColorInfo::White();
        throw std::runtime_error(MissingMessage(KindName(typeid(T)), *key));
    }

    friend bool operator==(const SavedCharacterInfo&, const SavedCharacterInfo&) = default;

private:
    // The record kind's registered name, as the lookup messages give it.
    static std::string KindName(const std::type_info& kind);
    static std::string MissingMessage(const std::string& kind, const std::string& key);
};
