// The menu stack on which every dialog and screen of the meta game is shown,
// bottom first. After every change it recomputes, from the top down, which
// menus are visible (no menu above hides those below) and which take input
// (no menu above blocks them). Changes asked for while a change is under way
// (from menu callbacks, event handlers or the back key) are queued and run in
// order afterwards. Each frame the back key (Escape) goes to the substitute
// handler when one is set, otherwise to the menus from the top down.
#pragma once

#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "engine/types/TypeRegistry.h"
#include "frame/menus/IMenu.h"
#include "frame/menus/MenuState.h"

namespace Halvorn::UI {

class MenuManager : public engine::Component {
public:
    using ChangedEvent = engine::Event<MenuManager*, const MenuManagerChangedEventArgs&>;

    engine::Ref<engine::SceneObject> MenuParent;  // scene data, read when the manager wakes
    ChangedEvent TopMenuChanged;
    ChangedEvent MenuManagerChanged;
    // When it has handlers, the back key goes to them alone.
    engine::Event<> SubstituteHandlerForAndroidBackButton;

    void Awake() override;
    void Update() override;

    void SetMenuParent(engine::SceneObject* menuParent);
    engine::SceneObject* GetMenuParent() const { return _menuParent.Get(); }

    // A menu component of a template: its object is copied under the menu parent.
    template <class T>
    T* CreateAndAddMenu(T* menuTemplate);
    template <class T>
    T* CreateAndAddMenu(const engine::SceneObject* prefab);
    template <class T>
    T* CreateAndAddMenu(const engine::Template* prefab) {
        return CreateAndAddMenu<T>(prefab ? &prefab->Root() : static_cast<const engine::SceneObject*>(nullptr));
    }
    // A menu that already exists in a scene.
    template <class T>
    T* AddMenu(T* menu);
    template <class T>
    T* AddMenu(engine::SceneObject* object);

    void RemoveMenu(IMenu* menu, bool destroy);
    void RemoveMenu(engine::SceneObject* object, bool destroy);

    std::vector<IMenu*> MenuStack() const;
    // The same copy as handles: an entry whose menu was destroyed without
    // being taken off reads as null instead of pointing at a freed menu.
    std::vector<engine::Ref<IMenu>> MenuStackRefs() const;
    bool IsMenuVisible(IMenu* menu) const;
    bool IsMenuInteractable(IMenu* menu) const;
    bool IsTopMenu(IMenu* menu) const;
    bool IsMenuInStack(IMenu* menu) const;

protected:
    // The manager's registered type name, as the messages give it.
    std::string ManagerTypeName() const;
    static std::string Describe(IMenu* menu);
    template <class T>
    static std::string TypeNameOf() {
        if (const auto* info = engine::TypeRegistry::Of<T>()) return info->fullName;
        return typeid(T).name();
    }
    static constexpr const char* kMenuInterfaceName = "Halvorn.UI.IMenu";

private:
    IMenu* AddMenuToStack(IMenu* menu);
    void RemoveMenuFromStack(IMenu* menu, bool destroy);
    IMenu* AddExistingMenu(IMenu* menu);
    void UpdateAllMenusVisibility();
    void UpdateAllMenusInteractability();
    void CheckAndProcessActionQueue();
    void CheckIntegrityOfMenus();
    void HandleAndroidBackButtonOnStack();
    void Raise(const ChangedEvent& event, const char* name);
    enum class DeadEntries { Include, Exclude };
    const MenuState* EntryOf(IMenu* menu, DeadEntries dead = DeadEntries::Include) const;

    bool _isModifyingStack = false;
    engine::Ref<engine::SceneObject> _menuParent;
    std::vector<MenuState> _menuStateStack;
    std::deque<MenuOperation> _menuOperationsQueue;
};

template <class T>
T* MenuManager::CreateAndAddMenu(T* menuTemplate) {
    if (!menuTemplate) {
        engine::Log::Error("null menu sent to CreateAndAddMenu in {0}", ManagerTypeName());
        return nullptr;
    }
    return CreateAndAddMenu<T>(&static_cast<engine::Component*>(menuTemplate)->GetObject());
}

template <class T>
T* MenuManager::CreateAndAddMenu(const engine::SceneObject* prefab) {
    if (!prefab) {
        engine::Log::Error("null prefab sent to in CreateAndAddMenu {0}", ManagerTypeName());
        return nullptr;
    }
    engine::SceneObject* copy = engine::Instantiate(*prefab, _menuParent.Get());
    if (!copy) return nullptr;
    const auto menus = copy->GetComponents<T>();
    const auto interfaces = copy->GetComponents<IMenu>();
    if (menus.size() != 1 || interfaces.size() != 1) {
        const std::string failed = menus.size() != 1 ? TypeNameOf<T>() : kMenuInterfaceName;
        const std::string text = copy->ToString();
        engine::Destroy(copy);
        engine::Log::Error("{0} must have exactly one {1} component", text, failed);
        return nullptr;
    }
    AddMenuToStack(interfaces.front());
    return menus.front();
}

template <class T>
T* MenuManager::AddMenu(T* menu) {
    if (!menu) {
        engine::Log::Error("null menu sent to AddMenuToStack in {0}.", ManagerTypeName());
        return nullptr;
    }
    return AddExistingMenu(static_cast<IMenu*>(menu)) ? menu : nullptr;
}

template <class T>
T* MenuManager::AddMenu(engine::SceneObject* object) {
    if (!object) {
        engine::Log::Error("null gameObject sent to AddMenu in {0}.", ManagerTypeName());
        return nullptr;
    }
    const auto menus = object->GetComponents<T>();
    if (menus.size() != 1) {
        engine::Log::Error("{0} must have exactly one {1} component", object->ToString(), TypeNameOf<T>());
        return nullptr;
    }
    if (object->GetComponents<IMenu>().size() != 1) {
        const std::string text = object->ToString();
        engine::Destroy(object);
        engine::Log::Error("{0} must have exactly one {1} component", text, kMenuInterfaceName);
        return nullptr;
    }
    return AddMenu<T>(menus.front());
}

}  // namespace Halvorn::UI
