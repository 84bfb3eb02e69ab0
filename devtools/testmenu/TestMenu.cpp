/*
 * Registers the menu as a DefaultMenu component and builds its two lists, each a single named row.
 */
#include "devtools/testmenu/TestMenu.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<TestMenu, DefaultMenu>("TestMenu"); }

std::vector<TestMenuObject> TestMenuObjectsFactory::MainTestMenuObjects() { return {{"Main"}}; }

std::vector<TestMenuObject> TestMenuObjectsFactory::CrashTestMenuObjects() { return {{"Crash"}}; }
