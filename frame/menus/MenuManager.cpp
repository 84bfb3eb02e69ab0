/*
 * Keeps the stack as a vector with the top at the back and applies one change at a time. Pushes
 * and removals meet in AddMenuToStack and RemoveMenuFromStack, which edit the vector, refresh
 * visibility and then input, call the menus and raise the events. Both then turn to the queue,
 * where requests wait that arrived while _isModifyingStack was set. Entries hold handles that read
 * as null once a menu is destroyed, so lookups and loops must allow for dead entries.
 */
#include "frame/menus/MenuManager.h"

#include <algorithm>
#include <exception>

#include "engine/input/Input.h"

namespace Halvorn::UI {

using engine::Log;

// Without a MenuParent in the scene data, the manager's own object becomes the parent.
void MenuManager::Awake() { SetMenuParent(MenuParent.Get()); }

void MenuManager::Update() {
    if (!engine::input::Input::GetKeyDown(engine::input::Key::Escape)) return;
    if (!SubstituteHandlerForAndroidBackButton.Empty()) {
        SubstituteHandlerForAndroidBackButton.Invoke();
        return;
    }
    HandleAndroidBackButtonOnStack();
}

std::string MenuManager::ManagerTypeName() const {
    if (const auto* info = Type()) return info->fullName;
    return "Halvorn.UI.MenuManager";
}

std::string MenuManager::Describe(IMenu* menu) {
    // IMenu does not derive from engine::Object, so the cast goes through the menu's concrete
    // type; a null menu also ends up as "null".
    if (auto* object = dynamic_cast<engine::Object*>(menu)) return object->ToString();
    return "null";
}

void MenuManager::SetMenuParent(engine::SceneObject* menuParent) {
    engine::SceneObject* parent = menuParent ? menuParent : &GetObject();
    if (parent == _menuParent.Get()) return;
    _menuParent = parent;
    // Goes bottom first, the order in which CheckIntegrityOfMenus expects the sibling indexes to
    // grow.
    for (const auto& entry : _menuStateStack)
        if (auto* menu = entry.Menu.Get())
            if (auto* object = menu->gameObject()) object->SetParent(parent);
}

IMenu* MenuManager::AddExistingMenu(IMenu* menu) {
    // A dead entry at the same address belongs to an earlier, destroyed menu and must not block
    // this one.
    if (EntryOf(menu, DeadEntries::Exclude)) {
        Log::Error("{0} has already been added to the stack.", Describe(menu));
        return nullptr;
    }
    engine::SceneObject* object = menu->gameObject();
    if (!object || object->IsTemplate()) {
        Log::Error("{0} must be an existing menu and not a prefab.  Try calling CreateAndAddMenu instead.",
                   Describe(menu));
        return nullptr;
    }
    // The parent is set before the push, because the integrity check that follows a change reports
    // menus outside _menuParent.
    object->SetParent(_menuParent.Get());
    return AddMenuToStack(menu);
}

void MenuManager::RemoveMenu(IMenu* menu, bool destroy) { RemoveMenuFromStack(menu, destroy); }

void MenuManager::RemoveMenu(engine::SceneObject* object, bool destroy) {
    if (!object) {
        Log::Error("null gameObject sent to RemoveMenu in {0}", ManagerTypeName());
        return;
    }
    const auto menus = object->GetComponents<IMenu>();
    if (menus.size() != 1) {
        Log::Error("{0} must have exactly one {1} component", object->ToString(), kMenuInterfaceName);
        return;
    }
    RemoveMenuFromStack(menus.front(), destroy);
}

void MenuManager::Raise(const ChangedEvent& event, const char* name) {
    // A throwing handler must not leave the stack marked as changing for good.
    try {
        event.Invoke(this, MenuManagerChangedEventArgs{this});
    } catch (...) {
        Log::Error("Exception in a {0} handler of {1}: {2}", name, ToString(),
                   engine::DescribeException(std::current_exception()));
    }
}

namespace {

// Marks the stack as changing for a scope and restores the mark however the
// scope ends: a menu callback that throws must not leave every later change
// queued for ever.
class ModifyingScope {
public:
    // The old value is put back instead of false, so a scope opened inside another one does not
    // lift the outer mark.
    ModifyingScope(bool& flag) : _flag(flag), _previous(flag) { _flag = true; }
    ~ModifyingScope() { _flag = _previous; }
    ModifyingScope(const ModifyingScope&) = delete;
    ModifyingScope& operator=(const ModifyingScope&) = delete;

private:
    bool& _flag;
    bool _previous;
};

}  // namespace

IMenu* MenuManager::AddMenuToStack(IMenu* menu) {
    if (_isModifyingStack) {
        // The menu is returned although it has no entry yet; IsMenuInStack stays false for it
        // until the push runs. The last argument matters only for removals.
        _menuOperationsQueue.emplace_back(menu, MenuOperationAction::MenuPendingAddingToStack, true);
        return menu;
    }
    {
        ModifyingScope changing(_isModifyingStack);
        _menuStateStack.emplace_back(menu);
        menu->SetMenuManager(this);
        UpdateAllMenusVisibility();
        UpdateAllMenusInteractability();
        menu->MenuAddedToMenuManager(this);
        // Comes after both refreshes, so the menu has already been told to show and take input.
        menu->MenuDidBecomeTopMenu();
        // Raised while the mark is still set, so changes requested by handlers are queued instead
        // of altering the stack under this call.
        Raise(TopMenuChanged, "TopMenuChanged");
        Raise(MenuManagerChanged, "MenuManagerChanged");
    }
    // Must stay outside the scope: with the mark still set, an operation taken from the queue
    // would only be put back at its end.
    CheckAndProcessActionQueue();
    return menu;
}

void MenuManager::RemoveMenuFromStack(IMenu* menu, bool destroy) {
    if (!menu) {
        Log::Error("null menu sent to RemoveMenuFromStack in {0}", ManagerTypeName());
        return;
    }
    if (_isModifyingStack) {
        _menuOperationsQueue.emplace_back(menu, MenuOperationAction::MenuPendingRemovalFromStack, destroy);
        return;
    }
    // The topmost entry holding the menu: one stacked twice leaves from the
    // top. Live entries first, as a live menu may sit at a dead one's address.
    auto found = std::find_if(_menuStateStack.rbegin(), _menuStateStack.rend(),
                              [&](const MenuState& s) { return s.Menu.Get() == menu; });
    // The second pass looks for a destroyed menu's entry: its handle tests false, but Raw still
    // gives the old address to compare.
    if (found == _menuStateStack.rend())
        found = std::find_if(_menuStateStack.rbegin(), _menuStateStack.rend(),
                             [&](const MenuState& s) { return !s.Menu && s.Menu.Raw() == menu; });
    if (found == _menuStateStack.rend()) {
        Log::Error("Trying to remove {0} which isn't in the stack", Describe(menu));
        return;
    }
    {
        ModifyingScope changing(_isModifyingStack);
        // This and the next value are read before the erase, which invalidates the iterator.
        const bool wasTop = found == _menuStateStack.rbegin();
        // A menu destroyed without being removed is still taken off, but not called.
        const bool alive = static_cast<bool>(found->Menu);
        // Erase needs a forward iterator, and base() of a reverse iterator points one past its
        // element. In [A, B, C] with found at B, found.base() is at C and std::next(found).base()
        // is at B.
        _menuStateStack.erase(std::next(found).base());
        if (alive) menu->MenuRemovedFromMenuManager(this);
        UpdateAllMenusVisibility();
        UpdateAllMenusInteractability();
        // Taking B off [A, B] tells A that it is on top; taking A off tells B nothing, as B was
        // there already.
        if (wasTop && !_menuStateStack.empty())
            if (auto* top = _menuStateStack.back().Menu.Get()) top->MenuDidBecomeTopMenu();
        // Destruction follows the last callback to the menu, and the pointer is not used after it.
        if (destroy && alive)
            if (auto* object = menu->gameObject()) engine::Destroy(object);
        if (wasTop) Raise(TopMenuChanged, "TopMenuChanged");
        Raise(MenuManagerChanged, "MenuManagerChanged");
    }
    CheckAndProcessActionQueue();
}

// Walks down with a flag that turns false below the first menu that hides others and stays false.
// In [A, B, C], where only B hides, C and B are visible and A is not. Comparing with the entry
// first means a menu is called only when its state changes.
void MenuManager::UpdateAllMenusVisibility() {
    bool visible = true;
    for (auto it = _menuStateStack.rbegin(); it != _menuStateStack.rend(); ++it) {
        IMenu* menu = it->Menu.Get();
        if (!menu) continue;
        if (it->IsVisible != visible) {
            it->IsVisible = visible;
            menu->SetMenuToBeVisible(visible);
        }
        if (menu->DoesHideMenusBelowMenu()) visible = false;
    }
}

// The same walk with a flag of its own, so a menu can be visible without taking input, as under a
// popup that blocks touches but hides nothing.
void MenuManager::UpdateAllMenusInteractability() {
    bool interactable = true;
    for (auto it = _menuStateStack.rbegin(); it != _menuStateStack.rend(); ++it) {
        IMenu* menu = it->Menu.Get();
        if (!menu) continue;
        if (it->IsInteractable != interactable) {
            it->IsInteractable = interactable;
            menu->SetMenuInteractability(interactable);
        }
        if (menu->DoesBlockInteractionBelowMenu()) interactable = false;
    }
}

// Runs one queued operation per call. A completed push or removal calls this again, so waiting
// changes follow one another in order, and the integrity check comes once the queue is empty.
void MenuManager::CheckAndProcessActionQueue() {
    if (_menuOperationsQueue.empty()) {
        CheckIntegrityOfMenus();
        return;
    }
    // Copied out and popped before it runs, because the nested call must find the next operation
    // at the front.
    MenuOperation operation = _menuOperationsQueue.front();
    _menuOperationsQueue.pop_front();
    // Raw keeps the address of a destroyed menu, which lets a queued removal still find the dead
    // entry.
    IMenu* menu = operation.Menu.Raw();
    if (operation.MenuOperationAction == MenuOperationAction::MenuPendingRemovalFromStack) {
        RemoveMenuFromStack(menu, operation.Destroy);
    } else if (operation.Menu) {
        AddMenuToStack(menu);
    } else {
        // The menu was destroyed while its push waited; nothing is left to show.
        CheckAndProcessActionQueue();
    }
}

// Only reports: it stops at the first problem and repairs nothing.
void MenuManager::CheckIntegrityOfMenus() {
    const auto stack = _menuStateStack;
    int previousIndex = 0;
    for (const auto& entry : stack) {
        IMenu* menu = entry.Menu.Get();
        if (!menu) {
            Log::Error("menu exists in {0} but it's destroyed", ManagerTypeName());
            return;
        }
        engine::SceneObject* object = menu->gameObject();
        if (!object || object->Parent() != _menuParent.Get()) {
            Log::Error("{0} was moved to a different parent outside of the {1}", Describe(menu), ManagerTypeName());
            return;
        }
        const int index = object->SiblingIndex();
        // Gaps are fine: indexes 0, 3, 5 pass, while 0, 3, 2 is reported at the third menu.
        if (index < previousIndex) {
            Log::Error("{0} has had it's sibling index moved since it was added to {1}", Describe(menu),
                       ManagerTypeName());
            return;
        }
        previousIndex = index;
    }
}

void MenuManager::HandleAndroidBackButtonOnStack() {
    // When called during another change, the queue is left for that change to run.
    const bool wasModifying = _isModifyingStack;
    bool handled = false;
    {
        ModifyingScope changing(_isModifyingStack);
        const auto stack = _menuStateStack;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            // Live menus below a blocked or hidden one are in the same state, so the key has
            // nowhere further to go.
            if (!it->IsInteractable || !it->IsVisible) break;
            IMenu* menu = it->Menu.Get();
            if (!menu) break;
            if (menu->HandleAndroidBackNavigation()) {
                handled = true;
                break;
            }
        }
    }
    if (!handled) Log::Info("No menus were able to handle the android back button action.");
    // A menu that closed itself during the walk is taken off here.
    if (!wasModifying) CheckAndProcessActionQueue();
}

