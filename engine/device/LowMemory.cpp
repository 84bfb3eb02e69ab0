/*
 * Owns the one low-memory event, created on first use.
 */
#include "engine/device/LowMemory.h"

namespace engine {

Event<>& LowMemory::Notice() {
    static Event<> notice;
    return notice;
}

}  // namespace engine
