/*
 * Samples frame times and turns them into diagnostics events, along with battery use and
 * low-memory notices. SetupNewSessionMonitoring opens a record, and Update feeds it frame by frame
 * once the recording delay has passed. A new top menu, or the start or end of a match-3 game,
 * reports the record under the menu and scene it was gathered in, opens another and starts the
 * delay again. LogPerformanceOnBackground reports and drops the record, after which nothing is
 * sampled until a session is set up again. _sampledFrameFloor ties these steps together: it goes
 * to 0 only once a record exists and the delay is over.
 */
#include "telemetry/performance/PerformanceLogger.h"

#include <algorithm>

#include "data/player/Player.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Battery.h"
#include "engine/device/Device.h"
#include "engine/device/Hardware.h"
#include "engine/device/LowMemory.h"
#include "engine/loop/Time.h"
#include "engine/types/TypeRegistry.h"
#include "frame/Singleton.h"
#include "frame/menus/MenuManager.h"
#include "match3/GameSwitchManager.h"
#include "telemetry/analytics/AnalyticsManager.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<PerformanceLogger>("PerformanceLogger"); }

// With 4-byte floats and 8-byte pointers there is no room to spare: the record takes 48 bytes, the
// optional around it 52, and the pointer and the float bring the sum to 64. One more float in
// FPSRecord breaks the build.
static_assert(sizeof(std::optional<FPSRecord>) + sizeof(void*) + sizeof(float) <= 64,
              "the state every frame reads fits one cache line");

// Watched when there is no menu or its destruction has been noted, so that Update can read the
// flag without a null test.
engine::LifeToken PerformanceLogger::Unwatched;

namespace {

AnalyticsManager& Analytics() { return *Halvorn::Util::Singleton<AnalyticsManager>::Instance(); }

}  // namespace

// ---- the menu a record was shown under --------------------------------------

PerformanceLogger::ShownMenu::ShownMenu(engine::Ref<Halvorn::UI::IMenu> menu) : _menu(std::move(menu)) {
    // The name is copied while the menu lives, because a report may come after the menu has been
    // destroyed.
    if (Halvorn::UI::IMenu* live = _menu.Get())
        if (engine::SceneObject* object = live->gameObject()) _name = object->Name();
}

bool PerformanceLogger::ShownMenu::IsSameMenu(const engine::Ref<Halvorn::UI::IMenu>& menu) const {
    // Having no menu matches only having no menu; a destroyed menu is a different case, told apart
    // below.
    if (_menu.Empty() || menu.Empty()) return _menu.Empty() && menu.Empty();
    const bool alive = static_cast<bool>(_menu);
    // Only handles that are both alive or both dead can be the same menu; a
    // live menu at a destroyed one's address is another menu.
    if (alive != static_cast<bool>(menu)) return false;
    return _menu.Raw() == menu.Raw();
}

// A live menu gives its object's present name, a destroyed one the copied name until its loss is
// noted. An empty result makes AttemptToLog report unknownmenu.
std::string PerformanceLogger::ShownMenu::Name() const {
    if (Halvorn::UI::IMenu* live = _menu.Get()) {
        engine::SceneObject* object = live->gameObject();
        return object ? object->Name() : std::string();
    }
    return _gone ? std::string() : _name;
}

// ---- hardware block ---------------------------------------------------------

void PerformanceLogger::AppendHardwareInfo(CustomEventData& dictionary) {
    // Decimal megabytes: 512,000,000 bytes are reported as 512.
    constexpr std::int64_t megabyte = 1000000;
    // The allocator's figures stand in for a managed runtime's, the resident
    // size for an engine's own heap.
    dictionary.Set("processor_count", engine::Hardware::ProcessorCount())
        .Set("processor_frequency_mhz", engine::Hardware::ProcessorFrequencyMhz())
        .Set("processor_type", engine::Hardware::ProcessorType())
        .Set("graphics_memory_size_mb", engine::Hardware::GraphicsMemorySizeMb())
        .Set("system_memory_size_mb", engine::Hardware::SystemMemorySizeMb())
        .Set("total_used_mono_memory_mb", engine::Hardware::AllocatedBytes() / megabyte)
        .Set("total_heap_mono_memory_mb", engine::Hardware::HeapBytes() / megabyte)
        .Set("total_unity_memory_mb", engine::Hardware::ResidentBytes() / megabyte);
}

