#include "frame/time/TimeServiceManager.h"

#include <chrono>
#include <stdexcept>

#include "data/player/Player.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/AppInterface.h"
#include "frame/config/GameConfig.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<TimeServiceManager>("TimeServiceManager"); }

namespace {

// Start-up makes the player before the clock, so a missing one is a broken
// boot: the tick and the lives displays fail loudly (logged by the engine,
// the frame goes on) instead of reading through a null pointer.
Player& CurrentPlayer() {
    if (!Player::instance)
        throw std::logic_error("TimeServiceManager: Player.instance is null; the lives refill needs the player");
    return *Player::instance;
}

}  // namespace

std::int64_t TimeServiceManager::SystemSeconds() {
    using namespace std::chrono;
    // system_clock counts UTC seconds already; no time-zone step is needed.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

TimeServiceManager::DeviceClock& TimeServiceManager::DeviceClockSource() {
    static DeviceClock clock = SystemSeconds;
    return clock;
}

engine::Task<> TimeServiceManager::CalculateServerOffset() {
    _serverOffset = 0;
    _isTimeSynced = true;
    co_return;
}

double TimeServiceManager::Timestamp() const {
    if (!_isTimeSynced) engine::Log::Error("A call to timestamp was made before time was synced.");
    const std::int64_t deviceSeconds = DeviceClockSource()();
    return _serverOffset + static_cast<double>(deviceSeconds) + _timeCheatOffset;
}

double TimeServiceManager::TimeRemainingInSecondsUntilNextRefill() const {
    return CurrentPlayer().GetNextLifeRefillTimestamp() - Timestamp();
}

void TimeServiceManager::AddDebugCheatTime(std::int32_t minutes) {
    const GameConfig* config = AppInterface::DoesInstanceExist() ? AppInterface::Instance()->Config : nullptr;
    if (!config) {
        engine::Log::Error(
            "AddDebugCheatTime: AppInterface holds no Config, so the build kind is unknown; "
            "the clock is left as it is.");
        return;
    }
    if (config->IsProduction) return;
    // The product is taken in 32 bits, as the debug menu's callers expect.
    const std::int32_t seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(minutes) * 60u);
    _timeCheatOffset += static_cast<double>(seconds);
}

void TimeServiceManager::Start() {
    InvokeRepeating([this] { UpdateTimeRemainingUntilNextRefill(); }, 1.0, 1.0);
}

// At most one life per tick: after a long absence the overdue lives come back one a second.
void TimeServiceManager::UpdateTimeRemainingUntilNextRefill() {
    // Said once, not every second of the run; said again only if the player
    // goes missing again after it came.
    if (!Player::instance) {
        if (!_reportedNoPlayer)
            engine::Log::Error("TimeServiceManager: Player.instance is null; the lives refill needs the player");
        _reportedNoPlayer = true;
        return;
    }
    _reportedNoPlayer = false;
    Player& player = *Player::instance;
    if (!player.IsFullOnLives()) TimerUpdated.Invoke();
    if (!player.IsFullOnLives() && TimeRemainingInSecondsUntilNextRefill() <= 0) player.RefillLifeAfterTimerComplete();
}
