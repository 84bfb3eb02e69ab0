/*
 * Keeps the attribution configuration of the last Start behind a mutex and reports the start
 * through the configured log delegate. It also registers the settings component's fields for scene
 * data and reads the app secret from the environment. The secret is parsed strictly: five numbers
 * or nothing, with no partial result.
 */
#include "engine/attribution/AttributionSdk.h"

#include <charconv>
#include <cstdlib>
#include <mutex>

#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

// The strings are the field names the type registry knows, so renaming one here also changes the
// name that scene data has to use.
ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<engine::AttributionSettings>("Engine.Attribution.AttributionSettings")
        .Field("appToken", &engine::AttributionSettings::appToken)
        .Field("environment", &engine::AttributionSettings::environment)
        .Field("logLevel", &engine::AttributionSettings::logLevel)
        .Field("sendInBackground", &engine::AttributionSettings::sendInBackground)
        .Field("eventBuffering", &engine::AttributionSettings::eventBuffering)
        .Field("launchDeferredDeeplink", &engine::AttributionSettings::launchDeferredDeeplink);
}

namespace engine {

namespace {

struct SdkState {
    std::mutex mutex;
    bool started = false;
    AttributionConfig config;
};

SdkState& State() {
    static SdkState state;
    return state;
}

const char* EnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

}  // namespace

std::optional<AttributionSecret> AttributionSecret::Parse(const std::string& text) {
    AttributionSecret secret;
    // The order of these pointers is the order of the numbers in the text: "7,1,2,3,4" gives id 7
    // and info 1, 2, 3, 4.
    std::uint32_t* fields[] = {&secret.id, &secret.info[0], &secret.info[1], &secret.info[2], &secret.info[3]};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const auto [next, error] = std::from_chars(at, end, *fields[i]);
        // from_chars accepts no leading space or sign for unsigned numbers, and a value beyond 32
        // bits is an error, so each of these rejects the whole text.
        if (error != std::errc() || next == at) return std::nullopt;
        at = next;
        const bool last = i + 1 == std::size(fields);
        // The last number must end the text and the others need a comma after them: "7,1,2" fails
        // at its early end, "7,1,2,3,4," at its trailing comma.
        if (last ? at != end : (at == end || *at != ',')) return std::nullopt;
        if (!last) ++at;
    }
    return secret;
}

std::optional<AttributionSecret> AttributionSecret::FromEnvironment() {
    const char* value = std::getenv(EnvironmentVariable);
    if (!value || !*value) return std::nullopt;
    auto secret = Parse(value);
    // The value itself stays out of the log: it is a secret even when mistyped.
    if (!secret) Log::Error("{0} is not five numbers separated by commas; no app secret is set", EnvironmentVariable);
    return secret;
}

void AttributionSdk::Start(AttributionConfig config) {
    // The delegate and its line are copied out under the lock and used after it is released, so a
    // delegate that calls IsStarted does not deadlock.
    std::function<void(const std::string&)> log;
    std::string line;
    {
        std::lock_guard lock(State().mutex);
        State().config = std::move(config);
        State().started = true;
        const AttributionConfig& started = State().config;
        // Lower levels are more talkative: Verbose, Debug and Info report the start, Warn and
        // above stay quiet.
        if (started.logLevel <= AttributionLogLevel::Info) {
            log = started.logDelegate;
            line = std::string("Attribution: started in the ") + EnvironmentName(started.environment) + " environment" +
                   (started.appSecret ? " with an app secret" : "");
        }
    }
    if (log) log(line);
}

bool AttributionSdk::IsStarted() {
    std::lock_guard lock(State().mutex);
    return State().started;
}

const AttributionConfig& AttributionSdk::Config() {
    std::lock_guard lock(State().mutex);
    return State().config;
}

void AttributionSdk::Reset() {
    std::lock_guard lock(State().mutex);
    State().started = false;
    State().config = {};
}

}  // namespace engine