// ---- sessions ---------------------------------------------------------------

void PerformanceLogger::SetMenuManager(Halvorn::UI::MenuManager* manager) {
    // The old manager is left first, as the handler holds this logger and would go on reporting
    // another stack's changes. A null manager just ends the subscription.
    if (auto* previous = _menuManager.Get()) previous->TopMenuChanged.Remove(_topMenuToken);
    _topMenuToken = 0;
    _menuManager = manager;
    if (manager)
        _topMenuToken = manager->TopMenuChanged.Add(
            [this](Halvorn::UI::MenuManager* sender, const Halvorn::UI::MenuManagerChangedEventArgs& args) {
                TopMenuChanged(sender, args);
            });
}

void PerformanceLogger::SetupNewSessionMonitoring() {
    RestartRecordingDelay();
    const float battery = engine::Battery::Level();
    _fpsRecord.emplace(battery);
    _sessionStartBatteryLevel = battery;
    _sessionStartTime = static_cast<float>(engine::Time::UnscaledTime());
    // Sessions are set up repeatedly, but a second subscription would report each notice twice.
    if (_lowMemoryToken == 0) _lowMemoryToken = engine::LowMemory::Notice().Add([this] { LowMemoryWarningOccured(); });
}

void PerformanceLogger::LogPerformanceOnBackground() {
    AttemptToLogSessionBatteryUsage();
    if (!_fpsRecord) return;
    AttemptToLog(*_fpsRecord, _currentActiveMenu, _currentScene);
    _fpsRecord.reset();
    _sampledFrameFloor = NotSampling;
}

// Reports the drain since the last report, then moves the baseline: a start at 0.80 and a level of
// 0.75 report about 0.05, and the next report counts from 0.75. A level that rose through charging
// reports 0. When either level is 0 or negative nothing is sent and the baseline stays.
void PerformanceLogger::AttemptToLogSessionBatteryUsage() {
    const float level = engine::Battery::Level();
    if (level <= 0 || _sessionStartBatteryLevel <= 0) return;
    const float now = static_cast<float>(engine::Time::UnscaledTime());
    Analytics().RecordBatteryUsage(engine::Device::Model(), std::max(0.0f, _sessionStartBatteryLevel - level),
                                   now - _sessionStartTime);
    _sessionStartBatteryLevel = level;
    _sessionStartTime = now;
}

// ---- reports ----------------------------------------------------------------

void PerformanceLogger::AttemptToLog(const FPSRecord& record, const ShownMenu& oldMenu, const std::string& scene) {
    if (record.Samples() < LogFPSMinSamples) return;
    std::string menuName;
    // Outside the supergame scene the menu on top is ignored and match3 stands as the menu name.
    if (scene != supergame) {
        menuName = match3;
    } else if (oldMenu.IsNone()) {
        menuName = nomenu;
    } else {
        menuName = oldMenu.Name();
        if (menuName.empty()) menuName = unknownmenu;
    }
    Analytics().RecordDiagnostics(scene, menuName, engine::Device::Model(), record.BatteryPercentageUsage(),
                                  record.SecondsOnScreen(), record.MinFPS(), record.AverageFPS(), record.MaxFPS(), "");
}

// Reports without restarting the record, so the frames counted here count again in the record's
// later report. The location is empty when there is no player or no current location.
void PerformanceLogger::AttemptToLogOnLocationChange() {
    if (!_fpsRecord || _fpsRecord->Samples() < LogFPSMinSamples) return;
    const FPSRecord& record = *_fpsRecord;
    const std::string location = Player::instance ? Player::instance->currentLocationID.value_or("") : std::string();
    Analytics().RecordDiagnostics(_currentScene, "none", engine::Device::Model(), record.BatteryPercentageUsage(),
                                  record.SecondsOnScreen(), record.MinFPS(), record.AverageFPS(), record.MaxFPS(),
                                  location);
}

// A record with too few samples is discarded unreported, yet still replaced. The new one reads the
// battery again, so its usage covers its own time only.
void PerformanceLogger::ReportAndRestartRecord() {
    if (!_fpsRecord) return;
    AttemptToLog(*_fpsRecord, _currentActiveMenu, _currentScene);
    _fpsRecord.emplace(engine::Battery::Level());
}

