// The platform's notice that the device is running out of memory. The
// window's event pump raises it where the platform sends one, and the
// scripted input file can raise it on a desktop that never does, so tests
// and headless runs see the same notice. Handlers run on the main thread.
#pragma once

#include "engine/events/Event.h"

namespace engine {

class LowMemory {
public:
    static Event<>& Notice();
    static void Raise() { Notice().Invoke(); }
};

}  // namespace engine
