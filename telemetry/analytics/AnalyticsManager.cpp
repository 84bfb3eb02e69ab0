/*
 * Turns game events into ordered field records and passes them to the TidewheelAnalytics client
 * found in Awake. Custom records go through Send, the one place that copes with a missing client
 * by dropping them, while installs and sessions call the client directly. The session number is
 * read from the player when a record is built, so RecordSession has to run before the records that
 * belong to the new session. Device answers are cached between records and asked again when the
 * device's revision moves.
 */
#include "telemetry/analytics/AnalyticsManager.h"

#include <stdexcept>

#include "data/player/Player.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"
#include "frame/Singleton.h"
#include "telemetry/analytics/TidewheelAnalytics.h"
#include "telemetry/performance/PerformanceLogger.h"

ENGINE_REGISTER_TYPES { engine::RegisterComponent<AnalyticsManager>("AnalyticsManager"); }

void AnalyticsManager::Awake() {
    GetObject().KeepAcrossSceneLoads();
    Halvorn::Util::Singleton<AnalyticsManager>::SetInstance(this);
    _tidewheelAnalytics = GetObject().GetComponent<TidewheelAnalytics>();
    // A bare instance (the singleton's lazy path) has no client; its records
    // are dropped with a warning when they come.
    if (_tidewheelAnalytics) _tidewheelAnalytics->Init();
}

std::int32_t AnalyticsManager::SessionID() const {
    // Without a player the count reads 0, so IsNewUser is true then as well.
    return Player::instance ? Player::instance->currentAnalyticsSessionID : 0;
}

void AnalyticsManager::SetSessionID(std::int32_t id) {
    // Does nothing without a player, so RecordSession then stores no count and reports session 0.
    if (Player::instance) Player::instance->currentAnalyticsSessionID = id;
}

void AnalyticsManager::RecordInstall() {
    if (auto* client = Client()) client->RecordInstall();
}

void AnalyticsManager::RecordSession() {
    // A stored count of 4 becomes 5, and 5 is what the client gets. The count goes up even when
    // there is no client to record it.
    SetSessionID(SessionID() + 1);
    if (auto* client = Client()) client->RecordSession(SessionID());
}

const AnalyticsManager::DeviceAnswers& AnalyticsManager::CurrentDevice() {
    // The revision is read before the answers, so a change in between makes
    // the next call ask again.
    const std::uint64_t revision = engine::Device::AnswersRevision();
    // Identifier and platform name share one revision, so they are replaced together. The returned
    // reference points into _device, so a later call that finds a new revision changes what it
    // shows.
    if (!_device || _device->revision != revision)
        _device = DeviceAnswers{revision, engine::Device::UniqueIdentifier(), TidewheelAnalytics::OsName()};
    return *_device;
}

// Gives a fresh record whose first three fields are set; the caller's own fields follow them,
// since a record keeps the order of setting.
CustomEventData AnalyticsManager::DeviceFields() {
    const DeviceAnswers& device = CurrentDevice();
    CustomEventData fields;
    fields.Set("udid", device.udid).Set("os", device.os).Set("sessionId", SessionID());
    return fields;
}

void AnalyticsManager::Send(const std::string& eventType, CustomEventData record) {
    TidewheelAnalytics* client = Client();
    if (!client) {
        // Warns once in the life of this object: the flag is not reset, so later records are
        // dropped without a message.
        if (!_warnedWithoutClient)
            engine::Log::Warning(
                "AnalyticsManager on {0} has no TidewheelAnalytics; the {1} record is dropped, and "
                "so are the records after it.",
                GetObject().Name(), eventType);
        _warnedWithoutClient = true;
        return;
    }
    client->RecordCustomEvent(eventType, std::move(record));
}

void AnalyticsManager::RecordEvent(const std::string& category, const std::string& action, const std::string& label,
                                   std::int32_t value) {
    // This record carries no device fields, and its keys begin with capitals: "SessionId" here and
    // "sessionId" elsewhere are different keys.
    CustomEventData record;
    record.Set("SessionId", SessionID()).Set("Category", category).Set("Action", action).Set("Label", label);
    record.Set("Value", value);
    Send("Event", std::move(record));
}

void AnalyticsManager::RecordCurrencyChangeEvent(const std::string& currency, std::int32_t amount,
                                                 const std::string& context, const std::string& spendType,
                                                 const std::string& category) {
    CustomEventData record = DeviceFields();
    record.Set("currency", currency).Set("amount", amount).Set("context", context).Set("spendType", spendType);
    record.Set("category", category);
    Send("currencychanges", std::move(record));
}

