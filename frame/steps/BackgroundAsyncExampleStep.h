// The step library's sample of a pool-thread step, for start-up and resume
// runs alike: it blocks its pool thread on a two-second delay and returns.
// It touches no game state. The delay is counted on the engine's clock (so a
// headless run on the virtual clock is as quick and repeatable as any other)
// and never lasts longer than two real seconds, so the pool thread is given
// back even when frames stop (a pause); a pool that stops (the end of the
// run) ends it at once.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class BackgroundAsyncExampleStep : public Halvorn::Util::ExecutionStep,
                                   public Halvorn::Util::IStartupStep,
                                   public Halvorn::Util::IForegroundStep {
public:
    static constexpr double DelaySeconds = 2.0;

    bool StartupRequireMainThreadExecution() override { return false; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return false; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    bool ResumeRequireMainThreadExecution() override { return false; }
    bool ResumeIsAsyncExecution() override { return false; }
    bool ResumeIsAsyncExecutionCompleted() override { return false; }
    void ResumeExecution(Halvorn::Util::ExecutionStepQueue& queue, Halvorn::Util::ExecutionMetadata* metadata) override;

    // Counts the delay down on the main thread.
    void Update() override;
    // Frees a waiting pool thread at once rather than at the real-time bound.
    void OnDestroy() override;

private:
    void WaitForDelay();
    void EndDelay();

    std::mutex _mutex;
    std::condition_variable _delayEnded;
    bool _waiting = false;  // a pool thread waits for the delay
    bool _ended = false;
    std::optional<double> _endsAt;  // engine clock seconds; set by the first frame after the wait began
};
