// Sound on the silent device: clips by name with their length from the file,
// sources that play now, later, looped or muted and stop with their object,
// the music channel's fades, and the record tests read.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/loop/Application.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

using namespace engine::audio;
using engine::SceneObject;
using halvorn_test::RunFrames;

// Writes the lowest byte first, the order RIFF files use, whatever the byte order of the machine.
// For example, 8000 is 0x1F40 and becomes 40 1F 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// 8 kHz, mono, 8-bit PCM of the given length, with an extra chunk before the
// data as real files often have.
std::string Wav(double seconds) {
    // With one byte per sample this is also the size of the data in bytes: 0.5 s gives 4000.
    const auto samples = static_cast<std::uint32_t>(seconds * 8000);
    std::string fmt, out;
    // The six format fields in file order: PCM, one channel, 8000 samples a second, 8000 bytes a
    // second, one byte per sample frame and 8 bits per sample. They add up to the 16 bytes
    // announced for the chunk.
    PutU16(fmt, 1);
    PutU16(fmt, 1);
    PutU32(fmt, 8000);
    PutU32(fmt, 8000);
    PutU16(fmt, 1);
    PutU16(fmt, 8);
    out = "RIFF";
    // The size of what follows this field: "WAVE", the fmt chunk with its header, the LIST chunk
    // with its header and padding byte, then the data header and the samples. That is 48 +
    // samples, or 4048 for half a second.
    PutU32(out, 4 + 8 + 16 + 8 + 3 + 1 + 8 + samples);
    out += "WAVEfmt ";
    PutU32(out, 16);
    out += fmt;
    out += "LIST";
    // The chunk announces 3 bytes although 4 follow, since padding is not counted. A reader that
    // forgets to skip to an even position would miss the data chunk.
    PutU32(out, 3);
    out += "abc";
    out.push_back('\0');  // odd chunks are padded
    out += "data";
    PutU32(out, samples);
    // Unsigned 8-bit samples have their midpoint at 128, so this is silence.
    out.append(samples, static_cast<char>(128));
    return out;
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The content path is shared by the whole process, so it is remembered here and put back
        // in TearDown.
        _saved = engine::Files::ContentPath();
        // The process id in the name keeps test processes that run side by side out of each
        // other's folders.
        _dir = std::filesystem::temp_directory_path() / ("halvorn-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir / "sounds");
        Write("Swap", Wav(0.5));
        Write("Theme", Wav(2.0));
        std::ofstream(_dir / "sounds" / "Broken.wav") << "not a wav";
        engine::Files::SetContentPath(_dir);
        // Frames are a quarter of a second apart and the first one stands at t = 0. The times and
        // frame counts in the tests below follow from that.
        engine::Application::Get().SetClock(std::make_unique<engine::VirtualClock>(0.25));
        Audio::SetRecording(true);
    }
    void TearDown() override {
        Audio::Reset();
        engine::Files::SetContentPath(_saved);
        std::filesystem::remove_all(_dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a clip is looked up.
        std::ofstream(_dir / "sounds" / (name + ".wav"), std::ios::binary) << bytes;
    }
    static AudioSource* Source(const char* clip, const char* object = "Sfx") {
        auto* source = SceneObject::Create(object)->AddComponent<AudioSource>();
        source->clip = clip;
        return source;
    }
    // Turns the record into short lines that can be compared whole. Cutting the six-decimal text
    // to four characters gives "0.50" for 0.5, which keeps two decimals as long as the value is
    // below 10.
    static std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& e : Audio::Record())
            out.push_back(e.event + " " + e.clip + " @" + std::to_string(e.time).substr(0, 4) + " v" +
                          std::to_string(e.volume).substr(0, 4) + (e.muted ? " muted" : ""));
        return out;
    }

    std::filesystem::path _saved, _dir;
};

TEST_F(AudioTest, ClipsAreFoundByNameWithTheirLengthAndBadOnesAreWarnedAbout) {
    ASSERT_NE(AudioClips::Find("Swap"), nullptr);
    EXPECT_DOUBLE_EQ(AudioClips::Find("Swap")->length, 0.5);
    // Looking up the same name twice must give the same clip object, not an equal copy.
    EXPECT_EQ(AudioClips::Find("Swap"), AudioClips::Find("Swap"));
    EXPECT_EQ(AudioClips::Find("Missing"), nullptr);
    EXPECT_EQ(AudioClips::Find("Broken"), nullptr);
    // A name that is a path is an error, while the missing and broken files above just give null
    // without one being expected.
    halvorn_test::ExpectError("Audio clip name '../Swap' is not allowed");
    EXPECT_EQ(AudioClips::Find("../Swap"), nullptr);
    EXPECT_TRUE(Audio::IsSilent());
    // Truncated or foreign bytes never read past their end.
    const std::string good = Wav(0.25);
    // The data chunk starts at byte 48, so these cuts all end before it and the length comes back
    // negative.
    for (std::size_t cut : {0u, 4u, 12u, 20u, 36u, 44u}) EXPECT_LT(WavLength(good.substr(0, cut)), 0.0) << cut;
    // Wav(0.25) holds 2000 samples. With 1000 of them cut off, the length follows the bytes that
    // are there, 1000 / 8000 = 0.125, and not the size the header announces.
    EXPECT_DOUBLE_EQ(WavLength(good.substr(0, good.size() - 1000)), 0.125);
}

