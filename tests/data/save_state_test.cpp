// The save file: the three start-up load paths, the exact file, the autosave
// and quit save, and the files that cannot be used (kept as a backup).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/save/ApplicationVersion.h"
#include "data/save/SaveStateManager.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "tests/data/SaveFixture.h"

namespace {

using save_test::ReadFile;
using save_test::WriteFile;
using LevelState = GameSwitchManager::LevelState;
using StoryState = StoryPlayer::StoryState;

// The top-level keys in the exact order the file must carry them. A test compares this list as a
// whole with KeysOf, so a key that is added, dropped, renamed or moved fails there. A new saved
// field therefore needs an entry here at its place in the file, and the golden file changes with
// it.
const std::vector<std::string> kKeys = {"gameVersion",
                                        "country",
                                        "session",
                                        "cash",
                                        "lives",
                                        "stars",
                                        "gems",
                                        "currentLocationID",
                                        "currentClientID",
                                        "hasFinishedOnboarding",
                                        "currentAnalyticsSessionID",
                                        "hasAcceptedToS",
                                        "lastPlayedMatch3Level",
                                        "lastPlayedMatch3LevelState",
                                        "lastPlayedNaninovelScriptName",
                                        "lastPlayedNaninovelStoryState",
                                        "playerTaskProgress",
                                        "unlockedDesignSpots",
                                        "designSpotItemChoices",
                                        "clientApparelSpotChoices",
                                        "characterStates",
                                        "itemsInLocation",
                                        "completedTutorials",
                                        "lifeRefillTimestamps"};

// Counts over the whole current capture, so a test that loops over cases has to clear the capture
// before it can expect exactly one message per case.
int Infos(std::string_view message) {
    return halvorn_test::LogCapture::Current().Count(engine::LogLevel::Info, message);
}
std::vector<std::string> Warnings() { return halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Warning); }

// A file that does not parse is recorded as a non-fatal failure with its path, and a default value
// is returned in its place, so the caller goes on without touching an empty optional.
engine::Json ParseFile(const std::filesystem::path& path) {
    auto json = engine::ParseJson(ReadFile(path), nullptr);
    EXPECT_TRUE(json.has_value()) << path;
    return json ? *json : engine::Json();
}

// Gives the keys in the order the parsed object iterates them. The comparison with kKeys, which is
// not alphabetical, holds only while the Json type keeps the order of the text instead of sorting.
std::vector<std::string> KeysOf(const engine::Json& json) {
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    return keys;
}

// Text the golden file holds for version 1.0.0, with the running version in its place.
std::string Golden(const std::string& name) {
    // Read as raw bytes, not parsed, because the first-launch test compares the whole file and has
    // to notice a change in spacing or order too.
    std::string text = ReadFile(std::filesystem::path(HALVORN_SOURCE_DIR) / "tests/data/golden" / name);
    // The search text has no space after the colon, so the golden file must stay compact or the
    // version in it is not found.
    const std::string stored = "\"gameVersion\":\"1.0.0\"";
    const auto at = text.find(stored);
    // With a running version of 1.2.0 the member becomes "gameVersion":"1.2.0" and the other bytes
    // stay as stored. If the member is not found the text is returned unchanged, and the
    // comparison in the test shows the difference.
    if (at != std::string::npos) text.replace(at, stored.size(), "\"gameVersion\":\"" + ApplicationVersion() + "\"");
    return text;
}

// Every saved kind of value, with orders that sorting would change.
void FillPlayer(Player& player, SaveStateManager& manager) {
    player.inventory.SetCash(1234);
    player.inventory.SetLives(3);
    player.inventory.SetStars(56);
    player.inventory.SetGems(7);
    player.inventory.SetRoomKeys(9);  // not saved
    // Set before the spots are unlocked below: UnlockDesignSpot takes no location, and the tests
    // expect spot_2 and spot_1 under loc_garden.
    player.currentLocationID = "loc_garden";
    // Left absent on purpose, so the round trip covers a text that is written as null and must
    // come back as no value.
    player.currentClientID = std::nullopt;
    player.currentAnalyticsSessionID = 42;
    player.hasAcceptedToS = true;
    player.lastPlayedMatch3Level = 17;
    player.lastPlayedMatch3LevelState = LevelState::Lose;
    player.lastPlayedNaninovelScriptName = "Chapter2";
    player.lastPlayedNaninovelStoryState = StoryState::IsCompleted;
    player.SetPlayerTaskProgress("task.z", PlayerTask::TaskState::Finished);
    player.SetPlayerTaskProgress("task.a", PlayerTask::TaskState::Queued);
    player.UnlockDesignSpot("spot_2");
    player.UnlockDesignSpot("spot_1");
    // The bare lookup creates an entry with no spots. It must reach the file as "loc_hall":[] and
    // not be dropped for being empty.
    player.UnlockedDesignSpots()["loc_hall"];
    player.DesignSpotItemChoices()["loc_garden"]["spot_2"] = "item_bench";
    Player::ChoiceMap apparel;
    apparel["hat"] = "hat_red";
    apparel["coat"] = "coat_long";
    player.SaveApparelSpotsForClient("client_b", apparel);
    SavedCharacterInfo look;
    look.characterName = "Amelia";
    look.characterID = "char_1";
    look.body = "body_a";
    // Empty but present, unlike the fields of this look that are never set. The round trip has to
    // keep "" and null apart.
    look.hairColor = "";
    // The second pair has a name but no value, which the file writes as "Item2":null.
    look.clothes = {{"dress", "blue"}, {"shoes", std::nullopt}};
    player.UpdateCharacterState("Amelia", look);
    // A look with nothing set, so its text fields have to be written as null.
    player.UpdateCharacterState("Bram", SavedCharacterInfo{});
    player.ItemsInLocation()["loc_garden"] = {"item_lamp", "item_bench"};
    player.CompletedTutorials.insert("tut_move");
    player.CompletedTutorials.insert("tut_buy");
    // Values that a short number format would spoil: 0.1 + 0.2 is 0.30000000000000004 as a double
    // and must not come back as 0.3, and 1e-300 would turn into 0 with a fixed number of decimals.
    player.SetLifeRefillTimestamps({1700000123.456789, 0.1 + 0.2, 1e-300});
    manager.country = "NZ";
    manager.session = 7;
    manager.hasFinishedOnboarding = true;
}

