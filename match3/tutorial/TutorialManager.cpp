#include "match3/tutorial/TutorialManager.h"

#include "engine/types/TypeRegistry.h"

namespace {
engine::Ref<Cobbleton::Game::Tutorial::TutorialManager> currentManager;
engine::Ref<TutorialMask> currentMask;
}  // namespace

namespace Cobbleton::Game::Tutorial {

TutorialManager* TutorialManager::instance() { return currentManager.Get(); }

void TutorialManager::Awake() {
    if (currentManager && currentManager.Get() != this) {
        engine::Destroy(&GetObject());
        return;
    }
    currentManager = this;
}

void TutorialManager::OnDestroy() {
    if (currentManager.Get() == this) currentManager = nullptr;
}

}  // namespace Cobbleton::Game::Tutorial

TutorialMask* TutorialMask::instance() { return currentMask.Get(); }
void TutorialMask::Awake() { currentMask = this; }
void TutorialMask::OnDestroy() {
    if (currentMask.Get() == this) currentMask = nullptr;
}

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Cobbleton::Game::Tutorial::TutorialManager>("Cobbleton.Game.Tutorial.TutorialManager");
    engine::RegisterComponent<TutorialMask>("TutorialMask");
}
