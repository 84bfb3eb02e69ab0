// The two set-up steps that only place a template under AppInterface.
#include "engine/core/SceneObject.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/steps/ManagerTemplate.h"
#include "frame/steps/Match3SceneStep.h"
#include "frame/steps/TutorialManagerStep.h"
#include "supergame/tutorial/TutorialManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Match3SceneStep, Halvorn::Util::ExecutionStep>("Match3SceneStep")
        .Field("Match3ManagersTemplate", &Match3SceneStep::Match3ManagersTemplate);
    engine::RegisterComponent<TutorialManagerStep, Halvorn::Util::ExecutionStep>("TutorialManagerStep")
        .Field("TutorialManagerTemplate", &TutorialManagerStep::TutorialManagerTemplate);
}

// InstantiateUnderAppInterface looks for no component on the copy, so a template that loads but
// lacks its managers raises no error here. A template that cannot be loaded or placed throws out
// of this method.
void Match3SceneStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    // The puzzle managers find each other; nothing keeps a reference here.
    Halvorn::Util::InstantiateUnderAppInterface(Match3ManagersTemplate, "Match3Managers", StepName);
}

// The manager is searched for on the copy and its children, inactive ones included. If it is not
// found the call throws before the assignment, so AppInterface keeps its previous value. The
// dotted name serves twice: as the copy's object name and in the error text.
void TutorialManagerStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    AppInterface::Instance()->TutorialManager = &Halvorn::Util::InstantiateManager<Rosemere::Managers::TutorialManager>(
        TutorialManagerTemplate, "Rosemere.Managers.TutorialManager", StepName);
}
