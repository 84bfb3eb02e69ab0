/*
 * Checks the state a player keeps between sessions of play: starting balances, task progress,
 * unlocked design spots, design and apparel choices, and character looks. Tests create the player
 * through the fixture, change it through its own methods, then read it back through both the
 * lookups and the underlying maps. That second reading matters because some lookups insert a
 * default while others must leave the maps untouched. Several also tell an empty string from no
 * value, and callers depend on the difference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "halvorn_test/LogCapture.h"
#include "supergame/designspots/DesignSpot.h"
#include "supergame/locations/Location.h"
#include "supergame/locations/LocationManager.h"

namespace {

using data_test::MakeConfig;
using data_test::PlayerFixture;

// Copies the pairs in iteration order, so that comparing the result tests the order as well as the
// amounts.
std::vector<std::pair<std::string, std::int32_t>> Holdings(const Inventory& inventory) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (const auto& [id, quantity] : inventory) out.emplace_back(id, quantity);
    return out;
}

struct NewPlayerCase {
    const char* name;
    bool clockExists;
};

class NewPlayerFromConfig : public PlayerFixture, public testing::WithParamInterface<NewPlayerCase> {};

// With a clock running, a lives change can edit the refill schedule. Both ways are tried because
// setting the first five lives must leave nothing to refill in either.
TEST_P(NewPlayerFromConfig, SetsStarsCashGemsLivesInThatOrderWithAnEmptySchedule) {
    if (GetParam().clockExists) StartClock();
    Player& player = NewPlayer(MakeConfig(5, 100));

    // The inventory enumerates ids in the order they were first set.
    EXPECT_EQ(Holdings(player.inventory), (std::vector<std::pair<std::string, std::int32_t>>{
                                              {"star", 0}, {"cash", 100}, {"gem", 0}, {"lives", 5}}));
    // The player's own lives handler is the one subscriber.
    EXPECT_EQ(player.inventory.livesUpdate.Count(), 1u);
    EXPECT_TRUE(player.inventory.starUpdate.Empty());
    EXPECT_TRUE(player.inventory.inventoryUpdate.Empty());
    EXPECT_TRUE(player.LifeRefillTimestamps().empty());
    EXPECT_TRUE(player.IsFullOnLives());
}

INSTANTIATE_TEST_SUITE_P(Clock, NewPlayerFromConfig,
                         testing::Values(NewPlayerCase{"BeforeTheClock", false}, NewPlayerCase{"WithTheClock", true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The starting balances are not reported as currency changes, so the analytics list is still empty
// at the end. An unset location is no value at all, not an empty string.
TEST_F(PlayerFixture, NewPlayerCopiesTheConfigurationAndStartsEmpty) {
    Player& player = NewPlayer(MakeConfig());
    EXPECT_EQ(player.currentClientID, std::optional<std::string>("client_1"));
    EXPECT_EQ(player.firstLaunchStory, std::optional<std::string>("Onboarding"));
    EXPECT_EQ(player.currentLocationID, std::nullopt);
    EXPECT_EQ(player.lastPlayedNaninovelScriptName, std::nullopt);
    EXPECT_EQ(player.currentAnalyticsSessionID, 0);
    EXPECT_FALSE(player.hasAcceptedToS);
    EXPECT_EQ(player.lastPlayedMatch3Level, 0);
    EXPECT_EQ(player.lastPlayedMatch3LevelState, GameSwitchManager::LevelState::NotStarted);
    EXPECT_EQ(player.lastPlayedNaninovelStoryState, StoryPlayer::StoryState::JustStarted);
    EXPECT_TRUE(player.playerTaskProgress.empty());
    EXPECT_TRUE(player.CompletedTutorials.empty());
    EXPECT_TRUE(player.CharacterStates().empty());
    EXPECT_TRUE(player.ItemsInLocation().empty());
    EXPECT_EQ(player.GetNextLifeRefillTimestamp(), 0.0);
    EXPECT_TRUE(analytics->CurrencyChanges().empty());
}

// Reading is not passive here: the first read of an unknown id stores Ready in the map. The final
// size is 2 because s1/t1 was added by that read and s1/t2 by a set.
TEST_F(PlayerFixture, TaskProgressOfAnUnseenIdIsRecordedAsReady) {
    Player& player = NewPlayer();
    EXPECT_EQ(player.GetPlayerTaskProgress("s1/t1"), PlayerTask::TaskState::Ready);
    ASSERT_TRUE(player.playerTaskProgress.contains("s1/t1"));
    EXPECT_EQ(player.playerTaskProgress.at("s1/t1"), PlayerTask::TaskState::Ready);

    player.SetPlayerTaskProgress("s1/t1", PlayerTask::TaskState::PendingFinished);
    player.SetPlayerTaskProgress("s1/t2", PlayerTask::TaskState::Queued);
    EXPECT_EQ(player.GetPlayerTaskProgress("s1/t1"), PlayerTask::TaskState::PendingFinished);
    EXPECT_EQ(player.GetPlayerTaskProgress("s1/t2"), PlayerTask::TaskState::Queued);
    EXPECT_EQ(player.playerTaskProgress.size(), 2u);
}

// Task sets follow the same rule as tasks but are kept in a map of their own.
TEST_F(PlayerFixture, TaskSetProgressOfAnUnseenIdIsRecordedAsReady) {
    Player& player = NewPlayer();
    EXPECT_EQ(player.GetPlayerTaskSetProgress("s1"), PlayerTaskSet::TaskSetState::Ready);
    EXPECT_TRUE(player.playerTaskSetProgress.contains("s1"));
    player.SetPlayerTaskSetProgress("s1", PlayerTaskSet::TaskSetState::Finished);
    EXPECT_EQ(player.GetPlayerTaskSetProgress("s1"), PlayerTaskSet::TaskSetState::Finished);
}

// Unlocks are stored per location, so sofa is open in the kitchen and still locked in the garden.
// Unlocking twice leaves one entry, and asking about a location creates none for it.
TEST_F(PlayerFixture, SpotUnlocksBelongToTheCurrentLocationAndLookupsDoNotInsert) {
    Player& player = NewPlayer();
    player.currentLocationID = "kitchen";
    EXPECT_FALSE(player.IsSpotUnlocked("sofa"));
    EXPECT_FALSE(player.UnlockedDesignSpots().contains("kitchen"));

    player.UnlockDesignSpot("sofa");
    player.UnlockDesignSpot("sofa");
    EXPECT_TRUE(player.IsSpotUnlocked("sofa"));
    EXPECT_EQ(player.UnlockedDesignSpots().at("kitchen").size(), 1u);

    player.currentLocationID = "garden";
    EXPECT_FALSE(player.IsSpotUnlocked("sofa"));
    EXPECT_FALSE(player.UnlockedDesignSpots().contains("garden"));
    EXPECT_EQ(player.UnlockedDesignSpots().size(), 1u);
}

// With no current location there is no key to store under, so both calls log an error and return
// with the maps unchanged.
TEST_F(PlayerFixture, DesignChoicesBeforeAnyLocationAreRefusedWithALogLine) {
    Player& player = NewPlayer();
    DesignSpot* spot = root->AddComponent<DesignSpot>();
    spot->spotID = "sofa";
    halvorn_test::ExpectError("Cannot unlock design spot sofa");
    halvorn_test::ExpectError("Cannot save item red_sofa for design spot sofa");
    player.UnlockDesignSpot("sofa");
    player.SaveDesignOptionChoice(*spot, "red_sofa");
    EXPECT_FALSE(player.IsSpotUnlocked("sofa"));
    EXPECT_TRUE(player.UnlockedDesignSpots().empty());
    EXPECT_TRUE(player.DesignSpotItemChoices().empty());
}

class DesignChoices : public PlayerFixture {
protected:
    // Works on Player::instance, so NewPlayer must be called first. It leaves the saved location
    // set to the one given, and later checks rely on that.
    void Choose(const std::string& location, const std::string& spotID, const std::string& item) {
        DesignSpot* spot = root->AddComponent<DesignSpot>();
        spot->spotID = spotID;
        Player::instance->currentLocationID = location;
        Player::instance->SaveDesignOptionChoice(*spot, item);
    }
    // Sets the location on display through the application's manager and leaves the player's saved
    // id alone, so the two can differ. Each call puts a new manager in place of the last.
    void Show(const std::string& locationID) {
        auto* manager = root->AddComponent<LocationManager>();
        auto* location = root->AddComponent<Location>();
        location->locationID = locationID;
        manager->currentLocation = location;
        app->LocationManager = manager;
    }
};

// The search goes through locations in the order they were first stored and stops at the first
// that has the spot. The garden answers for lamp; it has no sofa, so the kitchen answers for that.
// A miss gives an empty string.
TEST_F(DesignChoices, GetItemIDForSpotAnswersTheFirstLocationCreated) {
    Player& player = NewPlayer();
    EXPECT_EQ(player.GetItemIDForSpot("lamp"), "");
    Choose("garden", "lamp", "garden_lamp");
    Choose("kitchen", "lamp", "kitchen_lamp");
    Choose("kitchen", "sofa", "red_sofa");
    // Overwriting the garden's choice keeps the garden first.
    Choose("garden", "lamp", "new_garden_lamp");
    EXPECT_EQ(player.GetItemIDForSpot("lamp"), "new_garden_lamp");
    EXPECT_EQ(player.GetItemIDForSpot("sofa"), "red_sofa");
    EXPECT_EQ(player.GetItemIDForSpot("rug"), "");
}

// The last choice saved was the kitchen's, yet with the garden on display the lamp is garden_lamp.
// No location shown, no choice for the spot, and no choices for the location each give no value,
// and asking about the attic adds no entry.
TEST_F(DesignChoices, TheCurrentLocationLookupReadsTheLocationShownNotTheSavedId) {
    Player& player = NewPlayer();
    Choose("garden", "lamp", "garden_lamp");
    Choose("kitchen", "lamp", "kitchen_lamp");
    EXPECT_EQ(player.GetItemIDForSpotInCurrentLocation("lamp"), std::nullopt);  // nothing shown yet

    Show("garden");
    EXPECT_EQ(player.currentLocationID, std::optional<std::string>("kitchen"));
    EXPECT_EQ(player.GetItemIDForSpotInCurrentLocation("lamp"), std::optional<std::string>("garden_lamp"));
    EXPECT_EQ(player.GetItemIDForSpotInCurrentLocation("sofa"), std::nullopt);

    Show("attic");
    EXPECT_EQ(player.GetItemIDForSpotInCurrentLocation("lamp"), std::nullopt);
    EXPECT_FALSE(player.DesignSpotItemChoices().contains("attic"));
}

// An empty string means that no client has saved apparel yet; no value means that maps exist but
// none holds the spot. Shoes are found under bo after ava's map has no match.
TEST_F(PlayerFixture, ApparelLookupsTellNoMapsFromNoHit) {
    Player& player = NewPlayer();
    EXPECT_EQ(player.GetApparelItemIDForSpot("top"), std::optional<std::string>(""));
    EXPECT_EQ(player.GetCompletedSpotsInfoForClient("ava"), nullptr);

    player.SaveApparelSpotsForClient("ava", {{"top", "ava_shirt"}});
    player.SaveApparelSpotsForClient("bo", {{"top", "bo_shirt"}, {"shoes", "boots"}});
    EXPECT_EQ(player.GetApparelItemIDForSpot("top"), std::optional<std::string>("ava_shirt"));
    EXPECT_EQ(player.GetApparelItemIDForSpot("shoes"), std::optional<std::string>("boots"));
    EXPECT_EQ(player.GetApparelItemIDForSpot("hat"), std::nullopt);
}

// Saving does not merge: the top and shoes go when the hat is saved. The top then gives no value,
// not an empty string, because one map remains.
TEST_F(PlayerFixture, SavingAClientsApparelReplacesItsWholeMap) {
    Player& player = NewPlayer();
    player.SaveApparelSpotsForClient("ava", {{"top", "shirt"}, {"shoes", "boots"}});
    player.SaveApparelSpotsForClient("ava", {{"hat", "cap"}});
    Player::ChoiceMap* choices = player.GetCompletedSpotsInfoForClient("ava");
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices->size(), 1u);
    EXPECT_EQ(choices->at("hat"), "cap");
    EXPECT_EQ(player.GetApparelItemIDForSpot("top"), std::nullopt);
}

// The stored look is a copy, so a changed look must be passed in again, and the second update
// replaces the first. The pointer handed back refers to the stored look, so an edit through it
// shows in CharacterStates.
TEST_F(PlayerFixture, CharacterLooksAreStoredByNameAndClientLooksStayEmpty) {
    Player& player = NewPlayer();
    EXPECT_EQ(player.getStateForCharacter("Ava"), nullptr);
    SavedCharacterInfo look;
    look.characterName = "Ava";
    look.body = "b1";
    player.UpdateCharacterState("Ava", look);
    look.body = "b2";
    player.UpdateCharacterState("Ava", look);
    ASSERT_NE(player.getStateForCharacter("Ava"), nullptr);
    EXPECT_EQ(player.getStateForCharacter("Ava")->body, std::optional<std::string>("b2"));
    EXPECT_EQ(player.CharacterStates().size(), 1u);
    // Changed in place, as the character view does.
    player.getStateForCharacter("Ava")->hair = "h1";
    EXPECT_EQ(player.CharacterStates().at("Ava").hair, std::optional<std::string>("h1"));

    EXPECT_EQ(player.getCharacterIDForClient("ava"), std::nullopt);
}

}  // namespace