std::vector<IMenu*> MenuManager::MenuStack() const {
    std::vector<IMenu*> out;
    out.reserve(_menuStateStack.size());
    // A destroyed menu's entry still yields its old address here, so callers must not follow these
    // pointers unchecked.
    for (const auto& entry : _menuStateStack) out.push_back(entry.Menu.Raw());
    return out;
}

std::vector<engine::Ref<IMenu>> MenuManager::MenuStackRefs() const {
    std::vector<engine::Ref<IMenu>> out;
    out.reserve(_menuStateStack.size());
    for (const auto& entry : _menuStateStack) out.push_back(entry.Menu);
    return out;
}

// The result points into the stack's vector and holds only until the next push or removal.
const MenuState* MenuManager::EntryOf(IMenu* menu, DeadEntries dead) const {
    if (!menu) return nullptr;
    // A live menu may sit at the address of a destroyed one whose entry is
    // still on the stack, so live entries are matched first.
    for (const auto& entry : _menuStateStack)
        if (entry.Menu.Get() == menu) return &entry;
    if (dead == DeadEntries::Exclude) return nullptr;
    for (const auto& entry : _menuStateStack)
        if (!entry.Menu && entry.Menu.Raw() == menu) return &entry;
    return nullptr;
}

// Answers from the state recorded by the last refresh, without asking the menu; a menu with no
// entry counts as not visible.
bool MenuManager::IsMenuVisible(IMenu* menu) const {
    const auto* entry = EntryOf(menu);
    return entry && entry->IsVisible;
}

bool MenuManager::IsMenuInteractable(IMenu* menu) const {
    const auto* entry = EntryOf(menu);
    return entry && entry->IsInteractable;
}

bool MenuManager::IsTopMenu(IMenu* menu) const {
    // Compares addresses only, so a destroyed menu whose entry is still last counts as the top.
    return menu && !_menuStateStack.empty() && _menuStateStack.back().Menu.Raw() == menu;
}

// True also for a destroyed menu whose entry remains, but not for one whose push is still queued.
bool MenuManager::IsMenuInStack(IMenu* menu) const { return EntryOf(menu) != nullptr; }

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<MenuManager>("Halvorn.UI.MenuManager").Field("MenuParent", &MenuManager::MenuParent);
}

}  // namespace Halvorn::UI
