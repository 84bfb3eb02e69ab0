// Test steps and a queue fixture for the step-queue tests: steps that record
// when they run into a shared journal, can be asynchronous, run on a pool
// thread, throw, or move the frame clock; and a fixture that records the
// queue's events in the order their handlers ran.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/loop/Application.h"
#include "engine/threads/ThreadPool.h"
#include "engine/threads/Threads.h"
#include "frame/steps/ExecutionStepQueue.h"
#include "frame/steps/StartupStepRunner.h"
#include "frame/steps/StepInterfaces.h"

namespace steps_test {

using namespace Halvorn::Util;

class Journal {
public:
    void Add(std::string line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

// A step of every kind of run. Its switches are atomics: the queue may ask
// them from pool threads.
class TestStep : public ExecutionStep, public IStartupStep, public IForegroundStep, public IBackgroundStep {
public:
    std::atomic<bool> mainThread{true};
    std::atomic<bool> async{false};
    std::atomic<bool> completed{false};
    std::atomic<int> runs{0};
    std::atomic<int> executionThread{0};
    std::vector<StepType> typeDependencies;
    bool hasTypeDependencies = false;
    // Runs inside the execute call, after the journal line.
    std::function<void()> work;
    Journal* journal = nullptr;

    std::optional<std::vector<StepType>> ExecutionStepTypeDependencies() const override {
        if (!hasTypeDependencies) return std::nullopt;
        return typeDependencies;
    }

    bool StartupRequireMainThreadExecution() override { return mainThread; }
    bool StartupIsAsyncExecution() override { return async; }
    bool StartupIsAsyncExecutionCompleted() override { return completed; }
    void StartupExecution(ExecutionStepQueue&, ExecutionMetadata* metadata) override { Run("startup", metadata); }

    bool ResumeRequireMainThreadExecution() override { return mainThread; }
    bool ResumeIsAsyncExecution() override { return async; }
    bool ResumeIsAsyncExecutionCompleted() override { return completed; }
    void ResumeExecution(ExecutionStepQueue&, ExecutionMetadata* metadata) override { Run("resume", metadata); }

    void BackgroundExecution(ExecutionStepQueue&, ExecutionMetadata* metadata) override { Run("background", metadata); }

    ExecutionMetadata* lastMetadata = nullptr;

private:
    void Run(const char* kind, ExecutionMetadata* metadata) {
        ++runs;
        executionThread = engine::CurrentThreadId();
        lastMetadata = metadata;
        if (journal) journal->Add(StepName + "." + kind);
        if (work) work();
    }
};

// A step of the same family, for type dependencies.
class OtherTestStep : public TestStep {};

// Takes part only in backgrounding runs.
class BackgroundOnlyStep : public ExecutionStep, public IBackgroundStep {
public:
    std::atomic<int> runs{0};
    void BackgroundExecution(ExecutionStepQueue&, ExecutionMetadata*) override { ++runs; }
};

// Returns once every task queued on the shared pool before the call has
// ended (continuations included): one blocking marker per worker can only all
// run together once no worker is busy with earlier work.
inline void DrainPool() {
    auto& pool = engine::ThreadPool::Shared();
    const auto workers = static_cast<std::ptrdiff_t>(pool.WorkerCount());
    auto together = std::make_shared<std::latch>(workers);
    std::vector<std::shared_ptr<engine::PoolTask>> markers;
    for (std::ptrdiff_t i = 0; i < workers; ++i)
        markers.push_back(pool.Run([together](std::stop_token) { together->arrive_and_wait(); }));
    for (auto& marker : markers) marker->Wait();
}

// Waits (without a clock) until `condition` holds, for at most `spins` tries.
bool SpinUntil(const std::function<bool()>& condition, int spins = 20'000'000);

class QueueTest : public ::testing::Test {
public:
    void SetUp() override;
    // A fresh queue and journals, for table cases inside one test.
    void Rebuild();

    TestStep* AddStep(const std::string& name, std::vector<ExecutionStep*> dependencies = {});
    template <class T>
    T* AddStepOf(const std::string& name) {
        auto* object = engine::SceneObject::Create(name, root);
        auto* step = object->AddComponent<T>();
        step->StepName = name;
        queue->ExecutionSteps.push_back(engine::Ref<ExecutionStep>(step));
        return step;
    }
    static void Depend(ExecutionStep* step, std::vector<ExecutionStep*> dependencies);

    void Start(StartExecutionArgs args = StartExecutionArgs("startup")) {
        queue->StartExecution<StartupStepRunner>(std::move(args));
    }

    std::vector<std::string> Events() const { return events.Lines(); }
    std::vector<std::string> Runs() const { return journal.Lines(); }

    engine::SceneObject* root = nullptr;
    ExecutionStepQueue* queue = nullptr;
    Journal journal;
    Journal events;
    // Handlers that ran off the main thread.
    std::atomic<int> offMainThreadHandlers{0};
    std::vector<StepStateChangedEventArgs> stepEvents;
};

}  // namespace steps_test
