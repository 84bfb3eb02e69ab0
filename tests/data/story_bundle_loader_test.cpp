/*
 * Loads story bundles into the catalogue and checks what it holds after success and after failure.
 * Tests either write a bundle and run the InitializeFromStoryBundle task to its end, or hand the
 * text straight to LoadStoryBundleText, which throws to the caller. Dictionaries are built one
 * after another in a fixed order, so the sizes after a failure tell how far the load came. The
 * sizes, infoLoaded and loadTime are read together: a failed load may leave early dictionaries
 * filled, but infoLoaded stays false.
 */
#include <gtest/gtest.h>

#include <string>

#include "CatalogueFixture.h"
#include "halvorn_test/LogCapture.h"

namespace {

using catalogue_test::Add;
using catalogue_test::CatalogueTest;
using catalogue_test::EmptyBundle;
using engine::Json;

// Sizes of the twenty dictionaries filled from lists, in build order.
std::vector<std::size_t> Sizes(const ObjectInfoManager& c) {
    // Tests address these entries by position. The two by-name dictionaries have entries of their
    // own, which makes 22 for twenty lists: 17 and 18 are the characters by id and by name, 19 and
    // 20 the outfits likewise, and 21 the animations. Moving an entry means changing the expected
    // vectors below.
    return {c.BehaviorInfos().size(),
            c.ApparelTypeInfos().size(),
            c.BodyPartInfos().size(),
            c.ClothingInfos().size(),
            c.ClothingColorInfos().size(),
            c.EyebrowsInfos().size(),
            c.EyebrowsColorInfos().size(),
            c.FaceInfos().size(),
            c.FaceEyesInfos().size(),
            c.FaceEyesColorInfos().size(),
            c.FaceMouthInfos().size(),
            c.FaceMouthColorInfos().size(),
            c.HairInfos().size(),
            c.HairColorInfos().size(),
            c.NoseInfos().size(),
            c.BodyInfos().size(),
            c.BodyColorInfos().size(),
            c.CharacterInfos().size(),
            c.CharacterInfosByName().size(),
            c.OutfitInfos().size(),
            c.OutfitInfosByName().size(),
            c.AnimationInfos().size()};
}

// One record in every list, so a failure shows which dictionaries were built.
Json OneOfEach() {
    Json bundle = EmptyBundle();
    // The identifier is the list name with a 1 added, such as "Clothing1", which the repeated
    // identifier test relies on.
    for (const auto& list : catalogue_test::ListNames()) Add(bundle, list, {{"identifier", list + "1"}});
    // Characters and outfits are also stored by name, and a record without that name fails the
    // load, so these two need one more field than the rest.
    bundle["infomodels"]["Character"][0]["name"] = "Ava";
    bundle["infomodels"]["Outfit"][0]["displayName"] = "Casual";
    return bundle;
}

TEST_F(CatalogueTest, LoadsTheSampleBundleIntoEveryDictionaryInListOrder) {
    WriteBundleText(catalogue_test::SampleBundleText());
    auto load = Catalogue().InitializeFromStoryBundle();
    RunToEnd(load);
    // Throws again whatever made the load fail, so a broken load ends the test here with its own
    // message rather than with puzzling sizes below.
    load.Result();

    const ObjectInfoManager& c = Catalogue();
    EXPECT_TRUE(c.infoLoaded);
    EXPECT_GT(c.loadTime, 0.0);
    EXPECT_GE(c.CharacterInfos().size(), 3u);
    for (std::size_t size : Sizes(c)) EXPECT_GT(size, 0u);
    // The by-name dictionaries hold the very records of the by-id ones.
    EXPECT_EQ(c.CharacterInfosByName().at("Ava"), c.CharacterInfos().at("ch_ava"));
    // Compares pointers, so an equal copy of the record would not pass.
    EXPECT_EQ(c.OutfitInfosByName().at("Ava Casual"), c.OutfitInfos().at("of_ava_casual"));
    // Insertion order is the list's order.
    EXPECT_EQ(c.BodyPartInfos().begin()->first, "bp_head");
    // Every field kind comes through: text, int, bool and float.
    const auto& red = *c.HairColorInfos().at("hc_red");
    EXPECT_TRUE(red.isComplexColor);
    EXPECT_EQ(red.highlightColorMin, 150);
    // 1.4 has no exact binary form, so the comparison allows for float rounding.
    EXPECT_FLOAT_EQ(red.highlightColorGamma, 1.4f);
    EXPECT_EQ(red.colorValue, std::optional<std::string>("#B4502A"));
    EXPECT_TRUE(c.BehaviorInfos().at("idle")->Loops());
}

TEST_F(CatalogueTest, ASecondLoadChangesNothing) {
    WriteBundle(OneOfEach());
    auto first = Catalogue().InitializeFromStoryBundle();
    RunToEnd(first);
    const double loadTime = Catalogue().loadTime;
    const auto sizes = Sizes(Catalogue());

    // Whatever the bundle holds now is never read: the second call ends within itself.
    WriteBundleText("not json");
    // RunToEnd is not called on this task: it must be complete as soon as the call returns. Had it
    // read the text just written, it would have failed, since that is not JSON.
    auto second = Catalogue().InitializeFromStoryBundle();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // An exact comparison of doubles is right here, because an untouched value keeps its bits.
    EXPECT_EQ(Catalogue().loadTime, loadTime);
    EXPECT_EQ(Sizes(Catalogue()), sizes);
}

TEST_F(CatalogueTest, TwentyEmptyListsLoad) {
    WriteBundle(EmptyBundle());
    auto load = Catalogue().InitializeFromStoryBundle();
    RunToEnd(load);
    load.Result();
    EXPECT_TRUE(Catalogue().infoLoaded);
    // The parentheses matter: they give 22 zeros, while braces would give a vector of the two
    // numbers 22 and 0. An empty catalogue still counts as loaded, so infoLoaded says that the
    // load finished and not that there is anything in it.
    EXPECT_EQ(Sizes(Catalogue()), std::vector<std::size_t>(22, 0));
}

TEST_F(CatalogueTest, RepeatedNamesWarnOnceEachAndTheLaterRecordWinsByName) {
    Json bundle = EmptyBundle();
    Add(bundle, "Character", {{"identifier", "c1"}, {"name", "Ava"}});
    Add(bundle, "Character", {{"identifier", "c2"}, {"name", "Ava"}});
    Add(bundle, "Character", {{"identifier", "c3"}, {"name", "Bo"}});
    Add(bundle, "Outfit", {{"identifier", "o1"}, {"displayName", "Casual"}});
    Add(bundle, "Outfit", {{"identifier", "o2"}, {"displayName", "Casual"}});
    // Goes straight to the text, so no file has to be written and no task has to be run.
    Catalogue().LoadStoryBundleText(engine::DumpCompact(bundle));

    const auto& c = Catalogue();
    // Repeated names cost nothing in the by-id dictionary: c1, c2 and c3 are all there, while by
    // name c2 has replaced c1 and two entries remain, Ava and Bo.
    EXPECT_EQ(c.CharacterInfos().size(), 3u);
    EXPECT_EQ(*c.CharacterInfosByName().at("Ava")->identifier, "c2");
    EXPECT_EQ(c.CharacterInfosByName().size(), 2u);
    EXPECT_EQ(*c.OutfitInfosByName().at("Casual")->identifier, "o2");
    auto& log = halvorn_test::LogCapture::Current();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Character.csv already contains key Ava. Overwriting with latest."),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Outfit.csv already contains key Casual. Overwriting with latest."),
              1);
    // One warning for Ava and one for Casual; Bo appears once and must not add a third.
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 2u);
}

