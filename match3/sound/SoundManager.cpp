#include "match3/sound/SoundManager.h"

#include "engine/types/TypeRegistry.h"

namespace Cobbleton::Core {

namespace {
engine::Ref<SoundManager> current;
}

SoundManager* SoundManager::instance() { return current.Get(); }

void SoundManager::Awake() {
    if (current && current.Get() != this) {
        engine::Destroy(&GetObject());
        return;
    }
    current = this;
}

void SoundManager::OnDestroy() {
    if (current.Get() == this) current = nullptr;
}

void SoundManager::AddSounds(const std::vector<std::string>& clips) { nameToSound.insert(clips.begin(), clips.end()); }

void SoundManager::RemoveSounds(const std::vector<std::string>& clips) {
    for (const auto& clip : clips) nameToSound.erase(clip);
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<SoundManager>("Cobbleton.Core.SoundManager"); }

}  // namespace Cobbleton::Core
