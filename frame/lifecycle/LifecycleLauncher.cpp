/*
 * Calls Startup on the lifecycle manager, which logs and ignores the call if it has already
 * started.
 */
#include "frame/lifecycle/LifecycleLauncher.h"

#include "engine/types/TypeRegistry.h"
#include "frame/lifecycle/LifeCycleManager.h"

void LifecycleLauncher::Start() { Halvorn::Util::LifeCycleManager::Instance()->Startup(); }

ENGINE_REGISTER_TYPES { engine::RegisterComponent<LifecycleLauncher>("LifecycleLauncher"); }
