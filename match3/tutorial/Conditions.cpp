/*
 * Answers whether the conditions attached to an object hold right now. AllConditionsSatisfied asks
 * each in turn and stops at the first that fails, and each answer passes through the `not` flag.
 * An Evaluate that lacks what it needs, such as a camera or a board, returns false, which `not`
 * then turns into satisfied.
 */
#include "match3/tutorial/Conditions.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/tutorial/TutorialManager.h"

namespace Cobbleton::Game::Tutorial {

bool AllConditionsSatisfied(const engine::SceneObject& object) {
    for (auto* condition : object.GetComponents<Condition>())
        if (!condition->IsSatisfied()) return false;
    return true;
}

void CameraMovedCondition::Awake() {
    if (const auto* camera = engine::render::Camera::Main()) initialPosition = camera->GetObject().Position();
}

bool CameraMovedCondition::Evaluate() {
    const auto* camera = engine::render::Camera::Main();
    if (!camera) return false;
    const engine::Vector3 p = camera->GetObject().Position();
    const float dx = p.x - initialPosition.x, dy = p.y - initialPosition.y, dz = p.z - initialPosition.z;
    // Measures the straight line from the start, not the path travelled, so moving back can undo
    // the condition. The limit itself does not count: a move of 3 in x and 4 in y is 5 away, which
    // passes a limit of 4.9 but not one of 5.
    return std::sqrt(dx * dx + dy * dy + dz * dz) > distanceFromStart;
}

bool CompletedTutorialCondition::Evaluate() {
    const auto* manager = TutorialManager::instance();
    const auto* board = manager ? manager->board.Get() : nullptr;
    return board && board->gameState && board->gameState->completedTutorials.contains(tutorialName);
}

// Tests only that the object is active in its hierarchy, not that a camera sees it. An empty
// reference counts as not visible.
bool VisibleCondition::Evaluate() { return obj && obj->ActiveInHierarchy(); }

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Condition>("Cobbleton.Game.Tutorial.Condition").Field("not", &Condition::not_);
    engine::RegisterComponent<CameraMovedCondition, Condition>("Cobbleton.Game.Tutorial.CameraMovedCondition")
        .Field("distanceFromStart", &CameraMovedCondition::distanceFromStart);
    engine::RegisterComponent<CompletedTutorialCondition, Condition>(
        "Cobbleton.Game.Tutorial.CompletedTutorialCondition")
        .Field("tutorialName", &CompletedTutorialCondition::tutorialName);
    engine::RegisterComponent<VisibleCondition, Condition>("Cobbleton.Game.Tutorial.VisibleCondition")
        .Field("obj", &VisibleCondition::obj);
}

}  // namespace Cobbleton::Game::Tutorial
