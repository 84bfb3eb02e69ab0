/*
 * Checks the preferences store: typed values kept in memory, written to prefs.json on Save or on
 * quitting, and read back after Reload. The fixture points the persistent data path at a fresh
 * temporary folder and reloads, so a test neither sees nor changes preferences from elsewhere.
 * Store and path are static, so both are switched back afterwards. Damaged files and entries are
 * written straight to disk to see what is dropped and which warnings are logged.
 */
#include "engine/io/Prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "halvorn-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so the folder's name can be taken from
        // pattern only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _previous = engine::Files::PersistentDataPath();
        engine::Files::SetPersistentDataPath(_dir);
        // Drops values held from the former folder; without it they would leak into the test.
        Prefs::Reload();
    }
    void TearDown() override {
        // The path goes back before the reload, so that the store turns to the former folder and
        // not to the one about to be removed.
        engine::Files::SetPersistentDataPath(_previous);
        Prefs::Reload();
        // With an error code remove_all reports failure instead of throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    fs::path File() const { return _dir / "prefs.json"; }

    fs::path _dir;
    fs::path _previous;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReloadWithTheirTypes) {
    Prefs::SetInt("num_boosters_2", 3);
    Prefs::SetFloat("volume", 0.3f);
    Prefs::SetString("next_level", "level 7");
    Prefs::SetInt("negative", -12);
    Prefs::Save();
    Prefs::Reload();

    EXPECT_EQ(Prefs::GetInt("num_boosters_2"), 3);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.3f);
    EXPECT_EQ(Prefs::GetString("next_level"), "level 7");
    EXPECT_EQ(Prefs::GetInt("negative"), -12);

    // Reads the file itself to pin its format: each key holds an object with the type in "t" and
    // the value in "v".
    const auto stored = nlohmann::json::parse(*engine::Files::ReadAll(File()));
    EXPECT_EQ(stored["num_boosters_2"]["t"], "int");
    EXPECT_EQ(stored["volume"]["t"], "float");
    EXPECT_EQ(stored["next_level"]["v"], "level 7");
}

TEST_F(PrefsTest, AnotherTypeOrAMissingKeyGivesTheFallback) {
    Prefs::SetInt("a", 3);
    // No conversion takes place: an int of 3 read as a float gives the fallback, not 3.0.
    EXPECT_EQ(Prefs::GetFloat("a", 7.5f), 7.5f);
    EXPECT_EQ(Prefs::GetString("a", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("missing", -1), -1);
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    Prefs::SetString("a", "now text");  // a key takes the type of its last set
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    EXPECT_EQ(Prefs::GetString("a"), "now text");
}

TEST_F(PrefsTest, HasDeleteAndDeleteAll) {
    Prefs::SetInt("level_stars_1", 2);
    Prefs::SetInt("level_score_1", 900);
    EXPECT_TRUE(Prefs::HasKey("level_stars_1"));
    Prefs::DeleteKey("level_stars_1");
    // Deleting an absent key must be harmless.
    Prefs::DeleteKey("never there");
    EXPECT_FALSE(Prefs::HasKey("level_stars_1"));
    EXPECT_TRUE(Prefs::HasKey("level_score_1"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("level_score_1"));
    // Saving and reloading shows that the deletion reaches the file and the keys do not come back.
    Prefs::Save();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("level_score_1"));
}

TEST_F(PrefsTest, UnsavedChangesAreGoneAfterReload) {
    Prefs::SetInt("kept", 1);
    Prefs::Save();
    Prefs::SetInt("lost", 2);
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("kept"));
    EXPECT_FALSE(Prefs::HasKey("lost"));
}

TEST_F(PrefsTest, QuitSavesWhatChangedAndWritesNothingOtherwise) {
    EXPECT_FALSE(Prefs::HasKey("level_stars_4"));
    engine::Application::Get().Quit();
    // The save on quitting happens in the frame that is run after Quit, so one frame is needed
    // before looking for the file.
    halvorn_test::RunFrames(1);
    EXPECT_FALSE(engine::Files::Exists(File()));

    halvorn_test::RunBeforeEachTest();
    Prefs::SetInt("level_stars_4", 3);
    engine::Application::Get().Quit();
    halvorn_test::RunFrames(1);
    // Forces the value to come from disk; without it the copy in memory would satisfy the check.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("level_stars_4"), 3);
}

TEST_F(PrefsTest, MissingFileStartsEmptyWithoutAWarning) {
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Warning).empty());
}

TEST_F(PrefsTest, CorruptFileStartsEmptyWithAWarning) {
    // Broken JSON, valid JSON whose root is not an object, and an empty file are treated alike.
    for (const std::string text : {"{not json", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        // Cleared on each pass so that the count of 1 belongs to this text alone.
        halvorn_test::LogCapture::Current().Clear();
        ASSERT_TRUE(engine::Files::WriteAtomic(File(), text));
        Prefs::Reload();
        EXPECT_FALSE(Prefs::HasKey("x"));
        EXPECT_EQ(
            halvorn_test::LogCapture::Current().Count(
                engine::LogLevel::Warning, "Preferences file " + File().string() + " is unreadable; starting empty."),
            1);
    }
}

TEST_F(PrefsTest, OneBadEntryCostsOnlyItself) {
    // No Reload follows the write: the test relies on the store reading its file at first use
    // after the Reload in SetUp.
    ASSERT_TRUE(engine::Files::WriteAtomic(
        File(), R"({"good": {"t": "int", "v": 4}, "bad": {"t": "float", "v": null}, "odd": 5})"));
    EXPECT_EQ(Prefs::GetInt("good"), 4);
    EXPECT_FALSE(Prefs::HasKey("bad"));
    EXPECT_FALSE(Prefs::HasKey("odd"));
    // One warning for each dropped entry: "bad" has a null value and "odd" is not an object.
    EXPECT_EQ(halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Warning).size(), 2u);
}

}  // namespace
