// What each combo plays, how loud and when, on the virtual clock. Only the
// combos' own clips are registered, so the candies' sounds stay out of it.
#include <gtest/gtest.h>

#include <tuple>

#include "../SoundFixture.h"
#include "ComboFixture.h"
#include "engine/audio/Audio.h"
#include "engine/random/Random.h"

using namespace Cobbleton::Game::Common;

namespace {

// Holds both what a case expects and what was recorded, so the two lists can be compared entry by
// entry.
struct Played {
    std::string clip;
    float volume;
    double at;  // seconds after the combo's start
    bool operator==(const Played&) const = default;
};

// Lets googletest print a readable entry in failure messages. It must stay in the namespace of
// Played to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Played& p) {
    return out << p.clip << " at " << p.volume << " after " << p.at << " s";
}

struct SoundCase {
    const char* name;
    std::vector<std::string> rows;  // the pair is (0, 0) dragged onto (1, 0)
    double runFor;
    std::vector<Played> expected;
};

// Must be defined before kCases: both are filled at start-up in the order they stand here, and
// WithPair copies this list.
const std::vector<std::string> kCandies = {"rgbyrg", "bygrby", "grbygr", "yrgbyr"};

// Overwrites the first two candies of the top row: WithPair("BB") turns "rgbyrg" into "BBbyrg".
std::vector<std::string> WithPair(const char* pair) {
    auto rows = kCandies;
    rows[0].replace(0, 2, pair);
    return rows;
}

const std::vector<std::string> kClips = {"BombExplosion", "ColorBomb", "RocketExplosion", "ColorBombEndExplosion",
                                         "TwoColorBombEndExplosion"};

// Entries stand in the order played, and runFor must reach past the last one. The bomb with a
// rocket waits 0.25 + 0.25 = 0.5 s for its first three sounds, then 1.0 + 0.25 more, which gives
// 1.75. Its three simultaneous clips play at a third each.
const SoundCase kCases[] = {
    {"TwoBombs", WithPair("BB"), 0.5, {{"BombExplosion", 1.25f, 0.25}}},
    {"TwoAirplanes", WithPair("AA"), 0.5, {{"BombExplosion", 1.0f, 0.0}}},
    {"TwoRockets",
     WithPair("HV"),
     0.5,
     {{"ColorBomb", 1.0f, 0.0}, {"RocketExplosion", 0.55f, 0.25}, {"RocketExplosion", 0.55f, 0.25}}},
    {"BombWithRocket",
     WithPair("BH"),
     2.0,
     {{"ColorBomb", 1.0f, 0.0},
      {"RocketExplosion", 1.0f / 3, 0.5},
      {"RocketExplosion", 1.0f / 3, 0.5},
      {"RocketExplosion", 1.0f / 3, 0.5},
      {"RocketExplosion", 1.0f / 3, 1.75},
      {"RocketExplosion", 1.0f / 3, 1.75},
      {"RocketExplosion", 1.0f / 3, 1.75}}},
    // No yellow is left once the partner's cell is emptied: the end comes right after the wait.
    {"ColourBombWithTheOnlyYellow",
     {"Xygrbg", "bgrbgr", "grbgrb", "bgrbgr"},
     2.0,
     {{"ColorBomb", 1.0f, 0.0}, {"ColorBombEndExplosion", 1.0f, 1.5}}},
    {"TwoColourBombs", WithPair("XX"), 0.5, {{"TwoColorBombEndExplosion", 1.0f, 0.0}}},
};

class ComboSounds : public match3_test::ComboTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(ComboSounds, PlayTheirClipsAtTheirVolumesAndTimes) {
    const SoundCase& c = GetParam();
    engine::Random::SeedForTests(3);
    GameBoard* b = Board(c.rows);
    ASSERT_NE(b, nullptr);
    // The delays are set before the combo starts and are whole multiples of 1/64 s, so waits end
    // on frame boundaries: 0.125 s is 8 frames and 1.5 s is 96.
    Timing().explodePropagationDelay = {0.125f};
    Timing().delayBeforeRocketBombComboExplosion = 0.25f;
    Timing().delayBeforeLaunchingAfterSpawningRockets = 0.25f;
    Timing().delayBetweenHorizontalAndVerticaRockets = 1.0f;
    Timing().delayBeforeRocketFireCrackerComboExplosion = 0.25f;
    Timing().delayBeforeShootingElectricTrails = 1.5f;
    match3_test::TestSounds sounds(kClips);
    // The record carries clock times, so the start is read right before the combo and subtracted
    // from every entry.
    const double start = engine::Time::TimeSinceStart();
    ASSERT_NE(StartCombo(*b, {0, 0}, {1, 0}), nullptr);
    RunSeconds(c.runFor);

    std::vector<Played> played;
    for (const auto& entry : engine::audio::Audio::Record())
        if (entry.event == "play") played.push_back({entry.clip, entry.volume, entry.time - start});
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(played.size(), c.expected.size()) << testing::PrintToString(played);
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].clip, c.expected[i].clip) << i;
        EXPECT_FLOAT_EQ(played[i].volume, c.expected[i].volume) << played[i];
        // Allows a frame and a half, about 0.023 s, either way, far less than the gaps between the
        // expected times.
        EXPECT_NEAR(played[i].at, c.expected[i].at, 1.5 / 64) << played[i];
    }
    engine::audio::Audio::Reset();
}

INSTANTIATE_TEST_SUITE_P(Combos, ComboSounds, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SoundCase>& param) { return std::string(param.param.name); });

}  // namespace