// Adds nothing to the fixture. It gives the tests here a suite name of their own and is the base
// of the parameterised suites below.
class SaveStateTest : public save_test::SaveFixture {};

TEST_F(SaveStateTest, FirstLaunchSetsUpNewPlayerAndWritesGoldenFileAfterOneSecond) {
    SaveStateManager* manager = LoadedManager();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->isLoaded());
    EXPECT_EQ(manager->session, 1);
    EXPECT_TRUE(manager->isFirstSession());
    EXPECT_EQ(player().lastPlayedMatch3Level, 1);
    EXPECT_EQ(player().lastPlayedMatch3LevelState, LevelState::NotStarted);
    EXPECT_EQ(player().lastPlayedNaninovelScriptName, std::optional<std::string>("Intro"));
    EXPECT_EQ(player().lastPlayedNaninovelStoryState, StoryState::JustStarted);
    // With no file on disk the load must not take the returning-player path, and this message is
    // the sign of that path.
    EXPECT_EQ(Infos("Try Loading Returning Player Save File"), 0);
    EXPECT_EQ(manager->gameStatePath(), SavePath().string());

    // The autosave is due after one second of fixed steps. 0.9 s falls short of it, and 0.9 + 0.15
    // = 1.05 s passes it, with some slack so that the exact step count does not matter.
    RunFixedSeconds(manager, 0.9);
    EXPECT_FALSE(SaveFileExists());
    RunFixedSeconds(manager, 0.15);
    ASSERT_TRUE(SaveFileExists());
    EXPECT_EQ(ReadFile(SavePath()), Golden("new_player_gameState.dat"));
    EXPECT_EQ(completions, 1);
}

TEST_F(SaveStateTest, FileIsCompactUtf8WithTheKeysInOrderEnumsAsNumbersAndNullForAbsentText) {
    SaveStateManager* manager = LoadedManager();
    FillPlayer(player(), *manager);
    player().currentClientID = "client_\xC3\xA9";  // UTF-8 text stays as it is
    manager->Save();
    const std::string text = ReadFile(SavePath());
    ASSERT_FALSE(text.empty());
    // 0xEF is the first byte of the UTF-8 byte-order mark. The cast is needed because char may be
    // signed: such a byte would then read as -17 and never equal 0xEF.
    EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF) << "no byte-order mark";
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // A plain text search is enough because none of the values filled in above contains a line
    // break or a colon followed by a space. A new value in FillPlayer has to keep to that.
    EXPECT_EQ(text.find(": "), std::string::npos);

    const engine::Json json = ParseFile(SavePath());
    EXPECT_EQ(KeysOf(json), kKeys);
    EXPECT_EQ(json["gameVersion"], ApplicationVersion());
    // The numbers are part of the file format: Lose is 3 here and IsCompleted is 1 below.
    // Renumbering the enumerators would change what existing saves mean.
    EXPECT_EQ(json["lastPlayedMatch3LevelState"], 3);
    EXPECT_EQ(json["lastPlayedNaninovelStoryState"], 1);
    // Compared as dumped text because that shows the order as well: task.z was set first and must
    // stay ahead of task.a.
    EXPECT_EQ(json["playerTaskProgress"].dump(), R"({"task.z":3,"task.a":1})");
    EXPECT_EQ(json["unlockedDesignSpots"].dump(), R"({"loc_garden":["spot_2","spot_1"],"loc_hall":[]})");
    EXPECT_EQ(json["clientApparelSpotChoices"].dump(), R"({"client_b":{"hat":"hat_red","coat":"coat_long"}})");
    EXPECT_EQ(json["itemsInLocation"].dump(), R"({"loc_garden":["item_lamp","item_bench"]})");
    EXPECT_EQ(json["completedTutorials"].dump(), R"(["tut_move","tut_buy"])");
    EXPECT_EQ(json["currentClientID"], "client_\xC3\xA9");
    EXPECT_TRUE(json["characterStates"]["Bram"]["hair"].is_null());
    // Amelia has no bodyColor, face or hair, yet their keys are expected: an absent text is
    // written as null and not left out.
    EXPECT_EQ(KeysOf(json["characterStates"]["Amelia"]),
              (std::vector<std::string>{"characterName", "characterID", "body", "bodyColor", "face", "faceColor",
                                        "mouth", "mouthColor", "eyes", "eyesColor", "nose", "noseColor", "eyebrows",
                                        "eyebrowsColor", "hair", "hairColor", "clothes"}));
    EXPECT_EQ(json["characterStates"]["Amelia"]["clothes"].dump(),
              R"([{"Item1":"dress","Item2":"blue"},{"Item1":"shoes","Item2":null}])");
    EXPECT_FALSE(json.contains("key"));
    // Exact equality is intended. It holds only if the number was written with enough digits to
    // give back the same double.
    EXPECT_EQ(json["lifeRefillTimestamps"][1].get<double>(), 0.1 + 0.2);
    EXPECT_EQ(json["lifeRefillTimestamps"][2].get<double>(), 1e-300);
}

