/*
 * Passes a state exit on to one static event, which does not say which animator left.
 */
#include "frame/menus/AfterMenuHide.h"

#include "engine/types/TypeRegistry.h"

void AfterMenuHide::OnStateExit(engine::ui::Animator&, const std::string&) {
    if (!menuHideAnimationComplete.Empty()) menuHideAnimationComplete.Invoke();
}

ENGINE_REGISTER_TYPES { engine::ui::StateBehaviours::Register<AfterMenuHide>("AfterMenuHide"); }
