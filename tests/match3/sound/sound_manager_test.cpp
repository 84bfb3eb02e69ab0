// The puzzle's sound on the silent device, read from the engine's audio
// record: a level's clips by name at their volumes on pooled sound objects
// that go home after their clip, the sound and music switches, and the
// switches read back from the preference file after a restart.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../PieceBoardFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Methods.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/sound/BackgroundMusic.h"
#include "match3/sound/PlaySound.h"
#include "match3/sound/SoundFx.h"
#include "match3/sound/SoundManager.h"

namespace {

using Cobbleton::Core::BackgroundMusic;
using Cobbleton::Core::SoundFx;
using Cobbleton::Core::SoundManager;
using engine::Prefs;
using engine::audio::Audio;
using engine::audio::AudioClips;

constexpr double kReturnSlack = 0.1;
// Comfortably more than one frame of the fixture's clock, less than any clip.
constexpr double kMargin = 0.04;

// Opens a level with chosen switches and reads the outcome in two ways: Record() gives what the
// audio engine was told to do, Playing() and Made() give the state of the pool. The tests clear
// the record right before the step they examine, so its entries can be compared as a whole list.
class PuzzleSound : public match3_test::PieceBoardTest {
protected:
    void SetUp() override {
        PieceBoardTest::SetUp();
        // Preferences are held in memory beyond a single test. Reading them again once `data`
        // exists keeps an earlier test's switches out of this one.
        Prefs::Reload();
    }
    void TearDown() override {
        Prefs::Reload();
        PieceBoardTest::TearDown();
    }

    // Opens level 1 with the switches stored as given (-1: never stored).
    SoundManager* Open(int sound = 1, int music = 1) {
        // A negative value skips the write, leaving the key as it is: absent on a first run, or
        // holding what the previous run saved.
        if (sound >= 0) Prefs::SetInt(SoundManager::SoundEnabledKey, sound);
        if (music >= 0) Prefs::SetInt(SoundManager::MusicEnabledKey, music);
        // Recording starts before the level opens, so the first entry a caller sees is the music
        // starting.
        Audio::SetRecording(true);
        Audio::ClearRecord();
        board = OpenLevel(1);
        // Not an ASSERT, because gtest allows those only in functions returning void. Callers
        // assert on the returned manager instead.
        EXPECT_NE(board, nullptr);
        return SoundManager::instance();
    }

    // Runs whole frames, so it may stop up to one frame late; a time already reached runs none.
    // The 1e-9 keeps rounding in the clock's sum from costing an extra frame when a frame lands on
    // the target.
    static void RunTo(double seconds) {
        while (engine::Time::TimeSinceStart() + 1e-9 < seconds) halvorn_test::RunFrames(1);
    }
    static double Now() { return engine::Time::TimeSinceStart(); }
    // The clip must be a known one, since the result of Find is used unchecked.
    static double Length(const char* clip) { return AudioClips::Find(clip)->length; }

    // "play TileMatch v0.85 loop muted" for every entry of the record.
    static std::vector<std::string> Record() {
        std::vector<std::string> out;
        for (const auto& e : Audio::Record()) {
            char volume[16];
            // Two decimals turn the float volumes into stable text: 0.85f is not exactly 0.85, but
            // prints as 0.85.
            std::snprintf(volume, sizeof volume, "%.2f", e.volume);
            out.push_back(e.event + " " + e.clip + " v" + volume + (e.loop ? " loop" : "") + (e.muted ? " muted" : ""));
        }
        return out;
    }

    // The pooled sound objects under the manager that are out playing.
    static std::vector<SoundFx*> Playing(const SoundManager& sounds, const std::string& clip = {}) {
        std::vector<SoundFx*> out;
        // An object at home is inactive, so being active is what counts as out, even while a
        // delayed sound is still silent. An empty clip name matches them all.
        for (SoundFx* fx : sounds.GetObject().GetComponentsInChildren<SoundFx>(engine::Inactive::Exclude))
            if (clip.empty() || fx->audioSource->clip == clip) out.push_back(fx);
        return out;
    }
    // Counts the objects at home as well. If the number stays the same across a new sound, an
    // existing object was reused.
    static std::size_t Made(const SoundManager& sounds) {
        return sounds.GetObject().GetComponentsInChildren<SoundFx>(engine::Inactive::Include).size();
    }