TEST_F(SaveStateTest, ReturningPlayerGetsEveryFieldBack) {
    SaveStateManager* first = LoadedManager();
    FillPlayer(player(), *first);
    first->Save();
    // The bytes are kept before the relaunch so that the save made after loading can be compared
    // with them at the end of the test.
    const std::string written = ReadFile(SavePath());

    Relaunch();
    SaveStateManager* manager = LoadedManager();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Infos("Try Loading Returning Player Save File"), 1);
    EXPECT_EQ(Infos("Loaded gameState"), 1);
    EXPECT_EQ(Infos("Deleting Old Save File"), 0);
    EXPECT_TRUE(manager->isLoaded());

    Player& p = player();
    EXPECT_EQ(p.inventory.Cash(), 1234);
    EXPECT_EQ(p.inventory.Lives(), 3);
    EXPECT_EQ(p.inventory.Stars(), 56);
    EXPECT_EQ(p.inventory.Gems(), 7);
    // FillPlayer gave 9 room keys. The 0 here shows that they were not carried over by the file.
    EXPECT_EQ(p.inventory.RoomKeys(), 0);
    EXPECT_EQ(p.currentLocationID, std::optional<std::string>("loc_garden"));
    EXPECT_EQ(p.currentClientID, std::nullopt);
    EXPECT_EQ(p.currentAnalyticsSessionID, 42);
    EXPECT_TRUE(p.hasAcceptedToS);
    EXPECT_EQ(p.lastPlayedMatch3Level, 17);
    EXPECT_EQ(p.lastPlayedMatch3LevelState, LevelState::Lose);
    EXPECT_EQ(p.lastPlayedNaninovelScriptName, std::optional<std::string>("Chapter2"));
    EXPECT_EQ(p.lastPlayedNaninovelStoryState, StoryState::IsCompleted);
    EXPECT_EQ(p.GetPlayerTaskProgress("task.z"), PlayerTask::TaskState::Finished);
    EXPECT_EQ(p.GetPlayerTaskProgress("task.a"), PlayerTask::TaskState::Queued);
    EXPECT_TRUE(p.IsSpotUnlocked("spot_1"));
    EXPECT_EQ(p.GetItemIDForSpot("spot_2"), "item_bench");
    EXPECT_EQ(p.GetApparelItemIDForSpot("coat"), std::optional<std::string>("coat_long"));
    ASSERT_NE(p.getStateForCharacter("Amelia"), nullptr);
    // Built afresh with the values FillPlayer used, so the comparison covers the whole look,
    // including the fields that must still be absent and the empty hairColor.
    SavedCharacterInfo expectedLook;
    expectedLook.characterName = "Amelia";
    expectedLook.characterID = "char_1";
    expectedLook.body = "body_a";
    expectedLook.hairColor = "";
    expectedLook.clothes = {{"dress", "blue"}, {"shoes", std::nullopt}};
    EXPECT_EQ(*p.getStateForCharacter("Amelia"), expectedLook);
    EXPECT_EQ(p.ItemsInLocation()["loc_garden"], (std::vector<std::string>{"item_lamp", "item_bench"}));
    EXPECT_EQ(p.CompletedTutorials.size(), 2u);
    EXPECT_EQ(p.LifeRefillTimestamps(), (std::vector<double>{1700000123.456789, 0.1 + 0.2, 1e-300}));
    EXPECT_EQ(manager->country, std::optional<std::string>("NZ"));
    EXPECT_EQ(manager->session, 7);
    EXPECT_TRUE(manager->hasFinishedOnboarding);

    // Orders and texts survive too: saving again gives the same bytes.
    manager->Save();
    EXPECT_EQ(ReadFile(SavePath()), written);
}

TEST_F(SaveStateTest, CurrenciesAreRestoredStarsCashLivesGemsWithTheirEvents) {
    SaveStateManager* first = LoadedManager();
    FillPlayer(player(), *first);
    first->Save();
    Relaunch();
    // The handlers are added after the relaunch and before the load, so the journal holds the
    // events of the load and not those of FillPlayer.
    std::vector<std::string> journal;
    auto& inventory = player().inventory;
    // The handlers read the inventory when they run, so each entry shows the amounts as they stood
    // at that step of the load.
    inventory.starUpdate.Add([&] { journal.push_back("star " + std::to_string(inventory.Stars())); });
    inventory.livesUpdate.Add([&] { journal.push_back("lives " + std::to_string(inventory.Lives())); });
    inventory.inventoryUpdate.Add([&] {
        journal.push_back("update " + std::to_string(inventory.Cash()) + "/" + std::to_string(inventory.Gems()));
    });
    LoadedManager();
    // Stars come first, while cash is still the starting 100 and gems are 0, hence "update 100/0".
    // Cash then gives 1234/0, lives repeat 1234/0 because neither number moved, and gems end at
    // 1234/7. Stars and lives raise their own event ahead of the general one, so restoring in
    // another order changes this list.
    EXPECT_EQ(journal, (std::vector<std::string>{"star 56", "update 100/0", "update 1234/0", "lives 3", "update 1234/0",
                                                 "update 1234/7"}));
}

// One collection of the save: the test name, the JSON key to remove or null, and a function that
// counts what the player holds of it. The count is a function because some collections are fields
// and others sit behind accessors.
struct CollectionCase {
    const char* name;
    const char* key;
    std::function<std::size_t(Player&)> size;
};

class SaveStateCollectionTest : public SaveStateTest, public testing::WithParamInterface<CollectionCase> {};

