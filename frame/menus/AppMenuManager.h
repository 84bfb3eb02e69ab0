// The game's menu stack: one template per menu kind and a Show operation for
// each, which puts a new menu from its template on top. The task list and the
// design-spot menu are kept to one at a time (a new Show closes the open
// one), the refill-lives menu is never opened twice, and the newest outfit
// menu is remembered; all other menus are made anew on every call. It also
// finds the top HUD bar and answers which remembered menus are visible.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Template.h"
#include "frame/menus/MenuManager.h"

class AlertMenu;
class ApparelSpot;
class DesignSpot;
class DesignSpotMenu;
class IAPDialogMenu;
class Item;
class LicenseMenu;
class MainMenu;
class Match3Popup;
class PlayerTaskItem;
class PlayerTaskMenu;
class RefillLivesMenu;
class SettingMenu;
class TermsOfServiceMenu;
class TestMenu;
class TopHud;
class UIApparelOptionsMenu;

class AppMenuManager : public Halvorn::UI::MenuManager {
public:
    enum class MenuType : int { PlayerTask = 0, DesignSpot = 1, ApparelSpot = 2, RefillLives = 3, HUD = 4 };
    using Action = std::function<void()>;

    // Scene data: one template per menu kind.
    engine::TemplateRef alertMenuPrefab;
    engine::TemplateRef iapDialogMenuPrefab;
    engine::TemplateRef licenseMenuPrefab;
    engine::TemplateRef mainMenuPrefab;
    engine::TemplateRef termsOfServiceMenuPrefab;
    engine::TemplateRef testMenuPrefab;
    engine::TemplateRef apparelOptionsMenuPrefab;
    engine::TemplateRef playerTaskMenuPrefab;
    engine::TemplateRef designSpotMenuPrefab;
    engine::TemplateRef refillLivesMenuPrefab;
    engine::TemplateRef settingMenuPrefab;
    engine::TemplateRef match3PopupPrefab;
    std::string topHUDObjectName;
    std::string bottomHUDObjectName;  // read by nothing

    PlayerTaskMenu* ShowPlayerTaskMenu();
    void HidePlayerTaskMenu();
    DesignSpotMenu* ShowDesignSpotMenu(DesignSpot* designSpot, bool showDesignSpotTabs);
    void HideDesignSpotMenu();
    void ShowOptionsMenu(ApparelSpot* spot);
    void ShowApparelSpotMenu();
    void HideOptionsMenu();
    RefillLivesMenu* ShowRefillLivesMenu();
    void HideRefillLivesMenu();
    Match3Popup* ShowMatch3Popup();
    AlertMenu* ShowAlertMessage(const std::string& title, const std::string& message, Action confirm);
    AlertMenu* ShowAlertConfirmDecline(const std::string& title, const std::string& message, Action confirm,
                                       Action decline);
    TermsOfServiceMenu* ShowTermsOfServiceMenu();
    LicenseMenu* ShowLicenseMenu();
    SettingMenu* ShowSettingMenu();
    MainMenu* ShowMainMenu();
    IAPDialogMenu* ShowIAPDialogMenu();
    TestMenu* ShowMainTestMenu();
    TestMenu* ShowCrashMenu();
    void RemoveTaskFromTaskMenu(PlayerTaskItem* item);
    void UpdateChosenDesignSpotTab(DesignSpot* designSpot);
    void UpdateChosenDesignOption(Item* item);
    ::TopHud* TopHud();
    bool IsMenuVisible(MenuType menuType) const;
    using Halvorn::UI::MenuManager::IsMenuVisible;

private:
    template <class T>
    T* Create(const engine::TemplateRef& prefab);

    engine::Ref<PlayerTaskMenu> _playerTaskMenu;
    engine::Ref<DesignSpotMenu> _designSpotMenu;
    engine::Ref<UIApparelOptionsMenu> _apparelSpotMenu;
    engine::Ref<RefillLivesMenu> _refillLivesMenu;
    engine::Ref<::TopHud> _topHud;
};
