/*
 * Holds the step being shown and passes the player's continue on to it: ShowStep stores the step,
 * and Continue later asks that same step whether it may end.
 */
#include "match3/tutorial/UITutorialElement.h"

#include "engine/types/TypeRegistry.h"
#include "engine/ui/Methods.h"
#include "match3/tutorial/TutorialStep.h"

namespace Cobbleton::Game::Tutorial {

void UITutorialElement::ShowStep(TutorialStep* step) {
    tutorialStep = step;
    if (root) root->SetActive(true);
}

void UITutorialElement::Hide() {
    if (root) root->SetActive(false);
}

void UITutorialElement::Continue() {
    TutorialStep* step = tutorialStep.Get();
    if (!step || !step->IsReadyToEnd()) return;
    // Hiding comes before End, so anything End makes this element show stays visible.
    Hide();
    step->End();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<UITutorialElement>("Cobbleton.Game.Tutorial.UITutorialElement")
        .Field("root", &UITutorialElement::root);
    engine::ui::RegisterMethods<UITutorialElement>().Method("Continue", &UITutorialElement::Continue);
}

}  // namespace Cobbleton::Game::Tutorial