// A key that is missing or null becomes an empty collection, replacing what
// the player held before the load.
TEST_P(SaveStateCollectionTest, MissingOrNullCollectionReadsAsEmpty) {
    SaveStateManager* first = LoadedManager();
    FillPlayer(player(), *first);
    first->Save();
    // Kept untouched, so that both passes start from the same full document and differ in the one
    // key under test.
    const engine::Json saved = ParseFile(SavePath());

    for (const bool asNull : {false, true}) {
        SCOPED_TRACE(asNull ? "null" : "missing");
        engine::Json json = saved;
        if (asNull)
            json[GetParam().key] = nullptr;
        else
            json.erase(GetParam().key);
        WriteFile(SavePath(), json.dump());
        Relaunch();
        // The player is filled again after the relaunch, through a manager that has not loaded
        // yet. Without this the collection could be empty from the start, and the check after the
        // load would say nothing about clearing it.
        FillPlayer(player(), *MakeManager());
        // Guards the test itself: a collection that FillPlayer does not fill would otherwise pass
        // without proof. A new CollectionCase needs a value in FillPlayer.
        ASSERT_GT(GetParam().size(player()), 0u);
        LoadedManager();
        EXPECT_EQ(GetParam().size(player()), 0u);
        EXPECT_EQ(player().inventory.Cash(), 1234);
    }
}

// The last argument turns the case name into the test's suffix. GoogleTest wants these suffixes
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Collections, SaveStateCollectionTest,
                         testing::Values(CollectionCase{"PlayerTaskProgress", "playerTaskProgress",
                                                        [](Player& p) { return p.playerTaskProgress.size(); }},
                                         CollectionCase{"UnlockedDesignSpots", "unlockedDesignSpots",
                                                        [](Player& p) { return p.UnlockedDesignSpots().size(); }},
                                         CollectionCase{"DesignSpotItemChoices", "designSpotItemChoices",
                                                        [](Player& p) { return p.DesignSpotItemChoices().size(); }},
                                         CollectionCase{"ClientApparelSpotChoices", "clientApparelSpotChoices",
                                                        [](Player& p) { return p.ClientApparelSpotChoices().size(); }},
                                         CollectionCase{"CharacterStates", "characterStates",
                                                        [](Player& p) { return p.CharacterStates().size(); }},
                                         CollectionCase{"ItemsInLocation", "itemsInLocation",
                                                        [](Player& p) { return p.ItemsInLocation().size(); }},
                                         CollectionCase{"CompletedTutorials", "completedTutorials",
                                                        [](Player& p) { return p.CompletedTutorials.size(); }},
                                         CollectionCase{"LifeRefillTimestamps", "lifeRefillTimestamps",
                                                        [](Player& p) { return p.LifeRefillTimestamps().size(); }}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SaveStateTest, LevelStateFourRestoresWinRewardsClaimedAndUnknownKeysAreIgnored) {
    // The running version goes into the text because a save of another version would be wiped
    // before its values could be checked.
    WriteFile(SavePath(), R"({"gameVersion":")" + ApplicationVersion() +
                              R"(","lastPlayedMatch3LevelState":4,"lastPlayedMatch3Level":9,"futureKey":{"a":1}})");
    SaveStateManager* manager = LoadedManager();
    EXPECT_EQ(player().lastPlayedMatch3LevelState, LevelState::WinRewardsClaimed);
    EXPECT_EQ(player().lastPlayedMatch3Level, 9);
    // Missing keys read as their defaults.
    EXPECT_EQ(player().inventory.Cash(), 0);
    EXPECT_EQ(player().currentClientID, std::nullopt);
    // 0 and not 1: a new player would start with session 1 and 100 cash, so the zeros show that
    // this sparse file was accepted as a returning player's save.
    EXPECT_EQ(manager->session, 0);
}

// Values no build writes are read into their domain, one warning naming each
// key, and the rest of the file loads as it is.
TEST_F(SaveStateTest, ValuesOutsideTheirDomainAreBroughtIntoItWithOneWarningEach) {
    // The member is the JSON text pasted into the file, the key is what the warning must name, and
    // the check looks at the value the player ended up with.
    struct Case {
        const char* member;
        const char* key;
        std::function<void(Player&)> check;
    };
    // The cases sit at and beyond the edges. Lives and level go no lower than 0. Level states run
    // from 0 to 4, so -1 and 5 are just outside, and story state 2 is the first one past
    // IsCompleted, which is 1. The first lives value is the smallest 32-bit integer, where simply
    // flipping the sign would overflow.
    const Case cases[] = {
        {R"("lives":-2147483648)", "lives", [](Player& p) { EXPECT_EQ(p.inventory.Lives(), 0); }},
        {R"("lives":-1000000000)", "lives", [](Player& p) { EXPECT_EQ(p.inventory.Lives(), 0); }},
        {R"("lastPlayedMatch3Level":-4)", "lastPlayedMatch3Level",
         [](Player& p) { EXPECT_EQ(p.lastPlayedMatch3Level, 0); }},
        {R"("lastPlayedMatch3LevelState":5)", "lastPlayedMatch3LevelState",
         [](Player& p) { EXPECT_EQ(p.lastPlayedMatch3LevelState, LevelState::NotStarted); }},
        {R"("lastPlayedMatch3LevelState":-1)", "lastPlayedMatch3LevelState",
         [](Player& p) { EXPECT_EQ(p.lastPlayedMatch3LevelState, LevelState::NotStarted); }},
        {R"("lastPlayedNaninovelStoryState":2)", "lastPlayedNaninovelStoryState",
         [](Player& p) { EXPECT_EQ(p.lastPlayedNaninovelStoryState, StoryState::JustStarted); }},
        {R"("playerTaskProgress":{"t.a":3,"t.b":7,"t.c":-1})", "playerTaskProgress",
         [](Player& p) {
             // The good entry beside two bad ones keeps its value. The bad ones, 7 and -1, fall
             // back to Ready, and together they still give a single warning because the warning is
             // for the key and not for the entry.
             EXPECT_EQ(p.playerTaskProgress.at("t.a"), PlayerTask::TaskState::Finished);
             EXPECT_EQ(p.playerTaskProgress.at("t.b"), PlayerTask::TaskState::Ready);
             EXPECT_EQ(p.playerTaskProgress.at("t.c"), PlayerTask::TaskState::Ready);
         }},
    };
    for (const auto& c : cases) {
        // Without this the warnings and messages of the cases before would be counted again, and
        // the expected count of one would fail from the second case on.
        halvorn_test::LogCapture::Current().Clear();
        Relaunch();
        // The cash member is correct in each case, so finding 42 after the load shows that one bad
        // value did not cost the player the rest of the file.
        WriteFile(SavePath(), R"({"gameVersion":")" + ApplicationVersion() + R"(","cash":42,)" + c.member + "}");
        LoadedManager();
        c.check(player());
        EXPECT_EQ(player().inventory.Cash(), 42) << c.member;
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.member;
        // The key is searched with its quotes. Without them a warning about
        // lastPlayedMatch3LevelState would also satisfy the case for lastPlayedMatch3Level.
        EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos) << warnings[0];
        EXPECT_EQ(Infos("Loaded gameState"), 1) << c.member;
    }
}

