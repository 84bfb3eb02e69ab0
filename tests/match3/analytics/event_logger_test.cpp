// The puzzle's analytics events: every event's table and fields, the goals
// texts with their odd trailing separators, the fields read from a level in
// play, and the way out through the installed callback to the analytics API.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LevelSceneFixture.h"
#include "engine/scene/Scene.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "halvorn_test/TestAnalytics.h"
#include "match3/analytics/AnalyticsBridge.h"
#include "match3/analytics/EventLogger.h"
#include "match3/analytics/GoalsText.h"
#include "match3/board/GameState.h"
#include "match3/currency/PuzzleMatchManager.h"
#include "match3/scenes/GameScene.h"

namespace {

using namespace Cobbleton::Game::Common;
using Cobbleton::Game::Scenes::GameScene;
using Event = EventLogger::Match3LoggingEvent;
using Table = EventLogger::LoggingTable;

// Matched against Info lines in the log capture. The two literals join into one string, the first
// ending in a space, so rewording the logger's line means changing this text with it.
const char* const kNoTableLine =
    "Have yet to determine which table this match3 logging event should go under. Please ask Veska but it might be "
    "TBD";

// Keeps the order in which the fields iterate, so one comparison with a literal list catches a
// missing, an extra and a misplaced key alike.
std::vector<std::string> Keys(const EventLogger::Fields& fields) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : fields) keys.push_back(key);
    return keys;
}

// Every value of the enumeration in number order, with its name and table.
struct EventRow {
    const char* name;
    Table table;
};
// The row's index is the event's number: the test casts 0 to 35 to the enumeration and reads the
// row at that index, so a row out of place shifts every later check. One row too many does not
// compile, but one too few leaves a last row with a null name.
const EventRow kEvents[EventLogger::Match3LoggingEventCount] = {
    {"LevelLoadBegin", Table::puzzlestarts},
    {"Move", Table::puzzleactions},
    {"ToolHammer", Table::puzzleactions},
    {"LevelLoaded", Table::puzzleuievents},
    {"LevelUnloaded", Table::puzzleuievents},
    {"OutOfMoves", Table::puzzleuievents},
    {"OutOfMovesX", Table::puzzleuievents},
    {"OutOfMovesContinue", Table::puzzleuievents},
    {"OutOfHearts", Table::puzzleuievents},
    {"OutOfHeartsX", Table::puzzleuievents},
    {"OutOfHeartsBuy", Table::puzzleuievents},
    {"BuyUniversalBombTool", Table::puzzleuievents},
    {"BuyUniversalBombToolX", Table::puzzleuievents},
    {"BuyUniversalBombToolContinue", Table::puzzleuievents},
    {"BuyColorBombTool", Table::puzzleuievents},
    {"BuyColorBombToolX", Table::puzzleuievents},
    {"BuyColorBombToolContinue", Table::puzzleuievents},
    {"BuySwitchTool", Table::puzzleuievents},
    {"BuySwitchToolX", Table::puzzleuievents},
    {"BuySwitchToolContinue", Table::puzzleuievents},
    {"BuyLollipopTool", Table::puzzleuievents},
    {"BuyLollipopToolX", Table::puzzleuievents},
    {"BuyLollipopToolContinue", Table::puzzleuievents},
    {"Settings", Table::puzzleuievents},
    {"SettingsSoundOff", Table::puzzleuievents},
    {"SettingsSoundOn", Table::puzzleuievents},
    {"SettingsMusicOff", Table::puzzleuievents},
    {"SettingsMusicOn", Table::puzzleuievents},
    {"VictoryScreen", Table::puzzleuievents},
    {"LevelPreviewPlay", Table::puzzleuievents},
    {"Quit", Table::puzzleuievents},
    {"ConfirmQuit", Table::puzzleuievents},
    {"ConfirmQuitReturn", Table::puzzleuievents},
    {"TutorialShown", Table::invalid},
    {"TutorialActed", Table::invalid},
    {"LevelInfo", Table::puzzlelevelinfo},
};