    halvorn_test::TempDataFolder data{"halvorn-sound"};
    // Set by Open(). It does not own the board and must not be used once the level's scene has
    // been unloaded.
    Cobbleton::Game::Common::GameBoard* board = nullptr;
};

TEST_F(PuzzleSound, ALevelsSoundsPlayAtTheirVolumesWhileTheLevelIsShown) {
    SoundManager* sounds = Open();
    ASSERT_NE(sounds, nullptr);
    // The popups' and HUD's clips are the manager's own; the board brings the level's.
    for (const char* name : {"Button", "CoinsPopButton", "BuyPopButton", "ReachedGoal", "ComplimentText", "Rain",
                             "TileSwap", "TileSwapFail", "TileMatch", "RocketExplosion", "PowerupSpawn"})
        EXPECT_TRUE(sounds->nameToSound.contains(name)) << name;
    // Drops the music's start, which would otherwise lead the list compared below.
    Audio::ClearRecord();

    struct Request {
        const char* name;
        float volume;
        bool loop;
    };
    const Request requests[] = {
        {"TileSwap", 1.0f, false},  {"TileSwapFail", 0.85f, false}, {"TileMatch", 0.85f, false},
        {"TileFall", 0.05f, false}, {"BombExplosion", 0.2f, false}, {"Rain", 1.0f, true},
    };
    for (const Request& r : requests) sounds->PlaySound(r.name, r.loop, r.volume);
    // An unknown name leaves no entry and takes no object: seven calls give six entries and six
    // objects out.
    sounds->PlaySound("NotARegisteredSound", false, 1.0f);
    EXPECT_EQ(Record(),
              (std::vector<std::string>{"play TileSwap v1.00", "play TileSwapFail v0.85", "play TileMatch v0.85",
                                        "play TileFall v0.05", "play BombExplosion v0.20", "play Rain v1.00 loop"}));
    // rfind with position 0 is a prefix test: the sounding object has to sit below the manager,
    // not in the level's scene.
    for (const auto& entry : Audio::Record()) EXPECT_EQ(entry.source.rfind("SoundManager/", 0), 0u) << entry.source;
    EXPECT_EQ(Playing(*sounds).size(), 6u) << "one pooled object per sound";

    // Once the level is gone the board's names are too; the manager's own stay.
    engine::SceneManager::UnloadScene(*board->GetObject().GetScene());
    halvorn_test::RunFrames(1);
    Audio::ClearRecord();
    sounds->PlaySound("TileSwap", false, 1.0f);
    sounds->PlaySound("Button", false, 1.0f);
    EXPECT_EQ(Record(), std::vector<std::string>{"play Button v1.00"});
}

TEST_F(PuzzleSound, ASoundObjectGoesHomeATenthAfterItsClipAndIsUsedAgain) {
    SoundManager* sounds = Open();
    ASSERT_NE(sounds, nullptr);
    Audio::ClearRecord();

    // Taken before the request, as the object's return is counted from here. The two checks fall
    // 0.06 and 0.14 seconds after the clip's end, on either side of the return at 0.1.
    const double t0 = Now();
    sounds->PlaySound("TileSwap", false, 1.0f);
    ASSERT_EQ(Playing(*sounds).size(), 1u);
    const std::size_t made = Made(*sounds);
    RunTo(t0 + Length("TileSwap") + kReturnSlack - kMargin);
    EXPECT_EQ(Playing(*sounds).size(), 1u) << "still out just before its return";
    RunTo(t0 + Length("TileSwap") + kReturnSlack + kMargin);
    EXPECT_TRUE(Playing(*sounds).empty());
    sounds->PlaySound("TileSwap", false, 1.0f);
    EXPECT_EQ(Made(*sounds), made) << "the returned object plays the next sound";

    // A looped sound is sent home too, after one clip length.
    const double t1 = Now();
    sounds->PlaySound("Rain", true, 0.5f);
    // 0.04 seconds past one clip length: a sound played once would have ended, while the object's
    // return is still 0.06 seconds away.
    RunTo(t1 + Length("Rain") + kMargin);
    EXPECT_EQ(Playing(*sounds, "Rain").size(), 1u) << "the loop goes on past the clip's end";
    EXPECT_TRUE(Playing(*sounds, "Rain").front()->audioSource->IsPlaying());
    RunTo(t1 + Length("Rain") + kReturnSlack + kMargin);
    EXPECT_TRUE(Playing(*sounds, "Rain").empty());

    // A delayed sound starts after its delay and stays out for it as well.
    Audio::ClearRecord();
    const double t2 = Now();
    sounds->PlaySoundDelayed("Button", 0.5f, false, 0.7f);
    RunTo(t2 + 0.5 - kMargin);
    EXPECT_TRUE(Record().empty());
    RunTo(t2 + 0.5 + kMargin);
    ASSERT_EQ(Record(), std::vector<std::string>{"play Button v0.70"});
    // A delayed sound can start only on a frame, so it may be off by one frame of 1/64 second; the
    // rest is for rounding.
    EXPECT_NEAR(Audio::Record().front().time, t2 + 0.5, 1.0 / 64 + 1e-6);
    // The time out is delay plus clip plus slack. Had the return been counted from the request,
    // the object would have been gone 0.5 seconds earlier, cutting the clip short.
    RunTo(t2 + 0.5 + Length("Button") + kReturnSlack - kMargin);
    EXPECT_EQ(Playing(*sounds, "Button").size(), 1u);
    RunTo(t2 + 0.5 + Length("Button") + kReturnSlack + kMargin);
    EXPECT_TRUE(Playing(*sounds, "Button").empty());
}

TEST_F(PuzzleSound, StoppingASoundSendsHomeEveryObjectPlayingItWhateverTheSwitch) {
    SoundManager* sounds = Open();
    ASSERT_NE(sounds, nullptr);
    sounds->PlaySound("Rain", true, 1.0f);
    sounds->PlaySound("Rain", true, 1.0f);
    sounds->PlaySound("Button", false, 1.0f);
    Audio::ClearRecord();
    // Switching sound off does not silence what is already playing: the record below holds the two
    // stops and nothing else, and the button's object stays out. StopSound must therefore work
    // with the switch off, or a running loop could not be ended.
    sounds->SetSoundEnabled(false);
    sounds->StopSound("Rain");
    EXPECT_TRUE(Playing(*sounds, "Rain").empty());
    EXPECT_EQ(Playing(*sounds, "Button").size(), 1u);
    EXPECT_EQ(Record(), (std::vector<std::string>{"stop Rain v1.00 loop", "stop Rain v1.00 loop"}));

    // A stopped object's pending return goes with it: sent out again at once
    // (the last one home is the first out), it plays the whole of its new clip.
    sounds->SetSoundEnabled(true);
    // Leaves a return pending at the length of TileSwap plus 0.1, which StopSound has to cancel
    // before the object is handed out again.
    sounds->PlaySound("TileSwap", true, 1.0f);
    sounds->StopSound("TileSwap");
    const double t0 = Now();
    sounds->PlaySound("ReachedGoal", false, 1.0f);
    // Keeps the test meaningful: with a shorter ReachedGoal, a leftover return from TileSwap could
    // fall after the last check and go unnoticed.
    ASSERT_GT(Length("ReachedGoal"), Length("TileSwap") + kReturnSlack + kMargin);
    RunTo(t0 + Length("ReachedGoal") + kReturnSlack - kMargin);
    EXPECT_EQ(Playing(*sounds, "ReachedGoal").size(), 1u);
}

TEST_F(PuzzleSound, SoundThatIsNotSwitchedOnStartsNothing) {
    SoundManager* sounds = Open();
    ASSERT_NE(sounds, nullptr);
    auto* player = engine::SceneObject::Create("Button")->AddComponent<Cobbleton::Core::PlaySound>();
    struct Stored {
        const char* name;
        int value;  // -1: no value stored
    };
    // Exactly 1 means on; 2 and a missing key both count as off. The key is deleted after Open(),
    // because opening a level with no stored value turns the sound on, as the restart test shows.
    for (const Stored& stored : {Stored{"off", 0}, Stored{"not one", 2}, Stored{"never stored", -1}}) {
        SCOPED_TRACE(stored.name);
        if (stored.value < 0)
            Prefs::DeleteKey(SoundManager::SoundEnabledKey);
        else
            Prefs::SetInt(SoundManager::SoundEnabledKey, stored.value);
        EXPECT_FALSE(SoundManager::IsSoundEnabled());
        Audio::ClearRecord();
        sounds->PlaySound("TileSwap", false, 1.0f);
        sounds->PlaySoundDelayed("TileMatch", 0.1f, false, 1.0f);
        player->Play("Button");
        player->PlayLooped("Rain");
        // Runs past the 0.1 second delay, so that a delayed sound that had slipped through would
        // show up in the record.
        RunTo(Now() + 0.2);
        EXPECT_TRUE(Record().empty());
        EXPECT_TRUE(Playing(*sounds).empty());
    }
    // Written straight to the preferences, not through the manager: the switch is looked up when a
    // sound is requested, so the new value counts at once.
    Prefs::SetInt(SoundManager::SoundEnabledKey, 1);
    Audio::ClearRecord();
    // Scene data reaches the component by method name, the sound's name as argument.
    EXPECT_TRUE(engine::ui::Methods::Invoke(*player, "Play", "Button"));
    EXPECT_TRUE(engine::ui::Methods::Invoke(*player, "PlayLooped", "Rain"));
    EXPECT_TRUE(engine::ui::Methods::Invoke(*player, "Stop", "Rain"));
    EXPECT_EQ(Record(),
              (std::vector<std::string>{"play Button v1.00", "play Rain v1.00 loop", "stop Rain v1.00 loop"}));
}

TEST_F(PuzzleSound, MusicStartsWithItsSwitchAndIsMutedNotStopped) {
    struct Case {
        const char* name;
        int stored;
        const char* first;
    };
    for (const Case& c :
         {Case{"on", 1, "play Match3Music v0.60 loop"}, Case{"off", 0, "play Match3Music v0.60 loop muted"}}) {
        SCOPED_TRACE(c.name);
        // Both cases need a fresh start, because the first record entry must be the music starting
        // under the stored switch. The virtual clock is put back after the reset so that frames
        // advance by FrameStep.
        engine::Application::Get().Reset();
        engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(FrameStep));
        SoundManager* sounds = Open(1, c.stored);
        ASSERT_NE(sounds, nullptr);
        // With the switch off the music still starts, only muted, so switching it on later needs
        // no second start.
        EXPECT_EQ(Record(), std::vector<std::string>{c.first});
        engine::audio::AudioSource* music = BackgroundMusic::instance()->audioSource.Get();
        ASSERT_TRUE(music->IsPlaying());
        Audio::ClearRecord();
        sounds->ToggleMusic();
        sounds->ToggleMusic();
        sounds->SetMusicEnabled(false);
        EXPECT_FALSE(SoundManager::IsMusicEnabled());
        sounds->SetMusicEnabled(true);
        EXPECT_TRUE(SoundManager::IsMusicEnabled());
        // Four calls give four entries, even where nothing changes. From off, the toggles give on
        // and off, SetMusicEnabled(false) repeats the muted entry, and the last call unmutes.
        const std::vector<std::string> toggles =
            c.stored == 1
                ? std::vector<std::string>{"volume Match3Music v0.60 loop muted", "volume Match3Music v0.60 loop",
                                           "volume Match3Music v0.60 loop muted", "volume Match3Music v0.60 loop"}
                : std::vector<std::string>{"volume Match3Music v0.60 loop", "volume Match3Music v0.60 loop muted",
                                           "volume Match3Music v0.60 loop muted", "volume Match3Music v0.60 loop"};
        EXPECT_EQ(Record(), toggles) << "muted and unmuted in place, never started again";
        EXPECT_TRUE(music->IsPlaying());
    }
}

