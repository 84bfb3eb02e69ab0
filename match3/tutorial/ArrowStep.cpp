/*
 * Keeps the tutorial arrow on the best target of the moment for as long as the step is active. The
 * choice is made when the step begins and again on each fixed update, because conditions and the
 * visibility of targets can change meanwhile.
 */
#include "match3/tutorial/ArrowStep.h"

#include "engine/types/TypeRegistry.h"
#include "match3/tutorial/Conditions.h"
#include "match3/tutorial/UITutorialArrow.h"

namespace Cobbleton::Game::Tutorial {

namespace {

void HideArrow() {
    if (auto* arrow = UITutorialArrow::instance()) arrow->Hide();
}

}  // namespace

void ArrowStep::Begin() {
    TutorialStep::Begin();
    UpdateTarget();
}

// Retargets before testing for the end, so that an End in the same tick has the last word and
// leaves the arrow hidden.
void ArrowStep::FixedUpdate() {
    if (isActive) UpdateTarget();
    if (IsReadyToEnd()) End();
    TutorialStep::FixedUpdate();
}

void ArrowStep::End() {
    currentTarget = nullptr;
    HideArrow();
    TutorialStep::End();
}

void ArrowStep::UpdateTarget() {
    const auto references = GetObject().GetComponentsInChildren<TutorialTargetReference>();
    // Walks from the last reference to the first. Of three references where only the first two
    // have their conditions met, the second is used, and its target does not continue the tutorial
    // because it is not the last.
    for (auto it = references.rbegin(); it != references.rend(); ++it) {
        TutorialTargetReference* reference = *it;
        if (!AllConditionsSatisfied(reference->GetObject())) continue;
        for (auto* target : reference->GetTutorialTargets()) {
            if (!target->GetObject().ActiveInHierarchy()) {
                currentTarget = nullptr;
                HideArrow();
                continue;
            }
            // Show is called only when the target changes, not on each tick.
            if (target != currentTarget.Get()) {
                currentTarget = target;
                if (auto* arrow = UITutorialArrow::instance())
                    arrow->Show(target, this, /*tapToContinue=*/reference == references.back());
            }
            return;
        }
    }
}

ENGINE_REGISTER_TYPES { engine::RegisterComponent<ArrowStep, TutorialStep>("Cobbleton.Game.Tutorial.ArrowStep"); }

}  // namespace Cobbleton::Game::Tutorial
