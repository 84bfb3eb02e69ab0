// Stand-in for the mobile attribution SDK's start-up: its configuration, the
// settings component that content places on the managers step, and Start.
// Nothing is sent from a desktop; Start keeps the configuration (tests read
// it) and tells the configured log route that it started. The app secret is
// a run-time setting, never part of the build, and never logged.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

enum class AttributionLogLevel : int {
    Verbose = 1,
    Debug = 2,
    Info = 3,
    Warn = 4,
    Error = 5,
    Assert = 6,
    Suppress = 7
};
enum class AttributionEnvironment : int { Sandbox = 0, Production = 1 };

// The app secret: an id and four 32-bit numbers.
struct AttributionSecret {
    std::uint32_t id = 0;
    std::array<std::uint32_t, 4> info{};
    friend bool operator==(const AttributionSecret&, const AttributionSecret&) = default;

    // The environment variable that holds it, as "id,n1,n2,n3,n4".
    static constexpr const char* EnvironmentVariable = "HALVORN_ATTRIBUTION_APP_SECRET";
    // Absent when the variable is unset or empty; a malformed value is
    // reported (without its text) and read as absent.
    static std::optional<AttributionSecret> FromEnvironment();
    static std::optional<AttributionSecret> Parse(const std::string& text);
};

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool eventBufferingEnabled = false;
    bool launchDeferredDeeplink = true;
    std::function<void(const std::string&)> logDelegate;
    std::optional<AttributionSecret> appSecret;
};

// Scene data of the SDK's settings; the environment is carried but the game
// chooses its own.
class AttributionSettings : public Component {
public:
    std::string appToken;
    int environment = 0;
    int logLevel = static_cast<int>(AttributionLogLevel::Info);
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;
};

class AttributionSdk {
public:
    static void Start(AttributionConfig config);
    static bool IsStarted();
    // The configuration of the last Start.
    static const AttributionConfig& Config();
    static void Reset();
};

}  // namespace engine
