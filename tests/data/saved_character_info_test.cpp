/*
 * Pins down how a saved look goes to and from JSON and how one is built from a catalogue
 * character. The JSON tests work on plain values. The fixture tests first put two outfits into the
 * ObjectInfoManager singleton, because the constructor finds the character's outfit there by id,
 * and empty it again afterwards. The colour tests pass their own dictionaries to the static
 * lookup, so they need no fixture. JSON keeps absent and empty text apart, while the outfit and
 * colour lookups treat both as no id.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/catalogue/CharacterInfo.h"
#include "data/catalogue/ColorInfo.h"
#include "data/catalogue/ObjectInfoManager.h"
#include "data/catalogue/OutfitInfo.h"
#include "data/characters/SavedCharacterInfo.h"
#include "engine/json/Json.h"
#include "engine/types/TypeRegistry.h"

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
    // Comparing the dumped text makes the key order part of the check. The unset mouthColor comes
    // out as null while the empty eyesColor stays "", and a clothing pair becomes an object with
    // the clothing in Item1 and its colour in Item2.
    EXPECT_EQ(engine::DumpCompact(json),
              R"({"characterName":"Ava","characterID":"c1","body":"b1","bodyColor":"bc1","face":"f1",)"
              R"("faceColor":"white_artificial","mouth":"m1","mouthColor":null,"eyes":"e1","eyesColor":"",)"
              R"("nose":"n1","noseColor":null,"eyebrows":"eb1","eyebrowsColor":"ebc1","hair":"h1","hairColor":"hc1",)"
              R"("clothes":[{"Item1":"c1","Item2":"k1"},{"Item1":"c2","Item2":""}]})");
}

TEST(SavedCharacterInfo, ReadsBackWhatItWrote) {
    SavedCharacterInfo read;
    // Equality needs null to come back as an absent value and "" to come back as an empty string;
    // mixing up the two would break mouthColor or eyesColor.
    engine::FromJson(engine::ToJson(AvaLook()), read);
    EXPECT_EQ(read, AvaLook());
}

TEST(SavedCharacterInfo, MissingKeysLeaveFieldsAbsentAndClothesEmpty) {
    // hair is null and characterID is missing, and both must end up absent. The same goes for
    // clothes, which the first text leaves out and the second sets to null: the result is an empty
    // list and no error.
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

// A colour kind of the tests' own, so the messages show the rule takes the
// kind's name from the dictionary it is given.
struct TestShadeColorInfo : ColorInfo {};

// The name registered here also stands in the message that AnUnknownColourNamesItsKind expects, so
// the two have to stay in step.
ENGINE_REGISTER_TYPES { engine::RegisterRecord<TestShadeColorInfo, ColorInfo>("TestShadeColorInfo"); }

using Text = std::optional<std::string>;

// Turns a thrown runtime_error into its text, so a test can compare whole messages. A call that
// throws nothing gives "(no error)", which then shows up in the failed comparison; an exception of
// another type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

// Both lists are single strings with ids separated by "|", and clothing and colour belong together
// by position.
std::shared_ptr<OutfitInfo> Outfit(const char* id, const char* clothing, const char* colours) {
    auto outfit = std::make_shared<OutfitInfo>();
    outfit->identifier = id;
    outfit->displayName = std::string(id) + " look";
    outfit->clothingIdentifiers = clothing;
    outfit->clothingColorIdentifiers = colours;
    return outfit;
}

class SavedCharacterInfoFromCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectInfoManager::Dictionary<OutfitInfo> outfits;
        // Splits into three clothes and four colours, one of them empty: c1 goes with k1, c2 with
        // "", c3 with k3, and k4 is left over. An empty part must keep its place, or k3 would
        // slide to c2.
        outfits.emplace("o1", Outfit("o1", "c1|c2|c3", "k1||k3|k4"));
        outfits.emplace("o2", Outfit("o2", "", ""));
        ObjectInfoManager::Instance().SetOutfitInfos(std::move(outfits));
    }
    // The singleton outlives the test, so the outfits are replaced by an empty dictionary to keep
    // them from reaching later tests.
    void TearDown() override { ObjectInfoManager::Instance().SetOutfitInfos({}); }

    // Every field a distinct value, so a field copied into the wrong place shows.
    static CharacterInfo Ava(Text outfit) {
        CharacterInfo info;
        info.identifier = "ch1";
        info.displayName = "Ava the Bold";
        info.outfit = std::move(outfit);
        info.bodyType = "b1";
        info.hairType = "h1";
        info.faceType = "f1";
        info.eyebrowsType = "eb1";
        info.faceEyesType = "e1";
        info.faceMouthType = "m1";
        info.noseType = "n1";
        // Differs from both displayName and the "Ava" the tests pass to the constructor, which
        // shows that characterName comes from the argument and not from the record.
        info.name = "AvaName";
        info.bodyColor = "bc1";
        info.hairColor = "hc1";
        info.faceEyesColor = "ec1";
        info.faceMouthColor = "mc1";
        info.eyebrowsColor = "ebc1";
        info.noseColor = "nc1";
        info.faceColor = "fc1";
        return info;
    }
};

TEST_F(SavedCharacterInfoFromCatalogue, CopiesTheDefaultsAndTakesTheClothesOfTheOutfit) {
    const SavedCharacterInfo look(Ava("o1"), std::string("Ava"));

    SavedCharacterInfo expected;
    expected.characterName = "Ava";
    expected.characterID = "ch1";
    expected.body = "b1";
    expected.bodyColor = "bc1";
    expected.face = "f1";
    expected.faceColor = "fc1";
    expected.mouth = "m1";
    expected.mouthColor = "mc1";
    expected.eyes = "e1";
    expected.eyesColor = "ec1";
    expected.nose = "n1";
    expected.noseColor = "nc1";
    expected.eyebrows = "eb1";
    expected.eyebrowsColor = "ebc1";
    expected.hair = "h1";
    expected.hairColor = "hc1";
    // The fourth colour has no clothing to go with and is dropped.
    expected.clothes = {{"c1", "k1"}, {"c2", ""}, {"c3", "k3"}};
    EXPECT_EQ(look, expected);
}

TEST_F(SavedCharacterInfoFromCatalogue, KeepsAbsentDefaultsAbsent) {
    CharacterInfo info;
    // The outfit id is the one field that has to be set, since the constructor throws without it.
    // The clothes still come out in full because they depend on the outfit alone.
    info.outfit = "o1";
    const SavedCharacterInfo look(info, std::nullopt);
    EXPECT_EQ(look.characterName, std::nullopt);
    EXPECT_EQ(look.characterID, std::nullopt);
    EXPECT_EQ(look.body, std::nullopt);
    EXPECT_EQ(look.faceColor, std::nullopt);
    EXPECT_EQ(look.clothes.size(), 3u);
}

TEST_F(SavedCharacterInfoFromCatalogue, AnOutfitWithoutClothingGivesOnePairOfEmptyIds) {
    const SavedCharacterInfo look(Ava("o2"), std::string("Ava"));
    // Splitting an empty string gives one empty part, not zero parts, so the look gets one pair of
    // empty ids and its clothes list is not empty.
    EXPECT_EQ(look.clothes, (std::vector<SavedCharacterInfo::ClothingChoice>{{"", ""}}));
}

TEST_F(SavedCharacterInfoFromCatalogue, AnOutfitItCannotFindMakesNoLook) {
    const struct {
        Text outfit;
        const char* message;
    } cases[] = {
        {std::nullopt, "OutfitInfo is null for character"},
        {"", "OutfitInfo is null for character"},
        {"o9", "Missing OutfitInfo o9 in ObjectInfoManager"},
        // Ids are exact text.
        {"O1", "Missing OutfitInfo O1 in ObjectInfoManager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outfit.value_or("(absent)"));
        // The look is built inside the lambda so that ErrorOf catches what its constructor throws.
        // An absent and an empty id share one message, while an id that is not in the dictionary
        // is named in its own, with its case kept: "O1" does not match "o1".
        EXPECT_EQ(ErrorOf([&] { SavedCharacterInfo look(Ava(c.outfit), std::string("Ava")); }), c.message);
    }
}

TEST_F(SavedCharacterInfoFromCatalogue, RecordLookupGivesTheCatalogueRecordItself) {
    const auto& outfits = ObjectInfoManager::Instance().OutfitInfos();
    // Comparing shared pointers compares addresses, so a copy with equal fields would fail here.
    EXPECT_EQ(SavedCharacterInfo::GetObjectInfoFromObjectInfoManager(outfits, std::string("o2")), outfits.at("o2"));
}

TEST(SavedCharacterInfoColorLookup, FollowsTheColourRule) {
    auto k1 = std::make_shared<TestShadeColorInfo>();
    k1->identifier = "k1";
    auto ownWhite = std::make_shared<TestShadeColorInfo>();
    ownWhite->identifier = "white_artificial";
    ownWhite->colorValue = "#FFEEDD";
    ObjectInfoManager::Dictionary<TestShadeColorInfo> withoutWhite{{"k1", k1}};
    // Holds a white of its own, with a colour value unlike the synthetic one. The lookup must
    // prefer this record and make up a white just when the dictionary has none.
    ObjectInfoManager::Dictionary<TestShadeColorInfo> withWhite{{"k1", k1}, {"white_artificial", ownWhite}};

    enum class Gives { Nothing, K1, OwnWhite, SyntheticWhite };
    const struct {
        const ObjectInfoManager::Dictionary<TestShadeColorInfo>* dict;
        Text key;
        Gives gives;
    } cases[] = {
        {&withoutWhite, std::nullopt, Gives::Nothing},
        {&withoutWhite, "", Gives::Nothing},
        {&withoutWhite, "k1", Gives::K1},
        {&withoutWhite, "white_artificial", Gives::SyntheticWhite},
        {&withWhite, "white_artificial", Gives::OwnWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.value_or("(absent)"));
        // The result is held as the base type because the synthetic white is a plain ColorInfo and
        // not a record of the dictionary's kind.
        const std::shared_ptr<ColorInfo> found = SavedCharacterInfo::GetColorInfoFromObjectInfoManager(*c.dict, c.key);
        switch (c.gives) {
            case Gives::Nothing:
                EXPECT_EQ(found, nullptr);
                break;
            case Gives::K1:
                EXPECT_EQ(found, k1);
                break;
            case Gives::OwnWhite:
                EXPECT_EQ(found, ownWhite);
                break;
            case Gives::SyntheticWhite:
                // Stops the test on null, since the next checks dereference the pointer.
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(dynamic_cast<TestShadeColorInfo*>(found.get()), nullptr) << "a plain ColorInfo";
                EXPECT_EQ(found->identifier, Text("white_artificial"));
                EXPECT_EQ(found->colorValue, Text("FFFFFF"));
                break;
        }
    }
}

TEST(SavedCharacterInfoColorLookup, EverySyntheticWhiteIsANewRecord) {
    const ObjectInfoManager::Dictionary<TestShadeColorInfo> none;
    const Text white("white_artificial");
    // Both results stay alive until the comparison is done, so different addresses really mean two
    // records and one cannot reuse the other's memory.
    EXPECT_NE(SavedCharacterInfo::GetColorInfoFromObjectInfoManager(none, white),
              SavedCharacterInfo::GetColorInfoFromObjectInfoManager(none, white));
}

TEST(SavedCharacterInfoColorLookup, AnUnknownColourNamesItsKind) {
    const ObjectInfoManager::Dictionary<TestShadeColorInfo> none;
    // white_artificial is the exception: another id that is not in the dictionary throws, even
    // when the dictionary is empty.
    EXPECT_EQ(ErrorOf([&] { SavedCharacterInfo::GetColorInfoFromObjectInfoManager(none, Text("h99")); }),
              "Missing TestShadeColorInfo h99 in ObjectInfoManager");
}

}  // namespace
