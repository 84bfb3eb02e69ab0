// Frame-rate, battery and low-memory telemetry, held by the service locator
// and told of menu, location and puzzle changes. For now it carries the
// hardware block that diagnostics and low-memory records end with, and it
// follows the menu manager's top menu, which its frame-rate records will be
// labelled with.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "telemetry/analytics/CustomEventData.h"

namespace Halvorn::UI {
class MenuManager;
}

class PerformanceLogger : public engine::Component {
public:
    // Sets the hardware figures on `dictionary`, each key replacing a value
    // already there, in the records' order.
    static void AppendHardwareInfo(CustomEventData& dictionary);

    // Moves the subscription to TopMenuChanged from the old manager to the new one.
    void SetMenuManager(Halvorn::UI::MenuManager* manager);
    Halvorn::UI::MenuManager* MenuManager() const { return _menuManager.Get(); }
    // The object name of the top menu after the last change; empty with no menu.
    const std::string& TopMenu() const { return _topMenu; }

    void OnDestroy() override;

private:
    void OnTopMenuChanged(Halvorn::UI::MenuManager& manager);

    engine::Ref<Halvorn::UI::MenuManager> _menuManager;
    engine::EventToken _token = 0;
    std::string _topMenu;
};
