/*
 * Brings up the speech bubble, the mask and, for a step that demonstrates a move, the pointing
 * finger, and takes all three down again at the end. Each is looked up on its own, so a scene that
 * lacks one still shows the others.
 */
#include "match3/tutorial/SpeechStep.h"

#include "engine/types/TypeRegistry.h"
#include "match3/tutorial/TutorialMask.h"
#include "match3/tutorial/UISpeech.h"
#include "match3/tutorial/UITutorialFinger.h"

namespace Cobbleton::Game::Tutorial {

void SpeechStep::Begin() {
    TutorialStep::Begin();
    // Only speech waits for a tap anywhere: the other kinds end through the
    // board, so a tap beside the demonstrated move must not skip it.
    const bool tappable = !interruptable && type == LevelTutorialStep::TutorialStepType::Speech;
    if (auto* speech = UISpeech::instance()) speech->Show(this, tappable);
    SetupMaskForCurrentTutorialStep();
    if (auto* mask = TutorialMask::instance()) mask->Show();
    // The finger itself judges the two cells, so a step without a usable move shows none.
    if (auto* finger = UITutorialFinger::instance();
        finger && finger->AreValidMoves(onlyValidMoveStart, onlyValidMoveEnd))
        finger->Show(onlyValidMoveStart, onlyValidMoveEnd);
}

// The base End comes last because a tutorial that moves on can begin a step without delay at once,
// and hiding after that would take away the new step's bubble and mask.
void SpeechStep::End() {
    if (auto* speech = UISpeech::instance()) speech->Hide();
    if (auto* mask = TutorialMask::instance()) mask->Hide();
    if (auto* finger = UITutorialFinger::instance()) finger->Hide();
    TutorialStep::End();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<SpeechStep, TutorialStep>("Cobbleton.Game.Tutorial.SpeechStep")
        .Field("characterProfile", &SpeechStep::characterProfile)
        .Field("expression", &SpeechStep::expression)
        .Field("speechText", &SpeechStep::speechText)
        .Field("showInCenter", &SpeechStep::showInCenter);
}

}  // namespace Cobbleton::Game::Tutorial
