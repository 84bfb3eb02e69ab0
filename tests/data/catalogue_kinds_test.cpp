/*
 * Pins how catalogue records turn their raw optional text and number fields into usable values:
 * atlas file names, image formats, lists split at bars, flags and colour levels. The tests fill
 * the public fields by hand, with no JSON or loader involved, and then call the getters. Where a
 * list is split from text, each text gets a new record, because such a getter may keep its list in
 * the record once it has been asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/catalogue/AnimationInfo.h"
#include "data/catalogue/ApparelInfo.h"
#include "data/catalogue/ApparelTypeInfo.h"
#include "data/catalogue/BehaviorInfo.h"
#include "data/catalogue/BodyInfo.h"
#include "data/catalogue/BodyPartInfo.h"
#include "data/catalogue/ColorInfo.h"

namespace {

using Text = std::optional<std::string>;

// The four names a record may carry. The cases use both an absent value and an empty text for "no
// name", and the two must behave alike.
struct AssetNames {
    Text trimmed, trimmedWebp, fullWebp, full;
};

// assetName is the base that was chosen; the other three are that base with "_hd" and an
// extension. webP changes the extension of the image and leaves the plist and the zip as they are.
struct ExpectedNames {
    bool webP;
    const char *assetName, *atlas, *plist, *zip;
};

// One rule names the atlas files of bodies and apparel alike.
TEST(CatalogueAtlasNames, FollowTheOneRuleForBodiesAndApparel) {
    // The family is chosen before the name. In the first case "b1_w" alone makes the record WebP,
    // so "b1_trim" is passed over although it is a trimmed name. With no names at all the base is
    // empty, yet the suffixes are still added, which gives "_hd.png".
    const struct {
        const char* what;
        AssetNames names;
        ExpectedNames expected;
    } cases[] = {
        {"any WebP name picks the WebP family, whose trimmed name is empty",
         {"b1_trim", "", "b1_w", "b1"},
         {true, "b1_w", "b1_w_hd.webp", "b1_w_hd.plist", "b1_w_hd.zip"}},
        {"without WebP names the trimmed name wins",
         {"b1_trim", "", "", "b1"},
         {false, "b1_trim", "b1_trim_hd.png", "b1_trim_hd.plist", "b1_trim_hd.zip"}},
        {"only a full name",
         {std::nullopt, std::nullopt, std::nullopt, "a"},
         {false, "a", "a_hd.png", "a_hd.plist", "a_hd.zip"}},
        {"a trimmed WebP name alone", {"", "tw", "", ""}, {true, "tw", "tw_hd.webp", "tw_hd.plist", "tw_hd.zip"}},
        {"no names at all", {}, {false, "", "_hd.png", "_hd.plist", "_hd.zip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BodyInfo body;
        body.trimmedAssetName = c.names.trimmed;
        body.trimmedAssetNameWebp = c.names.trimmedWebp;
        body.assetNameWebp = c.names.fullWebp;
        body.assetName = c.names.full;
        ClothingInfo piece;
        piece.trimmedAssetName = c.names.trimmed;
        piece.trimmedAssetNameWebp = c.names.trimmedWebp;
        piece.assetNameWebp = c.names.fullWebp;
        piece.assetName = c.names.full;
        // The casts give the braced list a single element type, since the two addresses have
        // different pointer types. They also send these calls through the shared base that both
        // kinds of record have.
        for (const QVPaperDollAtlasDescriptor* record :
             {static_cast<QVPaperDollAtlasDescriptor*>(&body), static_cast<QVPaperDollAtlasDescriptor*>(&piece)}) {
            EXPECT_EQ(record->IsWebP(), c.expected.webP);
            EXPECT_EQ(record->AtlasFilename(), c.expected.atlas);
            EXPECT_EQ(record->AtlasPlistFilename(), c.expected.plist);
        }
        EXPECT_EQ(body.GetAssetName(), c.expected.assetName);
        EXPECT_EQ(piece.GetAssetName(), c.expected.assetName);
        // The zip is the one file a record asks for; the image and the plist checked above are not
        // listed as required.
        EXPECT_EQ(body.RequiredFiles(), std::vector<std::string>{c.expected.zip});
        EXPECT_EQ(piece.RequiredFiles(), std::vector<std::string>{c.expected.zip});
    }
}

TEST(CatalogueAtlasNames, ImageFormatTextGivesTheAtlasFormat) {
    const struct {
        Text text;
        QVPaperDollAtlasFormat format;
    } cases[] = {
        {"imageFormat3", QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_Gray_Blend_mask},
        {"imageFormat2", QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_Gray_mask},
        {"imageFormat1", QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_RGB_color},
        {"ImageFormat2", QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_RGB_color},
        {"", QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_RGB_color},
        {std::nullopt, QVPaperDollAtlasFormat::QVPaperDollAtlasFormat_RGB_color},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(absent)"));
        BodyInfo body;
        body.imageFormat = c.text;
        HairInfo hair;
        hair.imageFormat = c.text;
        EXPECT_EQ(body.AtlasFormat(), c.format);
        EXPECT_EQ(hair.AtlasFormat(), c.format);
    }
}

TEST(BodyPartInfo, BuildsItsImageNameAndSplitsWhatItHides) {
    BodyPartInfo part;
    // The first two characters of the scheme give way to the asset name and the rest is appended:
    // "**_armL" with "b1_trim" gives "b1_trim_armL".
    part.filenameScheme = "**_armL";
    EXPECT_EQ(part.ResourceFilename("b1_trim"), "b1_trim_armL");
    part.filenameScheme = "**";
    EXPECT_EQ(part.ResourceFilename("b1_trim"), "b1_trim");
    // Shorter than the two characters it must have: nothing is added, nothing breaks.
    part.filenameScheme = "*";
    EXPECT_EQ(part.ResourceFilename("b1"), "b1");

    // Absent and empty text both mean that nothing is hidden. The body parts of an apparel type
    // differ: there, empty text is one empty id.
    BodyPartInfo none;
    EXPECT_TRUE(none.BodyPartsDisconnect().empty());
    BodyPartInfo empty;
    empty.bodyPartsDisconnect = "";
    EXPECT_TRUE(empty.BodyPartsDisconnect().empty());
    BodyPartInfo two;
    two.bodyPartsDisconnect = "handL|handR";
    EXPECT_EQ(two.BodyPartsDisconnect(), (std::vector<std::string>{"handL", "handR"}));
    // Equal addresses show that the getter hands out a reference to a list kept in the record, not
    // a copy made for the call.
    EXPECT_EQ(&two.BodyPartsDisconnect(), &two.BodyPartsDisconnect());
}

TEST(CatalogueLists, EmptyTextIsOneEmptyIdOrNoneDependingOnTheList) {
    ApparelTypeInfo type;
    type.bodyParts = "";
    EXPECT_EQ(type.BodyParts(), std::vector<std::string>{""});
    ApparelTypeInfo three;
    // Empty parts are kept, so the double bar yields an empty id between "a" and "b".
    three.bodyParts = "a||b";
    EXPECT_EQ(three.BodyParts(), (std::vector<std::string>{"a", "", "b"}));

    ClothingInfo piece;
    EXPECT_TRUE(piece.SupportedColors().empty());
    ClothingInfo coloured;
    coloured.supportedColors = "k1|k2";
    EXPECT_EQ(coloured.SupportedColors(), (std::vector<std::string>{"k1", "k2"}));
}

TEST(CatalogueFlags, NonZeroIsTrue) {
    // 2 and -1 are here to catch a getter that compares with 1 or asks for a positive number.
    for (int value : {2, -1, 1, 0}) {
        SCOPED_TRACE(value);
        BehaviorInfo behavior;
        behavior.loops = value;
        ApparelTypeInfo type;
        type.consideredApparel = value;
        BodyPartInfo part;
        part.requiresApparel = value;
        EXPECT_EQ(behavior.Loops(), value != 0);
        EXPECT_EQ(type.ConsideredApparel(), value != 0);
        EXPECT_EQ(part.RequiresApparel(), value != 0);
    }
}

TEST(AnimationInfo, KnowsItsBackViewsAndItsFiles) {
    AnimationInfo walk;
    walk.identifier = "walk_rear";
    walk.filename_36053 = "anim_walk";
    walk.skeletonFilename_36053 = "4fGeneric";
    EXPECT_TRUE(walk.IsRearAnimation());
    EXPECT_EQ(walk.RequiredFiles(), (std::vector<std::string>{"anim_walk.json", "4fGeneric.json"}));
    AnimationInfo other;
    // The place of "rear" in the identifier counts: "walk_rear" is a back view and "rear_walk" is
    // not. A record without an identifier is not one either.
    other.identifier = "rear_walk";
    EXPECT_FALSE(other.IsRearAnimation());
    EXPECT_FALSE(AnimationInfo().IsRearAnimation());
}

TEST(ColorInfo, LevelsTakeTheLowEightBitsOfTheBands) {
    ColorInfo colour;
    // Bands above 255 wrap instead of being clamped: 300 - 256 = 44 and 256 - 256 = 0, while 255
    // and 90 pass unchanged.
    colour.highlightColorMin = 300;
    colour.highlightColorMax = 255;
    colour.highlightColorGamma = 1.25f;
    colour.shadowColorMin = 256;
    colour.shadowColorMax = 90;
    colour.shadowColorGamma = 0.75f;
    EXPECT_EQ(colour.HighlightLevels(), CustomShaders::PhotoshopInputLevelsData(44, 1.25f, 255));
    EXPECT_EQ(colour.ShadowLevels(), CustomShaders::PhotoshopInputLevelsData(0, 0.75f, 90));
}

}  // namespace