TEST_F(CatalogueTest, FieldsAreMatchedByNameThenIgnoringCase) {
    Json bundle = EmptyBundle();
    Add(bundle, "Animation",
        {{"IDENTIFIER", "walk_rear"}, {"filename", "ignored"}, {"skeletonFilename_36053", "4fGeneric"}, {"x", 1}});
    // A key that merely begins with a field's name, like identifier_extra, does not match it. A
    // loops value of 2 counts as looping too, so code using Loops() must not expect the number to
    // be exactly 1.
    Add(bundle, "Behavior", {{"identifier", "idle"}, {"loops", 2}, {"identifier_extra", "unused"}});
    Catalogue().LoadStoryBundleText(engine::DumpCompact(bundle));
    const auto& walk = *Catalogue().AnimationInfos().at("walk_rear");
    // The file field is spelled with its suffix: plain "filename" fills nothing.
    EXPECT_EQ(walk.filename_36053, std::nullopt);
    EXPECT_EQ(walk.skeletonFilename_36053, std::optional<std::string>("4fGeneric"));
    EXPECT_TRUE(Catalogue().BehaviorInfos().at("idle")->Loops());
}

TEST_F(CatalogueTest, ARepeatedIdentifierFailsWithOnlyTheEarlierDictionariesBuilt) {
    Json bundle = OneOfEach();
    // OneOfEach already put Clothing1 in this list. The first of the two records is valid, yet the
    // Clothing dictionary must stay empty: a list that fails part way leaves none of its records
    // behind.
    Add(bundle, "Clothing", {{"identifier", "Clothing1"}});
    WriteBundle(bundle);
    auto load = Catalogue().InitializeFromStoryBundle();
    RunToEnd(load);
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), std::runtime_error);

    // Behavior, ApparelType, BodyPart; nothing from Clothing on.
    std::vector<std::size_t> expected(22, 0);
    expected[0] = expected[1] = expected[2] = 1;
    EXPECT_EQ(Sizes(Catalogue()), expected);
    EXPECT_FALSE(Catalogue().infoLoaded);
    EXPECT_EQ(Catalogue().loadTime, 0.0);
}

