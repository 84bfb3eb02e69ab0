// The game's menu stack as the small menus and buttons reach it: through the
// service locator. Null, with an error naming the caller, before the menu
// step has run.
#pragma once

#include <string_view>

class AppMenuManager;

AppMenuManager* AppMenus(std::string_view caller);
