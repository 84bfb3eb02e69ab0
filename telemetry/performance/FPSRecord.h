// One frame-rate record: the frames sampled while one top menu was shown in
// one scene, with the battery level at the record's start. Recording a frame
// must cost next to nothing, as the sampler runs every frame and never
// allocates; the figures are read only when the record is reported.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

class FPSRecord {
public:
    // `batteryLevel`: the platform's level now, negative when it cannot tell.
    explicit FPSRecord(float batteryLevel) : _initialBatteryLevel(batteryLevel) {}

    // `frameDeltaTime`: a frame's time, above 0 (the sampler does not record
    // a frame that took no time: it has no frame rate).
    //
    // Recording is a store and a count: frames are kept as they come and
    // added into the running figures kBatch at a time. A sum kept in the
    // record goes through memory on every frame, and a floating-point store
    // reloaded by the next frame is the slowest step a sampler can take; a
    // batch adds up in registers. The additions keep the frames' order, so
    // the sum is exactly that of adding each frame as it comes. The frame
    // rates are not divided out per frame either: one over a frame time only
    // falls as the time grows, so the lowest rate is one over the longest
    // frame and the highest one over the shortest, to the last bit.
    void RecordFrame(float frameDeltaTime) {
        const std::uint32_t pending = static_cast<std::uint32_t>(PendingCount());
        if (pending == kBatch - 1) [[unlikely]] {
            // The frame that completes a batch is added without being kept.
            Figures figures = _added;
            Add(figures, _samples - (kBatch - 1), _pending, kBatch - 1);
            AddFrame(figures, frameDeltaTime);
            _added = figures;
        } else {
            _pending[pending] = frameDeltaTime;
        }
        ++_samples;
    }

    std::int32_t Samples() const { return _samples; }
    float SecondsOnScreen() const { return WithPending().totalDeltaTime; }
    // Instantaneous frame rates (one over a frame's time); absent before the first frame.
    std::optional<float> MinFPS() const;
    std::optional<float> MaxFPS() const;
    std::optional<float> AverageFPS() const;
    // A fraction of a full charge used since the record began, never below
    // 0; -1 when the level is not known.
    float BatteryPercentageUsage() const;

private:
    static constexpr std::int32_t kBatch = 8;  // a power of two: the frames pending are a mask of the count
    static_assert((kBatch & (kBatch - 1)) == 0);

    struct Figures {
        float totalDeltaTime = 0;
        float shortestFrame = 0;  // both meaningful once a frame was added
        float longestFrame = 0;
    };
    static void AddFrame(Figures& figures, float dt) {
        figures.totalDeltaTime += dt;
        figures.shortestFrame = std::min(dt, figures.shortestFrame);
        figures.longestFrame = std::max(dt, figures.longestFrame);
    }
    // Adds `frames` frames of `pending` into `figures`, which already hold
    // `added` frames.
    static void Add(Figures& figures, std::int32_t added, const float* pending, std::int32_t frames) {
        if (added == 0 && frames > 0) figures.shortestFrame = figures.longestFrame = pending[0];
#pragma GCC unroll 8
        for (std::int32_t i = 0; i < frames; ++i) AddFrame(figures, pending[i]);
    }
    // Frames recorded since the last batch was added.
    std::int32_t PendingCount() const { return _samples & (kBatch - 1); }
    // The figures with the frames not yet added.
    Figures WithPending() const {
        Figures figures = _added;
        const std::int32_t pending = PendingCount();
        Add(figures, _samples - pending, _pending, pending);
        return figures;
    }

    // What every frame touches first; the battery level only reports read.
    // Small enough for the logger to keep the record and its own per-frame
    // state on one cache line.
    float _pending[kBatch - 1] = {};
    std::int32_t _samples = 0;
    Figures _added;
    float _initialBatteryLevel;
};