TEST_F(CatalogueTest, AMissingOutfitListFailsAfterTheCharactersByName) {
    Json bundle = OneOfEach();
    // A missing list is noticed when its turn comes, not up front. The characters and their
    // by-name dictionary, entries 17 and 18, are therefore built already, while both outfit
    // dictionaries and the animations after them stay empty.
    bundle["infomodels"].erase("Outfit");
    try {
        Catalogue().LoadStoryBundleText(engine::DumpCompact(bundle));
        // FAIL leaves the test by returning, not by throwing, so the catch below does not swallow
        // it.
        FAIL() << "a bundle without Outfit loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("list \"Outfit\" is missing"), std::string::npos) << error.what();
    }
    std::vector<std::size_t> expected(22, 1);
    expected[19] = expected[20] = expected[21] = 0;
    EXPECT_EQ(Sizes(Catalogue()), expected);
    EXPECT_FALSE(Catalogue().infoLoaded);
}

TEST_F(CatalogueTest, AMissingBundleIsLoggedOnceAndTheLoadStillCompletes) {
    // Points the asset at a path with no file behind it, so the load fails before there is any
    // text to parse.
    AddAsset("story_bundle", "nowhere/story_bundle.json");
    halvorn_test::ExpectError("file content/nowhere/story_bundle.json not found");  // the asset loader's own line
    halvorn_test::ExpectError("Story bundle load failed");
    auto load = Catalogue().InitializeFromStoryBundle();
    RunToEnd(load);
    // A bundle that cannot be found does not fault the task, unlike one with broken content. Code
    // waiting for the load has to look at infoLoaded to tell the difference.
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    int lines = 0;
    for (const auto& line : halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Error))
        if (line.starts_with("Story bundle load failed")) {
            ++lines;
            // The reason follows at once, with nothing in between.
            EXPECT_TRUE(line.starts_with("Story bundle load failedAsset 'story_bundle'")) << line;
        }
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(Catalogue().infoLoaded);
    EXPECT_EQ(Catalogue().loadTime, 0.0);
}

