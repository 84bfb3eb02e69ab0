/*
 * Show methods go through Create, which loads the template and passes it to the inherited stack,
 * and then fill in the new menu. A null result means that no menu was made, so the set-up is
 * skipped. The task list, design-spot, outfit and refill-lives menus are also kept in references,
 * which the Hide and Update methods and IsMenuVisible work on. Other menus are only returned to
 * the caller, and this class keeps no hold on them.
 */
#include "frame/menus/AppMenuManager.h"

#include "devtools/testmenu/TestMenu.h"
#include "engine/scene/Scene.h"
#include "engine/types/TypeRegistry.h"
#include "frame/Singleton.h"
#include "frame/menus/AlertMenu.h"
#include "frame/menus/IAPDialogMenu.h"
#include "frame/menus/LicenseMenu.h"
#include "frame/menus/MainMenu.h"
#include "frame/menus/SettingMenu.h"
#include "frame/menus/TermsOfServiceMenu.h"
#include "match3/Match3Popup.h"
#include "match3/RefillLivesMenu.h"
#include "supergame/apparel/UIApparelOptionsMenu.h"
#include "supergame/designspots/DesignSpotMenu.h"
#include "supergame/hud/BottomHud.h"
#include "supergame/hud/TopHud.h"
#include "supergame/tasks/PlayerTaskMenu.h"
#include "telemetry/analytics/AnalyticsManager.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<AppMenuManager, Halvorn::UI::MenuManager>("AppMenuManager")
        .Field("alertMenuPrefab", &AppMenuManager::alertMenuPrefab)
        .Field("iapDialogMenuPrefab", &AppMenuManager::iapDialogMenuPrefab)
        .Field("licenseMenuPrefab", &AppMenuManager::licenseMenuPrefab)
        .Field("mainMenuPrefab", &AppMenuManager::mainMenuPrefab)
        .Field("termsOfServiceMenuPrefab", &AppMenuManager::termsOfServiceMenuPrefab)
        .Field("testMenuPrefab", &AppMenuManager::testMenuPrefab)
        .Field("apparelOptionsMenuPrefab", &AppMenuManager::apparelOptionsMenuPrefab)
        .Field("playerTaskMenuPrefab", &AppMenuManager::playerTaskMenuPrefab)
        .Field("designSpotMenuPrefab", &AppMenuManager::designSpotMenuPrefab)
        .Field("refillLivesMenuPrefab", &AppMenuManager::refillLivesMenuPrefab)
        .Field("settingMenuPrefab", &AppMenuManager::settingMenuPrefab)
        .Field("match3PopupPrefab", &AppMenuManager::match3PopupPrefab)
        .Field("topHUDObjectName", &AppMenuManager::topHUDObjectName)
        .Field("bottomHUDObjectName", &AppMenuManager::bottomHUDObjectName);
}

// An empty or unloadable template reaches the stack as "no template", which
// the stack reports.
template <class T>
T* AppMenuManager::Create(const engine::TemplateRef& prefab) {
    const engine::Template* source = prefab.Empty() ? nullptr : prefab.Load();
    return CreateAndAddMenu<T>(source);
}

PlayerTaskMenu* AppMenuManager::ShowPlayerTaskMenu() {
    // The old list is closed before the new one is made, so the reference is free to take the new
    // menu and the old one is not left behind unremembered.
    if (!_playerTaskMenu.Empty()) HidePlayerTaskMenu();
    _playerTaskMenu = Create<PlayerTaskMenu>(playerTaskMenuPrefab);
    return _playerTaskMenu.Get();
}

void AppMenuManager::HidePlayerTaskMenu() {
    if (!_playerTaskMenu) return;
    _playerTaskMenu->CloseMenu();
    // Cleared at once, so a second hide does nothing and IsMenuVisible no longer asks about the
    // closed menu.
    _playerTaskMenu = nullptr;
}

