// The first start-up step: the frame rate and vertical sync, the service
// locator AppInterface, and the build configuration every later step reads.
#pragma once

#include "engine/assets/RecordAsset.h"
#include "frame/config/GameConfig.h"
#include "frame/steps/ExecutionStep.h"
#include "frame/steps/StepInterfaces.h"

class ConfigStep : public Halvorn::Util::ExecutionStep, public Halvorn::Util::IStartupStep {
public:
    // Scene data.
    bool UseDevelopmentConfig = true;
    engine::RecordAssetRef<GameConfig> DevelopmentGameConfig;
    engine::RecordAssetRef<GameConfig> ProductionGameConfig;

    bool StartupRequireMainThreadExecution() override { return true; }
    bool StartupIsAsyncExecution() override { return false; }
    bool StartupIsAsyncExecutionCompleted() override { return true; }
    void StartupExecution(Halvorn::Util::ExecutionStepQueue& queue,
                          Halvorn::Util::ExecutionMetadata* metadata) override;
};
