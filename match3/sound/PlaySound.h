// Lets scene data start and stop named sounds: buttons and animation events
// call these by name, with the sound's name as their argument.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Cobbleton::Core {

class PlaySound : public engine::Component {
public:
    void Play(const std::string& name);
    void PlayLooped(const std::string& name);
    void Stop(const std::string& name);
};

}  // namespace Cobbleton::Core
