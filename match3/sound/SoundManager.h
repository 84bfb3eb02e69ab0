// The puzzle's sound manager as the board reaches it: the board registers its
// clips by name when it starts and removes them when it goes, and pieces and
// obstacles play registered clips by name. The sound objects' pool, music and
// the switches come with the puzzle's sound; until then each effect plays on
// a source of its own under the manager, reused once it has finished.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Cobbleton::Core {

class SoundManager : public engine::Component {
public:
    static SoundManager* instance();
    void Awake() override;
    void OnDestroy() override;

    std::set<std::string> nameToSound;

    void AddSounds(const std::vector<std::string>& clips);
    void RemoveSounds(const std::vector<std::string>& clips);
    // A name that is not registered plays nothing.
    void PlaySound(const std::string& name, bool loop, float volume);
};

}  // namespace Cobbleton::Core