void AnalyticsManager::RecordFunnelStepEvent(const std::string& eventName) {
    // Built field by field because "event" stands between "os" and "sessionId"; starting from
    // DeviceFields would put the session number before it.
    CustomEventData record;
    const DeviceAnswers& device = CurrentDevice();
    record.Set("udid", device.udid).Set("os", device.os).Set("event", eventName).Set("sessionId", SessionID());
    Send("funnelsteps", std::move(record));
}

void AnalyticsManager::RecordNaninovelErrorEvent(const std::string& scriptName, const std::string& exception) {
    // Also built by hand, to keep "sessionId" as the last field, after the script name and the
    // exception text.
    CustomEventData record;
    const DeviceAnswers& device = CurrentDevice();
    record.Set("udid", device.udid)
        .Set("os", device.os)
        .Set("scriptName", scriptName)
        .Set("exception", exception)
        .Set("sessionId", SessionID());
    Send("naninovelerror", std::move(record));
}

void AnalyticsManager::RecordPuzzleEvents(const std::string& tableName, CustomEventData objects) {
    // Checked before anything is set, because Set would replace the caller's value without a word.
    // The check throws even on an instance without a client, where the record would be dropped
    // anyway.
    for (const char* key : {"udid", "os", "sessionId"}) {
        if (objects.Contains(key))
            throw std::invalid_argument("RecordPuzzleEvents: the fields of table " + tableName + " already hold \"" +
                                        key + "\"");
    }
    const DeviceAnswers& device = CurrentDevice();
    objects.Set("udid", device.udid).Set("os", device.os).Set("sessionId", SessionID());
    Send(tableName, std::move(objects));
}

void AnalyticsManager::RecordLowMemoryEvent() {
    // The hardware fields are appended to the same record, so they come after the device fields.
    CustomEventData record = DeviceFields();
    PerformanceLogger::AppendHardwareInfo(record);
    Send("low_mem_warning", std::move(record));
}

void AnalyticsManager::RecordDiagnostics(const std::string& scene, const std::string& menuName,
                                         const std::string& hardwareVersion, float batteryPercentageUsage,
                                         float secondsOnScreen, std::optional<float> minFPS,
                                         std::optional<float> avgFPS, std::optional<float> maxFPS,
                                         const std::string& location) {
    CustomEventData record = DeviceFields();
    // An absent frame rate still gets its key, with a JSON null, so the set of keys written here
    // does not depend on what was measured. The client version is the one the client worked out in
    // its Init.
    record.Set("scene", scene)
        .Set("menu", menuName)
        .Set("hw_ver", hardwareVersion)
        .Set("battery_percentage_usage", batteryPercentageUsage)
        .Set("seconds_on_screen", secondsOnScreen)
        .Set("min_fps", minFPS)
        .Set("avg_fps", avgFPS)
        .Set("max_fps", maxFPS)
        .Set("client_ver", Client() ? Client()->appVersion : 0)
        .Set("locationId", location);
    PerformanceLogger::AppendHardwareInfo(record);
    Send("diagnostics", std::move(record));
}

void AnalyticsManager::RecordBatteryUsage(const std::string& deviceModel, float batteryUsage, float sessionDuration) {
    // The device model goes under "hw_ver", the key that RecordDiagnostics uses for its hardware
    // version.
    CustomEventData record = DeviceFields();
    record.Set("hw_ver", deviceModel)
        .Set("battery_percentage_usage", batteryUsage)
        .Set("session_duration_seconds", sessionDuration);
    Send("session_battery_usage", std::move(record));
}

void AnalyticsManager::RecordStartupStepCompletionTime(const std::string& startupStepName, float duration,
                                                       const std::string& startupType) {
    CustomEventData record = DeviceFields();
    // The 0 only keeps the expression valid without a client; Send then drops the record.
    record.Set("step_name", startupStepName)
        .Set("duration", duration)
        .Set("startup_type", startupType)
        .Set("client_ver", Client() ? Client()->appVersion : 0);
    Send("startup_step_duration", std::move(record));
}

void AnalyticsManager::RecordStartupCompletionTime(float duration, const std::string& startupType) {
    // Covers the start-up as a whole, so it has no step name and goes out under its own event
    // type.
    CustomEventData record = DeviceFields();
    record.Set("duration", duration)
        .Set("startup_type", startupType)
        .Set("client_ver", Client() ? Client()->appVersion : 0);
    Send("startup_duration", std::move(record));
}
