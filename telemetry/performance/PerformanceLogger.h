// Frame-rate, battery and low-memory telemetry, held by the service locator
// and told of menu, location and puzzle changes. For now it carries the
// hardware block that diagnostics and low-memory records end with.
#pragma once

#include "engine/core/Component.h"
#include "telemetry/analytics/CustomEventData.h"

class PerformanceLogger : public engine::Component {
public:
    // Sets the hardware figures on `dictionary`, each key replacing a value
    // already there, in the records' order.
    static void AppendHardwareInfo(CustomEventData& dictionary);
};