// Replaces an open menu instead of reusing it, so the new spot starts with a fresh menu. Returns
// null if the menu could not be made.
DesignSpotMenu* AppMenuManager::ShowDesignSpotMenu(DesignSpot* designSpot, bool showDesignSpotTabs) {
    if (_designSpotMenu) HideDesignSpotMenu();
    _designSpotMenu = Create<DesignSpotMenu>(designSpotMenuPrefab);
    DesignSpotMenu* menu = _designSpotMenu.Get();
    if (!menu) return nullptr;
    menu->currentDesignSpot = designSpot;
    menu->showDesignOptionTab = showDesignSpotTabs;
    // Triggered last, so that whatever the animation sets off finds the spot and the tab flag
    // already filled in.
    menu->TriggerAnimator(true, showDesignSpotTabs);
    return menu;
}

void AppMenuManager::HideDesignSpotMenu() {
    if (!_designSpotMenu) return;
    _designSpotMenu->CloseMenu();
    _designSpotMenu = nullptr;
}

// Opens the outfit menu for a single spot. The reference is overwritten without closing an earlier
// menu, so HideOptionsMenu reaches only the newest: after two shows, one hide closes the second.
void AppMenuManager::ShowOptionsMenu(ApparelSpot* spot) {
    _apparelSpotMenu = Create<UIApparelOptionsMenu>(apparelOptionsMenuPrefab);
    if (_apparelSpotMenu) _apparelSpotMenu->SetupForSpot(spot);
}

// Uses the same template and reference as ShowOptionsMenu but sets the menu up with tabs instead
// of one spot; HideOptionsMenu closes either form.
void AppMenuManager::ShowApparelSpotMenu() {
    _apparelSpotMenu = Create<UIApparelOptionsMenu>(apparelOptionsMenuPrefab);
    if (_apparelSpotMenu) _apparelSpotMenu->SetupWithTabs();
}

void AppMenuManager::HideOptionsMenu() {
    if (!_apparelSpotMenu) return;
    _apparelSpotMenu->CloseMenu();
    _apparelSpotMenu = nullptr;
}

RefillLivesMenu* AppMenuManager::ShowRefillLivesMenu() {
    // Unlike the task list, an open menu is handed back as it is, so repeated calls return the
    // same menu and its state is kept.
    if (_refillLivesMenu) return _refillLivesMenu.Get();
    _refillLivesMenu = Create<RefillLivesMenu>(refillLivesMenuPrefab);
    return _refillLivesMenu.Get();
}

void AppMenuManager::HideRefillLivesMenu() {
    if (!_refillLivesMenu) return;
    _refillLivesMenu->CloseMenu();
    // Without this reset, the next Show could hand back the menu that was just closed.
    _refillLivesMenu = nullptr;
}

Match3Popup* AppMenuManager::ShowMatch3Popup() { return Create<Match3Popup>(match3PopupPrefab); }

// The action is moved into the alert. If no alert can be made, the result is null and the action
// is dropped without being run, so a caller that depends on it has to check the result.
AlertMenu* AppMenuManager::ShowAlertMessage(const std::string& title, const std::string& message, Action confirm) {
    AlertMenu* alert = Create<AlertMenu>(alertMenuPrefab);
    if (alert) alert->InitializeMessageAlert(title, message, std::move(confirm));
    return alert;
}

// Both actions go to the alert, which also runs the decline action for its close control. As with
// a message, a null result means that neither will run.
AlertMenu* AppMenuManager::ShowAlertConfirmDecline(const std::string& title, const std::string& message, Action confirm,
                                                   Action decline) {
    AlertMenu* alert = Create<AlertMenu>(alertMenuPrefab);
    if (alert) alert->InitializeConfirmDeclineAlert(title, message, std::move(confirm), std::move(decline));
    return alert;
}

TermsOfServiceMenu* AppMenuManager::ShowTermsOfServiceMenu() {
    return Create<TermsOfServiceMenu>(termsOfServiceMenuPrefab);
}

