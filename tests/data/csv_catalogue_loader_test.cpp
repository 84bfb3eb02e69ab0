/*
 * Loads the catalogue from CSV tables that the tests write into a temporary content folder, and
 * checks what is built, which faults end the load and which merely warn. A table has to be filed
 * in the manifest under the label "csvs" and written to disk before the load starts. The load is a
 * task: it is run frame by frame to its end, and then its result is taken so that a failure comes
 * out. The catalogue is one shared object, so a test that needs a second full load resets it
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CatalogueFixture.h"
#include "engine/types/TypeRegistry.h"
#include "halvorn_test/LogCapture.h"

namespace {

using catalogue_test::CatalogueTest;

// One table per kind, the same twenty names as the lists of an empty bundle. A load that lacks one
// of them fails, so tests add them all and then replace the ones they care about.
const char* const Tables[] = {"Behavior",  "ApparelType",    "BodyPart",  "Clothing",  "ClothingColor",
                              "Eyebrows",  "EyebrowsColor",  "Face",      "FaceEyes",  "FaceEyesColor",
                              "FaceMouth", "FaceMouthColor", "Hair",      "HairColor", "Nose",
                              "Body",      "BodyColor",      "Character", "Outfit",    "Animation"};

// One identifier column is enough for most kinds; characters and outfits
// need their names too.
std::string HeaderOnly(const std::string& table) {
    // The first line names the columns and the second gives their types; records start on the
    // third.
    if (table == "Character") return "identifier,name\nstring,string\n";
    if (table == "Outfit") return "identifier,displayName\nstring,string\n";
    return "identifier\nstring\n";
}

class CsvCatalogueTest : public CatalogueTest {
protected:
    // The folder is part of the manifest key, so "csvs/Hair" and "more/Hair" can exist side by
    // side while both carry the label "csvs". Adding a table again with the same name and folder
    // overwrites it, which is how tests replace a header-only table.
    void AddTable(const std::string& name, const std::string& text, const std::string& folder = "csvs") {
        const std::string path = folder + "/" + name + ".csv";
        AddAsset(folder + "/" + name, path, {"csvs"});
        WriteFile(path, text);
    }
    void AddHeaderOnlyTables() {
        for (const char* table : Tables) AddTable(table, HeaderOnly(table));
    }
    void Load() {
        auto load = Catalogue().InitializeInfoModels();
        RunToEnd(load);
        // RunToEnd checks only that the task ended; taking the result is what throws if the load
        // failed.
        load.Result();
    }
    // Returns the failure's message, or "(loaded)" if there was none, so that a load which wrongly
    // succeeds fails the comparison with readable text.
    std::string LoadError() {
        auto load = Catalogue().InitializeInfoModels();
        RunToEnd(load);
        try {
            load.Result();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(loaded)";
    }
};

TEST_F(CsvCatalogueTest, TwentyHeaderOnlyTablesLoadAnEmptyCatalogue) {
    AddHeaderOnlyTables();
    Load();
    EXPECT_TRUE(Catalogue().infoLoaded);
    EXPECT_GT(Catalogue().loadTime, 0.0);
    EXPECT_TRUE(Catalogue().BehaviorInfos().empty());
    EXPECT_TRUE(Catalogue().AnimationInfos().empty());
    // This address is what error messages call the table; it is not the path of the file the test
    // wrote, "csvs/Hair.csv".
    EXPECT_EQ(ObjectInfoManager::AssetAddress("Hair"), "Assets/com.halvorn.spine/SampleAssets/CSVs/Hair");
}

TEST_F(CsvCatalogueTest, AMissingTableFailsAfterTheOthersAreBuilt) {
    // Each table gets one row named after it, such as "Hair1". The rows made here for Character
    // and Outfit lack a name, so both tables are overwritten below.
    for (const char* table : Tables)
        if (std::string(table) != "Animation") AddTable(table, HeaderOnly(table) + std::string(table) + "1\n");
    // Character and Outfit rows need a name as well.
    AddTable("Character", "identifier,name\nstring,string\nch1,Ava\n");
    AddTable("Outfit", "identifier,displayName\nstring,string\nof1,Casual\n");
    EXPECT_NE(LoadError().find("Assets/com.halvorn.spine/SampleAssets/CSVs/Animation"), std::string::npos);
    // A failed load leaves the records it has already built in place. Whether the catalogue is
    // complete is told by infoLoaded, not by dictionaries that hold something.
    EXPECT_EQ(Catalogue().BehaviorInfos().size(), 1u);
    EXPECT_EQ(Catalogue().OutfitInfosByName().size(), 1u);
    EXPECT_TRUE(Catalogue().AnimationInfos().empty());
    EXPECT_FALSE(Catalogue().infoLoaded);
    EXPECT_EQ(Catalogue().loadTime, 0.0);
}

TEST_F(CsvCatalogueTest, ABrokenExtraTableFailsTheLoad) {
    AddHeaderOnlyTables();
    // Column numbers in the message count from 0, so the empty name between "a" and "b" is column
    // 1. No kind uses a table called Notes, yet its header is still checked.
    AddTable("Notes", "a,,b\nstring,string,string\n");
    EXPECT_EQ(LoadError(), "CSV Assets/com.halvorn.spine/SampleAssets/CSVs/Notes column-name 1 is empty!");
    EXPECT_FALSE(Catalogue().infoLoaded);
    EXPECT_TRUE(Catalogue().BehaviorInfos().empty());
}

TEST_F(CsvCatalogueTest, AnExtraTableIsReadAndOtherwiseIgnored) {
    AddHeaderOnlyTables();
    AddTable("Notes", "a\nint\n3\n");
    Load();
    EXPECT_TRUE(Catalogue().infoLoaded);
}

TEST_F(CsvCatalogueTest, OfTwoTablesWithOneNameTheLaterWins) {
    AddHeaderOnlyTables();
    // The first Hair table has no rows, so "h_late" can only have come from the one under "more".
    AddTable("Hair", "identifier,apparelName\nstring,string\nh_late,Late\n", "more");
    Load();
    ASSERT_EQ(Catalogue().HairInfos().size(), 1u);
    EXPECT_EQ(Catalogue().HairInfos().begin()->first, "h_late");
}

TEST_F(CsvCatalogueTest, RepeatedIdentifiersFailAndRepeatedNamesWarn) {
    AddHeaderOnlyTables();
    AddTable("Character", "identifier,name\nstring,string\nc1,Ava\nc2,Ava\n");
    // The blank line does not end the table: the second "k" is still read, and the message gives
    // its row as 3. A repeated identifier is an error, while the repeated name Ava above is not.
    AddTable("Clothing", "identifier\nstring\nk\n\nk\n");
    const std::string error = LoadError();
    EXPECT_NE(error.find("CSV Assets/com.halvorn.spine/SampleAssets/CSVs/Clothing row :3: the identifier k is already"),
              std::string::npos)
        << error;
    EXPECT_FALSE(Catalogue().infoLoaded);

    // Character still holds Ava twice for the second load. The later row takes the name, so it
    // leads to "c2", and a warning records the overwriting.
    Catalogue().Reset();
    AddTable("Clothing", "identifier\nstring\nk\n");
    Load();
    EXPECT_EQ(*Catalogue().CharacterInfosByName().at("Ava")->identifier, "c2");
    EXPECT_EQ(halvorn_test::LogCapture::Current().Count(
                  engine::LogLevel::Warning, "Character.csv already contains key Ava. Overwriting with latest."),
              1);
}

TEST_F(CsvCatalogueTest, NothingIsReadOnceTheStoryBundleHasLoaded) {
    WriteBundle(catalogue_test::EmptyBundle());
    auto bundle = Catalogue().InitializeFromStoryBundle();
    RunToEnd(bundle);
    // This text is no proper table and the other nineteen are absent, so a real load would fail.
    // That the task is complete before any frame runs shows that it returned at once.
    AddTable("Behavior", "broken");
    auto load = Catalogue().InitializeInfoModels();
    EXPECT_TRUE(load.IsCompletedSuccessfully());
}

// Every record of every dictionary, as its field table writes it.
engine::Json Dump(const ObjectInfoManager& c) {
    engine::Json all = engine::Json::object();
    // The key is stored beside the record, so a record filed under the wrong key counts as a
    // difference. As the records go into an array, their order counts too.
    auto add = [&all](const char* name, const auto& dictionary) {
        engine::Json records = engine::Json::array();
        for (const auto& [key, record] : dictionary) {
            using Record = std::decay_t<decltype(*record)>;
            // The record type is taken from the dictionary with reference and const stripped, so
            // ToJson works on the concrete kind and its own field table.
            records.push_back({{"key", key}, {"record", engine::ToJson(static_cast<const Record&>(*record))}});
        }
        all[name] = records;
    };
    add("BehaviorInfos", c.BehaviorInfos());
    add("ApparelTypeInfos", c.ApparelTypeInfos());
    add("BodyPartInfos", c.BodyPartInfos());
    add("ClothingInfos", c.ClothingInfos());
    add("ClothingColorInfos", c.ClothingColorInfos());
    add("EyebrowsInfos", c.EyebrowsInfos());
    add("EyebrowsColorInfos", c.EyebrowsColorInfos());
    add("FaceInfos", c.FaceInfos());
    add("FaceEyesInfos", c.FaceEyesInfos());
    add("FaceEyesColorInfos", c.FaceEyesColorInfos());
    add("FaceMouthInfos", c.FaceMouthInfos());
    add("FaceMouthColorInfos", c.FaceMouthColorInfos());
    add("HairInfos", c.HairInfos());
    add("HairColorInfos", c.HairColorInfos());
    add("NoseInfos", c.NoseInfos());
    add("BodyInfos", c.BodyInfos());
    add("BodyColorInfos", c.BodyColorInfos());
    add("CharacterInfos", c.CharacterInfos());
    add("CharacterInfosByName", c.CharacterInfosByName());
    add("OutfitInfos", c.OutfitInfos());
    add("OutfitInfosByName", c.OutfitInfosByName());
    add("AnimationInfos", c.AnimationInfos());
    return all;
}

TEST_F(CsvCatalogueTest, TheSampleTablesHoldTheSampleBundlesCatalogue) {
    const auto content = std::filesystem::path(HALVORN_SOURCE_DIR) / "content";
    WriteBundleText(catalogue_test::SampleBundleText());
    auto bundle = Catalogue().InitializeFromStoryBundle();
    RunToEnd(bundle);
    bundle.Result();
    // Taken before the reset, as both loads fill the same catalogue.
    const engine::Json fromBundle = Dump(Catalogue());

    // Without this reset the table load would return at once, the bundle having loaded, and the
    // bundle would be compared with itself.
    Catalogue().Reset();
    for (const char* table : Tables)
        AddTable(table, engine::Files::ReadAll(content / "csvs" / (std::string(table) + ".csv")).value_or(""));
    Load();
    const engine::Json fromTables = Dump(Catalogue());

    // Twenty kinds, plus the by-name dictionaries of characters and outfits.
    ASSERT_EQ(fromTables.size(), 22u);
    for (const auto& [name, records] : fromBundle.items()) {
        SCOPED_TRACE(name);
        // Two empty dictionaries would also be equal, so each must hold something for the
        // comparison to mean anything.
        EXPECT_FALSE(records.empty());
        EXPECT_EQ(fromTables.at(name), records);
    }
    // The tables name every field of their kind, so no field goes missing.
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Warning).empty());
}

}  // namespace
