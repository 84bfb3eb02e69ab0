/*
 * Plays music and sound channels through SDL_mixer when a device is open, and keeps the same
 * playback state when none is. Callers open a device through Audio::Open and keep the guard;
 * AudioSource uses the Mixer functions for its channels and registers itself through Track.
 * Audio::Advance then runs as the frame step, moving the tracked sources on and ending music whose
 * time is up. Everything shares one state object without a lock, so calls must not overlap across
 * threads.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine::audio {

namespace {

constexpr int kChannels = 32;
// At 4096 entries Note drops the oldest 1024 in one go, so a full record does not shift on every
// new entry.
constexpr std::size_t kRecordLimit = 4096;

// Kept with or without a device, so MusicPlaying and CurrentMusic answer the same way in silent
// mode.
struct MusicState {
    std::string clip;
    bool loop = true;
    float volume = 1;
    bool playing = false;
    double endAt = 0;  // when it ends by itself or by a fade; 0 for never
};

struct State {
    AudioMode mode = AudioMode::Silent;
    bool soundMuted = false;
    bool musicMuted = false;
    bool recording = false;
    std::vector<AudioRecordEntry> record;
    std::vector<Ref<AudioSource>> active;
    // Indexed by mixer channel. The pointers are only compared, never followed, so an entry may
    // outlast its source.
    std::vector<const AudioSource*> channelOwner = std::vector<const AudioSource*>(kChannels, nullptr);
    std::map<std::string, Mix_Chunk*> chunks;
    Mix_Music* music = nullptr;
    MusicState musicState;
};

State& S() {
    static State state;
    return state;
}

bool HasDevice() { return S().mode == AudioMode::Device; }

// Adding 0.5 rounds to the nearest step of SDL_mixer's 0 to 128 range: 0.7 gives 89.6, then 90.1,
// then 90. Values outside 0 to 1 are clamped.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto& chunks = S().chunks;
    if (auto it = chunks.find(clip.name); it != chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.string().c_str());
    if (!chunk) Log::Warning("Audio clip '{0}' cannot be decoded: {1}", clip.name, Mix_GetError());
    // A failed load is stored as null too, so a broken clip is decoded and warned about once, not
    // at each play.
    chunks[clip.name] = chunk;
    return chunk;
}

// Must run while the mode is still Device, since it does nothing otherwise. Playback is halted
// before the chunks and music it reads from are freed.
void FreeDeviceData() {
    auto& s = S();
    if (!HasDevice()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = nullptr;
    for (auto& [name, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    s.chunks.clear();
    std::fill(s.channelOwner.begin(), s.channelOwner.end(), nullptr);
}

// Muting leaves the stored volume alone, so unmuting brings it back.
float MusicVolume() { return S().musicMuted ? 0.0f : S().musicState.volume; }

}  // namespace

// --- Mixer (shared with AudioSource) ---------------------------------------

int detail::Mixer::PlayOnChannel(const AudioClip& clip, bool loop, float effectiveVolume, AudioSource* owner) {
    if (!HasDevice()) return -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    // Channel -1 asks for any free channel. The loop count is the number of repeats: -1 for
    // endless, 0 to play once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel beyond kChannels has no slot in channelOwner, so it is stopped and treated like
    // having none free.
    if (channel < 0 || channel >= kChannels) {
        if (channel >= 0) Mix_HaltChannel(channel);
        Log::Warning("No free sound channel for '{0}': {1}", clip.name, Mix_GetError());
        return -1;
    }
    Mix_Volume(channel, MixVolume(effectiveVolume));
    // Replaces the owner of a sound that has finished on this channel; that source's later halt or
    // volume calls then no longer match and are ignored.
    S().channelOwner[static_cast<std::size_t>(channel)] = owner;
    return channel;
}

// A channel that finished early may already carry another source's sound;
// only its owner may stop it or change its volume.
void detail::Mixer::HaltChannel(int channel, const AudioSource* owner) {
    if (!HasDevice() || channel < 0 || channel >= kChannels) return;
    auto& slot = S().channelOwner[static_cast<std::size_t>(channel)];
    if (slot != owner) return;
    Mix_HaltChannel(channel);
    slot = nullptr;
}

void detail::Mixer::SetChannelVolume(int channel, const AudioSource* owner, float effectiveVolume) {
    if (!HasDevice() || channel < 0 || channel >= kChannels) return;
    if (S().channelOwner[static_cast<std::size_t>(channel)] != owner) return;
    Mix_Volume(channel, MixVolume(effectiveVolume));
}

void detail::Mixer::Track(AudioSource* source) {
    auto& active = S().active;
    for (const auto& r : active)
        if (r.Raw() == source && r) return;
    active.emplace_back(source);
}

void detail::Mixer::Note(AudioRecordEntry entry) {
    auto& s = S();
    if (!s.recording) return;
    if (s.record.size() >= kRecordLimit) s.record.erase(s.record.begin(), s.record.begin() + kRecordLimit / 4);
    s.record.push_back(std::move(entry));
}

// --- Device ------------------------------------------------------------------

Audio::Guard::~Guard() {
    FreeDeviceData();
    if (HasDevice()) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    S().mode = AudioMode::Silent;
}

// Returns a guard in every case. A missing device is not an error to the caller: the mode stays
// Silent and playback is only tracked.
std::unique_ptr<Audio::Guard> Audio::Open(AudioMode mode) {
    auto guard = std::make_unique<Guard>();
    if (HasDevice() || mode == AudioMode::Silent) return guard;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio device ({0}); sounds play silently", SDL_GetError());
        return guard;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info("No audio device ({0}); sounds play silently", Mix_GetError());
        // Undoes the successful SDL_InitSubSystem above; with the mode still Silent, the guard
        // would not do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return guard;
    }
    Mix_AllocateChannels(kChannels);
    S().mode = AudioMode::Device;
    return guard;
}

bool Audio::IsSilent() { return !HasDevice(); }

// --- Switches ------------------------------------------------------------------

void Audio::SetSoundMuted(bool muted) {
    // The flag is set before the sources are told to reapply, so it already holds the new value
    // when they do.
    S().soundMuted = muted;
    for (const auto& source : S().active)
        if (source) AudioSource::Access::Reapply(*source);
}

bool Audio::SoundMuted() { return S().soundMuted; }

void Audio::SetMusicMuted(bool muted) {
    S().musicMuted = muted;
    if (HasDevice() && S().music) Mix_VolumeMusic(MixVolume(MusicVolume()));
}

bool Audio::MusicMuted() { return S().musicMuted; }

// --- Music ---------------------------------------------------------------------

void Audio::PlayMusic(const std::string& clip, bool loop, double fadeInSeconds, float volume) {
    const AudioClip* found = AudioClips::Find(clip);
    if (!found) return;
    auto& s = S();
    if (HasDevice()) {
        Mix_HaltMusic();
        if (s.music) Mix_FreeMusic(s.music);
        s.music = Mix_LoadMUS(found->file.string().c_str());
        if (!s.music) {
            Log::Warning("Music '{0}' cannot be decoded: {1}", clip, Mix_GetError());
        } else {
            // Uses the parameter because musicState still describes the previous music at this
            // point.
            Mix_VolumeMusic(MixVolume(s.musicMuted ? 0.0f : volume));
            const int ms = static_cast<int>(std::max(0.0, fadeInSeconds) * 1000);
            // Music counts plays, not repeats, so once is 1 here where a sound channel takes 0.
            if (Mix_FadeInMusic(s.music, loop ? -1 : 1, ms) != 0)
                Log::Warning("Music '{0}' cannot start: {1}", clip, Mix_GetError());
        }
    }
    const double now = Time::TimeSinceStart();
    // A clip of 3 seconds started at 10 ends at 13; a looping one gets 0 and runs until it is
    // faded or stopped.
    s.musicState = {clip, loop, volume, true, loop ? 0.0 : now + found->length};
    detail::Mixer::Note({now, "music", clip, volume, loop, s.musicMuted, "", std::max(0.0, fadeInSeconds)});
}

void Audio::FadeOutMusic(double seconds) {
    auto& s = S();
    if (!s.musicState.playing) return;
    seconds = std::max(0.0, seconds);
    if (HasDevice()) Mix_FadeOutMusic(static_cast<int>(seconds * 1000));
    const double now = Time::TimeSinceStart();
    const double end = now + seconds;
    // A fade can only bring the end forward. With an end at 13 and the time at 10, a fade of 2
    // seconds moves it to 12, while one of 5 would reach 15 and leaves 13. Looping music has no
    // end yet and takes the fade's.
    if (s.musicState.endAt == 0 || end < s.musicState.endAt) s.musicState.endAt = end;
    detail::Mixer::Note(
        {now, "music fade", s.musicState.clip, s.musicState.volume, s.musicState.loop, s.musicMuted, "", seconds});
}

void Audio::StopMusic() {
    auto& s = S();
    if (!s.musicState.playing) return;
    // The halted music stays loaded; the next PlayMusic or FreeDeviceData frees it.
    if (HasDevice()) Mix_HaltMusic();
    s.musicState.playing = false;
    detail::Mixer::Note({Time::TimeSinceStart(), "music stop", s.musicState.clip, s.musicState.volume,
                         s.musicState.loop, s.musicMuted, "", 0});
}

// The new volume is stored even while muted or without a device. MusicVolume keeps the output at
// zero until the mute is lifted.
void Audio::SetMusicVolume(float volume) {
    S().musicState.volume = volume;
    if (HasDevice() && S().music) Mix_VolumeMusic(MixVolume(MusicVolume()));
}

bool Audio::MusicPlaying() { return S().musicState.playing; }

std::string Audio::CurrentMusic() { return S().musicState.playing ? S().musicState.clip : std::string(); }

// --- Record and frame step ---------------------------------------------------------

void Audio::SetRecording(bool on) { S().recording = on; }
const std::vector<AudioRecordEntry>& Audio::Record() { return S().record; }
void Audio::ClearRecord() { S().record.clear(); }

void Audio::Advance() {
    auto& s = S();
    const double now = Time::TimeSinceStart();
    // Sources started from these calls join the list and wait for the next frame.
    auto active = s.active;
    for (auto& source : active)
        if (source) AudioSource::Access::Advance(*source, now);
    // Runs after the sources have advanced, so one that finished in this frame leaves the list
    // now. Sources started during the loop are in this list, not in the copy, and stay if they are
    // busy.
    std::erase_if(s.active, [](const Ref<AudioSource>& r) { return !r || !AudioSource::Access::Busy(*r); });
    // An end of 0 means never and must not match. The small tolerance lets a time that falls just
    // short of the end through rounding still count as reached.
    if (s.musicState.playing && s.musicState.endAt > 0 && now + 1e-9 >= s.musicState.endAt) {
        s.musicState.playing = false;
        if (HasDevice()) Mix_HaltMusic();
    }
}

void Audio::Reset() {
    auto& s = S();
    // Clears the channel owners along with the device data, before the sources are stopped. The
    // mode is not reset, so an open device stays open for further use.
    FreeDeviceData();
    for (auto& source : s.active)
        if (source) source->Stop();
    s.active.clear();
    s.soundMuted = false;
    s.musicMuted = false;
    s.recording = false;
    s.record.clear();
    s.musicState = {};
    AudioClips::Clear();
}

}  // namespace engine::audio
