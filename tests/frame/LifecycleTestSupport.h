// Steps and scene set-up shared by the queue-manager and lifecycle tests: a
// step that writes "<tag>.<run>" into a journal, optionally asynchronous
// (done when the test says so) or failing, and a queue built from such steps.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/StepInterfaces.h"

namespace lifecycle_test {

using Journal = std::vector<std::string>;
using Halvorn::Util::ExecutionMetadata;
using Halvorn::Util::ExecutionStepQueue;

class ProbeStep : public Halvorn::Util::ExecutionStep,
                  public Halvorn::Util::IStartupStep,
                  public Halvorn::Util::IForegroundStep,
                  public Halvorn::Util::IBackgroundStep {
public:
    std::shared_ptr<Journal> journal;
    std::string tag;
    bool async = false;  // start-up and resume only; Complete() ends it
    bool fails = false;
    std::atomic<bool> completed{false};
    ExecutionMetadata* lastMetadata = nullptr;
    std::function<void()> onRun;  // called inside every execute, before a failure

    void Complete() { completed = true; }

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return async; }
    bool StartupIsAsyncExecutionCompleted() override { return completed; }
    void StartupExecution(ExecutionStepQueue&, ExecutionMetadata* metadata) override { Run("startup", metadata); }

    bool ResumeRequireMainThreadExecution() override { return true; }
    bool ResumeIsAsyncExecution() override { return async; }
    bool ResumeIsAsyncExecutionCompleted() override { return completed; }
    void ResumeExecution(ExecutionStepQueue&, ExecutionMetadata* metadata) override { Run("resume", metadata); }

    void BackgroundExecution(ExecutionStepQueue&, ExecutionMetadata* metadata) override { Run("background", metadata); }

private:
    void Run(const char* run, ExecutionMetadata* metadata) {
        lastMetadata = metadata;
        journal->push_back(tag + "." + run);
        if (onRun) onRun();
        if (fails) throw std::runtime_error(tag + " failed");
    }
};

struct ProbeSetup {
    std::string tag;
    bool async = false;
};

// A queue object named `name` holding one probe step per setup, each on its
// own child object; the steps are listed in the given order, without dependencies.
inline ExecutionStepQueue* MakeQueue(const std::string& name, const std::vector<ProbeSetup>& setups,
                                     const std::shared_ptr<Journal>& journal, std::vector<ProbeStep*>* made = nullptr) {
    auto* object = engine::SceneObject::Create(name);
    auto* queue = object->AddComponent<ExecutionStepQueue>();
    for (const auto& setup : setups) {
        auto* step = engine::SceneObject::Create(setup.tag, object)->AddComponent<ProbeStep>();
        step->journal = journal;
        step->tag = setup.tag;
        step->async = setup.async;
        step->StepName = setup.tag;
        queue->ExecutionSteps.emplace_back(step);
        if (made) made->push_back(step);
    }
    return queue;
}

}  // namespace lifecycle_test