// ---- handlers ---------------------------------------------------------------

void PerformanceLogger::TopMenuChanged(Halvorn::UI::MenuManager* sender,
                                       const Halvorn::UI::MenuManagerChangedEventArgs& args) {
    Halvorn::UI::MenuManager* stack = args.MenuManager ? args.MenuManager : sender;
    if (!stack) return;
    const auto menus = stack->MenuStackRefs();
    const engine::Ref<Halvorn::UI::IMenu> newTop = menus.empty() ? engine::Ref<Halvorn::UI::IMenu>() : menus.back();
    // A change below the top leaves the record running.
    if (_currentActiveMenu.IsSameMenu(newTop)) return;
    // The report must come before the menu is replaced, since it names the menu from
    // _currentActiveMenu.
    ReportAndRestartRecord();
    SetCurrentActiveMenu(ShownMenu(newTop));
    RestartRecordingDelay();
}

void PerformanceLogger::ResetFPSRecordForMatch3() {
    ReportAndRestartRecord();
    RestartRecordingDelay();
    // Set after the report, which still needs the scene the frames were sampled in.
    _currentScene = match3;
}

void PerformanceLogger::ResetFPSRecordForSuperGame() {
    ReportAndRestartRecord();
    RestartRecordingDelay();
    _currentScene = supergame;
}

void PerformanceLogger::SetCurrentActiveMenu(ShownMenu menu) {
    _currentActiveMenu = std::move(menu);
    // Asked of the stored menu, because the argument has been moved from.
    const engine::LifeToken* life = _currentActiveMenu.Life();
    _watchedMenuLife = life ? life : &Unwatched;
}

// Holds sampling back until the delay has passed again; the record itself is left as it is.
void PerformanceLogger::RestartRecordingDelay() {
    _timeInCurrentMenu = 0;
    _sampledFrameFloor = NotSampling;
}

void PerformanceLogger::LowMemoryWarningOccured() { Analytics().RecordLowMemoryEvent(); }

// ---- engine callbacks -------------------------------------------------------

void PerformanceLogger::Start() {
    _currentScene = supergame;
    _match3StartToken = GameSwitchManager::OnMatch3Start.Add([this] { ResetFPSRecordForMatch3(); });
    _match3EndToken = GameSwitchManager::OnMatch3End.Add([this] { ResetFPSRecordForSuperGame(); });
}

void PerformanceLogger::WaitForRecordingDelay(float dt) {
    // Past the delay the sum no longer matters: it is only compared with it.
    if (_timeInCurrentMenu < RecordingFPSDelay) _timeInCurrentMenu += dt;
    if (_timeInCurrentMenu < RecordingFPSDelay || !_fpsRecord) return;
    // From the next frame on, Update records directly. The frame that ends the delay is recorded
    // here, unless it took no time.
    _sampledFrameFloor = 0;
    if (dt > _sampledFrameFloor) _fpsRecord->RecordFrame(dt);
}

void PerformanceLogger::Update() {
    const float dt = static_cast<float>(engine::Time::UnscaledDeltaTime());
    // The usual frame falls straight through: sampled, and the menu alive.
    if (dt > _sampledFrameFloor) [[likely]]
        _fpsRecord->RecordFrame(dt);
    else if (!Sampling())
        WaitForRecordingDelay(dt);
    // The menu stack destroys a closed menu before it tells of the new top;
    // the menu's name stands until a frame has passed with it destroyed.
    if (!_watchedMenuLife->alive.load(std::memory_order_acquire)) [[unlikely]] {
        // From here the menu's name reads as empty, and switching to Unwatched ends the watch on
        // the destroyed menu.
        _currentActiveMenu.NoteGone();
        _watchedMenuLife = &Unwatched;
    }
}

void PerformanceLogger::OnDestroy() {
    // Subscribed for the whole run, but the logger can still go before the
    // events do (a shutdown, a test), and a handler left behind would call a
    // freed logger.
    if (auto* manager = _menuManager.Get()) manager->TopMenuChanged.Remove(_topMenuToken);
    engine::LowMemory::Notice().Remove(_lowMemoryToken);
    GameSwitchManager::OnMatch3Start.Remove(_match3StartToken);
    GameSwitchManager::OnMatch3End.Remove(_match3EndToken);
}
