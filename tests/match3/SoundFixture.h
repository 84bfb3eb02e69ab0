// Sound for a test: the switches on in a data folder of the test's own, only
// the named clips registered with the live sound manager (the level scene's,
// or one made here with the shipped sound object template when no scene has
// one), so the record holds just the sounds under test, and the audio record
// started afresh. The manager's own names come back and the preferences set
// here are forgotten when the guard goes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Prefs.h"
#include "halvorn_test/TempDataFolder.h"
#include "match3/pools/ObjectPool.h"
#include "match3/sound/SoundManager.h"

namespace match3_test {

class TestSounds {
public:
    static constexpr const char* SoundFxTemplate = "templates/Match3/SoundFx";

    explicit TestSounds(const std::vector<std::string>& clips = {}) {
        engine::Prefs::Reload();
        engine::Prefs::SetInt(Cobbleton::Core::SoundManager::SoundEnabledKey, 1);
        engine::Prefs::SetInt(Cobbleton::Core::SoundManager::MusicEnabledKey, 1);
        manager = Cobbleton::Core::SoundManager::instance();
        if (!manager) {
            _own = engine::SceneObject::Create("SoundManager");
            _own->AddComponent<Cobbleton::Core::ObjectPool>()->prefab.path = SoundFxTemplate;
            manager = _own->AddComponent<Cobbleton::Core::SoundManager>();
        }
        _manager = manager;
        _kept = std::move(manager->nameToSound);
        manager->nameToSound.clear();
        manager->AddSounds(clips);
        engine::audio::Audio::SetRecording(true);
        engine::audio::Audio::ClearRecord();
    }
    ~TestSounds() {
        if (_own) engine::Destroy(_own.Get());
        if (auto* live = _manager.Get()) live->nameToSound = std::move(_kept);
        engine::Prefs::Reload();
    }
    TestSounds(const TestSounds&) = delete;
    TestSounds& operator=(const TestSounds&) = delete;

    Cobbleton::Core::SoundManager* manager = nullptr;

private:
    halvorn_test::TempDataFolder _data{"halvorn-sound"};
    engine::Ref<engine::SceneObject> _own;
    engine::Ref<Cobbleton::Core::SoundManager> _manager;
    std::map<std::string, const engine::audio::AudioClip*> _kept;
};

}  // namespace match3_test
