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
    // The action's type is named in full: the field below takes its name.
    MenuOperation(IMenu* menu, Halvorn::UI::MenuOperationAction action, bool destroy)
        : Menu(menu), MenuOperationAction(action), Destroy(destroy) {}

    engine::Ref<IMenu> Menu;
    Halvorn::UI::MenuOperationAction MenuOperationAction;
    bool Destroy;  // for removals: whether the menu's object is destroyed
};

struct MenuManagerChangedEventArgs {
    Halvorn::UI::MenuManager* MenuManager = nullptr;  // the stack that changed
};

}  // namespace Halvorn::UI
