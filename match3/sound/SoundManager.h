// The puzzle's one sound manager: effects by name on pooled sound objects, and
// the sound and music switches kept as per-device preferences. The first
// manager of the run lives on across scene loads; the copy in a reloaded
// level scene destroys itself. The board registers its clips when it starts
// and removes them when it goes, so a level's names exist only while it is
// shown. Switched-off sound starts no effect at all; switched-off music keeps
// playing muted, so switching it back on does not restart it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::audio {
struct AudioClip;
}

namespace Cobbleton::Core {

class BackgroundMusic;
class ObjectPool;

class SoundManager : public engine::Component {
public:
    static constexpr const char* SoundEnabledKey = "sound_enabled";
    static constexpr const char* MusicEnabledKey = "music_enabled";

    static SoundManager* instance();

    std::vector<std::string> sounds;  // clip names known from the start (scene data)
    engine::Ref<ObjectPool> soundPool;
    std::map<std::string, const engine::audio::AudioClip*> nameToSound;
    engine::Ref<BackgroundMusic> bgMusic;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A name is registered once: a second clip under a registered name is a
    // mistake of the scene data, reported, and the first clip stays.
    void AddSounds(const std::vector<std::string>& clips);
    void RemoveSounds(const std::vector<std::string>& clips);

    // A name that is not registered, or a missing clip, plays nothing.
    void PlaySound(const std::string& name, bool loop, float volume);
    void PlaySound(const engine::audio::AudioClip* clip, bool loop, float volume);
    void PlaySoundDelayed(const std::string& name, float delay, bool loop, float volume);
    // Works whatever the switch says: a sound already running can always be stopped.
    void StopSound(const std::string& name);

    static bool IsSoundEnabled();
    static bool IsMusicEnabled();
    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    void ToggleSound();
    void ToggleMusic();

private:
    void MuteMusic(bool muted);
};

}  // namespace Cobbleton::Core
