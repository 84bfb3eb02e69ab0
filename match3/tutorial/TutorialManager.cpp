#include "match3/tutorial/TutorialManager.h"

#include "engine/types/TypeRegistry.h"
#include "match3/core/SceneInstance.h"

namespace Cobbleton::Game::Tutorial {

TutorialManager* TutorialManager::instance() { return Core::SceneInstance<TutorialManager>::Get(); }

void TutorialManager::Awake() { Core::SceneInstance<TutorialManager>::Claim(this); }

void TutorialManager::OnDestroy() { Core::SceneInstance<TutorialManager>::Release(this); }

}  // namespace Cobbleton::Game::Tutorial

TutorialMask* TutorialMask::instance() { return Cobbleton::Core::SceneInstance<TutorialMask>::Get(); }
void TutorialMask::Awake() { Cobbleton::Core::SceneInstance<TutorialMask>::Claim(this); }
void TutorialMask::OnDestroy() { Cobbleton::Core::SceneInstance<TutorialMask>::Release(this); }

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<Cobbleton::Game::Tutorial::TutorialManager>("Cobbleton.Game.Tutorial.TutorialManager");
    engine::RegisterComponent<TutorialMask>("TutorialMask");
}
