// A tutorial: its steps run one after another once its conditions hold, each
// after its own delay, and the tutorial is recorded as completed in the
// board's game state after the last. The level tutorial gets its steps from
// the level file, as copies of a speech step template.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Template.h"
#include "match3/levels/LevelTutorialStep.h"

namespace Cobbleton::Game::Common {
class Level;
}

namespace Cobbleton::Game::Tutorial {

class Condition;
class TutorialStep;

class Tutorial : public engine::Component {
public:
    enum class TutorialState : int { Available = 0, Active, Completed };

    std::vector<std::string> shardsThatSkipThisTutorial;
    float beginningDelayInSeconds = 0;
    std::vector<engine::Ref<TutorialStep>> steps;
    std::vector<engine::Ref<Condition>> conditions;
    int currentStepIndex = 0;
    engine::TemplateRef speechStepPrefab;
    float secondsUntilBegin = 0;
    TutorialState State = TutorialState::Available;

    const std::string& tutorialName() const { return Name(); }
    TutorialStep* CurrentStep() const;

    void Start() override;
    void Update() override;

    void AddStepsForLevelTutorial(const Common::Level& level);
    void Begin();
    void BeginStep(float delay);
    void FinishStep(TutorialStep* step);
    void End();

    bool CurrentTutorialStepIsType(LevelTutorialStep::TutorialStepType type) const;
    bool IsWhitelistedCellSet() const;
    bool IsWhitelistedCell(const std::vector<int>& cell) const;
};

}  // namespace Cobbleton::Game::Tutorial
