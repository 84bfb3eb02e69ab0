/*
 * Runs a tutorial as a list of steps, from waiting on its conditions to being recorded as
 * completed. Update polls the conditions, then Begin and FinishStep move the index and BeginStep
 * either starts the current step or leaves a countdown for Update. Steps come from child objects
 * in Start, or from a level file through AddStepsForLevelTutorial. The names of completed
 * tutorials are kept in the board's game state, so a tutorial found there at Start does not run
 * again.
 */
#include "match3/tutorial/Tutorial.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"
#include "match3/board/GameBoard.h"
#include "match3/levels/Level.h"
#include "match3/tutorial/Conditions.h"
#include "match3/tutorial/SpeechStep.h"
#include "match3/tutorial/TutorialManager.h"

namespace Cobbleton::Game::Tutorial {

namespace {

// Null until the manager, its board and the board's state all exist, so callers have to test it.
Common::GameState* BoardState() {
    auto* manager = TutorialManager::instance();
    auto* board = manager ? manager->board.Get() : nullptr;
    return board ? board->gameState.get() : nullptr;
}

}  // namespace

// Null before the first step, past the last one and for an empty slot. The index moves on before a
// step's delay has passed, so this can be a step that has not begun yet.
TutorialStep* Tutorial::CurrentStep() const {
    if (currentStepIndex < 0 || currentStepIndex >= static_cast<int>(steps.size())) return nullptr;
    return steps[currentStepIndex].Get();
}

void Tutorial::Start() {
    if (auto* manager = TutorialManager::instance()) {
        // The tutorial registered first keeps the name. The later one still sets itself up below
        // and can run, and both share one completion entry because that goes by name.
        if (manager->DoesTutorialExist(tutorialName()))
            engine::Log::Error("There are multiple tutorials with the same name: {0}", tutorialName());
        else
            manager->SetTutorial(tutorialName(), this);
    }
    conditions.clear();
    for (auto* condition : GetObject().GetComponents<Condition>()) conditions.emplace_back(condition);
    steps.clear();
    // Inactive steps are included, since a step may be switched off in the scene until its turn
    // comes.
    for (auto* step : GetObject().GetComponentsInChildren<TutorialStep>(engine::Inactive::Include)) {
        step->tutorial = this;
        steps.emplace_back(step);
    }
    currentStepIndex = 0;
    const auto* state = BoardState();
    State = state && state->completedTutorials.contains(tutorialName()) ? TutorialState::Completed
                                                                        : TutorialState::Available;
}

void Tutorial::Update() {
    switch (State) {
        case TutorialState::Available: {
            // Returns at the first condition that fails and tries again next frame. With no
            // conditions the tutorial begins on its first update.
            for (const auto& condition : conditions)
                if (condition && !condition->IsSatisfied()) return;
            Begin();
            break;
        }
        case TutorialState::Active:
            // A positive value is what marks a step as waiting. BeginStep(0) then starts the
            // current step without setting the delay again.
            if (secondsUntilBegin > 0) {
                secondsUntilBegin -= static_cast<float>(engine::Time::DeltaTime());
                if (secondsUntilBegin <= 0) BeginStep(0);
            }
            break;
        case TutorialState::Completed:
            break;
    }
}

// Makes one speech step for each entry of the level, in file order, and replaces the whole step
// list with them, including steps that Start gathered.
void Tutorial::AddStepsForLevelTutorial(const Common::Level& level) {
    const engine::Template* prefab = speechStepPrefab.Empty() ? nullptr : speechStepPrefab.Load();
    std::vector<engine::Ref<TutorialStep>> made;
    made.reserve(level.tutorialSteps.size());
    const LevelTutorialStep blank;
    for (const auto& stored : level.tutorialSteps) {
        // A null entry of the file reads as a step with every field at its default.
        const LevelTutorialStep& entry = stored ? *stored : blank;
        engine::SceneObject* object = prefab ? engine::Instantiate(*prefab, &GetObject()) : nullptr;
        auto* step = object ? object->GetComponent<SpeechStep>() : nullptr;
        if (!step) {
            engine::Log::Error("The tutorial {0} has no speech step template to show its level's steps",
                               tutorialName());
            // The empty slot keeps the list the same length as the level's entries. BeginStep ends
            // the tutorial when it reaches one.
            made.emplace_back(nullptr);
            continue;
        }
        step->speechText = entry.dialog;
        step->type = entry.type;
        step->unmaskedCoords = entry.unmaskedCoords;
        step->unmaskGoal = entry.unmaskGoal;
        step->unmaskMoves = entry.unmaskMoves;
        step->unmaskedTools = entry.unmaskedTools;
        step->beginningDelayInSeconds = entry.beginningDelayInSeconds;
        step->onlyValidMoveStart = entry.onlyValidMoveStart;
        step->onlyValidMoveEnd = entry.onlyValidMoveEnd;
        step->tutorial = this;
        made.emplace_back(step);
    }
    steps = std::move(made);
}

void Tutorial::Begin() {
    State = TutorialState::Active;
    currentStepIndex = 0;
    const TutorialStep* first = CurrentStep();
    // The first step waits for the tutorial's delay and its own together: 0.5 s and 1 s make 1.5
    // s. Later steps wait only for their own.
    BeginStep((first ? first->beginningDelayInSeconds : 0) + beginningDelayInSeconds);
}

// Starts the current step at once when the delay is zero or less. With no current step it ends the
// tutorial, so one without steps completes as soon as it begins.
void Tutorial::BeginStep(float delay) {
    if (delay > 0) {
        secondsUntilBegin = delay;
        return;
    }
    if (auto* step = CurrentStep())
        step->Begin();
    else
        End();
}

void Tutorial::FinishStep(TutorialStep* step) {
    // A step ends once: a second end, or the end of a step that is no longer current, changes nothing.
    if (!step || step != CurrentStep()) return;
    // The index moves before the next step begins, so a repeated end of the old step no longer
    // matches the current one. After the last step there is no next one, and BeginStep(0) leads to
    // End.
    ++currentStepIndex;
    const TutorialStep* next = CurrentStep();
    BeginStep(next ? next->beginningDelayInSeconds : 0);
}

// Without a board state the tutorial still counts as completed here, but its name is not recorded.
void Tutorial::End() {
    State = TutorialState::Completed;
    if (auto* state = BoardState()) state->completedTutorials.insert(tutorialName());
}

bool Tutorial::CurrentTutorialStepIsType(LevelTutorialStep::TutorialStepType type) const {
    const TutorialStep* step = CurrentStep();
    return step && step->type == type;
}

bool Tutorial::IsWhitelistedCellSet() const {
    const TutorialStep* step = CurrentStep();
    return step && step->onlyValidMoveStart.size() == 2 && step->onlyValidMoveEnd.size() == 2;
}

// For a step from {2, 3} to {2, 4} those two cells pass and {3, 3} does not. A step that names no
// move turns down each filled-in cell, so IsWhitelistedCellSet has to tell first whether moves are
// limited at all.
bool Tutorial::IsWhitelistedCell(const std::vector<int>& cell) const {
    const TutorialStep* step = CurrentStep();
    return step && (cell == step->onlyValidMoveStart || cell == step->onlyValidMoveEnd);
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Tutorial>("Cobbleton.Game.Tutorial.Tutorial")
        .Field("shardsThatSkipThisTutorial", &Tutorial::shardsThatSkipThisTutorial)
        .Field("beginningDelayInSeconds", &Tutorial::beginningDelayInSeconds)
        .Field("speechStepPrefab", &Tutorial::speechStepPrefab);
}

}  // namespace Cobbleton::Game::Tutorial
