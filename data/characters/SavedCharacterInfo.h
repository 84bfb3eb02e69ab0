// One character's look as the player has it: the catalogue ids of its body,
// face features, hair and clothes, and their colours. Stored in Player under
// the character's name and saved with it (record "SavedCharacterInfo"; the
// clothes pairs are objects with "Item1" and "Item2"). Absent text stays
// absent through a save and a load, apart from an empty string.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

    friend bool operator==(const SavedCharacterInfo&, const SavedCharacterInfo&) = default;
};
