// A step that shows a character's speech bubble over the mask, with the
// demonstrated move when the step names one. Every step of a level file is
// one of these.
#pragma once

#include <string>

#include "match3/tutorial/CharacterProfile.h"
#include "match3/tutorial/TutorialStep.h"

namespace Cobbleton::Game::Tutorial {

class SpeechStep : public TutorialStep {
public:
    engine::Ref<CharacterProfile> characterProfile;
    CharacterProfile::Expression expression = CharacterProfile::Expression::Neutral;
    std::string speechText;
    bool showInCenter = false;

    void Begin() override;
    void End() override;
};

}  // namespace Cobbleton::Game::Tutorial