class EventLoggerTest : public match3_test::LevelSceneTest {
protected:
    // The logger is a singleton that outlives the fixture, and the callback from Listen holds this
    // fixture's address. Left in place, it would write into a destroyed fixture as soon as a later
    // test opened a level. It goes before the base class tears down, so nothing is recorded from
    // there on.
    void TearDown() override {
        EventLogger::instance().loggingCallback = nullptr;
        LevelSceneTest::TearDown();
    }

    struct Sent {
        std::string table;
        EventLogger::Fields fields;
    };
    // What the callback received, in order of arrival. Table and fields are copied, since the
    // callback gets them by reference.
    std::vector<Sent> sent;

    // When this is called decides what a test sees. Before OpenLevel, the events of the load
    // itself are recorded too; after it, only those the test sends.
    void Listen() {
        EventLogger::instance().loggingCallback = [this](const std::string& table, const EventLogger::Fields& fields) {
            sent.push_back({table, fields});
        };
    }

    // The scene the logger reads its fields from; null when no scene object of that name exists or
    // it lacks the component. The tests check the board from OpenLevel first.
    static GameScene* Scene() {
        auto* object = engine::SceneManager::FindObject("GameScene");
        return object ? object->GetComponent<GameScene>() : nullptr;
    }
};

// One open level serves all events, since GetInfoForEvent only builds the table and fields and the
// test never sends them. The expected keys depend on the table alone, so the switch below covers
// every event of a table with one list.
TEST_F(EventLoggerTest, EveryEventGoesToItsTableWithThatTablesFieldsInOrder) {
    GameBoard* board = OpenLevel(1);
    ASSERT_NE(board, nullptr);
    const GameScene* scene = Scene();
    for (int value = 0; value < EventLogger::Match3LoggingEventCount; ++value) {
        const auto event = static_cast<Event>(value);
        const EventRow& row = kEvents[value];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EventLogger::EventName(event), row.name);
        EXPECT_EQ(EventLogger::Match3LoggingEventToTable(event), row.table);
        const auto info = EventLogger::GetInfoForEvent(event, scene);
        // An event without a table yields no info even with a level open. The loop must move on
        // here, because the checks below read through the optional.
        if (row.table == Table::invalid) {
            EXPECT_FALSE(info.has_value());
            continue;
        }
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->tableName, EventLogger::TableName(row.table));
        // Checks the type as well as the value: std::get throws if the field holds something other
        // than an int, and at throws if the key is missing.
        EXPECT_EQ(std::get<int>(info->fields.at("level")), 1);
        switch (row.table) {
            case Table::puzzlestarts:
                EXPECT_EQ(Keys(info->fields), std::vector<std::string>{"level"});
                break;
            case Table::puzzleactions:
                EXPECT_EQ(Keys(info->fields),
                          (std::vector<std::string>{"level", "action", "moves_remaining_before_action",
                                                    "goals_remaining_at_time_of_action"}));
                EXPECT_EQ(std::get<std::string>(info->fields.at("action")), row.name);
                break;
            case Table::puzzleuievents:
                EXPECT_EQ(Keys(info->fields), (std::vector<std::string>{"level", "event"}));
                EXPECT_EQ(std::get<std::string>(info->fields.at("event")), row.name);
                break;
            case Table::puzzlelevelinfo:
                EXPECT_EQ(Keys(info->fields), (std::vector<std::string>{"level", "moves", "goals"}));
                break;
            // Never reached, as these events left the loop above; the case is there so that the
            // switch names every table.
            case Table::invalid:
                break;
        }
    }
    // Spelled out as literals because the loop compares the info's table with TableName itself,
    // and a renamed table would agree with itself there.
    EXPECT_EQ(EventLogger::TableName(Table::puzzlestarts), "puzzlestarts");
    EXPECT_EQ(EventLogger::TableName(Table::puzzleactions), "puzzleactions");
    EXPECT_EQ(EventLogger::TableName(Table::puzzleuievents), "puzzleuievents");
    EXPECT_EQ(EventLogger::TableName(Table::puzzlelevelinfo), "puzzlelevelinfo");
}

