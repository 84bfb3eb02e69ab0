#include <gtest/gtest.h>

#include <string>

#include "data/characters/SavedCharacterInfo.h"
#include "engine/json/Json.h"

namespace {

SavedCharacterInfo AvaLook() {
    SavedCharacterInfo look;
    look.characterName = "Ava";
    look.characterID = "c1";
    look.body = "b1";
    look.bodyColor = "bc1";
    look.face = "f1";
    look.faceColor = "white_artificial";
    look.mouth = "m1";
    look.eyes = "e1";
    look.eyesColor = "";
    look.nose = "n1";
    look.eyebrows = "eb1";
    look.eyebrowsColor = "ebc1";
    look.hair = "h1";
    look.hairColor = "hc1";
    look.clothes = {{"c1", "k1"}, {"c2", ""}};
    return look;
}

TEST(SavedCharacterInfo, WritesTheSeventeenKeysInOrderWithNullForAbsentText) {
    const engine::Json json = engine::ToJson(AvaLook());
    EXPECT_EQ(engine::DumpCompact(json),
              R"({"characterName":"Ava","characterID":"c1","body":"b1","bodyColor":"bc1","face":"f1",)"
              R"("faceColor":"white_artificial","mouth":"m1","mouthColor":null,"eyes":"e1","eyesColor":"",)"
              R"("nose":"n1","noseColor":null,"eyebrows":"eb1","eyebrowsColor":"ebc1","hair":"h1","hairColor":"hc1",)"
              R"("clothes":[{"Item1":"c1","Item2":"k1"},{"Item1":"c2","Item2":""}]})");
}

TEST(SavedCharacterInfo, ReadsBackWhatItWrote) {
    SavedCharacterInfo read;
    engine::FromJson(engine::ToJson(AvaLook()), read);
    EXPECT_EQ(read, AvaLook());
}

TEST(SavedCharacterInfo, MissingKeysLeaveFieldsAbsentAndClothesEmpty) {
    for (const char* text : {R"({"characterName":"Bo","body":"b2","hair":null})",
                             R"({"characterName":"Bo","body":"b2","hair":null,"clothes":null})",
                             // Keys the look does not have are passed over.
                             R"({"characterName":"Bo","outfit":"o1","body":"b2","hair":null})"}) {
        SCOPED_TRACE(text);
        SavedCharacterInfo read;
        engine::FromJson(engine::Json::parse(text), read);
        EXPECT_EQ(read.characterName, std::optional<std::string>("Bo"));
        EXPECT_EQ(read.body, std::optional<std::string>("b2"));
        EXPECT_EQ(read.hair, std::nullopt);
        EXPECT_EQ(read.characterID, std::nullopt);
        EXPECT_TRUE(read.clothes.empty());
    }
}

}  // namespace