// The member text is pasted directly after the opening brace and before "session", so it has to
// bring its own trailing comma. The empty text gives an object that starts with "session".
struct WipeCase {
    const char* name;
    const char* versionMember;  // JSON text of the gameVersion member, or "" for none
    const char* kept;           // the version as the backup's name carries it
};

class SaveStateWipeTest : public SaveStateTest, public testing::WithParamInterface<WipeCase> {};

TEST_P(SaveStateWipeTest, OtherVersionIsWipedAndNewPlayerWrittenBeforeLoadCompletes) {
    const std::string old = std::string("{") + GetParam().versionMember +
                            R"("session":12,"cash":9999,"lastPlayedMatch3Level":40,"hasFinishedOnboarding":true})";
    WriteFile(SavePath(), old);
    // Made without loading, because the handler below must be in place before LoadGame raises
    // loadStateComplete.
    SaveStateManager* manager = MakeManager();
    engine::Json atCompletion;
    // The file is read at the very moment the load reports completion. A read after LoadGame
    // returns could not tell whether the new save was already on disk by then.
    manager->loadStateComplete.Add([&] { atCompletion = ParseFile(SavePath()); });
    manager->LoadGame();

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Infos("Wiping save state to upgrade to new app version."), 1);
    EXPECT_EQ(Infos("Deleting Old Save File"), 1);
    EXPECT_EQ(atCompletion["gameVersion"], ApplicationVersion());
    // The new player's starting cash and not the old 9999: nothing of the wiped save may leak into
    // the new one, neither in the file nor in the player.
    EXPECT_EQ(atCompletion["cash"], 100);
    EXPECT_EQ(atCompletion["session"], 1);
    EXPECT_EQ(atCompletion["lastPlayedMatch3Level"], 1);
    EXPECT_EQ(atCompletion["hasFinishedOnboarding"], false);
    EXPECT_EQ(player().inventory.Cash(), 100);
    EXPECT_EQ(manager->session, 1);
    EXPECT_TRUE(manager->shouldShowOnboardingBehavior());
    // The old file is kept, under a name that carries its version.
    const auto kept = Backups(std::string("version-") + GetParam().kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), old);
}