TEST_F(EventLoggerTest, EventsWithoutATableAreLoggedAndNeverSent) {
    GameBoard* board = OpenLevel(1);
    ASSERT_NE(board, nullptr);
    // Listening and clearing the log both come after the level has opened, so its own events and
    // lines do not count. The two events below then leave two copies of the general line and one
    // line naming each event.
    Listen();
    auto& log = halvorn_test::LogCapture::Current();
    log.Clear();
    EventLogger::instance().LogCustomEvent(Event::TutorialShown, Scene());
    EventLogger::instance().LogCustomEvent(Event::TutorialActed, Scene());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kNoTableLine), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info,
                        "The event TutorialShown has not yet been explicitly handled. Please handle it"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info,
                        "The event TutorialActed has not yet been explicitly handled. Please handle it"),
              1);
    // A value outside the list has no table either.
    EXPECT_EQ(EventLogger::Match3LoggingEventToTable(static_cast<Event>(36)), Table::invalid);
}

// The goal asks for 20 red candies and three are collected, so 17 remain. The cookie goal after it
// has no text of its own but still brings its separator, which gives "{Red: 17, }". The level
// field stays 1 although the text board's id is 101.
TEST_F(EventLoggerTest, AMoveCarriesTheLimitBeforeItAndTheGoalsStillMissing) {
    GameBoard* board = OpenLevel(1);
    ASSERT_NE(board, nullptr);
    SetUpBoard(*board, LevelJson({"ccccc", "ccccc", "ccccc"}, 101,
                                 R"("availableColorWeights": {"Blue": 1, "Green": 1, "Red": 1, "Yellow": 1},
                                    "limit": 25,
                                    "goals": [{"$type": "Cobbleton.Game.Common.CollectCandyGoal",
                                               "candyType": "Red", "amount": 20},
                                              {"$type": "Cobbleton.Game.Common.CollectCookieGoal", "amount": 5}])"));
    // Set after the board, and different from the level's limit of 25, so the field is shown to
    // follow the running count.
    board->currentLimit = 12;
    for (int i = 0; i < 3; ++i) board->gameState->AddCandy(CandyColor::Red);
    Listen();
    // Logged before the move is made, so it carries 12; PerformMove then takes one off and the
    // second event carries 11.
    EventLogger::instance().LogCustomEvent(Event::Move, Scene());
    board->PerformMove();
    EventLogger::instance().LogCustomEvent(Event::Move, Scene());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].table, "puzzleactions");
    const EventLogger::Fields expected{{"level", 1},
                                       {"action", std::string("Move")},
                                       {"moves_remaining_before_action", 12},
                                       {"goals_remaining_at_time_of_action", std::string("{Red: 17, }")}};
    EXPECT_EQ(sent[0].fields, expected);
    EXPECT_EQ(std::get<int>(sent[1].fields.at("moves_remaining_before_action")), 11);
}

// The callback has to be in place before the level opens, because the load sends these three
// events itself. The numbers come from the shipped level 4, so editing that level changes what is
// expected here.
TEST_F(EventLoggerTest, LoadingALevelSendsItsStartThenLoadedThenItsInfo) {
    Listen();
    GameBoard* board = OpenLevel(4);  // a Time level: its limit is seconds
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].table, "puzzlestarts");
    EXPECT_EQ(sent[0].fields, (EventLogger::Fields{{"level", 4}}));
    EXPECT_EQ(sent[1].table, "puzzleuievents");
    EXPECT_EQ(sent[1].fields, (EventLogger::Fields{{"level", 4}, {"event", std::string("LevelLoaded")}}));
    EXPECT_EQ(sent[2].table, "puzzlelevelinfo");
    EXPECT_EQ(sent[2].fields, (EventLogger::Fields{{"level", 4}, {"moves", 90}, {"goals", std::string("{Blue: 30}")}}));
}

// The empty entry between CherryApple and Marshmallow belongs to a goal kind without text, which
// still adds its separator.
TEST_F(EventLoggerTest, TheLevelInfoOfALevelWithEveryGoalKindNamesThemInOrder) {
    Listen();
    GameBoard* board = OpenLevel(3);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::get<std::string>(sent[2].fields.at("goals")),
              "{Honey: 1, Ice: 1, Syrup: 1, Chain: 2, Jelly: 1, CherryApple: 1, , Marshmallow: 1, "
              "Destroy all chocolate: 1}");
    EXPECT_EQ(std::get<int>(sent[2].fields.at("moves")), 30);
}

