// The puzzle's background music: one looping source that starts on its first
// frame, muted when the music switch is off. The first one of the run lives on
// across scene loads; a later copy destroys itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::audio {
class AudioSource;
}

namespace Cobbleton::Core {

class BackgroundMusic : public engine::Component {
public:
    static BackgroundMusic* instance();

    engine::Ref<engine::audio::AudioSource> audioSource;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Cobbleton::Core
