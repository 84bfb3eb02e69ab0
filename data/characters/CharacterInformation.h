// Names a character placed in a scene: which catalogue character it is (its
// name, as CharacterInfo gives it) and which story actor it plays. Scene data
// sets both; the character view reads them and this has no behaviour of its own.
#pragma once

#include <string>

#include "engine/core/Component.h"

class CharacterInformation : public engine::Component {
public:
    // A CharacterInfo's name; also the character view's name when that is empty.
    std::string characterID;
    std::string naninovelActorID;
};
