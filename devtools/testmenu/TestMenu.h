// The developer test menu: a list of rows, each a named action. Until the
// developer tools are built, the rows are only held, so the menu manager can
// open the menu with the main or the crash list.
#pragma once

#include <string>
#include <vector>

#include "frame/menus/DefaultMenu.h"

struct TestMenuObject {
    std::string name;
};

class TestMenu : public DefaultMenu {
public:
    std::vector<TestMenuObject> TestMenuObjects;
};

class TestMenuObjectsFactory {
public:
    // A new list on every call.
    static std::vector<TestMenuObject> MainTestMenuObjects();
    static std::vector<TestMenuObject> CrashTestMenuObjects();
};
