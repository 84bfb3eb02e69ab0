/*
 * Checks how a saved character look and an outfit turn catalogue records into paper-doll
 * resources. SetUp builds a small bundle, loads it as text, and the tests then follow identifiers
 * from clothes to apparel type to body parts, and from colours to colour records. Some identifiers
 * point at nothing on purpose, to fix which gaps throw, which are logged and skipped, and which
 * fall back to white. The last test carries an outfit on into the shared texture and text cache.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "characters/resources/QVPaperDollResourceCollection.h"
#include "data/characters/SavedCharacterInfo.h"
#include "halvorn_test/LogCapture.h"

namespace {

using catalogue_test::Add;
using engine::Json;

// Turns the thrown message into a value that can be compared. A call that does not throw gives a
// text of its own, so the comparison fails readably.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

// A small catalogue: two body parts, a top type over both arms, clothes c1
// and c2, colours k1 and k2, one of each feature, and outfit o1.
class LookTest : public catalogue_test::CatalogueTest {
protected:
    // The base SetUp runs first, before the catalogue is used. The bundle goes in as JSON text, so
    // parsing is exercised too, including the lists split at each bar.
    void SetUp() override {
        CatalogueTest::SetUp();
        Json bundle = catalogue_test::EmptyBundle();
        Add(bundle, "BodyPart",
            {{"identifier", "p1"},
             {"name", "armL"},
             {"filenameScheme", "**_armL.png"},
             {"requiresApparel", 1},
             {"bodyPartsDisconnect", "handL|handR"}});
        Add(bundle, "BodyPart", {{"identifier", "p2"}, {"name", "armR"}, {"filenameScheme", "**_armR.png"}});
        Add(bundle, "ApparelType",
            {{"identifier", "t1"}, {"name", "Top"}, {"zOrder", 40}, {"bodyParts", "p1|p2"}, {"consideredApparel", 2}});
        // Type t2 names the unknown part p9, and c4 below names the unknown type t9. The first
        // costs a piece one part; the second stops the piece from being made.
        Add(bundle, "ApparelType", {{"identifier", "t2"}, {"name", "Odd"}, {"bodyParts", "p1|p9"}});
        Add(bundle, "Clothing", {{"identifier", "c1"}, {"apparelType", "t1"}, {"assetName", "shirt"}});
        Add(bundle, "Clothing", {{"identifier", "c2"}, {"apparelType", "t1"}, {"trimmedAssetName", "coat_t"}});
        Add(bundle, "Clothing", {{"identifier", "c3"}, {"apparelType", "t2"}, {"assetName", "odd"}});
        Add(bundle, "Clothing", {{"identifier", "c4"}, {"apparelType", "t9"}, {"assetName", "lost"}});
        Add(bundle, "ClothingColor", {{"identifier", "k1"}, {"colorValue", "#FF0000"}});
        Add(bundle, "ClothingColor", {{"identifier", "k2"}, {"colorValue", "#00FF00"}});
        Add(bundle, "Body", {{"identifier", "b1"}, {"bodyType", "4fGeneric"}, {"assetName", "b1"}});
        Add(bundle, "BodyColor", {{"identifier", "s1"}});
        Add(bundle, "Hair", {{"identifier", "h1"}, {"apparelType", "t1"}, {"assetName", "hair"}});
        Add(bundle, "HairColor", {{"identifier", "hc1"}});
        // Clothes and colours pair up by position: c1 with k1, cX with k1, c2 with k9. Neither cX
        // nor k9 exists, so one outfit covers both a missing piece and a missing colour.
        Add(bundle, "Outfit",
            {{"identifier", "o1"},
             {"displayName", "One"},
             {"clothingIdentifiers", "c1|cX|c2"},
             {"clothingColorIdentifiers", "k1|k1|k9"}});
        Add(bundle, "Outfit",
            {{"identifier", "o2"},
             {"displayName", "Two"},
             {"clothingIdentifiers", "c1|c2"},
             {"clothingColorIdentifiers", "k2"}});
        Catalogue().LoadStoryBundleText(engine::DumpCompact(bundle));
    }

    // The collection must have a colour, since the pointer is followed unchecked; only the
    // identifier inside it may be absent.
    static std::string ColourOf(const QVPaperDollResourceCollection& collection) {
        return collection.Color()->identifier.value_or("(absent)");
    }
};

// A lookup that succeeds returns the catalogue's own shared record, not a copy, which is why
// pointers are compared. Empty and absent identifiers give the same kind of message, while an
// unknown one is named in the error.
TEST_F(LookTest, RecordLookupsResolveOrSayWhatIsMissing) {
    SavedCharacterInfo look;
    look.body = "b1";
    EXPECT_EQ(look.BodyInfo(), Catalogue().BodyInfos().at("b1"));
    look.hair = "h1";
    EXPECT_EQ(look.HairInfo(), Catalogue().HairInfos().at("h1"));

    const struct {
        const char* what;
        std::function<void(SavedCharacterInfo&)> set;
        std::function<void(const SavedCharacterInfo&)> call;
        const char* message;
    } cases[] = {
        {"an empty body", [](auto& l) { l.body = ""; }, [](const auto& l) { l.BodyInfo(); },
         "BodyInfo is null for character"},
        {"an absent nose", [](auto&) {}, [](const auto& l) { l.NoseInfo(); }, "NoseInfo is null for character"},
        {"an unknown face", [](auto& l) { l.face = "f9"; }, [](const auto& l) { l.FaceInfo(); },
         "Missing FaceInfo f9 in ObjectInfoManager"},
        {"an unknown hair colour", [](auto& l) { l.hairColor = "h99"; }, [](const auto& l) { l.HairColorInfo(); },
         "Missing HairColorInfo h99 in ObjectInfoManager"},
        {"an unknown eyes colour", [](auto& l) { l.eyesColor = "e9"; }, [](const auto& l) { l.FaceEyesColorInfo(); },
         "Missing FaceEyesColorInfo e9 in ObjectInfoManager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh look, so only the field it sets can cause the error.
        SavedCharacterInfo broken;
        c.set(broken);
        EXPECT_EQ(ErrorOf([&] { c.call(broken); }), c.message);
    }
}

// Unlike the body or the nose, a colour may be left out: an empty or absent identifier gives null
// and does not throw.
TEST_F(LookTest, ColourLookupsGiveNothingTheSyntheticWhiteOrTheRecord) {
    SavedCharacterInfo look;
    look.eyesColor = "";
    EXPECT_EQ(look.FaceEyesColorInfo(), nullptr);
    EXPECT_EQ(look.BodyColorInfo(), nullptr);
    look.hairColor = "white_artificial";
    // Holding this pointer keeps the first object alive, so the second lookup cannot reuse its
    // address and the inequality below is a sound test.
    const auto white = look.HairColorInfo();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->identifier, std::optional<std::string>("white_artificial"));
    EXPECT_NE(look.HairColorInfo(), white);  // a new one every time
    look.hairColor = "hc1";
    EXPECT_EQ(look.HairColorInfo(), Catalogue().HairColorInfos().at("hc1"));
}

// Three pieces give two collections, so a result's index need not match its index in the look.
TEST_F(LookTest, TheLooksClothesSkipMissingPiecesAndGoWhiteForUnknownColours) {
    SavedCharacterInfo look;
    look.clothes = {{"c1", "k1"}, {"cX", ""}, {"c2", "kX"}};
    halvorn_test::ExpectError("Missing clothing info cX");
    const auto collections = look.OutfitResource();
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_EQ(collections[0]->Identifier, "c1");
    EXPECT_EQ(ColourOf(*collections[0]), "k1");
    EXPECT_EQ(collections[1]->Identifier, "c2");
    EXPECT_EQ(ColourOf(*collections[1]), "white_artificial");
    // The look's resolver names no outfit and says nothing of colours.
    EXPECT_EQ(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error),
              std::vector<std::string>{"Missing clothing info cX"});
}

// The colour is taken by the piece's place in the outfit, not among the results. After cX is
// skipped, c2 still gets the third entry, k9, and turns white; counting results instead would give
// it k1.
TEST_F(LookTest, AnOutfitsClothesNameTheOutfitInTheirMessages) {
    halvorn_test::ExpectError("Missing clothing info cX in outfit o1.");
    halvorn_test::ExpectError("Missing clothing color info k9 in outfit o1. Setting default color.");
    const auto collections = Catalogue().OutfitInfos().at("o1")->ApparelResourcesFromClothingInfos();
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_EQ(ColourOf(*collections[0]), "k1");
    EXPECT_EQ(ColourOf(*collections[1]), "white_artificial");
}

// The single colour k2 goes to c1 at index 0. Index 1 lies past the end of the colour list, so c2
// takes the white default.
TEST_F(LookTest, AnOutfitWithFewerColoursThanClothesLeavesTheRestWhite) {
    const auto collections = Catalogue().OutfitInfos().at("o2")->ApparelResourcesFromClothingInfos();
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_EQ(ColourOf(*collections[0]), "k2");
    EXPECT_EQ(ColourOf(*collections[1]), "white_artificial");
}

// A body lists no parts of its own, so it takes both in the catalogue. The asset name b1 replaces
// the stars in the scheme "**_armL.png" to give b1_armL.png.
TEST_F(LookTest, TheBodyHoldsEveryCataloguePartNamedFromThePlainAssetName) {
    const auto& body = Catalogue().BodyInfos().at("b1");
    const auto collection = body->CreateBodyResourceWithColorInfo(nullptr);
    std::vector<std::string> names;
    for (const auto& [name, part] : collection->GetResources()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"armL", "armR"}));
    const auto& armL =
        dynamic_cast<const QvPaperDollBodyQvPaperDollPartResource&>(collection->ResourceWithName("armL"));
    EXPECT_EQ(armL.ResourceFilename(), "b1_armL.png");
    EXPECT_EQ(armL.AttachmentName(), "b1_armL");
    EXPECT_EQ(armL.HdAttachmentName(), "b1_armL_hd");
    EXPECT_TRUE(armL.RequiresApparel());
    EXPECT_EQ(armL.BodyPartsDisconnect(), (std::vector<std::string>{"handL", "handR"}));
    // The body record is itself the atlas descriptor. The cast makes both sides the same base
    // type, so the comparison holds wherever that base lies within the object.
    EXPECT_EQ(collection->AtlasDescriptor().get(), static_cast<const QVPaperDollAtlasDescriptor*>(body.get()));
    EXPECT_EQ(ColourOf(*collection), "white_artificial");
    EXPECT_THROW(collection->ResourceWithName("legL"), std::out_of_range);

    auto skin = Catalogue().BodyColorInfos().at("s1");
    EXPECT_EQ(body->CreateBodyResourceWithColorInfo(skin)->Color(), skin);
}

// Parts are keyed by name within a body, so p3 clashes with p1 over armL although their
// identifiers differ.
TEST_F(LookTest, TwoBodyPartsOfOneNameFailEveryBody) {
    auto parts = Catalogue().BodyPartInfos();
    // Copied before renaming, because the map holds shared pointers and changing p2 in place would
    // alter the catalogue's own record.
    auto twin = std::make_shared<BodyPartInfo>(*parts.at("p2"));
    twin->identifier = "p3";
    twin->name = "armL";
    parts.emplace("p3", twin);
    Catalogue().SetBodyPartInfos(std::move(parts));
    EXPECT_THROW(Catalogue().BodyInfos().at("b1")->CreateBodyResourceWithColorInfo(nullptr), std::invalid_argument);
}

// The apparel type supplies the order, the flag and the display name, so ApparelType reads "Top"
// and not t1. A consideredApparel of 2 counts as true. The file name comes from the trimmed asset
// name, the only one c2 has.
TEST_F(LookTest, ApparelTakesItsTypesPartsOrderAndFlags) {
    const auto coat = Catalogue().ClothingInfos().at("c2")->CreateApparelResource(nullptr);
    EXPECT_EQ(coat->Identifier, "c2");
    EXPECT_EQ(coat->ZOrder, 40);
    EXPECT_TRUE(coat->ConsideredApparel);
    EXPECT_EQ(coat->ApparelType, "Top");
    EXPECT_EQ(coat->MaxMipMappingLevel, 1);
    EXPECT_EQ(ColourOf(*coat), "white_artificial");
    EXPECT_EQ(coat->ResourceWithName("armR").ResourceFilename(), "coat_t_armR.png");

    // A part the catalogue lacks is logged and left out; the piece is still made.
    halvorn_test::ExpectError("Missing body part p9");
    const auto odd = Catalogue().ClothingInfos().at("c3")->CreateApparelResource(nullptr);
    EXPECT_EQ(odd->GetResources().size(), 1u);
    // A type the catalogue lacks makes nothing.
    EXPECT_THROW(Catalogue().ClothingInfos().at("c4")->CreateApparelResource(nullptr), std::out_of_range);
}

// Outfit o2 wears the shirt and the coat. Each piece needs a texture and a text file, cached under
// the asset name plus "_hd". The coat lacks both, and each gap logs two errors, hence four
// expectations.
TEST_F(LookTest, PreloadingPutsEachPiecesAtlasInTheCharacterCache) {
    AddAsset("Assets/CustomSpine/Assets/SpineCharacters/shirt_hd.png", "art/shirt_hd.png");
    AddAsset("Assets/CustomSpine/Assets/SpineCharacters/shirt_hd.plist", "art/shirt_hd.plist");
    WriteFile("art/shirt_hd.png", "png bytes");
    WriteFile("art/shirt_hd.plist", "atlas text");
    // The coat's files are not there: each is reported, and preloading goes on.
    halvorn_test::ExpectError("coat_t_hd.png' is not in the asset manifest");
    halvorn_test::ExpectError("Could not find texture: Assets/CustomSpine/Assets/SpineCharacters/coat_t_hd.png.");
    halvorn_test::ExpectError("coat_t_hd.plist' is not in the asset manifest");
    halvorn_test::ExpectError("Could not load file: Assets/CustomSpine/Assets/SpineCharacters/coat_t_hd.plist");

    auto preload = Catalogue().OutfitInfos().at("o2")->PreloadAssets();
    RunToEnd(preload, 20);
    preload.Result();
    const ResourceManager& cache = ResourceManager::Instance();
    ASSERT_NE(cache.FindTexture("shirt_hd"), nullptr);
    EXPECT_EQ(cache.FindTexture("shirt_hd")->Text(), "png bytes");
    ASSERT_NE(cache.FindTextAsset("shirt_hd"), nullptr);
    EXPECT_EQ(cache.FindTextAsset("shirt_hd")->Text(), "atlas text");
    EXPECT_EQ(cache.FindTexture("coat_t_hd"), nullptr);

    // A cached name is never loaded again: the answer comes within the call.
    engine::Assets::FailNextLoad("Assets/CustomSpine/Assets/SpineCharacters/shirt_hd.png");
    auto again = ResourceManager::Instance().LoadSpineTexture("shirt_hd",
                                                              "Assets/CustomSpine/Assets/SpineCharacters/shirt_hd.png");
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), cache.FindTexture("shirt_hd"));
}

}  // namespace
