// The game's one analytics API, reached through
// Halvorn::Util::Singleton<AnalyticsManager>::Instance(). Each Record
// operation builds one record, its fields in a fixed order, and hands it to
// the event-service client on the same object, which batches, queues and
// sends it; nothing here waits for anything. The session counter lives in
// the saved player state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "telemetry/analytics/CustomEventData.h"

class TidewheelAnalytics;

class AnalyticsManager : public engine::Component {
public:
    // Survives scene loads, registers itself as the singleton instance, and
    // starts the client of its own object.
    void Awake() override;

    // The player's analytics session counter; 0 before the first session.
    std::int32_t SessionID() const;
    void SetSessionID(std::int32_t id);
    bool IsNewUser() const { return SessionID() == 0; }
    void RecordInstall();
    // Counts the session first, then records it: the first session is 1.
    void RecordSession();

    void RecordEvent(const std::string& category, const std::string& action, const std::string& label,
                     std::int32_t value);
    void RecordCurrencyChangeEvent(const std::string& currency, std::int32_t amount, const std::string& context,
                                   const std::string& spendType, const std::string& category);
    void RecordFunnelStepEvent(const std::string& eventName);
    void RecordNaninovelErrorEvent(const std::string& scriptName, const std::string& exception);
    // Appends "udid", "os" and "sessionId" to the caller's own fields; fields
    // that already hold one of them are the caller's mistake (an exception).
    void RecordPuzzleEvents(const std::string& tableName, CustomEventData objects);
    void RecordLowMemoryEvent();
    void RecordDiagnostics(const std::string& scene, const std::string& menuName, const std::string& hardwareVersion,
                           float batteryPercentageUsage, float secondsOnScreen, std::optional<float> minFPS,
                           std::optional<float> avgFPS, std::optional<float> maxFPS, const std::string& location);
    void RecordBatteryUsage(const std::string& deviceModel, float batteryUsage, float sessionDuration);
    void RecordStartupStepCompletionTime(const std::string& startupStepName, float duration,
                                         const std::string& startupType);
    void RecordStartupCompletionTime(float duration, const std::string& startupType);

    // The client of this object; null on a bare instance.
    TidewheelAnalytics* Client() const { return _tidewheelAnalytics.Get(); }

private:
    // "udid", "os", "sessionId": how most records begin.
    CustomEventData DeviceFields();
    // The device's identifier and platform name, asked again only when the
    // device says its answers may have changed (a test's new data folder):
    // a burst of records would otherwise lock and copy paths per record.
    struct DeviceAnswers {
        std::uint64_t revision = 0;
        std::string udid;
        std::string os;
    };
    const DeviceAnswers& CurrentDevice();
    void Send(const std::string& eventType, CustomEventData record);

    engine::Ref<TidewheelAnalytics> _tidewheelAnalytics;
    bool _warnedWithoutClient = false;
    std::optional<DeviceAnswers> _device;
};