TEST_F(PuzzleSound, TheSwitchesAreReadBackAfterARestart) {
    // Writes neither key, so the values seen next are the defaults.
    SoundManager* sounds = Open(-1, -1);
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(SoundManager::IsSoundEnabled()) << "a device that never chose starts with sound on";
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
    sounds->SetSoundEnabled(false);
    sounds->ToggleMusic();

    struct Run {
        bool sound;
        bool music;
    };
    // The first pass expects the two switches turned off above. The toggles at its end turn both
    // on, which is what the second pass reads back.
    for (const Run expected : {Run{false, false}, Run{true, true}}) {
        // Quitting writes the preference file; the next run reads it back.
        engine::Application::Get().Quit();
        halvorn_test::RunFrames(1);
        engine::Application::Get().Reset();
        engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(FrameStep));
        // Comes after the reset and the written file, so the values checked below are those of the
        // file and not ones left in memory.
        Prefs::Reload();
        sounds = Open(-1, -1);
        ASSERT_NE(sounds, nullptr);
        EXPECT_EQ(SoundManager::IsSoundEnabled(), expected.sound);
        EXPECT_EQ(SoundManager::IsMusicEnabled(), expected.music);
        EXPECT_EQ(Record(), std::vector<std::string>{std::string("play Match3Music v0.60 loop") +
                                                     (expected.music ? "" : " muted")});
        Audio::ClearRecord();
        sounds->PlaySound("TileSwap", false, 1.0f);
        // The stored switch has to affect playing too, not just what IsSoundEnabled() answers.
        EXPECT_EQ(Record().size(), expected.sound ? 1u : 0u);
        sounds->ToggleSound();
        sounds->ToggleMusic();
    }
}