LicenseMenu* AppMenuManager::ShowLicenseMenu() {
    // NOTE: recorded before the menu exists, so the event counts the request
    // even when the template cannot be made.
    if (auto* analytics = Halvorn::Util::Singleton<AnalyticsManager>::Instance())
        analytics->RecordEvent("Legal", "ShowLicense", "", 0);
    // Reached with or without an analytics manager; only the event depends on one.
    return Create<LicenseMenu>(licenseMenuPrefab);
}

SettingMenu* AppMenuManager::ShowSettingMenu() { return Create<SettingMenu>(settingMenuPrefab); }

MainMenu* AppMenuManager::ShowMainMenu() { return Create<MainMenu>(mainMenuPrefab); }

IAPDialogMenu* AppMenuManager::ShowIAPDialogMenu() { return Create<IAPDialogMenu>(iapDialogMenuPrefab); }

// Shares its template with ShowCrashMenu; the two differ only in the list of objects they put into
// the menu.
TestMenu* AppMenuManager::ShowMainTestMenu() {
    TestMenu* menu = Create<TestMenu>(testMenuPrefab);
    if (menu) menu->TestMenuObjects = TestMenuObjectsFactory::MainTestMenuObjects();
    return menu;
}

TestMenu* AppMenuManager::ShowCrashMenu() {
    TestMenu* menu = Create<TestMenu>(testMenuPrefab);
    if (menu) menu->TestMenuObjects = TestMenuObjectsFactory::CrashTestMenuObjects();
    return menu;
}

void AppMenuManager::RemoveTaskFromTaskMenu(PlayerTaskItem* item) {
    // The item is removed from the open list only; with no list open there is nothing to do.
    if (_playerTaskMenu) _playerTaskMenu->RemoveListItem(item);
}

// Both need an open design-spot menu; without one there is nothing to update.
void AppMenuManager::UpdateChosenDesignSpotTab(DesignSpot* designSpot) {
    if (_designSpotMenu) _designSpotMenu->UpdateLastSelectedTab(designSpot);
}

void AppMenuManager::UpdateChosenDesignOption(Item* item) {
    if (_designSpotMenu) _designSpotMenu->UpdateLastSelectedOption(item);
}

::TopHud* AppMenuManager::TopHud() {
    // The bar is searched for by name only while the reference is empty; afterwards the remembered
    // one is returned.
    if (_topHud) return _topHud.Get();
    // Absent until the main scene, which carries the bar, has loaded.
    engine::SceneObject* object = engine::SceneManager::FindObject(topHUDObjectName);
    // An object of that name without the component also leaves the reference empty, so the next
    // call searches again.
    _topHud = object ? object->GetComponent<::TopHud>() : nullptr;
    return _topHud.Get();
}

// The four menu kinds go to the inherited overload that takes a menu pointer, which receives null
// when none is remembered. The HUD is not on this stack, so its answer comes from the bottom bar's
// own static instance, and is false while there is none.
bool AppMenuManager::IsMenuVisible(MenuType menuType) const {
    switch (menuType) {
        case MenuType::PlayerTask:
            return IsMenuVisible(static_cast<Halvorn::UI::IMenu*>(_playerTaskMenu.Get()));
        case MenuType::DesignSpot:
            return IsMenuVisible(static_cast<Halvorn::UI::IMenu*>(_designSpotMenu.Get()));
        case MenuType::ApparelSpot:
            return IsMenuVisible(static_cast<Halvorn::UI::IMenu*>(_apparelSpotMenu.Get()));
        case MenuType::RefillLives:
            return IsMenuVisible(static_cast<Halvorn::UI::IMenu*>(_refillLivesMenu.Get()));
        case MenuType::HUD:
            return BottomHud::instance && BottomHud::instance->isVisible;
    }
    // Reached only by a value outside the enum, such as 5 cast to MenuType.
    return false;
}
