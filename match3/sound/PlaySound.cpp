/*
 * Forwards a sound name from scene data to the sound manager at full volume, and does nothing
 * while there is no manager. Scene data finds the methods by the strings registered at the end, so
 * a changed string breaks its bindings while a renamed C++ method does not.
 */
#include "match3/sound/PlaySound.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "match3/sound/SoundManager.h"

namespace Cobbleton::Core {

void PlaySound::Play(const std::string& name) {
    if (auto* sounds = SoundManager::instance()) sounds->PlaySound(name, false, 1.0f);
}

void PlaySound::PlayLooped(const std::string& name) {
    if (auto* sounds = SoundManager::instance()) sounds->PlaySound(name, true, 1.0f);
}

void PlaySound::Stop(const std::string& name) {
    if (auto* sounds = SoundManager::instance()) sounds->StopSound(name);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<PlaySound>("Cobbleton.Core.PlaySound");
    engine::ui::RegisterMethods<PlaySound>()
        .Method("Play", &PlaySound::Play)
        .Method("PlayLooped", &PlaySound::PlayLooped)
        .Method("Stop", &PlaySound::Stop);
}

}  // namespace Cobbleton::Core
