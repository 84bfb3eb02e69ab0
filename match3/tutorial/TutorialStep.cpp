/*
 * Runs a single step: Begin readies the conditions on the step's own object, FixedUpdate polls
 * them, and End reports to the owning tutorial. A step that is not interruptable stays active
 * until something else calls End.
 */
#include "match3/tutorial/TutorialStep.h"

#include "engine/types/TypeRegistry.h"
#include "match3/tutorial/Conditions.h"
#include "match3/tutorial/Tutorial.h"
#include "match3/tutorial/TutorialMask.h"

namespace Cobbleton::Game::Tutorial {

void TutorialStep::Begin() {
    isActive = true;
    for (auto* condition : GetObject().GetComponents<Condition>()) condition->Initialize();
}

void TutorialStep::FixedUpdate() {
    if (interruptable && IsReadyToEnd()) End();
}

void TutorialStep::End() {
    // Cleared before the tutorial is told, so IsReadyToEnd is already false while FinishStep runs.
    isActive = false;
    if (tutorial) tutorial->FinishStep(this);
}

// The flag is tested first, so conditions are not asked before Begin has initialized them.
bool TutorialStep::IsReadyToEnd() { return isActive && AllConditionsSatisfied(GetObject()); }

void TutorialStep::SetupMaskForCurrentTutorialStep() {
    auto* mask = TutorialMask::instance();
    if (!mask) return;
    // The calls below only add holes; without this the previous step's holes would stay open.
    mask->ResetMask();
    mask->SetCandiesMask(unmaskedCoords);
    if (unmaskGoal) mask->SetGoalsMask();
    if (unmaskMoves) mask->SetMovesMask();
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<TutorialStep>("Cobbleton.Game.Tutorial.TutorialStep")
        .Field("dimScreen", &TutorialStep::dimScreen)
        .Field("interruptable", &TutorialStep::interruptable)
        .Field("type", &TutorialStep::type)
        .Field("unmaskGoal", &TutorialStep::unmaskGoal)
        .Field("unmaskMoves", &TutorialStep::unmaskMoves)
        .Field("unmaskedCoords", &TutorialStep::unmaskedCoords)
        .Field("beginningDelayInSeconds", &TutorialStep::beginningDelayInSeconds)
        .Field("onlyValidMoveStart", &TutorialStep::onlyValidMoveStart)
        .Field("onlyValidMoveEnd", &TutorialStep::onlyValidMoveEnd);
}

}  // namespace Cobbleton::Game::Tutorial
