// The build configuration: production or development behaviour, and whether
// developer tools may be shown. A configuration asset with a development and a
// production copy; the configuration step puts one in AppInterface::Config.
// Only the run-time switch that hides developer tools changes after loading.
#pragma once

class GameConfig {
public:
    bool IsProduction = false;

    bool AreTestMenusEnabled() const { return TestMenusEnabled && !_testingDisabled; }
    // Hides developer tools, or shows them again; a control may call it.
    void ToggleEnableTestMenu() { _testingDisabled = !_testingDisabled; }

private:
    friend struct GameConfigFields;

    bool TestMenusEnabled = false;  // scene data
    bool _testingDisabled = false;
};
