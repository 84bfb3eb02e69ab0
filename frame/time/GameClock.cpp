/*
 * Looks the clock up in AppInterface on each call and keeps no pointer of its own, so an absent
 * clock gives false or nullopt, not a null dereference.
 */
#include "frame/time/GameClock.h"

#include "frame/AppInterface.h"
#include "frame/time/TimeServiceManager.h"

namespace GameClock {

namespace {
TimeServiceManager* Running() {
    if (!AppInterface::DoesInstanceExist()) return nullptr;
    auto& clock = AppInterface::Instance()->TimeServiceManager;
    return clock ? clock.Get() : nullptr;
}
}  // namespace

bool IsRunning() { return Running() != nullptr; }

std::optional<double> Timestamp() {
    TimeServiceManager* clock = Running();
    if (!clock) return std::nullopt;
    return clock->Timestamp();
}

}  // namespace GameClock