// Each broken bundle fails with one error that says where, and leaves the
// list it failed on (and every later one) empty; earlier lists are whole.
TEST_F(CatalogueTest, ABrokenBundleFailsWithOneErrorNamingTheRecordAndField) {
    // Builds a list of 100001 empty records, one over the limit. None of them has an identifier,
    // so getting the message about the count shows that the size is checked before the records are
    // read.
    const std::string hugeList = [] {
        std::string text = R"({"infomodels": {"Behavior": [)";
        for (int i = 0; i < 100001; ++i) text += i ? ",{}" : "{}";
        return text + "]}}";
    }();
    const struct {
        const char* what;
        std::string text;
        std::string message;
        // The texts give each list ahead of the broken one a single record, because the check
        // below expects a size of 1 for those dictionaries. In the first case Behavior is built
        // and ApparelType fails, hence 1.
        std::size_t builtBefore;  // dictionaries (in build order) filled before the failure
    } cases[] = {
        {"a text identifier given as a number",
         R"({"infomodels": {"Behavior": [{"identifier": "idle"}], "ApparelType": [{"identifier": 7}]}})",
         "Story bundle story_bundle: field ApparelType[0].identifier: expected", 1},
        {"an int given as text", R"({"infomodels": {"Behavior": [{"identifier": "idle", "loops": "yes"}]}})",
         "field Behavior[0].loops: expected", 0},
        {"a fractional int", R"({"infomodels": {"Behavior": [{"identifier": "idle", "loops": 1.5}]}})",
         "field Behavior[0].loops", 0},
        {"a record that is not an object", R"({"infomodels": {"Behavior": [{"identifier": "a"}, 3]}})",
         "field Behavior[1]: expected object, got number", 0},
        {"a record without an identifier", R"({"infomodels": {"Behavior": [{"loops": 1}]}})",
         "field Behavior[0]: the record has no identifier", 0},
        {"a list that is not an array", R"({"infomodels": {"Behavior": {"identifier": "idle"}}})",
         "list \"Behavior\" must be an array, not object", 0},
        {"a null list", R"({"infomodels": {"Behavior": null}})", "list \"Behavior\" is missing", 0},
        {"no infomodels", R"({"Infomodel": {}})", "has no \"infomodels\" object", 0},
        {"a bundle that is not an object", R"([1, 2])", "must hold one JSON object", 0},
        {"truncated text", R"({"infomodels": {"Behavior": [{"identif)", "Story bundle story_bundle is not JSON", 0},
        {"a huge list", hugeList, "list \"Behavior\" holds 100001 records, more than the 100000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind. The first case, for example, leaves one
        // Behavior record, which would spoil the sizes expected of the second.
        Catalogue().Reset();
        // Every list not written above is present and empty, so only the broken one fails.
        Json bundle = EmptyBundle();
        std::string text = c.text;
        // Three texts do not pass this test and are written as they stand: the one without
        // infomodels, the array and the truncated one. Merging them into the empty bundle would
        // repair the very fault they are about.
        if (auto parsed = engine::ParseJson(c.text); parsed && parsed->is_object() && parsed->contains("infomodels")) {
            // Replaces the empty list of the same name, leaving the others as they were.
            for (auto& [list, items] : (*parsed)["infomodels"].items()) bundle["infomodels"][list] = items;
            text = engine::DumpCompact(bundle);
        }
        WriteBundleText(text);
        auto load = Catalogue().InitializeFromStoryBundle();
        RunToEnd(load);
        ASSERT_TRUE(load.IsFaulted());
        try {
            load.Result();
        } catch (const std::exception& error) {
            // Looks for a part of the message, so a case can give just the piece that matters,
            // such as the field path. Record numbers count from zero: Behavior[1] is the second
            // record.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        const auto sizes = Sizes(Catalogue());
        for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], i < c.builtBefore ? 1u : 0u) << i;
        EXPECT_FALSE(Catalogue().infoLoaded);
    }
}

TEST_F(CatalogueTest, CharactersNeedANameAndOutfitsADisplayName) {
    for (const char* list : {"Character", "Outfit"}) {
        SCOPED_TRACE(list);
        Catalogue().Reset();
        Json bundle = OneOfEach();
        // The new record has an identifier but not the name its list needs. It comes after the
        // valid one from OneOfEach, so the error must point at index 1, as in "field Character[1]:
        // the record has no name".
        Add(bundle, list, {{"identifier", "second"}});
        try {
            Catalogue().LoadStoryBundleText(engine::DumpCompact(bundle));
            FAIL() << "loaded";
        } catch (const std::runtime_error& error) {
            const std::string expected = std::string("field ") + list + "[1]: the record has no " +
                                         (std::string(list) == "Character" ? "name" : "displayName");
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        EXPECT_FALSE(Catalogue().infoLoaded);
    }
}

}  // namespace
