// The puzzle's copy of coins, lives and stars on its own: the change reports,
// the coin purse, the lives counter and the preferences of a level run
// without the meta game.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "../Match3TestSupport.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Template.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/currency/CurrencyManager.h"
#include "match3/currency/PuzzleMatchManager.h"

namespace {

using Cobbleton::Game::Common::CurrencyInit;
using Cobbleton::Game::Common::CurrencyManager;
using Cobbleton::Game::Common::PuzzleMatchManager;
using Currency = CurrencyManager::CurrencyType;

// The arguments of one change callback, in the order the callback receives them, so that whole
// reports can be compared at once.
struct Report {
    std::string currency;
    bool isConsumed;
    std::int32_t delta;
    bool pending;
    friend bool operator==(const Report&, const Report&) = default;
};

// Makes the managers from their template and records the reports of the shared CurrencyManager.
// That manager outlives a test, so whatever is put into it here has to be taken out again in
// TearDown.
class PuzzleCurrencies : public match3_test::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        // The data folder is a member and so exists before SetUp runs. Reloading here keeps
        // preferences held from an earlier test out of this one.
        engine::Prefs::Reload();
        const engine::Template* managers = engine::Templates::Load("templates/Match3/Match3Managers");
        ASSERT_NE(managers, nullptr);
        puzzle = engine::Instantiate(*managers)->GetComponent<PuzzleMatchManager>();
        ASSERT_NE(puzzle, nullptr);
        // The tests use these three without checking them again, so a template that lacks one
        // stops here.
        ASSERT_TRUE(puzzle->livesSystem && puzzle->coinsSystem && puzzle->gameConfig);
        // The callback captures this fixture, so it must not stay in the shared manager after the
        // test.
        currencies().changeCurrencyCallback = [this](const std::string& id, bool consumed, std::int32_t delta,
                                                     bool pending) {
            reports.push_back({id, consumed, delta, pending});
        };
    }
    void TearDown() override {
        currencies().changeCurrencyCallback = nullptr;
        // Zeroes the amounts directly, with the callback already cleared, so the next test starts
        // from nothing and no report is made.
        for (auto& [type, amount] : currencies().currencyAmount) amount = 0;
        GameContentTest::TearDown();
    }
    static CurrencyManager& currencies() { return CurrencyManager::instance(); }

    halvorn_test::TempDataFolder data;
    PuzzleMatchManager* puzzle = nullptr;
    std::vector<Report> reports;
};

// delta is a size without a sign, and isConsumed gives the direction: 250 coins with 100 consumed
// leaves 150, while the report still carries 100.
struct ChangeCase {
    const char* name;
    Currency currency;
    std::int32_t start;
    bool isConsumed;
    std::int32_t delta;
    bool pending;
    std::int32_t expected;
    std::string reportedId;
};

class CurrencyChange : public PuzzleCurrencies, public testing::WithParamInterface<ChangeCase> {};

