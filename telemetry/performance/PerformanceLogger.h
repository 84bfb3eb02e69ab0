// Frame-rate, battery and low-memory telemetry, held by the service locator
// and told of menu, location and puzzle changes. It keeps one frame-rate
// record per stretch of time in which the same top menu is shown in the same
// scene and reports it as a "diagnostics" record when that stretch ends (and
// as a snapshot when the player moves to another location); it reports the
// battery drain of each foreground session and every low-memory notice. The
// start-up, resume and background steps open and close its sessions.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"
#include "frame/menus/IMenu.h"
#include "frame/menus/MenuState.h"
#include "telemetry/analytics/CustomEventData.h"
#include "telemetry/performance/FPSRecord.h"

namespace Halvorn::UI {
class MenuManager;
}

class PerformanceLogger : public engine::Component {
public:
    static constexpr const char* supergame = "supergame";
    static constexpr const char* match3 = "match3";
    static constexpr const char* nomenu = "nomenu";
    static constexpr const char* unknownmenu = "unknownmenu";
    static constexpr float RecordingFPSDelay = 1.0f;  // seconds not sampled after each restart
    static constexpr std::int32_t LogFPSMinSamples = 30;

    // The menu a record was shown under. The menu stack destroys a closed
    // menu just before it tells of the new top, and our engine shows a
    // destroyed object as gone at once; so the name is kept from when the
    // menu came on top, and the menu counts as gone only once the logger has
    // seen a frame through since its destroy, as an engine that frees
    // destroyed objects at the end of the frame would show it.
    class ShownMenu {
    public:
        ShownMenu() = default;
        explicit ShownMenu(engine::Ref<Halvorn::UI::IMenu> menu);

        bool IsNone() const { return _menu.Empty(); }
        bool IsSameMenu(const engine::Ref<Halvorn::UI::IMenu>& menu) const;
        // What tells whether the menu still lives; none without a menu.
        const engine::LifeToken* Life() const { return _menu.LifeTokenPtr().get(); }
        // The logger has seen a frame through with the menu destroyed.
        void NoteGone() { _gone = true; }
        // The name of the menu's scene object; empty when it is gone or has none.
        std::string Name() const;

    private:
        engine::Ref<Halvorn::UI::IMenu> _menu;
        std::string _name;
        bool _gone = false;
    };

    // Sets the hardware figures on `dictionary`, each key replacing a value
    // already there, in the records' order.
    static void AppendHardwareInfo(CustomEventData& dictionary);

    // The menu stack whose top-menu changes are observed; setting it moves
    // the TopMenuChanged handler from the previous stack to the new one.
    Halvorn::UI::MenuManager* MenuManager() const { return _menuManager.Get(); }
    void SetMenuManager(Halvorn::UI::MenuManager* manager);

    // Starts a foreground session: a new record, the session's battery level
    // and start time; the first call also listens to the low-memory notice,
    // once for the run.
    void SetupNewSessionMonitoring();
    // The session's battery drain, then the open record; the record is closed.
    void LogPerformanceOnBackground();
    // After the player moved to another location: a snapshot of the open
    // record, which goes on.
    void AttemptToLogOnLocationChange();
    // Sends `record` unless it has fewer than LogFPSMinSamples samples.
    static void AttemptToLog(const FPSRecord& record, const ShownMenu& oldMenu, const std::string& scene);

    // Handlers.
    void TopMenuChanged(Halvorn::UI::MenuManager* sender, const Halvorn::UI::MenuManagerChangedEventArgs& args);
    void ResetFPSRecordForMatch3();
    void ResetFPSRecordForSuperGame();
    void LowMemoryWarningOccured();

    // For tests and developer overlays: the open record, if any, and the scene.
    const std::optional<FPSRecord>& OpenRecord() const { return _fpsRecord; }
    const std::string& CurrentScene() const { return _currentScene; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReportAndRestartRecord();
    void AttemptToLogSessionBatteryUsage();
    // Restarts the unsampled second; the next frames add up the time again.
    void RestartRecordingDelay();
    // A frame before sampling begins: adds up the delay and, once it has
    // passed with a record open, samples from this frame on.
    void WaitForRecordingDelay(float dt);
    void SetCurrentActiveMenu(ShownMenu menu);
    bool Sampling() const { return _sampledFrameFloor == 0; }

    static constexpr float NotSampling = std::numeric_limits<float>::infinity();
    static engine::LifeToken Unwatched;

    // Read on every frame, kept on one cache line: the shown menu's life
    // while the logger still watches it, the open record, and the frame
    // time above which a frame is sampled. Each is set by the events that
    // change it (a new top menu, a restart of the delay, a background), so
    // the usual frame makes one test to record and one to watch the menu.
    //
    // Never null: a life that never ends stands for a menu that cannot be
    // seen gone (none, or one already seen gone).
    alignas(64) const engine::LifeToken* _watchedMenuLife = &Unwatched;
    std::optional<FPSRecord> _fpsRecord;
    // 0 once the delay has passed with a record open (a frame that took no
    // time has no frame rate, one over it being infinite); before that,
    // infinity, which no frame time is above.
    float _sampledFrameFloor = NotSampling;

    engine::Ref<Halvorn::UI::MenuManager> _menuManager;
    engine::EventToken _topMenuToken = 0;
    float _timeInCurrentMenu = 0;
    ShownMenu _currentActiveMenu;
    std::string _currentScene;
    float _sessionStartBatteryLevel = -1;
    float _sessionStartTime = 0;

    // Subscriptions for the whole run, taken back when the logger goes.
    engine::EventToken _lowMemoryToken = 0;
    engine::EventToken _match3StartToken = 0;
    engine::EventToken _match3EndToken = 0;
};