// The Odd case shows how a version becomes part of a file name: "../2.0 beta/x" turns into
// ".._2.0_beta_x". Slashes and spaces become underscores while dots stay, so text from the save
// cannot point the backup at another folder. A missing version and a null one are both named
// "none".
INSTANTIATE_TEST_SUITE_P(Versions, SaveStateWipeTest,
                         testing::Values(WipeCase{"Older", R"("gameVersion":"0.0.1-old",)", "0.0.1-old"},
                                         WipeCase{"Missing", "", "none"},
                                         WipeCase{"Null", R"("gameVersion":null,)", "none"},
                                         WipeCase{"Odd", R"("gameVersion":"../2.0 beta/x",)", ".._2.0_beta_x"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SaveStateTest, SaveBeforeTheLoadHasFinishedIsRefused) {
    SaveStateManager* manager = MakeManager();
    manager->Save();
    EXPECT_EQ(Infos("Too early to save!"), 1);
    // Said once while saves are refused, not at every call.
    for (int i = 0; i < 5; ++i) manager->Save();
    EXPECT_EQ(Infos("Too early to save!"), 1);
    // The autosave is not armed before the load either.
    RunFixedSeconds(manager, 3.0);
    EXPECT_EQ(Infos("Too early to save!"), 1);
    EXPECT_FALSE(SaveFileExists());
}

TEST_F(SaveStateTest, AutosaveRunsOncePerSecondOfFixedSteps) {
    SaveStateManager* manager = LoadedManager();
    RunFixedSeconds(manager, 1.05);
    ASSERT_TRUE(SaveFileExists());
    player().inventory.SetCash(150);
    // The change is made at 1.05 s. With 0.9 s more the total is 1.95 s, just before the second
    // autosave, so the file still has the 100 of the first. The last 0.1 s brings it to 2.05 s,
    // and the 150 is written.
    RunFixedSeconds(manager, 0.9);
    EXPECT_EQ(ParseFile(SavePath())["cash"], 100);
    RunFixedSeconds(manager, 0.1);
    EXPECT_EQ(ParseFile(SavePath())["cash"], 150);
}

// The state did not change, but the file did (deleted, or replaced by hand):
// the next autosave puts the state back.
TEST_F(SaveStateTest, AutosaveWritesAgainWhenTheFileWasDeletedOrReplaced) {
    SaveStateManager* manager = LoadedManager();
    RunFixedSeconds(manager, 1.05);
    ASSERT_TRUE(SaveFileExists());
    const std::string written = ReadFile(SavePath());

    // Nothing in the player changes from here on, so an autosave that only compared the state with
    // the last one written would skip its turn and leave the player without a file.
    std::filesystem::remove(SavePath());
    RunFixedSeconds(manager, 1.0);
    ASSERT_TRUE(SaveFileExists());
    EXPECT_EQ(ReadFile(SavePath()), written);

    // The foreign text names another version, but no load takes place, so it is simply replaced
    // and the wipe path is not involved.
    WriteFile(SavePath(), R"({"gameVersion":"someone else's"})");
    RunFixedSeconds(manager, 1.0);
    EXPECT_TRUE(SaveFileExists());
    EXPECT_EQ(ReadFile(SavePath()), written);
}

// The save kept elsewhere through a link: every save goes to the link's file.
TEST_F(SaveStateTest, ASaveThroughASymbolicLinkKeepsTheLinkAndUpdatesItsFile) {
    const std::filesystem::path elsewhere = folder.Path() / "synced" / "mine.dat";
    std::filesystem::create_directories(elsewhere.parent_path());
    // The target is relative, so it is resolved from the folder that holds the link. It does not
    // exist yet: the load finds no save, and the first autosave has to create the file behind the
    // link.
    std::filesystem::create_symlink("synced/mine.dat", SavePath());
    SaveStateManager* manager = LoadedManager();
    RunFixedSeconds(manager, 1.05);
    ASSERT_TRUE(SaveFileExists());
    player().inventory.SetCash(4321);
    RunFixedSeconds(manager, 1.0);
    ASSERT_TRUE(SaveFileExists());
    // Renaming a finished temporary file onto the link's own path would replace the link with a
    // plain file and cut it off from the synced copy. The save must go to the place the link
    // points to.
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
    EXPECT_EQ(ParseFile(elsewhere)["cash"], 4321);

    Relaunch();
    LoadedManager();
    EXPECT_EQ(player().inventory.Cash(), 4321);
}

// A save that could not be written fails a headless run until one is written.
TEST_F(SaveStateTest, AFailedSaveStandsAsTheRunsFailureUntilASaveGoesThrough) {
    SaveStateManager* manager = LoadedManager();
    const std::filesystem::path moved = folder.Path().string() + "-moved";
    std::filesystem::rename(folder.Path(), moved);
    // With a plain file where the folder was, no path beneath it can be opened or created, so the
    // write fails whatever rights the test runs with.
    WriteFile(folder.Path(), "a file where the data folder was");
    halvorn_test::ExpectError("Could not write " + SavePath().string());
    manager->Save();
    // The write runs on another thread. Its failure is certain to be recorded only after the
    // flush, so RunFailure must not be asked before it.
    engine::BackgroundWriter::Shared().Flush();
    const auto failure = engine::Application::Get().RunFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("the last save was not written: Could not write"), std::string::npos) << *failure;

    // The plain file has to go first, because a folder cannot be renamed onto a file.
    std::filesystem::remove(folder.Path());
    std::filesystem::rename(moved, folder.Path());
    RunFixedSeconds(manager, 1.05);
    engine::BackgroundWriter::Shared().Flush();
    EXPECT_TRUE(SaveFileExists());
    // One successful autosave is enough to clear the failure: a run whose last save went through
    // counts as good.
    EXPECT_EQ(engine::Application::Get().RunFailure(), std::nullopt);
}

// Bytes that are not UTF-8 must not make the save unreadable at the next launch.
TEST_F(SaveStateTest, TextThatIsNotUtf8StillGivesAFileThatLoads) {
    SaveStateManager* manager = LoadedManager();
    // 0xFF occurs nowhere in valid UTF-8. Written out raw it would make the file as unusable as
    // the BadUtf8 case further down.
    player().currentLocationID = "loc_\xFF";
    player().inventory.SetCash(77);
    manager->Save();
    Relaunch();
    LoadedManager();
    EXPECT_EQ(Infos("Loaded gameState"), 1);
    EXPECT_EQ(player().inventory.Cash(), 77);
    // No warning means the file was neither moved aside nor corrected on loading. What became of
    // the location text itself is left open here.
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SaveStateTest, QuitSavesOnceMore) {
    SaveStateManager* manager = LoadedManager();
    player().inventory.SetCash(321);
    // No fixed steps run in this test, so the autosave cannot have written the 321. It has to come
    // from the quit.
    manager->OnApplicationQuit();
    EXPECT_EQ(ParseFile(SavePath())["cash"], 321);
}

// The write runs off the main thread; its failure still reaches the log, and
// the same state is tried again by the next autosave instead of being taken
// for written.
TEST_F(SaveStateTest, FailedBackgroundWriteIsLoggedAndRetriedByTheNextAutosave) {
    SaveStateManager* manager = LoadedManager();
    player().inventory.SetCash(555);
    // A folder with something in it at the save path: a file can neither be opened for writing
    // there nor renamed over it, so the write fails.
    std::filesystem::create_directories(SavePath() / "in-the-way");
    halvorn_test::ExpectError("Could not write");
    manager->Save();
    engine::BackgroundWriter::Shared().Flush();
    // Clears the way, and the player is not touched again, so the next autosave has the very state
    // that failed and must not skip it as unchanged.
    std::filesystem::remove_all(SavePath());

    RunFixedSeconds(manager, 1.05);
    ASSERT_TRUE(SaveFileExists());
    EXPECT_EQ(ParseFile(SavePath())["cash"], 555);
}

TEST_F(SaveStateTest, ClearGameStateDeletesTheFileAndQuitsWithoutSavingItBack) {
    SaveStateManager* manager = LoadedManager();
    RunFixedSeconds(manager, 1.05);
    ASSERT_TRUE(SaveFileExists());

    manager->ClearGameState();
    EXPECT_EQ(Infos("Clearing Game State"), 1);
    EXPECT_FALSE(SaveFileExists());
    // This is what keeps the state deleted: the quit requested here still triggers a save, and a
    // manager that is not loaded refuses it.
    EXPECT_FALSE(manager->isLoaded());
    EXPECT_TRUE(engine::Application::Get().QuitRequested());

    halvorn_test::RunFrames(1);  // the loop delivers the quit
    // The single refusal is the quit save. Had it gone through, the file just cleared would be
    // back on disk.
    EXPECT_EQ(Infos("Too early to save!"), 1);
    EXPECT_FALSE(SaveFileExists());

    Relaunch();
    LoadedManager();
    // Still 0 after two launches, since there was no file to load at either of them.
    EXPECT_EQ(Infos("Try Loading Returning Player Save File"), 0);
}

TEST_F(SaveStateTest, FinishOnboardingRaisesBeforeTheFlagChanges) {
    SaveStateManager* manager = LoadedManager();
    std::vector<bool> seen;
    // The event belongs to the class and outlives this test, while the handler writes to a local
    // vector. The token is kept so that the handler can be removed before the vector is gone.
    const auto token = SaveStateManager::OnboardingFinished.Add(
        [&] { seen.push_back(SaveStateManager::instance->shouldShowOnboardingBehavior()); });
    EXPECT_TRUE(manager->shouldShowOnboardingBehavior());
    manager->FinishOnboarding();
    SaveStateManager::OnboardingFinished.Remove(token);
    // One entry, and it is true: the event was raised once, and a handler that asks during it
    // still gets the answer from before the change.
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(manager->shouldShowOnboardingBehavior());
    manager->Save();
    EXPECT_EQ(ParseFile(SavePath())["hasFinishedOnboarding"], true);
}

TEST_F(SaveStateTest, SessionCountsLaunches) {
    SaveStateManager* manager = LoadedManager();
    EXPECT_EQ(SaveStateManager::instance.Get(), manager);
    // Traced: a new player starts at 1 and registering makes it 2, which is saved. The relaunch
    // reads back 2, so loading alone does not count, and registering again gives the 3 checked at
    // the end.
    manager->RegisterSession();
    EXPECT_EQ(manager->session, 2);
    EXPECT_FALSE(manager->isFirstSession());
    manager->Save();

    Relaunch();
    manager = LoadedManager();
    EXPECT_EQ(manager->session, 2);
    manager->RegisterSession();
    manager->Save();
    EXPECT_EQ(ParseFile(SavePath())["session"], 3);
}

struct UnusableCase {
    const char* name;
    std::string text;
};

class SaveStateUnusableTest : public SaveStateTest, public testing::WithParamInterface<UnusableCase> {};

// The player's progress is never overwritten by the new-player state: the
// file is moved aside first, with one line saying so.
TEST_P(SaveStateUnusableTest, FileIsKeptAsBackupAndPlayerStartsNew) {
    WriteFile(SavePath(), GetParam().text);
    SaveStateManager* manager = LoadedManager();

    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->isLoaded());
    const auto kept = Backups("unusable");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), GetParam().text);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    // The one warning has to name the backup's full path, since that is how the player can find
    // the old progress again.
    EXPECT_NE(warnings[0].find(kept[0].string()), std::string::npos) << warnings[0];
    EXPECT_EQ(manager->session, 1);
    EXPECT_EQ(player().lastPlayedMatch3Level, 1);
    EXPECT_EQ(player().lastPlayedNaninovelScriptName, std::optional<std::string>("Intro"));

    // Runs past the first autosave, to show that the new player's file is written at the usual
    // path while the backup keeps its bytes.
    RunFixedSeconds(manager, 1.05);
    EXPECT_EQ(ParseFile(SavePath())["session"], 1);
    EXPECT_EQ(ReadFile(kept[0]), GetParam().text);
}

