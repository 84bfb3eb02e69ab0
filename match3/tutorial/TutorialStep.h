// One step of a tutorial: what the mask uncovers, the move the player may
// make, and how long to wait before it begins. A step is active from Begin
// until End; an interruptable step ends by itself once its conditions hold.
// Speech and arrow steps show their own elements on top of this.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OrderedMap.h"
#include "match3/levels/LevelEnums.h"
#include "match3/levels/LevelTutorialStep.h"

namespace Cobbleton::Game::Tutorial {

class Tutorial;

class TutorialStep : public engine::Component {
public:
    engine::Ref<Tutorial> tutorial;
    bool dimScreen = false;
    bool interruptable = false;
    LevelTutorialStep::TutorialStepType type = LevelTutorialStep::TutorialStepType::Speech;
    bool unmaskGoal = false;
    bool unmaskMoves = false;
    engine::OrderedMap<Common::ToolType, bool> unmaskedTools;
    std::vector<std::vector<int>> unmaskedCoords;
    float beginningDelayInSeconds = 0;
    std::vector<int> onlyValidMoveStart;
    std::vector<int> onlyValidMoveEnd;
    bool isActive = false;

    virtual void Begin();
    void FixedUpdate() override;
    virtual void End();

    bool IsReadyToEnd();
    void SetupMaskForCurrentTutorialStep();
};

}  // namespace Cobbleton::Game::Tutorial