// The manager and its music outlive the level's scene, while the board's clip names come and go
// with it. Loading the scene again must neither replace them nor start the music twice.
TEST_F(PuzzleSound, ALevelLoadedAgainKeepsTheFirstManagerAndItsMusic) {
    SoundManager* first = Open();
    ASSERT_NE(first, nullptr);
    BackgroundMusic* music = BackgroundMusic::instance();
    ASSERT_NE(music, nullptr);
    first->PlaySound("Rain", true, 1.0f);
    Audio::ClearRecord();

    engine::SceneManager::UnloadScene(*board->GetObject().GetScene());
    halvorn_test::RunFrames(1);
    EXPECT_FALSE(first->nameToSound.contains("TileSwap")) << "the board took its names with it";
    // Loaded directly, since Open() would clear the record that has to stay empty up to the check
    // below. `board` still points at the unloaded level from here on.
    ASSERT_NE(engine::SceneLoader::LoadScene("GameScene"), nullptr);
    halvorn_test::RunFrames(1);
    EXPECT_EQ(SoundManager::instance(), first);
    EXPECT_EQ(BackgroundMusic::instance(), music);
    EXPECT_EQ(first->bgMusic.Get(), music);
    EXPECT_TRUE(first->nameToSound.contains("TileSwap")) << "the new board brought them back";
    EXPECT_EQ(Playing(*first, "Rain").size(), 1u) << "a sound in flight lives on with its manager";
    EXPECT_EQ(Record(), std::vector<std::string>{}) << "the music was not started again";

    // A clip added twice under one name is a mistake of the scene data; the first stays.
    const auto* button = first->nameToSound.at("Button");
    // The expected error has to be announced before the call that logs it.
    halvorn_test::ExpectError("a second clip was added under the name 'Button'");
    first->AddSounds({"Button"});
    // Compares the clip's address, so a replacement by an equal clip would be noticed as well.
    EXPECT_EQ(first->nameToSound.at("Button"), button);
}

}  // namespace
