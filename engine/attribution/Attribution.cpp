/*
 * Holds the iOS identifier and a replaceable source for the Google one, both behind a single
 * mutex. The iOS value is returned directly, while a Google request is handed to the installed
 * source or, without one, to the default.
 */
#include "engine/attribution/Attribution.h"

#include <mutex>

#include "engine/threads/Threads.h"

namespace engine {

namespace {

struct Sources {
    std::mutex mutex;
    std::string iosId;
    Attribution::IdSource googleSource;
};

Sources& State() {
    static Sources sources;
    return sources;
}

// Posts the empty answer instead of calling back directly, so the caller's code never runs inside
// its own request.
void DefaultGoogleSource(Attribution::IdCallback callback) {
    MainThreadDispatcher::Post([callback = std::move(callback)] { callback(""); });
}

}  // namespace

std::string Attribution::IosAdvertisingId() {
    std::lock_guard lock(State().mutex);
    return State().iosId;
}

void Attribution::GetGoogleAdId(IdCallback callback) {
    IdSource source;
    {
        std::lock_guard lock(State().mutex);
        source = State().googleSource;
    }
    // Called outside the lock: a source may answer at once, and the answer may ask again.
    if (source) {
        source(std::move(callback));
    } else {
        DefaultGoogleSource(std::move(callback));
    }
}

void Attribution::SetIosAdvertisingId(std::string id) {
    std::lock_guard lock(State().mutex);
    State().iosId = std::move(id);
}

void Attribution::SetGoogleAdIdSource(IdSource source) {
    std::lock_guard lock(State().mutex);
    State().googleSource = std::move(source);
}

void Attribution::Reset() {
    std::lock_guard lock(State().mutex);
    State().iosId.clear();
    // A null source sends GetGoogleAdId back to the default answer.
    State().googleSource = nullptr;
}

}  // namespace engine