TEST_F(AudioTest, ADelayedPlayStartsWhenItsDelayIsOverAndIsRecordedThen) {
    RunFrames(1);  // t = 0
    auto* source = Source("Swap");
    source->volume = 0.85f;
    source->PlayDelayed(0.5);
    EXPECT_FALSE(source->IsPlaying());
    RunFrames(1);  // t = 0.25
    EXPECT_FALSE(source->IsPlaying());
    // A waiting play leaves no trace in the record. The entry appears when the sound starts and
    // carries that time, 0.50, not the time of the call.
    EXPECT_TRUE(Audio::Record().empty());
    RunFrames(1);  // t = 0.5
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Events(), std::vector<std::string>{"play Swap @0.50 v0.85"});
    EXPECT_EQ(Audio::Record().front().source, "Sfx");
    RunFrames(2);  // t = 1.0: half a second of clip has played
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopingGoesOnUntilStoppedAndAnInactiveObjectStopsItsSound) {
    RunFrames(1);
    auto* looped = Source("Swap", "Rain");
    looped->loop = true;
    looped->Play();
    auto* pooled = Source("Swap", "Pooled");
    pooled->Play();
    // Eight frames lead from t = 0 to t = 2. The looped clip has gone round four times, while the
    // other one ended by itself at 0.5. That natural end is not recorded: the first stop in the
    // list belongs to Stop on the looped source.
    RunFrames(8);
    EXPECT_TRUE(looped->IsPlaying());
    looped->Stop();
    EXPECT_FALSE(looped->IsPlaying());
    pooled->Play();
    pooled->GetObject().SetActive(false);  // back to its pool
    EXPECT_FALSE(pooled->IsPlaying());
    pooled->Play();  // an inactive source plays nothing
    EXPECT_FALSE(pooled->IsPlaying());
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"play Swap @0.00 v1.00", "play Swap @0.00 v1.00", "stop Swap @2.00 v1.00",
                                        "play Swap @2.00 v1.00", "stop Swap @2.00 v1.00"}));
}

// An entry's muted mark combines the source's own mute with the global switch, as they stand when
// the event happens. The second play starts under the switch and is marked, but its stop comes
// after the switch is off and is not. The volume is still noted as 1.00 throughout.
TEST_F(AudioTest, MuteAndTheSoundSwitchPlayAtNoVolumeButKeepTheRecord) {
    auto* source = Source("Swap");
    source->mute = true;
    source->Play();
    source->mute = false;
    Audio::SetSoundMuted(true);
    source->Play();  // a new play replaces the old one
    Audio::SetSoundMuted(false);
    source->Play();
    auto* missing = Source("Missing");
    // A source whose clip cannot be found plays nothing and adds nothing to the record.
    missing->Play();
    EXPECT_FALSE(missing->IsPlaying());
    EXPECT_EQ(Events(), (std::vector<std::string>{"play Swap @0.00 v1.00 muted", "stop Swap @0.00 v1.00 muted",
                                                  "play Swap @0.00 v1.00 muted", "stop Swap @0.00 v1.00",
                                                  "play Swap @0.00 v1.00"}));
}

TEST_F(AudioTest, AChangedVolumeOrMuteOfAPlayingSourceIsRecordedButTheSoundSwitchIsNot) {
    auto* source = Source("Theme");
    source->loop = true;
    source->Play();
    source->mute = true;
    // Setting the fields records nothing by itself. ApplyVolume compares and notes, which is why
    // the mute and volume changes further down, applied together, give a single entry.
    source->ApplyVolume();
    Audio::SetSoundMuted(true);  // every source at once: the switch is not a change of the source
    Audio::SetSoundMuted(false);
    source->mute = false;
    source->volume = 0.5f;
    source->ApplyVolume();
    source->Stop();
    source->ApplyVolume();  // nothing playing: nothing to note
    EXPECT_EQ(Events(), (std::vector<std::string>{"play Theme @0.00 v1.00", "volume Theme @0.00 v1.00 muted",
                                                  "volume Theme @0.00 v0.50", "stop Theme @0.00 v0.50"}));
}

TEST_F(AudioTest, MusicFadesOutAndEndsAndANewPieceReplacesTheOld) {
    RunFrames(1);
    Audio::PlayMusic("Theme", true, 1.0, 0.5f);
    EXPECT_EQ(Audio::CurrentMusic(), "Theme");
    // Frames 0.25 s apart bring the time to 2.0, the whole length of the piece, so music still
    // playing here must have looped.
    RunFrames(8);
    EXPECT_TRUE(Audio::MusicPlaying());  // looping music has no end of its own
    // Muted before the fade starts, so that the fade's entry is marked. The fade still runs to its
    // end while muted.
    Audio::SetMusicMuted(true);
    Audio::FadeOutMusic(0.5);
    // Two frames cover the fade of 0.5 s, after which the music counts as stopped and not just as
    // silent.
    RunFrames(2);
    EXPECT_FALSE(Audio::MusicPlaying());
    Audio::PlayMusic("Theme", false);
    RunFrames(8);  // two seconds: played once
    EXPECT_FALSE(Audio::MusicPlaying());
    // Just the two starts and the fade are recorded. The end of the fade, the natural end of the
    // second piece and the mute switch add no entries.
    ASSERT_EQ(Audio::Record().size(), 3u);
    EXPECT_EQ(Audio::Record()[0].event, "music");
    EXPECT_DOUBLE_EQ(Audio::Record()[0].fade, 1.0);
    EXPECT_EQ(Audio::Record()[1].event, "music fade");
    EXPECT_DOUBLE_EQ(Audio::Record()[1].time, 2.0);
    EXPECT_TRUE(Audio::Record()[1].muted);
    EXPECT_FALSE(Audio::Record()[2].loop);
}

}  // namespace
