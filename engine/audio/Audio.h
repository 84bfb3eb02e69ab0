// The sound device and the music channel. A run with a window opens the
// default audio device through SDL_mixer; a headless run, or one where no
// device opens, plays silently: every source and the music keep their timing
// and their record, only nothing is heard. Tests read the record of what
// played, when and how loud.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

enum class AudioMode { Silent, Device };

struct AudioRecordEntry {
    double time = 0;    // game time when it happened
    std::string event;  // "play", "stop", "volume", "music", "music fade", "music stop"
    std::string clip;
    float volume = 0;  // as asked, before mute
    bool loop = false;
    bool muted = false;  // the source's mute or the sound or music switch
    std::string source;  // the source object's path, empty for music
    double fade = 0;     // seconds of a music fade in or out
};

class Audio {
public:
    // Opens the device (Device; silent with an info line when none opens) or
    // stays silent. The returned guard closes it.
    class Guard {
    public:
        ~Guard();
    };
    static std::unique_ptr<Guard> Open(AudioMode mode);
    static bool IsSilent();

    // Switches for every sound effect and for the music; a switched-off sound
    // still plays (and is recorded) at volume 0.
    static void SetSoundMuted(bool muted);
    static bool SoundMuted();
    static void SetMusicMuted(bool muted);
    static bool MusicMuted();

    // One piece of music at a time; a new one replaces the old.
    static void PlayMusic(const std::string& clip, bool loop = true, double fadeInSeconds = 0, float volume = 1);
    static void FadeOutMusic(double seconds);
    static void StopMusic();
    static void SetMusicVolume(float volume);
    static bool MusicPlaying();
    static std::string CurrentMusic();

    // The record, kept while recording is on (tests turn it on); past a few
    // thousand entries the oldest go first.
    static void SetRecording(bool on);
    static const std::vector<AudioRecordEntry>& Record();
    static void ClearRecord();

    // The frame loop's step: starts delayed sounds, ends finished ones.
    static void Advance();
    // Stops everything and forgets clips, switches and the record (tests).
    static void Reset();
};

}  // namespace engine::audio