// A second unusable save, in the same second even, is kept beside the first:
// no backup is ever replaced.
TEST_F(SaveStateTest, EveryUnusableSaveIsKeptUnderANameOfItsOwn) {
    // Two texts that do not parse and one that is valid JSON but not an object. They all differ,
    // so a backup that replaced another would show up as a missing text.
    const std::string texts[] = {"{first broken", "{second broken", "[\"third\"]"};
    for (const auto& text : texts) {
        Relaunch();
        WriteFile(SavePath(), text);
        LoadedManager();
    }
    const auto kept = Backups("unusable");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::string> held;
    for (const auto& path : kept) held.push_back(ReadFile(path));
    // Both lists are sorted because the order in which the backups were listed says nothing about
    // the order in which they were made.
    std::sort(held.begin(), held.end());
    std::vector<std::string> expected(std::begin(texts), std::end(texts));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected);
}

// Far larger than any save of this game: unusable, kept, and never read whole.
TEST_F(SaveStateTest, ASaveLargerThanTheCapIsKeptAndThePlayerStartsNew) {
    // The country alone is as long as the cap, so the text around it pushes the file over. The
    // JSON is otherwise valid and has the running version, which leaves size as the one reason to
    // refuse it.
    const std::string huge = R"({"gameVersion":")" + ApplicationVersion() + R"(","country":")" +
                             std::string(SaveStateManager::kMaxSaveBytes, 'x') + R"("})";
    WriteFile(SavePath(), huge);
    halvorn_test::ExpectError("more than the " + std::to_string(SaveStateManager::kMaxSaveBytes));
    SaveStateManager* manager = LoadedManager();
    EXPECT_TRUE(manager->isLoaded());
    EXPECT_EQ(manager->session, 1);
    const auto kept = Backups("unusable");
    ASSERT_EQ(kept.size(), 1u);
    // The size is enough to show that the file was kept whole, without reading it all back.
    EXPECT_EQ(std::filesystem::file_size(kept[0]), huge.size());
}

