// The start-up step that loads the character catalogue from the story
// bundle; characters can be built only once it has completed. A catalogue
// that fails to load is logged and the step still completes, so start-up
// goes on (with an empty catalogue) instead of waiting on the loading screen
// for ever. On success it logs the load time and the record counts.
#pragma once

#include <atomic>
#include <string>

#include "engine/tasks/Task.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class ObjectInfoManager;

class ParametersStartupStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return true; }
    bool StartupIsAsyncExecutionCompleted() override { return _completed.load(); }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;

    // "Catalogue loaded in <ms> ms: <n> records (Behavior <n>, ...)".
    static std::string DescribeCatalogue(const ObjectInfoManager& catalogue);

private:
    engine::Task<> LoadCatalogue();

    // Polled from pool threads too while the run has pool-thread steps.
    std::atomic<bool> _completed{false};
    engine::Task<> _load;
};
