/*
 * Pins the outfit, character and colour records: splitting and pairing id lists, filling a record
 * from JSON through its field table, and reading HTML colour text. Some tests set the text fields
 * directly, others go through engine::FromJson, and both then read the result through the getters.
 * Bad or absent colour text is answered with white, whereas asking a character for its required
 * files throws.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/CharacterInfo.h"
#include "data/catalogue/ColorInfo.h"
#include "data/catalogue/OutfitInfo.h"
#include "engine/json/Json.h"

namespace {

using Text = std::optional<std::string>;
using Strings = std::vector<std::string>;

TEST(OutfitInfo, SplitsAtEveryBarAndPairsClothesByPosition) {
    // The clothing list sets the number of pairs. In "a||b" with "x|y|z|w" the empty id in the
    // middle still takes "y", and "w" is dropped because there is no fourth piece. Empty text
    // counts as one empty id, so it gives one empty pair.
    const struct {
        Text clothing;
        Text colours;
        Strings clothingIds;
        std::vector<OutfitInfo::ClothingPair> clothes;
    } cases[] = {
        {"c1|c2|c3", "k1||k3", {"c1", "c2", "c3"}, {{"c1", "k1"}, {"c2", ""}, {"c3", "k3"}}},
        {"", "", {""}, {{"", ""}}},
        {"a||b", "x|y|z|w", {"a", "", "b"}, {{"a", "x"}, {"", "y"}, {"b", "z"}}},
        // Fewer colours than clothes: the rest go uncoloured.
        {"c1|c2", "k1", {"c1", "c2"}, {{"c1", "k1"}, {"c2", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clothing.value_or("(absent)"));
        // The split lists are kept in the record, so a new outfit keeps one case's lists out of
        // the next.
        OutfitInfo outfit;
        outfit.clothingIdentifiers = c.clothing;
        outfit.clothingColorIdentifiers = c.colours;
        EXPECT_EQ(outfit.ClothingIdentifiers(), c.clothingIds);
        EXPECT_EQ(outfit.clothes(), c.clothes);
    }
}

TEST(OutfitInfo, WorksTheListsOutOnce) {
    OutfitInfo outfit;
    outfit.clothingIdentifiers = "c1|c2";
    outfit.clothingColorIdentifiers = "k1|k2";
    const Strings* first = &outfit.ClothingColorIdentifiers();
    EXPECT_EQ(&outfit.ClothingColorIdentifiers(), first);
    EXPECT_EQ(*first, (Strings{"k1", "k2"}));
}

TEST(OutfitInfo, IsFilledFromItsFieldTable) {
    OutfitInfo outfit;
    // The adjoining raw strings form one JSON text. Its null leaves the optional without a value,
    // and the unknown key "extra" is passed over without an error.
    engine::FromJson(engine::Json::parse(R"({"identifier":"o1","DisplayName":"Gala","clothingIdentifiers":"c1",)"
                                         R"("clothingColorIdentifiers":null,"extra":1})"),
                     outfit);
    EXPECT_EQ(outfit.Identifier(), Text("o1"));
    EXPECT_EQ(outfit.DisplayName(), Text("Gala"));  // by name, ignoring case
    EXPECT_EQ(outfit.clothingIdentifiers, Text("c1"));
    EXPECT_EQ(outfit.clothingColorIdentifiers, std::nullopt);
}

TEST(CharacterInfo, IsFilledFromItsFieldTableInDeclarationOrder) {
    const char* keys[] = {"identifier",   "displayName",   "outfit",         "bodyType",      "hairType",  "faceType",
                          "eyebrowsType", "faceEyesType",  "faceMouthType",  "noseType",      "name",      "bodyColor",
                          "hairColor",    "faceEyesColor", "faceMouthColor", "eyebrowsColor", "noseColor", "faceColor"};
    engine::Json json = engine::Json::object();
    // Every value carries its own key, as "outfit" gives "v_outfit", so two swapped fields cannot
    // go unnoticed.
    for (const char* key : keys) json[key] = std::string("v_") + key;

    CharacterInfo info;
    engine::FromJson(json, info);
    // Writing the record back must give the same text, so a field lost on the way in or out, or
    // written under another key, fails here.
    EXPECT_EQ(engine::DumpCompact(engine::ToJson(info)), engine::DumpCompact(json));
    EXPECT_EQ(info.Outfit(), Text("v_outfit"));
    EXPECT_EQ(info.FaceColor(), Text("v_faceColor"));
}

TEST(ObjectInfo, RequiredFilesIsNotImplementedForMostKinds) {
    const CharacterInfo info;
    // A kind without a file list throws rather than returning an empty one, so a caller has to
    // know which kinds it may ask.
    EXPECT_THROW(info.RequiredFiles(), std::logic_error);
}

TEST(ColorInfo, ParsesHtmlColourTextOrFallsBackToWhite) {
    const engine::Color white{1, 1, 1, 1};
    // A colour needs "#" and then 3, 4, 6 or 8 hex digits. In the short forms each digit is
    // doubled: "#F08" reads as FF, 00, 88, so blue is 136/255. Without alpha digits the colour is
    // opaque; with them, 80 gives 128/255. Colour names such as "red" are not understood.
    const struct {
        Text text;
        engine::Color color;
    } cases[] = {
        {"#FF000080", {1, 0, 0, 128 / 255.0f}},
        {"#00ff00", {0, 1, 0, 1}},
        {"#F08", {1, 0, 136 / 255.0f, 1}},
        {"#0F08", {0, 1, 0, 136 / 255.0f}},
        {"FF000080", white},
        {"", white},
        {std::nullopt, white},
        {"#", white},
        {"#12345", white},
        {"#GG0000", white},
        {"red", white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(absent)"));
        EXPECT_EQ(ColorInfo::ColorFromString(c.text), c.color);
    }
}

TEST(ColorInfo, ReadsEachColourFromItsOwnText) {
    ColorInfo color;
    // The four texts differ from one another and from the white fallback, so a getter that reads
    // the wrong field or fails to parse shows up.
    color.colorValue = "#FF0000";
    color.baseColorValue = "#00FF00";
    color.shadowColorValue = "#0000FF";
    color.highlightColorValue = "#000000";
    color.isComplexColor = true;
    EXPECT_EQ(color.ColorCode(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(color.BaseColor(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(color.ShadowColor(), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(color.HighlightColor(), (engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(color.UseExtendedColors());
}

TEST(ColorInfo, WhiteIsANewPlainRecordEachTime) {
    const auto first = ColorInfo::White();
    const auto second = ColorInfo::White();
    // The two records are separate objects with equal contents, so changing one leaves the other
    // as it was.
    ASSERT_NE(first.get(), second.get());
    EXPECT_EQ(engine::DumpCompact(engine::ToJson(*first)), engine::DumpCompact(engine::ToJson(*second)));
    EXPECT_EQ(first->Identifier(), Text("white_artificial"));
    EXPECT_EQ(first->displayName, Text("white_artificial"));
    // This text has no "#", a form that ColorFromString answers with its white fallback, so the
    // colour is white without the digits being parsed.
    EXPECT_EQ(first->colorValue, Text("FFFFFF"));
    EXPECT_FALSE(first->IsComplexColor());
    EXPECT_EQ(first->baseColorValue, std::nullopt);
    EXPECT_EQ(first->ShadowColorMax(), 0);
    EXPECT_EQ(first->ColorCode(), (engine::Color{1, 1, 1, 1}));
}

TEST(ColorInfo, IsFilledFromItsFieldTable) {
    ColorInfo color;
    engine::FromJson(engine::Json::parse(R"({"identifier":"k1","isComplexColor":true,"highlightColorMax":200,)"
                                         R"("highlightColorGamma":1.5,"shadowColorValue":"#102030"})"),
                     color);
    EXPECT_EQ(color.Identifier(), Text("k1"));
    EXPECT_TRUE(color.IsComplexColor());
    EXPECT_EQ(color.HighlightColorMax(), 200);
    EXPECT_FLOAT_EQ(color.HighlightColorGamma(), 1.5f);
    EXPECT_EQ(color.ShadowColorValue(), Text("#102030"));
    // The JSON has no shadowColorMin, so the field keeps its default of 0.
    EXPECT_EQ(color.ShadowColorMin(), 0);
}

}  // namespace
