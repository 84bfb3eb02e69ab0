/*
 * Checks that the locator exists before asking for it, because Instance would make one; the result
 * is looked up afresh on each call.
 */
#include "frame/menus/AppMenus.h"

#include "engine/log/Log.h"
#include "frame/AppInterface.h"
#include "frame/menus/AppMenuManager.h"

AppMenuManager* AppMenus(std::string_view caller) {
    AppMenuManager* menus =
        AppInterface::DoesInstanceExist() ? AppInterface::Instance()->AppMenuManager.Get() : nullptr;
    if (!menus) engine::Log::Error("{0}: there is no AppMenuManager yet", caller);
    return menus;
}