// The level opens with no callback, so its load events go nowhere. Of the two callbacks set later
// only the second may hear the event: sent stays empty and second holds one table.
TEST_F(EventLoggerTest, NothingIsSentBeforeACallbackIsInstalledAndEachEntryReplacesIt) {
    GameBoard* board = OpenLevel(1);
    ASSERT_NE(board, nullptr);
    EventLogger::instance().LogCustomEvent(Event::Settings, Scene());  // no callback: nothing, no failure
    EXPECT_TRUE(sent.empty());
    auto* manager = PuzzleMatchManager::instance();
    ASSERT_NE(manager, nullptr);
    std::vector<std::string> second;
    manager->SetLoggingCallback([this](const std::string& table, const EventLogger::Fields& f) {
        sent.push_back({table, f});
    });
    manager->SetLoggingCallback(
        [&second](const std::string& table, const EventLogger::Fields&) { second.push_back(table); });
    EventLogger::instance().LogCustomEvent(Event::Settings, Scene());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(second, std::vector<std::string>{"puzzleuievents"});
}

TEST_F(EventLoggerTest, TheInstalledBridgeRecordsEachEventOnTheAnalyticsApiInFieldOrder) {
    halvorn_test::TempDataFolder data;
    halvorn_test::TestAnalytics analytics;
    GameBoard* board = OpenLevel(1);
    ASSERT_NE(board, nullptr);
    // Installed after the level has opened, which also creates the manager. Were it earlier,
    // LevelLoaded would be a second record in puzzleuievents and the counts of one below would
    // fail.
    PuzzleMatchManager::instance()->SetLoggingCallback(&RecordPuzzleEventsOnAnalytics);
    board->currentLimit = 7;
    EventLogger::instance().LogCustomEvent(Event::Move, Scene());
    EventLogger::instance().LogCustomEvent(Event::OutOfMovesX, Scene());
    const auto actions = analytics.Records("puzzleactions");
    ASSERT_EQ(actions.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : actions[0].items()) keys.push_back(key);
    // The event's own four fields come first, then those the analytics side adds. Further keys may
    // follow and are not checked.
    const std::vector<std::string> leading{
        "level", "action",   "moves_remaining_before_action", "goals_remaining_at_time_of_action", "udid",
        "os",    "sessionId"};
    // Stops the test when there are fewer keys, since the range below would otherwise run past the
    // end.
    ASSERT_GE(keys.size(), leading.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + leading.size()), leading);
    EXPECT_EQ(actions[0].at("level"), 1);
    EXPECT_EQ(actions[0].at("moves_remaining_before_action"), 7);
    EXPECT_EQ(actions[0].at("goals_remaining_at_time_of_action"), "{Red: 20}");
    EXPECT_EQ(actions[0].at("udid"), halvorn_test::TestAnalytics::kDeviceId);
    const auto ui = analytics.Records("puzzleuievents");
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0].at("event"), "OutOfMovesX");
}

// The goals texts alone, for the goal kinds and amounts a level file can hold.
using GoalList = std::vector<std::unique_ptr<Goal>>;

// Appends a goal of kind G and returns it for its remaining fields to be set. The reference
// survives later additions: when the vector grows it moves the pointers, not the goals.
template <class G>
G& Add(GoalList& goals, int amount = 0) {
    auto goal = std::make_unique<G>();
    G& added = *goal;
    // Decided at compile time, so a kind without an amount member can be added too; an amount
    // given for it is ignored.
    if constexpr (requires { added.amount; }) added.amount = amount;
    goals.push_back(std::move(goal));
    return added;
}

// Plain function pointers, so the lambdas in the table cannot capture and work only on their
// arguments. The progress step also gets the goals, because chocolate is marked done on the goal
// itself and not in the state.
struct GoalsCase {
    const char* name;
    void (*make)(GoalList&);
    void (*progress)(GameState&, GoalList&);
    const char* full;
    const char* remaining;
};

