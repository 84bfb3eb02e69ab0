// One entry of the menu stack and one queued change of it. A new entry starts
// neither visible nor interactable, so the first recomputation always tells
// the new menu to show and take input.
#pragma once

#include "engine/core/Object.h"
#include "frame/menus/IMenu.h"

namespace Halvorn::UI {

class MenuManager;

class MenuState {
public:
    explicit MenuState(IMenu* menu) : Menu(menu) {}

    engine::Ref<IMenu> Menu;
    bool IsVisible = false;
    bool IsInteractable = false;
};

enum class MenuOperationAction { MenuPendingAddingToStack = 0, MenuPendingRemovalFromStack = 1 };

class MenuOperation {
public:
    MenuOperation(IMenu* menu, MenuOperationAction action, bool destroy)
        : Menu(menu), Action(action), Destroy(destroy) {}

    engine::Ref<IMenu> Menu;
    MenuOperationAction Action;
    bool Destroy;  // for removals: whether the menu's object is destroyed
};

struct MenuManagerChangedEventArgs {
    MenuManager* menuManager = nullptr;
};

}  // namespace Halvorn::UI
