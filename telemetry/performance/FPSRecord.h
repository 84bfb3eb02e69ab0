// One frame-rate record: the frames sampled while one top menu was shown in
// one scene, with the battery level at the record's start. Recording a frame
// is a few additions and comparisons, so the sampler can run every frame
// without allocating; the figures are read only when the record is reported.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

class FPSRecord {
public:
    // `batteryLevel`: the platform's level now, negative when it cannot tell.
    explicit FPSRecord(float batteryLevel) : _initialBatteryLevel(batteryLevel) {}

    // Inline: it runs every frame of every record.
    void RecordFrame(float frameDeltaTime) {
        _samples += 1;
        totalDeltaTime += frameDeltaTime;
        const float fps = 1.0f / frameDeltaTime;
        _minFPS = std::min(_minFPS.value_or(fps), fps);
        _maxFPS = std::max(_maxFPS.value_or(fps), fps);
    }

    std::int32_t Samples() const { return _samples; }
    float SecondsOnScreen() const { return totalDeltaTime; }
    // Instantaneous frame rates (one over a frame's time); absent before the first frame.
    std::optional<float> MinFPS() const { return _minFPS; }
    std::optional<float> MaxFPS() const { return _maxFPS; }
    std::optional<float> AverageFPS() const;
    // A fraction of a full charge used since the record began, never below
    // 0; -1 when the level is not known.
    float BatteryPercentageUsage() const;

private:
    float _initialBatteryLevel;
    std::int32_t _samples = 0;
    float totalDeltaTime = 0;
    std::optional<float> _minFPS;
    std::optional<float> _maxFPS;
};