TEST_P(CurrencyChange, ChangesTheAmountAndReportsTheChangeAsAsked) {
    const ChangeCase& c = GetParam();
    // Seeding goes through its own call, which must stay silent. Otherwise the single report
    // expected below would have company.
    currencies().SetInitialCurrency(c.currency, c.start);
    EXPECT_TRUE(reports.empty()) << "seeding reports nothing";
    currencies().ChangeCurrency(c.currency, c.isConsumed, c.delta, c.pending);
    EXPECT_EQ(currencies().GetCurrency(c.currency), c.expected);
    // Compares the whole list, so a second report fails too. The report holds the delta asked for,
    // not the one applied: in AtTheTop the amount rises by 1 but 5 is reported.
    EXPECT_EQ(reports, (std::vector<Report>{{c.reportedId, c.isConsumed, c.delta, c.pending}}));
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyChange,
    testing::Values(ChangeCase{"WinCoins", Currency::Coins, 250, false, 40, true, 290, "num_coins"},
                    ChangeCase{"SpendCoins", Currency::Coins, 250, true, 100, false, 150, "num_coins"},
                    // No floor: the callers check what they can afford.
                    ChangeCase{"LivesBelowZero", Currency::Lives, 0, true, 1, false, -1, "num_lives"},
                    ChangeCase{"WinStars", Currency::Stars, 7, false, 3, true, 10, "num_stars"},
                    // An amount at the edge stays there instead of wrapping round.
                    ChangeCase{"AtTheTop", Currency::Coins, kMax - 1, false, 5, false, kMax, "num_coins"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PuzzleCurrencies, CurrencyNamesAndTypesMapBothWaysAndRefuseStrangers) {
    // Goes from type to name and back, so two currencies sharing a name, or a name read as another
    // type, would show.
    for (Currency type : {Currency::Coins, Currency::Lives, Currency::Stars})
        EXPECT_EQ(CurrencyManager::GetCurrencyTypeFromName(CurrencyManager::GetCurrencyNameFromType(type)), type);
    EXPECT_EQ(CurrencyManager::GetCurrencyNameFromType(Currency::Lives), "num_lives");
    // Returns the text of the exception, or a fixed phrase when nothing is thrown, so that both
    // outcomes are plain string comparisons. An exception of another type passes through and fails
    // the test.
    auto message = [](auto call) {
        try {
            call();
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    };
    // An unknown name is quoted as given, while an unknown enum value appears as its number, as
    // the next check shows.
    EXPECT_EQ(message([] { CurrencyManager::GetCurrencyTypeFromName("num_gems"); }),
              "Invalid currency in Match3 ('num_gems')");
    EXPECT_EQ(message([] { CurrencyManager::GetCurrencyNameFromType(static_cast<Currency>(7)); }),
              "Invalid currency in Match3 ('7')");
    EXPECT_EQ(message([this] { puzzle->SetInitialCurrency("cash", 5); }), "Invalid currency in Match3 ('cash')");
    EXPECT_EQ(message([] { CurrencyManager::instance().ChangeCurrency(static_cast<Currency>(3), false, 1, false); }),
              "Invalid currency in Match3 ('3')");
    // A refused change must throw before it reports, so the failed calls above leave the list
    // empty.
    EXPECT_TRUE(reports.empty());
}

// spent is the amount reported and left the final balance. When the purse is too small, spent
// equals coins rather than spend: 300 asked of 250 reports 250 and leaves 0.
struct SpendCase {
    const char* name;
    std::int32_t coins;
    std::int32_t spend;
    std::int32_t left;
    std::int32_t spent;
    bool logsShortfall;
};

class CoinSpend : public PuzzleCurrencies, public testing::WithParamInterface<SpendCase> {};

TEST_P(CoinSpend, SpendsAtMostWhatThePurseHolds) {
    const SpendCase& c = GetParam();
    currencies().SetInitialCurrency(Currency::Coins, c.coins);
    std::vector<std::int32_t> totals;
    const auto token = puzzle->coinsSystem->Subscribe([&](std::int32_t total) { totals.push_back(total); });
    puzzle->coinsSystem->SpendCoins(c.spend);
    puzzle->coinsSystem->Unsubscribe(token);
    // Spending nothing keeps the balance, so the call's sole use is to show that the removed
    // listener stays silent; totals would otherwise hold two entries.
    puzzle->coinsSystem->SpendCoins(0);  // unsubscribed: not heard
    EXPECT_EQ(currencies().GetCurrency(Currency::Coins), c.left);
    EXPECT_EQ(totals, std::vector<std::int32_t>{c.left});
    // Looks at the first report alone, because the later spend of 0 may add one of its own.
    EXPECT_EQ(reports.front(), (Report{"num_coins", true, c.spent, false}));
    // The last number is what the purse held, which on a shortfall is all that gets spent: "= 300
    // but end up only spend 250".
    const std::string line =
        "Try to Spend Coins = " + std::to_string(c.spend) + " but end up only spend " + std::to_string(c.coins);
    EXPECT_EQ(halvorn_test::LogCapture::Current().Count(engine::LogLevel::Info, line), c.logsShortfall ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinSpend,
                         testing::Values(SpendCase{"Enough", 250, 100, 150, 100, false},
                                         SpendCase{"Exactly", 250, 250, 0, 250, false},
                                         SpendCase{"TooFew", 250, 300, 0, 250, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Buying adds to the balance before the call returns, 20 + 500 = 520, and the listener hears the
// new total rather than the amount bought. The change is reported as not pending.
TEST_F(PuzzleCurrencies, BoughtCoinsAreCreditedAtOnce) {
    currencies().SetInitialCurrency(Currency::Coins, 20);
    std::vector<std::int32_t> totals;
    puzzle->coinsSystem->Subscribe([&](std::int32_t total) { totals.push_back(total); });
    puzzle->coinsSystem->BuyCoins(500);
    EXPECT_EQ(currencies().GetCurrency(Currency::Coins), 520);
    EXPECT_EQ(totals, std::vector<std::int32_t>{520});
    EXPECT_EQ(reports, (std::vector<Report>{{"num_coins", false, 500, false}}));
}

TEST_F(PuzzleCurrencies, ALostLifeStartsTheCountdownOnceAndNoLifeIsTakenBelowZero) {
    const int maxLives = puzzle->gameConfig->maxLives;
    const int timeToNextLife = puzzle->gameConfig->timeToNextLife;
    // Two lives are removed below. With a maximum of one, the second removal would find none to
    // take and prove nothing about the countdown.
    ASSERT_GT(maxLives, 1);
    auto& lives = *puzzle->livesSystem;
    currencies().SetInitialCurrency(Currency::Lives, maxLives);
    std::vector<std::string> heard;
    // The first callback hears the countdown and the second hears full lives. Both write to one
    // list, so their order can be checked as well.
    lives.Subscribe(
        [&](auto span, std::int32_t n) { heard.push_back(std::to_string(span.count()) + "s/" + std::to_string(n)); },
        [&](std::int32_t n) { heard.push_back("full/" + std::to_string(n)); });
    // Subscribing answers at once with the current state, which is full here, so a listener needs
    // no separate query.
    EXPECT_EQ(heard, std::vector<std::string>{"full/" + std::to_string(maxLives)});

    lives.RemoveLife();
    EXPECT_EQ(currencies().GetCurrency(Currency::Lives), maxLives - 1);
    EXPECT_TRUE(lives.runningCountdown);
    EXPECT_EQ(lives.timeSpan.count(), timeToNextLife);
    // Written once, as "now" plus the countdown: the clock is not running here, so now is 0.
    EXPECT_EQ(engine::Prefs::GetString("next_life_time"), std::to_string(timeToNextLife));
    // A marker that no countdown would write: if the second loss set the time again, the marker
    // would be gone.
    engine::Prefs::SetString("next_life_time", "kept");
    lives.RemoveLife();
    EXPECT_EQ(engine::Prefs::GetString("next_life_time"), "kept");
    // The two entries are the "full" from subscribing and the start of the countdown. The second
    // loss adds none, so the last entry still shows maxLives - 1.
    EXPECT_EQ(heard.size(), 2u) << "the countdown starts once";
    EXPECT_EQ(heard.back(), std::to_string(timeToNextLife) + "s/" + std::to_string(maxLives - 1));

    currencies().SetInitialCurrency(Currency::Lives, 0);
    // Drops the reports of the two earlier losses, so that the empty list below speaks for the
    // loss at zero alone.
    reports.clear();
    lives.RemoveLife();
    EXPECT_EQ(currencies().GetCurrency(Currency::Lives), 0);
    EXPECT_TRUE(reports.empty()) << "no life to take";
    // With neither callback given, nothing is registered and both tokens are 0.
    EXPECT_EQ(lives.Subscribe(nullptr, nullptr), (Cobbleton::Game::Common::LivesSystem::Subscription{0, 0}));
}

TEST_F(PuzzleCurrencies, ALevelRunOnItsOwnKeepsItsCurrenciesInThePreferences) {
    // First run: the configuration's coins, written down; lives are always 99.
    CurrencyInit::SetInitialCurrencies();
    const int initialCoins = puzzle->gameConfig->initialCoins;
    // The default of -1 tells a missing preference from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("num_coins", -1), initialCoins);
    EXPECT_EQ(engine::Prefs::GetInt("num_lives", -1), 99);
    EXPECT_EQ(currencies().GetCurrency(Currency::Coins), initialCoins);
    EXPECT_EQ(currencies().GetCurrency(Currency::Lives), 99);
    // Both changes must reach the preferences as well as the amounts, pending or not, because a
    // later run reads its coins from there.
    currencies().ChangeCurrency(Currency::Coins, true, 30, false);
    currencies().ChangeCurrency(Currency::Stars, false, 3, true);
    EXPECT_EQ(engine::Prefs::GetInt("num_coins"), initialCoins - 30);
    EXPECT_EQ(engine::Prefs::GetInt("num_stars"), 3) << "a missing preference counts as 0";
    // A later run takes the coins it left.
    engine::Prefs::SetInt("num_coins", 777);
    // A stored number of lives is ignored: 3 is written here, and the run still starts with 99,
    // whereas the stored 777 coins are taken.
    engine::Prefs::SetInt("num_lives", 3);
    CurrencyInit::SetInitialCurrencies();
    EXPECT_EQ(currencies().GetCurrency(Currency::Coins), 777);
    EXPECT_EQ(currencies().GetCurrency(Currency::Lives), 99);
}

TEST_F(PuzzleCurrencies, TheManagerSetsItsPreferencesWhenMade) {
    // Nothing in this test wrote these two, so the 1 comes from the manager that SetUp made.
    EXPECT_EQ(engine::Prefs::GetInt("sound_enabled"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("music_enabled"), 1);
    EXPECT_EQ(puzzle->lastSelectedLevel, 0);
    // The first manager is destroyed and a frame run to let it go, so the second one is made on
    // its own and reads the preferences afresh.
    engine::Destroy(&puzzle->GetObject());
    halvorn_test::RunFrames(1);
    // Set to 0 before the second manager is made: it may fill in a missing preference but must not
    // overwrite a stored one.
    engine::Prefs::SetInt("sound_enabled", 0);
    // Read when a manager is made, so it has to be written first. The first manager found no such
    // value and kept 0.
    engine::Prefs::SetInt("editor_selected_level", 4);
    auto* again = engine::Instantiate(*engine::Templates::Load("templates/Match3/Match3Managers"))
                      ->GetComponent<PuzzleMatchManager>();
    EXPECT_EQ(engine::Prefs::GetInt("sound_enabled"), 0) << "a player's choice stays";
    EXPECT_EQ(again->lastSelectedLevel, 4);
}

}  // namespace