const GoalsCase kGoalsCases[] = {
    {"RedAndCookies",
     [](GoalList& g) {
         Add<CollectCandyGoal>(g, 20).candyType = CandyColor::Red;
         Add<CollectCookieGoal>(g, 5);
     },
     [](GameState& s, GoalList&) {
         // 20 less 3 leaves 17. The cookie added next changes nothing in the text.
         for (int i = 0; i < 3; ++i) s.AddCandy(CandyColor::Red);
         s.AddCookie();
     },
     "{Red: 20, }", "{Red: 17, }"},
    {"RedHoneyAndCookiesWithMoreHoneyThanNeeded",
     [](GoalList& g) {
         Add<CollectCandyGoal>(g, 20).candyType = CandyColor::Red;
         Add<CollectObstacleGoal>(g, 10).obstacleType = ObstacleType::Honey;
         Add<CollectCookieGoal>(g, 5);
     },
     [](GameState& s, GoalList&) {
         // Two more than the 10 needed: the remainder stops at 0 and does not become -2.
         for (int i = 0; i < 12; ++i) s.UpdateCollectedObstacles(ObstacleType::Honey);
     },
     "{Red: 20, Honey: 10, }", "{Red: 20, Honey: 0, }"},
    {"AScoreGoalFirstLeavesALeadingSeparator",
     [](GoalList& g) {
         // The score goal gives no text, yet the goal after it still adds its separator, hence the
         // text starting with a comma.
         Add<ReachScoreGoal>(g).score = 1000;
         Add<CollectCherryAppleGoal>(g, 2);
     },
     [](GameState& s, GoalList&) { s.AddCherryApple(); }, "{, CherryApple: 2}", "{, CherryApple: 1}"},
    {"ChocolateCountsOneUntilTheHudMarksItDone",
     [](GoalList& g) {
         // Must stay the first goal, because the progress step casts g[0] to this type. The count
         // goes from 1 to 0 through the completed flag alone.
         Add<DestroyAllChocolateGoal>(g);
         Add<CollectCandyGoal>(g, 2).candyType = CandyColor::Blue;
     },
     [](GameState&, GoalList& g) { static_cast<DestroyAllChocolateGoal&>(*g[0]).completed = true; },
     "{Destroy all chocolate: 1, Blue: 2}", "{Destroy all chocolate: 0, Blue: 2}"},
    {"BlocksAndCollectablesCountOnlyTheirOwnKind",
     [](GoalList& g) {
         Add<CollectSpecialBlockGoal>(g, 4).specialBlockType = SpecialBlockType::Marshmallow;
         Add<CollectCollectableGoal>(g, 3).collectableType = CollectableType::Watermelon;
     },
     [](GameState& s, GoalList&) {
         s.AddSpecialBlock(SpecialBlockType::Marshmallow);
         // A block of another kind, like the cherry below: each remainder must drop by one only, 4
         // to 3 and 3 to 2.
         s.AddSpecialBlock(SpecialBlockType::Chocolate);
         s.AddCollectable(CollectableType::Watermelon);
         s.AddCollectable(CollectableType::Cherry);
     },
     "{Marshmallow: 4, Watermelon: 3}", "{Marshmallow: 3, Watermelon: 2}"},
    {"NoGoals", [](GoalList&) {}, [](GameState&, GoalList&) {}, "{}", "{}"},
};

TEST(GoalsText, EachKindGivesItsEntryAndEveryGoalAfterTheFirstItsSeparator) {
    for (const GoalsCase& c : kGoalsCases) {
        SCOPED_TRACE(c.name);
        // Goals and state are made anew for each case, so no progress carries over. Both forms are
        // read before and after the progress step, and only the remaining form may change.
        GoalList goals;
        c.make(goals);
        GameState state;
        EXPECT_EQ(GoalsText(goals, state, GoalsTextForm::Full), c.full);
        EXPECT_EQ(GoalsText(goals, state, GoalsTextForm::Remaining), c.full) << "nothing collected yet";
        c.progress(state, goals);
        EXPECT_EQ(GoalsText(goals, state, GoalsTextForm::Full), c.full) << "the full form ignores progress";
        EXPECT_EQ(GoalsText(goals, state, GoalsTextForm::Remaining), c.remaining);
    }
}

}  // namespace
