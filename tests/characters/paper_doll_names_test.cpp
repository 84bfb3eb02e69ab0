/*
 * Checks the text rules that turn a file path into an attachment name or an asset address. The
 * tests call static functions or a freshly created part, so they need no fixture.
 */
#include <gtest/gtest.h>

#include "characters/MarquillUtils.h"
#include "characters/assets/ResourceManager.h"
#include "characters/resources/QVPaperDollPartResource.h"

namespace {

TEST(MarquillUtils, CutsThePathAtItsLastDot) {
    // The search for the dot does not stop at a slash: "dir.v2/file" is cut inside its folder name
    // to "dir". A text without a dot comes back whole.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {{"a.b.png", "a.b"}, {"abc", "abc"}, {".png", ""}, {"", ""}, {"dir.v2/file", "dir"}};
    for (const auto& c : cases) EXPECT_EQ(MarquillUtils::StringByDeletingPathExtension(c.path), c.expected) << c.path;
    EXPECT_TRUE(MarquillUtils::UseRetinaDolls());
}

TEST(QVPaperDollPartResource, NamesTheAttachmentAfterTheFileWithoutItsExtension) {
    // The last extension goes first, then the flag adds "_hd": "x.y.png" becomes "x.y", then
    // "x.y_hd".
    EXPECT_EQ(QVPaperDollPartResource::CreateAttachmentNameFromPartResourceFilename("x.y.png", true), "x.y_hd");
    EXPECT_EQ(QVPaperDollPartResource::CreateAttachmentNameFromPartResourceFilename("x", false), "x");
    const auto part = QvPaperDollApparelQvPaperDollPartResource::Create("armL", "TS.png");
    EXPECT_EQ(part->ResourceName(), "armL");
    EXPECT_EQ(part->AttachmentName(), "TS");
    EXPECT_EQ(part->HdAttachmentName(), "TS_hd");
}

TEST(ResourceManager, AddressesCharacterArtUnderItsFolder) {
    EXPECT_EQ(ResourceManager::AssetAddressForSpineAssetFile("b1_hd.png"),
              "Assets/CustomSpine/Assets/SpineCharacters/b1_hd.png");
}

}  // namespace