// The ways a save can be unusable: a missing closing brace, no bytes at all, valid JSON that is
// not an object, a text where a number belongs, an object where a list belongs, and bytes that are
// not UTF-8 inside a text.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveStateUnusableTest,
    testing::Values(UnusableCase{"NotJson", R"({"gameVersion":"1.0.0","cash":5)"}, UnusableCase{"Empty", ""},
                    UnusableCase{"Null", "null"}, UnusableCase{"Array", "[1,2,3]"},
                    UnusableCase{"WrongType", R"({"gameVersion":"1.0.0","cash":"lots"})"},
                    UnusableCase{"WrongCollection", R"({"gameVersion":"1.0.0","completedTutorials":{"a":1}})"},
                    UnusableCase{"BadUtf8", "{\"gameVersion\":\"1.0.0\",\"country\":\"\xFF\xFE\"}"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SaveStateTest, UnreadableFileIsKeptAsBackupToo) {
    std::filesystem::create_directories(SavePath() / "inside");  // exists, but cannot be read as a file
    SaveStateManager* manager = LoadedManager();
    EXPECT_EQ(completions, 1);
    const auto kept = Backups("unusable");
    ASSERT_EQ(kept.size(), 1u);
    // The folder must be moved with its contents. Losing what was inside would break the rule that
    // a backup keeps everything found at the save path.
    EXPECT_TRUE(std::filesystem::exists(kept[0] / "inside"));
    EXPECT_EQ(player().lastPlayedMatch3Level, 1);
    EXPECT_EQ(manager->session, 1);
    RunFixedSeconds(manager, 1.05);
    EXPECT_EQ(ParseFile(SavePath())["session"], 1);
}

// Marks a folder immutable, so nothing in it can be deleted, renamed or made,
// for its lifetime. `held` is false where the file system or the rights do not allow it.
class ImmutableFolder {
public:
    // The flags are read and set through a descriptor of the folder itself, so it stays open for
    // the whole lifetime. If opening fails, the descriptor is negative and nothing further is
    // tried.
    explicit ImmutableFolder(const std::filesystem::path& path) : _fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY)) {
        int flags = 0;
        if (_fd >= 0 && ::ioctl(_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flags as found are remembered before the immutable bit is added to them, so the
            // destructor can put back exactly those and other flags on the folder survive.
            _flags = flags;
            flags |= FS_IMMUTABLE_FL;
            // Linux allows this change only to a process with the matching capability, and not all
            // file systems support it. A refusal is not an error here; it leaves held false for
            // the test to check.
            held = ::ioctl(_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ImmutableFolder() {
        // Restores the flags only if they were changed. While the bit is set, the files in the
        // folder cannot be removed, not even by root.
        if (held) ::ioctl(_fd, FS_IOC_SETFLAGS, &_flags);
        if (_fd >= 0) ::close(_fd);
    }
    // A copy would restore the flags and close the descriptor a second time, so copying is ruled
    // out.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool held = false;

private:
    int _fd;
    int _flags = 0;
};

// A save that can neither be used nor kept (nothing in its folder can be made
// or moved): the load still ends once with a new player, saving is off for the
// run, the file stays as it is, and the refused autosaves say so once.
TEST_F(SaveStateTest, SavingStopsWhenASaveCanNeitherBeUsedNorKept) {
    // One save that does not parse and one of another version, so both reasons for moving a file
    // aside meet a folder that does not allow it.
    const std::string cases[] = {"{broken", R"({"gameVersion":"0.0.1-old","session":12,"lastPlayedMatch3Level":40})"};
    for (const auto& text : cases) {
        Relaunch();
        halvorn_test::LogCapture::Current().Clear();
        WriteFile(SavePath(), text);
        // Locked only after the file is written, since it could not be created afterwards. The
        // lock ends with each pass, on a skip too, so the next pass can write its own file.
        ImmutableFolder locked(folder.Path());
        if (!locked.held) GTEST_SKIP() << "cannot make the data folder immutable here";
        halvorn_test::ExpectError("saving is off for this run");
        SaveStateManager* manager = LoadedManager();
        EXPECT_EQ(completions, 1);
        // The load has completed, but the manager does not count as loaded. That is the state in
        // which Save refuses, so the new player stays in memory.
        EXPECT_FALSE(manager->isLoaded());
        EXPECT_EQ(manager->session, 1);
        EXPECT_EQ(player().lastPlayedMatch3Level, 1);
        EXPECT_EQ(player().lastPlayedNaninovelScriptName, std::optional<std::string>("Intro"));
        // Long enough for five autosaves, all of which must be refused while the message appears
        // once.
        RunFixedSeconds(manager, 5.05);
        // The immutable bit on the folder does not protect the contents of a file already in it.
        // The text is unchanged because the manager did not write, not because it could not.
        EXPECT_EQ(ReadFile(SavePath()), text);
        const auto refusals = halvorn_test::LogCapture::Current().Messages(engine::LogLevel::Info);
        EXPECT_EQ(std::count_if(refusals.begin(), refusals.end(),
                                [](const std::string& line) {
                                    // Finding the prefix at position 0 means the line starts with
                                    // it. The reason after the colon is left out of the
                                    // comparison.
                                    return line.rfind("Too early to save! Saving is off for this run: ", 0) == 0;
                                }),
                  1);
        EXPECT_NE(engine::Application::Get().RunFailure(), std::nullopt);
    }
}

}  // namespace
