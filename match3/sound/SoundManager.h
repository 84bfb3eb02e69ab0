// The puzzle's sound manager as the board reaches it: the board registers its
// clips by name when it starts and removes them when it goes. Playing, the
// sound objects' pool and the switches come with the puzzle's sound.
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
};

}  // namespace Cobbleton::Core
